/*
 * Maps field types to the type words of table definitions and back. The two directions do not
 * round-trip. Several types share one word, and reading it back gives one type per word: "entero"
 * always becomes ftInteger. "hexadecimal" reads back as ftUnknown.
 */
#include "data/FieldTypeNames.h"

namespace vd::data {

QString fieldTypeWord(TFieldType type) {
  using enum TFieldType;
  // Time stamp and the types after FMT BCD have no word.
  if (type == ftTimeStamp || int(type) < 0 || int(type) > int(ftFMTBcd)) return QString();
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftFMTBcd: return QStringLiteral("entero");
    case ftBoolean: return QStringLiteral("logico");
    case ftFloat:
    case ftCurrency: return QStringLiteral("real");
    case ftDate: return QStringLiteral("fecha");
    case ftTime: return QStringLiteral("hora");
    case ftDateTime: return QStringLiteral("fecha-hora");
    case ftBytes: return QStringLiteral("hexadecimal");
    case ftBlob: return QStringLiteral("blob");
    case ftMemo: return QStringLiteral("memo");
    // For example ftWideString, ftFixedChar, ftGuid and ftAutoInc all fall here.
    default:
      // Every other type up to FMT BCD is kept as text.
      return QStringLiteral("texto");
  }
}

TFieldType fieldTypeOfWord(const QString& word) {
  using enum TFieldType;
  static const struct {
    const char* word;
    TFieldType type;
  } words[] = {
      {"texto", ftString}, {"entero", ftInteger},      {"logico", ftBoolean},      {"real", ftFloat}, {"fecha", ftDate},
      {"hora", ftTime},    {"fecha-hora", ftDateTime}, {"hexadecimal", ftUnknown}, {"blob", ftBlob},  {"memo", ftMemo},
  };
  // The comparison is exact and case-sensitive: "Texto" or " texto" reads as ftUnknown.
  for (const auto& entry : words)
    if (word == QLatin1String(entry.word)) return entry.type;
  return ftUnknown;
}

}  // namespace vd::data
