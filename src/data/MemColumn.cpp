/*
 * Stores one column of an in-memory table in flat typed buffers chosen by storageOf: 64-bit
 * integers for Int and DateTime (dates as zone-less milliseconds), doubles for Real, and text or
 * bytes either as dictionary codes or as offset and length pairs into one byte arena. nulls_ holds
 * one flag per row and fixes size(). Every append pushes the flag first and then one slot in each
 * buffer the current mode uses, so those buffers stay as long as nulls_. Values of another kind
 * are converted on the way in by set() and on the way out by variantAt(). A text column leaves
 * dictionary mode through dejarDiccionario and clear() puts it back; anexar joins later parts of a
 * result, reusing buffers whole where modes match.
 */
#include "MemColumn.h"

#include <algorithm>
#include <vector>

namespace vd::data {

namespace {

// Marks, in anexarDiccionario's translation table, a part entry not yet looked up in this column's
// dictionary.
constexpr quint32 kSinTraducir = 0xFFFFFFFFu;

}  // namespace

// Booleans are kept as integers and the money and BCD kinds as doubles; every type not listed,
// strings included, falls to Text.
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
  // Example: one day and one hour after the epoch day's start gives 90000000 whatever the
  // machine's zone.
  return QDateTime(value.date(), value.time(), Qt::UTC).toMSecsSinceEpoch();
}

// Splits the count into whole days and milliseconds of the day with flooring division, so negative
// values land on earlier days: -1 becomes day -1 with rest 86399999, the last millisecond before
// the epoch day. Date and time are combined with no offset added.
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

// The same count as dateTimeToMs without building a QDateTime: dateToMs(1970, 1, 2, 1) gives
// 86400000 + 3600000 = 90000000. No field is range-checked.
qint64 dateToMs(int year, int month, int day, int hour, int minute, int second, int msec) {
  static const qint64 kEpochJd = QDate(1970, 1, 1).toJulianDay();
  const qint64 days = QDate(year, month, day).toJulianDay() - kEpochJd;
  return days * 86400000LL + ((hour * 60LL + minute) * 60LL + second) * 1000LL + msec;
}

// Only Text storage starts as a dictionary; Bytes columns always keep their values row by row.
MemColumn::MemColumn(TFieldType type)
    : type_(type), storage_(storageOf(type)), diccionario_(storage_ == MemStorage::Text) {}

void MemColumn::reserve(qsizetype rows) {
  nulls_.reserve(rows);
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.reserve(rows); break;
    case MemStorage::Real: reals_.reserve(rows); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      if (diccionario_) {
        codes_.reserve(rows);
      } else {
        offsets_.reserve(rows);
        lengths_.reserve(rows);
      }
      break;
  }
}

// An emptied text column starts again as a dictionary: the rows to come decide afresh.
void MemColumn::clear() {
  nulls_.clear();
  ints_.clear();
  reals_.clear();
  codes_.clear();
  dict_.clear();
  // A row-by-row text column gets fresh buffers, giving their memory back, before it returns to
  // dictionary mode.
  if (storage_ == MemStorage::Text && !diccionario_) {
    arena_ = PodBuffer<char>();
    offsets_ = PodBuffer<quint64>();
    lengths_ = PodBuffer<quint32>();
    diccionario_ = true;
  }
  // In every other case sizes drop to zero and the capacity stays for the next load.
  arena_.clear();
  offsets_.clear();
  lengths_.clear();
}

// A mapped PodBuffer trimmed under a megabyte moves back to the heap.
void MemColumn::shrink() {
  nulls_.shrink_to_fit();
  ints_.shrink_to_fit();
  reals_.shrink_to_fit();
  arena_.shrink_to_fit();
  offsets_.shrink_to_fit();
  lengths_.shrink_to_fit();
  codes_.shrink_to_fit();
  dict_.shrink();
}

