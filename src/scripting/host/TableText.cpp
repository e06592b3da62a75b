/*
 * Converts an in-memory table to and from a pipe-separated text. The text has three header parts
 * (field names, type words, sizes) and then one part per row, each item ending in ";". write emits
 * only fields that have a type word. read closes the table, adds a field for each known type name,
 * then converts and appends each row column by column. Numbers and dates always use "." as the
 * decimal separator, and dates travel as OLE day numbers.
 */
#include "scripting/host/TableText.h"

#include "data/FieldTypeNames.h"
#include "data/MemColumn.h"
#include "data/OleDate.h"
#include "data/TMemDataSet.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/NumberFormatter.h"
#include "scripting/engine/ScriptException.h"

#include <vector>

namespace vd::script {

using vd::data::MemStorage;
using vd::data::TFieldType;

namespace {

const QChar partSeparator = QLatin1Char('|');
const QChar itemSeparator = QLatin1Char(';');

// The fixed formats of the text: "." whatever the client shows.
const FormatSettings& textFormats() {
  static const FormatSettings formats;
  return formats;
}

// A null value becomes an empty item. read turns an empty item back into null for every type
// except string and memo, which keep the empty text.
QString valueText(const vd::data::TMemDataSet& table, qsizetype row, int column) {
  if (table.IsNullAt(row, column)) return QString();
  const QVariant v = table.ValueAt(row, column);
  const vd::data::TField& field = table.Field(column);
  switch (vd::data::storageOf(field.DataType())) {
    case MemStorage::DateTime: {
      QDateTime dt = v.toDateTime();
      // A bare date is taken as midnight, and a bare time as that time on 1899-12-30, day 0 of OLE
      // dates.
      if (v.typeId() == QMetaType::QDate)
        dt = QDateTime(v.toDate(), QTime(0, 0));
      else if (v.typeId() == QMetaType::QTime)
        dt = QDateTime(QDate(1899, 12, 30), v.toTime());
      return NumberFormatter::floatToStr(vd::data::toOleDate(dt), textFormats());
    }
    case MemStorage::Real: return NumberFormatter::floatToStr(v.toDouble(), textFormats());
    case MemStorage::Int:
      if (field.DataType() == TFieldType::ftBoolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      return QString::number(v.toLongLong());
    case MemStorage::Bytes: return QString::fromUtf8(v.toByteArray());
    case MemStorage::Text: break;
  }
  return v.toString();
}

// part -> { item ";" }   (a last item without its ";" is read as well)
QStringList items(const QString& part) {
  // "a;b;" splits into "a","b","" and the trailing empty item is dropped. "a;b" gives the same
  // list, and ";" gives one empty item.
  if (part.isEmpty()) return {};
  QStringList list = part.split(itemSeparator);
  if (part.endsWith(itemSeparator)) list.removeLast();
  return list;
}

struct FieldKind {
  TFieldType type;
  bool text;  // sized text
};

bool fieldKindOf(const QString& typeName, FieldKind& kind) {
  static const struct {
    const char* name;
    TFieldType type;
    bool text;
  } names[] = {
      {"cadena", TFieldType::ftString, true},        {"texto", TFieldType::ftString, true},
      {"memo", TFieldType::ftMemo, false},           {"entero", TFieldType::ftInteger, false},
      {"real", TFieldType::ftFloat, false},          {"logico", TFieldType::ftBoolean, false},
      {"fecha", TFieldType::ftDate, false},          {"hora", TFieldType::ftTime, false},
      {"fecha-hora", TFieldType::ftDateTime, false},
  };
  // Names are matched after trimming and regardless of case, so " Entero " is read as an integer
  // field.
  const QString name = typeName.trimmed();
  for (const auto& entry : names) {
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
      kind = {entry.type, entry.text};
      return true;
    }
  }
  return false;
}

[[noreturn]] void conversionError(const QString& text, const char* what) {
  throw ScriptException(QStringLiteral("EConvertError"),
                        QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what)));
}

