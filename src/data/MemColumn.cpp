#include "MemColumn.h"

namespace vd::data {

MemStorage storageOf(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
    case TFieldType::ftBoolean: return MemStorage::Int;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return MemStorage::Real;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return MemStorage::DateTime;
    case TFieldType::ftBlob:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob: return MemStorage::Bytes;
    default: return MemStorage::Text;
  }
}

// Days from 0001-01-01 are avoided on purpose: the naive value is read as UTC so no
// zone or daylight-saving rule can move it.
qint64 dateTimeToMs(const QDateTime& value) {
  return QDateTime(value.date(), value.time(), Qt::UTC).toMSecsSinceEpoch();
}

QDateTime msToDateTime(qint64 ms) {
  static const qint64 kEpochJd = QDate(1970, 1, 1).toJulianDay();
  qint64 days = ms / 86400000LL;
  qint64 rest = ms % 86400000LL;
  if (rest < 0) {
    rest += 86400000LL;
    --days;
  }
  return QDateTime(QDate::fromJulianDay(kEpochJd + days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)));
}

qint64 dateToMs(int year, int month, int day, int hour, int minute, int second, int msec) {
  static const qint64 kEpochJd = QDate(1970, 1, 1).toJulianDay();
  const qint64 days = QDate(year, month, day).toJulianDay() - kEpochJd;
  return days * 86400000LL + ((hour * 60LL + minute) * 60LL + second) * 1000LL + msec;
}

MemColumn::MemColumn(TFieldType type) : type_(type), storage_(storageOf(type)) {}

void MemColumn::reserve(qsizetype rows) {
  nulls_.reserve(rows);
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.reserve(rows); break;
    case MemStorage::Real: reals_.reserve(rows); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      offsets_.reserve(rows);
      lengths_.reserve(rows);
      break;
  }
}

void MemColumn::clear() {
  nulls_.clear();
  ints_.clear();
  reals_.clear();
  arena_.clear();
  offsets_.clear();
  lengths_.clear();
}

void MemColumn::shrink() {
  nulls_.shrink_to_fit();
  ints_.shrink_to_fit();
  reals_.shrink_to_fit();
  arena_.shrink_to_fit();
  offsets_.shrink_to_fit();
  lengths_.shrink_to_fit();
}

void MemColumn::pushSlot() {
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.push_back(0); break;
    case MemStorage::Real: reals_.push_back(0); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      offsets_.push_back(arena_.size());
      lengths_.push_back(0);
      break;
  }
}

void MemColumn::appendNull() {
  nulls_.push_back(true);
  pushSlot();
}

void MemColumn::appendInt(qint64 value) {
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime:
      nulls_.push_back(false);
      ints_.push_back(value);
      break;
    case MemStorage::Real: appendReal(static_cast<double>(value)); break;
    default: appendText(QByteArray::number(value).toStdString()); break;
  }
}

void MemColumn::appendReal(double value) {
  switch (storage_) {
    case MemStorage::Real:
      nulls_.push_back(false);
      reals_.push_back(value);
      break;
    case MemStorage::Int:
      nulls_.push_back(false);
      ints_.push_back(static_cast<qint64>(value));
      break;
    default: appendText(QByteArray::number(value, 'g', 17).toStdString()); break;
  }
}