// Adds a zero slot for a row whose flag the caller has already pushed. A row-by-row text slot
// points at the arena's end with length 0, an empty text.
void MemColumn::pushSlot() {
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.push_back(0); break;
    case MemStorage::Real: reals_.push_back(0); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      if (diccionario_) {
        codes_.push_back(0);
      } else {
        offsets_.push_back(arena_.size());
        lengths_.push_back(0);
      }
      break;
  }
}

// The dictionary is weighed only when it grows: past its first entries, fewer than two rows
// per entry mean the texts hardly repeat.
bool MemColumn::diccionarioSinProvecho() const {
  const quint32 entradas = dict_.entradas();
  // size() counts null rows too. Example: at 70000 entries a column of 100000 rows gives up (70000
  // > 50000), one of 150000 rows keeps it; at 65536 entries or fewer it is always kept.
  return entradas > kEntradasSinJuicio && qsizetype(entradas) > size() / 2;
}

// The row's flag must already be pushed, so the weighing counts this row; it runs only when codigo
// reports a new entry through nueva.
void MemColumn::appendCode(std::string_view utf8) {
  bool nueva = false;
  codes_.push_back(dict_.codigo(utf8, nueva));
  if (nueva && diccionarioSinProvecho()) dejarDiccionario();
}

// In dictionary mode the old entry stays even if no row uses it any more; row by row the new bytes
// go to the arena's end and the old ones stay unreferenced, so repeated edits grow the arena.
void MemColumn::setText(qsizetype row, std::string_view utf8) {
  if (diccionario_) {
    bool nueva = false;
    codes_[size_t(row)] = dict_.codigo(utf8, nueva);
    if (nueva && diccionarioSinProvecho()) dejarDiccionario();
    return;
  }
  offsets_[size_t(row)] = arena_.size();
  lengths_[size_t(row)] = static_cast<quint32>(utf8.size());
  arena_.append(utf8.data(), utf8.size());
}

// Each row gets its entry's place in the bytes, which become the arena as they are.
void MemColumn::dejarDiccionario() {
  // Row-by-row text columns, Bytes and non-text columns return here, since their flag is false.
  if (!diccionario_) return;
  const size_t rows = codes_.size();
  const quint32 entradas = dict_.entradas();
  offsets_ = PodBuffer<quint64>();
  lengths_ = PodBuffer<quint32>();
  // Taking the codes' capacity keeps the room reserve() made for the rows still to come.
  offsets_.reserve(std::max(rows, codes_.capacity()));
  lengths_.reserve(std::max(rows, codes_.capacity()));
  for (size_t r = 0; r < rows; ++r) {
    const quint32 c = codes_[r];
    // Null rows and codes outside the dictionary get an empty span at offset 0.
    if (nulls_[r] || c >= entradas) {
      offsets_.push_back(0);
      lengths_.push_back(0);
    } else {
      offsets_.push_back(dict_.inicio(c));
      lengths_.push_back(dict_.largo(c));
    }
  }
  // Rows with the same entry now point at the same bytes; later appends go after them.
  arena_ = dict_.soltarTextos();
  codes_ = PodBuffer<quint32>();
  diccionario_ = false;
}

void MemColumn::appendNull() {
  nulls_.push_back(true);
  pushSlot();
}

// DateTime columns take the integer as milliseconds unchanged; Text and Bytes columns get its
// decimal digits, 42 as "42".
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

// Int columns truncate toward zero (2.9 gives 2, -2.9 gives -2). Text gets 17 significant digits,
// so 0.1 is written "0.10000000000000001", while set() writes "0.1". DateTime columns get the
// digits as text, which then go through set()'s date parsing.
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

