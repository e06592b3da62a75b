/*
 * Converts a field's value to one line of text and parses such a line back into the field,
 * choosing the handling by the field's data type. Integer and floating types are grouped by two
 * helpers. Dates are read by trying a fixed list of formats, those with a time first and then the
 * date-only ones. asignar accepts each form texto writes for dates, times, date-times, logical
 * values and floats. A failure comes back as a message naming the field, and an empty answer means
 * success.
 */
#include "FormValueText.h"

#include "data/TField.h"

#include <QDateTime>

namespace vd::viewers::form_value_text {

using vd::data::TFieldType;

namespace {

bool isInteger(TFieldType t) {
  return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord ||
         t == TFieldType::ftAutoInc || t == TFieldType::ftLargeint;
}
bool isFloat(TFieldType t) { return t == TFieldType::ftFloat || t == TFieldType::ftCurrency || t == TFieldType::ftBCD; }

QDateTime readDateTime(const QString& text, bool withTime) {
  const QString t = text.trimmed();
  for (const char* format :
       {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
    // A date-only field skips every date-time format, so text that carries a time part fails
    // instead of losing the time.
    if (!withTime) break;
    const QDateTime value = QDateTime::fromString(t, QLatin1String(format));
    if (value.isValid()) return value;
  }
  // A date-time field also accepts a date alone, set at midnight. d/M/yyyy accepts unpadded parts,
  // such as 5/3/2024.
  for (const char* format : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
    const QDate day = QDate::fromString(t, QLatin1String(format));
    if (day.isValid()) return QDateTime(day, QTime(0, 0));
  }
  return QDateTime();
}

}  // namespace

QString texto(const vd::data::TField& field) {
  if (field.IsNull()) return QString();
  const TFieldType t = field.DataType();
  switch (t) {
    case TFieldType::ftDate: return field.AsDateTime().date().toString(Qt::ISODate);
    case TFieldType::ftTime: return field.AsDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::ftDateTime: return field.AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TFieldType::ftBoolean: return field.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes: return QStringLiteral("(%1 bytes)").arg(field.AsBytes().size());
    default: break;
  }
  // The 'g' format with 15 significant digits writes 1234.5 as "1234.5", with no trailing zeros.
  if (isFloat(t)) return QString::number(field.AsFloat(), 'g', 15);
  return field.AsString();
}

QString asignar(vd::data::TField& field, const QString& text) {
  const TFieldType t = field.DataType();
  const QString value = text.trimmed();
  // Blank text empties every field that is not text. A string or memo field instead falls through
  // to the default case and gets the original text, untrimmed.
  if (value.isEmpty() && t != TFieldType::ftString && t != TFieldType::ftMemo) {
    field.Clear();
    return QString();
  }
  if (isInteger(t)) {
    bool ok = false;
    // toLongLong rejects "1.0" and "1,000", so these produce the error message.
    const qint64 n = value.toLongLong(&ok);
    if (!ok) return QStringLiteral("%1 espera un número entero, no «%2»").arg(field.FieldName(), text);
    field.SetAsInteger(n);
    return QString();
  }
  if (isFloat(t)) {
    QString normal = value;
    // A comma is read as the decimal separator only when the text has no point: "3,5" becomes 3.5,
    // while "1,234.5" keeps its comma and fails to parse.
    if (!normal.contains(QLatin1Char('.'))) normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = normal.toDouble(&ok);
    if (!ok) return QStringLiteral("%1 espera un número, no «%2»").arg(field.FieldName(), text);
    field.SetAsFloat(d);
    return QString();
  }
  switch (t) {
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: {
      const QDateTime d = readDateTime(value, t == TFieldType::ftDateTime);
      if (!d.isValid())
        return QStringLiteral("%1 espera una fecha como 2024-03-05 o 05/03/2024, no «%2»").arg(field.FieldName(), text);
      field.SetAsDateTime(d);
      return QString();
    }
    case TFieldType::ftTime: {
      QTime time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
      if (!time.isValid()) time = QTime::fromString(value, QStringLiteral("HH:mm"));
      if (!time.isValid()) return QStringLiteral("%1 espera una hora como 14:30, no «%2»").arg(field.FieldName(), text);
      // A time is stored with the fixed date 1899-12-30, and texto reads back only its time part.
      field.SetAsDateTime(QDateTime(QDate(1899, 12, 30), time));
      return QString();
    }
    case TFieldType::ftBoolean: {
      const QString v = value.toLower();
      // The text is compared after lower-casing, so "SI", "Sí" and "TRUE" also match.
      if (v == QLatin1String("1") || v == QLatin1String("si") || v == QStringLiteral("sí") ||
          v == QLatin1String("true")) {
        field.SetAsBoolean(true);
        return QString();
      }
      if (v == QLatin1String("0") || v == QLatin1String("no") || v == QLatin1String("false")) {
        field.SetAsBoolean(false);
        return QString();
      }
      return QStringLiteral("%1 espera 1 o 0, no «%2»").arg(field.FieldName(), text);
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
      // Binary fields are refused and left untouched.
      return QStringLiteral("%1 guarda datos binarios: no se asigna como texto").arg(field.FieldName());
    // Every other type, strings and memos included, takes the original text, untrimmed.
    default: field.SetAsString(text); return QString();
  }
}

}  // namespace vd::viewers::form_value_text