void MemColumn::appendText(std::string_view utf8) {
  if (storage_ == MemStorage::Text || storage_ == MemStorage::Bytes) {
    nulls_.push_back(false);
    offsets_.push_back(arena_.size());
    lengths_.push_back(static_cast<quint32>(utf8.size()));
    arena_.append(utf8.data(), utf8.size());
    return;
  }
  appendVariant(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void MemColumn::appendDateTimeMs(qint64 ms) {
  if (storage_ == MemStorage::DateTime) {
    nulls_.push_back(false);
    ints_.push_back(ms);
    return;
  }
  appendVariant(msToDateTime(ms));
}

void MemColumn::appendVariant(const QVariant& value) {
  nulls_.push_back(false);
  pushSlot();
  set(size() - 1, value);
}

qint64 MemColumn::intAt(qsizetype row) const {
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: return ints_[row];
    case MemStorage::Real: return static_cast<qint64>(reals_[row]);
    default: return textAt(row).trimmed().toLongLong();
  }
}

double MemColumn::realAt(qsizetype row) const {
  switch (storage_) {
    case MemStorage::Real: return reals_[row];
    case MemStorage::Int: return static_cast<double>(ints_[row]);
    case MemStorage::DateTime: return static_cast<double>(ints_[row]);
    default: return textAt(row).trimmed().toDouble();
  }
}

std::string_view MemColumn::rawAt(qsizetype row) const {
  if (storage_ != MemStorage::Text && storage_ != MemStorage::Bytes) return {};
  return std::string_view(arena_.data() + offsets_[row], lengths_[row]);
}

QString MemColumn::textAt(qsizetype row) const {
  if (nulls_[row]) return QString();
  switch (storage_) {
    case MemStorage::Text:
    case MemStorage::Bytes: {
      const auto raw = rawAt(row);
      return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    default: return variantAt(row).toString();
  }
}

QDateTime MemColumn::dateTimeAt(qsizetype row) const {
  if (nulls_[row]) return QDateTime();
  if (storage_ == MemStorage::DateTime) return msToDateTime(ints_[row]);
  return variantAt(row).toDateTime();
}

QVariant MemColumn::variantAt(qsizetype row) const {
  if (nulls_[row]) return QVariant();
  switch (storage_) {
    case MemStorage::Int:
      if (type_ == TFieldType::ftBoolean) return QVariant(ints_[row] != 0);
      if (type_ == TFieldType::ftLargeint) return QVariant(ints_[row]);
      return QVariant(static_cast<int>(ints_[row]));
    case MemStorage::Real: return QVariant(reals_[row]);
    case MemStorage::DateTime: {
      const QDateTime dt = msToDateTime(ints_[row]);
      if (type_ == TFieldType::ftDate) return QVariant(dt.date());
      if (type_ == TFieldType::ftTime) return QVariant(dt.time());
      return QVariant(dt);
    }
    case MemStorage::Bytes: {
      const auto raw = rawAt(row);
      return QVariant(QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    case MemStorage::Text: {
      const auto raw = rawAt(row);
      return QVariant(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    }
  }
  return QVariant();
}

static QDateTime variantToDateTime(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QDateTime: return value.toDateTime();
    default: {
      const QString text = value.toString().trimmed();
      QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
      if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
      if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
      }
      return dt;
    }
  }
}

void MemColumn::set(qsizetype row, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    nulls_[row] = true;
    return;
  }
  nulls_[row] = false;
  switch (storage_) {
    case MemStorage::Int:
      if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (type_ == TFieldType::ftBoolean && (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0))
          ints_[row] = 1;
        else
          ints_[row] = t.toLongLong();
      } else {
        ints_[row] = value.toLongLong();
      }
      break;
    case MemStorage::Real: reals_[row] = value.toDouble(); break;
    case MemStorage::DateTime: {
      const QDateTime dt = variantToDateTime(value);
      if (!dt.isValid())
        nulls_[row] = true;
      else
        ints_[row] = dateTimeToMs(dt);
      break;
    }
    case MemStorage::Text:
    case MemStorage::Bytes: {
      const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                               : value.typeId() == QMetaType::Double
                                   ? QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                                   : value.toString().toUtf8();
      offsets_[row] = arena_.size();
      lengths_[row] = static_cast<quint32>(bytes.size());
      arena_.append(bytes.constData(), static_cast<size_t>(bytes.size()));
      break;
    }
  }
}

void MemColumn::anexar(MemColumn&& parte) {
  if (size() == 0) {
    *this = std::move(parte);
    return;
  }
  for (qsizetype r = 0; r < parte.size(); ++r) {
    if (parte.isNull(r))
      appendNull();
    else
      appendVariant(parte.variantAt(r));
  }
}

void MemColumn::erase(qsizetype row) {
  nulls_.erase(nulls_.begin() + row);
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.erase(size_t(row)); break;
    case MemStorage::Real: reals_.erase(size_t(row)); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      offsets_.erase(size_t(row));
      lengths_.erase(size_t(row));
      break;
  }
}

void MemColumn::insertNullAt(qsizetype row) {
  nulls_.insert(nulls_.begin() + row, true);
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.insert(size_t(row), 0); break;
    case MemStorage::Real: reals_.insert(size_t(row), 0.0); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      offsets_.insert(size_t(row), arena_.size());
      lengths_.insert(size_t(row), 0);
      break;
  }
}

qsizetype MemColumn::memoryBytes() const {
  return static_cast<qsizetype>(nulls_.capacity() / 8 + ints_.capacity() * sizeof(qint64) +
                                reals_.capacity() * sizeof(double) + arena_.capacity() +
                                offsets_.capacity() * sizeof(quint64) + lengths_.capacity() * sizeof(quint32));
}

}  // namespace vd::data