// Row by row, each text adds an offset and a 32-bit length. Other storages parse the UTF-8 as text
// through appendVariant.
void MemColumn::appendText(std::string_view utf8) {
  if (diccionario_) {
    nulls_.push_back(false);
    appendCode(utf8);
    return;
  }
  if (storage_ == MemStorage::Text || storage_ == MemStorage::Bytes) {
    nulls_.push_back(false);
    offsets_.push_back(arena_.size());
    lengths_.push_back(static_cast<quint32>(utf8.size()));
    arena_.append(utf8.data(), utf8.size());
    return;
  }
  appendVariant(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Other storages get the naive QDateTime and convert it in set().
void MemColumn::appendDateTimeMs(qint64 ms) {
  if (storage_ == MemStorage::DateTime) {
    nulls_.push_back(false);
    ints_.push_back(ms);
    return;
  }
  appendVariant(msToDateTime(ms));
}

// The flag is pushed as not null; set() raises it again when the value is null or, for DateTime,
// unparseable.
void MemColumn::appendVariant(const QVariant& value) {
  nulls_.push_back(false);
  pushSlot();
  set(size() - 1, value);
}

// Null rows are not checked: an Int slot appended null reads 0, one nulled by set() keeps its old
// value. Text is trimmed and unparseable text gives 0.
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

// A row-by-row view points into the arena and lasts only until the arena next grows, since growth
// may move it. Non-text storages give an empty view.
std::string_view MemColumn::rawAt(qsizetype row) const {
  if (diccionario_) return nulls_[size_t(row)] ? std::string_view() : dict_.entrada(codes_[size_t(row)]);
  if (storage_ != MemStorage::Text && storage_ != MemStorage::Bytes) return {};
  return std::string_view(arena_.data() + offsets_[row], lengths_[row]);
}

// Other storages are formatted through variantAt, so an Int row reads as its decimal digits.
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

// Int rows come back as bool for ftBoolean, qint64 for ftLargeint and int otherwise; DateTime rows
// as QDate or QTime alone for ftDate or ftTime.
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

// A bare time is put on fromOleDate's origin day. Text is tried as ISO with milliseconds, then
// "yyyy-MM-dd HH:mm:ss" with and without milliseconds, then as an ISO date at midnight; when all
// fail the result is invalid and set() stores a null.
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
  // Only the flag is raised; the slot keeps its old value.
  if (!value.isValid() || value.isNull()) {
    nulls_[row] = true;
    return;
  }
  nulls_[row] = false;
  switch (storage_) {
    case MemStorage::Int:
      // Strings are trimmed; for ftBoolean "true" in any case gives 1, "1" gives 1 through
      // toLongLong, and words like "false" or "yes" give 0.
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
      // Byte arrays are kept as they are, doubles in their shortest round-trip form, anything else
      // as its UTF-8 string.
      const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                               : value.typeId() == QMetaType::Double
                                   ? QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                                   : value.toString().toUtf8();
      setText(row, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      break;
    }
  }
}

// Removes the flag and slot only: the row's text bytes stay in the arena and its dictionary entry
// stays.
void MemColumn::erase(qsizetype row) {
  nulls_.erase(nulls_.begin() + row);
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.erase(size_t(row)); break;
    case MemStorage::Real: reals_.erase(size_t(row)); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      if (diccionario_) {
        codes_.erase(size_t(row));
      } else {
        offsets_.erase(size_t(row));
        lengths_.erase(size_t(row));
      }
      break;
  }
}

// The placeholder matches pushSlot's: zero, code 0, or an empty span at the arena's end.
void MemColumn::insertNullAt(qsizetype row) {
  nulls_.insert(nulls_.begin() + row, true);
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime: ints_.insert(size_t(row), 0); break;
    case MemStorage::Real: reals_.insert(size_t(row), 0.0); break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      if (diccionario_) {
        codes_.insert(size_t(row), 0);
      } else {
        offsets_.insert(size_t(row), arena_.size());
        lengths_.insert(size_t(row), 0);
      }
      break;
  }
}

qsizetype MemColumn::memoryBytes() const {
  // Counts capacities, not sizes, with nulls at one bit a row; mapped buffers count their
  // page-rounded capacity.
  return static_cast<qsizetype>(nulls_.capacity() / 8 + ints_.capacity() * sizeof(qint64) +
                                reals_.capacity() * sizeof(double) + arena_.capacity() +
                                offsets_.capacity() * sizeof(quint64) + lengths_.capacity() * sizeof(quint32) +
                                codes_.capacity() * sizeof(quint32)) +
         dict_.memoryBytes();
}

