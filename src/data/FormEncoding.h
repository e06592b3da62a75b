#pragma once

#include <QByteArray>
#include <QString>

namespace vd::data {

// The form encoding of the older reference details of table definitions. Letters, digits
// and ! $ ' ( ) * - . @ _ stay; a blank becomes "+"; every other byte becomes "%" and two
// lower-case hexadecimal digits. Texts travel as Latin-1, the client's stand-in for the
// ANSI code page.
QString codificarFormulario(const QString& text);
// Reverses it: "+" is a blank, "%xx" the byte, "%%" a "%". A malformed escape raises
// EDatabaseError.
QString decodificarFormulario(const QString& encoded);

}  // namespace vd::data
