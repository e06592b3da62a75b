/*
 * Reads and writes one column of a TMemDataSet at its current row. Each typed reader first asks
 * the dataset for the column cell under the cursor and reads the typed storage directly when its
 * kind matches. Otherwise, and always while the row is being edited, it converts the QVariant from
 * CurrentValue. Every write goes to SetCurrentValue, which stores it in the dataset's edit buffer.
 */
#include "TField.h"

#include "MemColumn.h"
#include "TMemDataSet.h"

#include <QLocale>

namespace vd::data {

TField::TField(TMemDataSet* dataSet, int index, QString name, TFieldType type, int size)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), type_(type), size_(size) {}

bool TField::IsBlob() const {
  return type_ == TFieldType::ftBlob || type_ == TFieldType::ftMemo || type_ == TFieldType::ftGraphic ||
         type_ == TFieldType::ftFmtMemo || type_ == TFieldType::ftOraBlob || type_ == TFieldType::ftOraClob ||
         type_ == TFieldType::ftWideMemo;
}

// During edit or insert CurrentCell gives no column, so nullness then comes from the buffered
// value.
bool TField::IsNull() const {
  qsizetype row = 0;
  if (const MemColumn* col = dataSet_->CurrentCell(index_, row)) return col->isNull(row);
  const QVariant v = dataSet_->CurrentValue(index_);
  return !v.isValid() || v.isNull();
}

QVariant TField::Value() const { return dataSet_->CurrentValue(index_); }

QString TField::AsString() const {
  qsizetype row = 0;
  // A text column is read as it is; any other storage goes through the variant formatting below.
  if (const MemColumn* col = dataSet_->CurrentCell(index_, row); col && col->storage() == MemStorage::Text)
    return col->textAt(row);
  const QVariant v = Value();
  if (!v.isValid() || v.isNull()) return QString();
  switch (v.typeId()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // Milliseconds are shown only when nonzero: 10:00:00.250 keeps ".250", 10:00:00.000 has no
      // fraction.
      return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                          : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());  // texts kept in blob columns are UTF-8
    default: return v.toString();
  }
}

// Null reads as 0. Text that is not a whole number is read as a double and truncated toward zero:
// " 12.7 " gives 12, "-3.9" gives -3, and non-numeric text gives 0.
qint64 TField::AsLargeInt() const {
  qsizetype row = 0;
  if (const MemColumn* col = dataSet_->CurrentCell(index_, row); col && col->storage() == MemStorage::Int)
    return col->isNull(row) ? 0 : col->intAt(row);
  const QVariant v = Value();
  if (v.isNull()) return 0;
  if (v.typeId() == QMetaType::QString) {
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (ok) return n;
    return static_cast<qint64>(v.toString().trimmed().toDouble());
  }
  if (v.typeId() == QMetaType::Double) return static_cast<qint64>(v.toDouble());
  return v.toLongLong();
}

int TField::AsInteger() const { return static_cast<int>(AsLargeInt()); }

// Integer columns are read through realAt too, so a number stored either way reads as a double
// without a variant.
double TField::AsFloat() const {
  qsizetype row = 0;
  if (const MemColumn* col = dataSet_->CurrentCell(index_, row);
      col && (col->storage() == MemStorage::Real || col->storage() == MemStorage::Int))
    return col->isNull(row) ? 0.0 : col->realAt(row);
  const QVariant v = Value();
  if (v.isNull()) return 0.0;
  if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toDouble();
  return v.toDouble();
}

// Text is true when it is "true" in any case or parses as a nonzero integer: "TRUE" and "2" are
// true, "yes" and "1.5" are false.
bool TField::AsBoolean() const {
  const QVariant v = Value();
  if (v.isNull()) return false;
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
  }
  return v.toBool();
}

QDateTime TField::AsDateTime() const {
  qsizetype row = 0;
  if (const MemColumn* col = dataSet_->CurrentCell(index_, row); col && col->storage() == MemStorage::DateTime)
    return col->dateTimeAt(row);
  const QVariant v = Value();
  if (v.isNull()) return QDateTime();
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  // A time alone is placed on 30 December 1899, the platform's date-time origin.
  if (v.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    // Text is tried as ISO with milliseconds, then as "yyyy-MM-dd HH:mm:ss", then as a date alone
    // at midnight; when none fits, the result is invalid.
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
    return dt;
  }
  return v.toDateTime();
}

QByteArray TField::AsBytes() const {
  const QVariant v = Value();
  // Anything not already bytes is taken as its text in UTF-8.
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  return v.toString().toUtf8();
}

void TField::SetValue(const QVariant& value) { dataSet_->SetCurrentValue(index_, value); }

}  // namespace vd::data