void MemColumn::anexar(MemColumn&& parte) {
  if (&parte == this) return;
  if (parte.size() == 0) {
    parte.clear();
    return;
  }
  if (parte.storage_ != storage_) {  // not the same type after all: value by value
    for (qsizetype r = 0; r < parte.size(); ++r) {
      if (parte.isNull(r))
        appendNull();
      else
        appendVariant(parte.variantAt(r));
    }
    parte.clear();
    return;
  }
  // An empty column takes the part's buffers and mode without copying but keeps its own field
  // type, since ftInteger and ftSmallint share Int storage.
  if (size() == 0) {
    const TFieldType type = type_;
    *this = std::move(parte);
    type_ = type;
    // clear() puts the moved-from part back into a known empty state.
    parte.clear();
    return;
  }
  switch (storage_) {
    case MemStorage::Int:
    case MemStorage::DateTime:
      nulls_.insert(nulls_.end(), parte.nulls_.begin(), parte.nulls_.end());
      ints_.append(parte.ints_.data(), parte.ints_.size());
      break;
    case MemStorage::Real:
      nulls_.insert(nulls_.end(), parte.nulls_.begin(), parte.nulls_.end());
      reals_.append(parte.reals_.data(), parte.reals_.size());
      break;
    case MemStorage::Text:
    case MemStorage::Bytes:
      if (diccionario_ && parte.diccionario_) {
        anexarDiccionario(parte);
      } else if (!diccionario_ && !parte.diccionario_) {
        anexarPlano(parte);
      } else {
        for (qsizetype r = 0; r < parte.size(); ++r) {
          if (parte.isNull(r))
            appendNull();
          else
            appendText(parte.rawAt(r));
        }
      }
      break;
  }
  parte.clear();
}

// Each entry the part uses is looked up here once, when it first comes; the rows then
// only translate codes.
void MemColumn::anexarDiccionario(const MemColumn& parte) {
  const size_t desde = nulls_.size();
  const size_t rows = parte.codes_.size();
  nulls_.insert(nulls_.end(), parte.nulls_.begin(), parte.nulls_.end());
  // Example: part codes 0, 1, 0 for "a", "b", joining a column whose entry 0 is "b", look up "a"
  // once (new code 1), map "b" to 0 and reuse 1, appending 1, 0, 1.
  std::vector<quint32> traduccion(parte.dict_.entradas(), kSinTraducir);
  codes_.reserve(codes_.size() + rows);
  bool nuevas = false;
  for (size_t r = 0; r < rows; ++r) {
    const quint32 c = parte.codes_[r];
    // Null rows and codes past the part's dictionary take code 0.
    if (nulls_[desde + r] || c >= traduccion.size()) {
      codes_.push_back(0);
      continue;
    }
    quint32& propio = traduccion[c];
    if (propio == kSinTraducir) {
      bool nueva = false;
      propio = dict_.codigo(parte.dict_.entrada(c), nueva);
      nuevas = nuevas || nueva;
    }
    codes_.push_back(propio);
  }
  // Weighed once after the whole part, with size() already counting the part's rows.
  if (nuevas && diccionarioSinProvecho()) dejarDiccionario();
}

void MemColumn::anexarPlano(const MemColumn& parte) {
  const size_t rows = parte.offsets_.size();
  // Taken before the part's bytes are appended: a part row at offset 4, joining an arena of 10
  // bytes, lands at 14. Lengths copy unchanged.
  const quint64 base = arena_.size();
  nulls_.insert(nulls_.end(), parte.nulls_.begin(), parte.nulls_.end());
  arena_.append(parte.arena_.data(), parte.arena_.size());
  offsets_.reserve(offsets_.size() + rows);
  for (size_t r = 0; r < rows; ++r) offsets_.push_back(parte.offsets_[r] + base);
  lengths_.append(parte.lengths_.data(), rows);
}

}  // namespace vd::data
