#pragma once

#include <QString>

namespace vd::data {

// Element text for the stored documents that declare ISO-8859-1: the usual XML escapes, and
// beyond Latin-1 a character reference, so the document holds only what it declares.
// Control characters other than tab and line ends cannot stand in an XML document at all,
// not even as references: they are left out, so what is written always reads back.
QString xmlLatin1Text(const QString& text);

}  // namespace vd::data
