#pragma once

#include "data/FieldType.h"

#include <QString>

namespace vd::data {

// The type word of table definitions for a field type ("texto", "entero", ...); empty for
// the types no word stands for.
QString fieldTypeWord(TFieldType type);
// The field type a type word is read back as; ftUnknown for any other word.
TFieldType fieldTypeOfWord(const QString& word);

}  // namespace vd::data
