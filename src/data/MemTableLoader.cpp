/*
 * Reads a semicolon-separated text table into a TMemDataSet. The first four carriage-return lines
 * give the names, type words, lengths and captions; the fourth rebuilds the table with one field
 * per known type word, and each later line becomes an appended and posted row. Entries are matched
 * to fields by column name and converted by valueFor.
 */
#include "MemTableLoader.h"

#include "FieldTypeNames.h"
#include "MemColumn.h"
#include "OleDate.h"
#include "TMemDataSet.h"
#include "TOParser.h"

namespace vd::data {

namespace {

// Empty entries are null except in ftString and ftMemo fields. Numbers are trimmed and unparseable
// ones give 0; a date entry that parses as a number is a day number, other text passes on
// unchanged.
QVariant valueFor(const TField& field, const QString& text) {
  if (text.isEmpty() && field.DataType() != TFieldType::ftString && field.DataType() != TFieldType::ftMemo)
    return QVariant();
  switch (storageOf(field.DataType())) {
    case MemStorage::DateTime: {
      bool ok = false;
      const double days = text.trimmed().toDouble(&ok);
      if (ok) return fromOleDate(days);
      return text;
    }
    case MemStorage::Real: return text.trimmed().toDouble();
    case MemStorage::Int: return text.trimmed().toLongLong();
    default: return text;
  }
}

}  // namespace

void cargarTablaEnMemoria(const QString& text, TMemDataSet& table) {
  // Text with no carriage return is one piece, which removeLast drops.
  QStringList lines = text.split(QLatin1Char('\r'));
  lines.removeLast();  // what follows the last carriage return is not a finished line
  QStringList names, words, lengths, captions;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.startsWith(QLatin1Char('\n'))) line.remove(0, 1);  // CR LF files
    const QStringList entries = TOParser::SplitEntries(line, QLatin1Char(';'));
    switch (n) {
      case 0: names = entries; break;
      case 1: words = entries; break;
      case 2: lengths = entries; break;
      case 3: {
        captions = entries;
        table.Close();
        for (qsizetype i = 0; i < names.size(); ++i) {
          const TFieldType type = fieldTypeOfWord(words.value(i));
          // A column with an unknown type word gets no field, so FindField skips its values.
          if (type == TFieldType::ftUnknown) continue;
          const int size = words.value(i) == QLatin1String("texto") ? lengths.value(i).trimmed().toInt() : 0;
          TField& field = table.AddField(names[i], type, size);
          const QString caption = captions.value(i);
          field.SetDisplayLabel(caption.trimmed().isEmpty() ? names[i] : caption);
          field.SetVisible(true);
        }
        table.Open();
        break;
      }
      default: {
        table.Append();
        for (qsizetype i = 0; i < names.size() && i < entries.size(); ++i)
          if (TField* field = table.FindField(names[i])) field->SetValue(valueFor(*field, entries[i]));
        table.Post();
      }
    }
  }
}

}  // namespace vd::data
