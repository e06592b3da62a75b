#pragma once

#include <QString>

class QXmlStreamReader;

namespace vd::viewers {

// Pieces of an .xlsx workbook's XML that every reader of it needs.
namespace xmlLibro {
// An attribute by its local name (r:id is "id"); empty when missing.
QString atributo(const QXmlStreamReader& xml, QLatin1String nombre);
// The text of a string item (<si>, <is>): every <t> inside it, phonetic runs left out.
// The reader stands on the item's start and ends on its end.
QString textoDeItem(QXmlStreamReader& xml);
// The code of a built-in number format by its id ("General" for an unknown one).
QString formatoIncorporado(int id);
}  // namespace xmlLibro

}  // namespace vd::viewers