QVariant convertValue(const QString& text, TFieldType type) {
  switch (type) {
    case TFieldType::ftString:
    // Text types are stored as they are, spaces and empty items included, before the empty check
    // below.
    case TFieldType::ftMemo: return text;
    default: break;
  }
  // A blank item in a number, boolean or date field becomes null, not zero.
  if (text.trimmed().isEmpty()) return QVariant();
  switch (type) {
    case TFieldType::ftInteger: {
      qint64 n = 0;
      if (!NumberFormatter::parseInt(text, n)) conversionError(text, "integer");
      return QVariant(n);
    }
    case TFieldType::ftFloat: {
      double d = 0;
      if (!NumberFormatter::parseFloat(text, d)) conversionError(text, "floating point");
      return QVariant(d);
    }
    case TFieldType::ftBoolean: {
      const QString t = text.trimmed();
      // Only true/false in any case, or 1/0, are accepted. Anything else raises EConvertError.
      if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) return QVariant(true);
      if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return QVariant(false);
      conversionError(text, "boolean");
    }
    // Date, time and date-time fields arrive as an OLE day count such as 45000.5, which is noon of
    // that day.
    default: {
      double days = 0;
      if (!NumberFormatter::parseFloat(text, days)) conversionError(text, "floating point");
      const QDateTime dt = vd::data::fromOleDate(days);
      if (!dt.isValid()) conversionError(text, "date");
      return QVariant(dt);
    }
  }
}

}  // namespace

QString TableText::write(const vd::data::TMemDataSet& table) {
  std::vector<int> columns;
  QString names, types, sizes;
  for (int c = 0; c < table.FieldCount(); ++c) {
    const vd::data::TField& field = table.Field(c);
    const QString word = vd::data::fieldTypeWord(field.DataType());
    // Fields whose type has no word are left out of the header parts and out of every row.
    if (word.isEmpty()) continue;
    columns.push_back(c);
    names += field.DisplayLabel() + itemSeparator;
    types += word + itemSeparator;
    // Sizes are written for every field, although read uses them only for text kinds.
    sizes += QString::number(field.Size()) + itemSeparator;
  }
  QString text = names + partSeparator + types + partSeparator + sizes;
  for (qsizetype row = 0; row < table.RecordCount(); ++row) {
    text += partSeparator;
    for (int c : columns) text += valueText(table, row, c) + itemSeparator;
  }
  return text;
}

// tableText -> names "|" types "|" sizes { "|" row }
void TableText::read(const QString& text, vd::data::TMemDataSet& table) {
  // Example: "Nombre;Edad;|cadena;entero;|20;0;|Ana;31;" gives two fields, a 20-character string
  // and an integer, and one row.
  const QStringList parts = text.split(partSeparator);
  const QStringList names = items(parts.value(0));
  const QStringList types = items(parts.value(1));
  const QStringList sizes = items(parts.value(2));

  // The table is closed before fields are added, so a read replaces whatever it held before.
  table.Close();
  // position in the text -> field, -1 where the type name makes none
  std::vector<int> fieldAt(size_t(names.size()), -1);
  std::vector<TFieldType> typeAt(size_t(names.size()), TFieldType::ftUnknown);
  for (qsizetype i = 0; i < names.size(); ++i) {
    FieldKind kind{};
    // A position whose type name is unknown or missing gets no field, and its values in every row
    // are skipped.
    if (!fieldKindOf(types.value(i), kind)) continue;
    int size = 0;
    // Sizes are parsed only for cadena and texto. A bad size raises before any row is loaded.
    if (kind.text) {
      qint64 n = 0;
      if (!NumberFormatter::parseInt(sizes.value(i), n)) conversionError(sizes.value(i), "integer");
      size = int(n);
    }
    vd::data::TField& field = table.AddField(names.at(i), kind.type, size);
    field.SetDisplayLabel(names.at(i));
    field.SetVisible(true);
    fieldAt[size_t(i)] = field.Index();
    typeAt[size_t(i)] = kind.type;
  }

  struct FinishLoad {
    vd::data::TMemDataSet& table;
    // Any rows appended before a conversion error are still loaded when the exception leaves read.
    ~FinishLoad() { table.EndLoad(); }  // the rows read so far, also after a conversion error
  } finish{table};
  // The buffer has one slot per added field, indexed by field, not by position in the text.
  std::vector<QVariant> row(size_t(table.FieldCount()));
  for (qsizetype p = 3; p < parts.size(); ++p) {
    if (parts.at(p).isEmpty()) continue;  // a row always has at least one ";": this is no row
    const QStringList values = items(parts.at(p));
    std::fill(row.begin(), row.end(), QVariant());
    // Extra values past the names are ignored, and fields with no value in a short row stay null.
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
      if (fieldAt[size_t(i)] >= 0) row[size_t(fieldAt[size_t(i)])] = convertValue(values.at(i), typeAt[size_t(i)]);
    }
    // Every column gets one entry per row, null or value, so all columns keep the same length.
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c].isNull())
        table.Column(int(c)).appendNull();
      else
        table.Column(int(c)).appendVariant(row[c]);
    }
  }
}

}  // namespace vd::script
