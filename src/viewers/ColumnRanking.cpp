#include "ColumnRanking.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <string_view>

namespace vd::viewers {

using vd::data::MemColumn;
using vd::data::MemStorage;

namespace {

constexpr quint32 kNone = 0xFFFFFFFFu;  // an empty slot of the table

inline quint64 mix(quint64 x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

inline quint64 load8(const char* p) {
  quint64 k;
  std::memcpy(&k, p, 8);
  return k;
}

inline quint64 load4(const char* p) {
  quint32 k;
  std::memcpy(&k, p, 4);
  return k;
}

// The last bytes of a text (fewer than 8) as one word, without reading past its end.
inline quint64 tail(const char* p, size_t n) {
  if (n >= 4) return load4(p) | (load4(p + n - 4) << 32);
  quint64 k = 0;
  for (size_t i = 0; i < n; ++i) k |= quint64(quint8(p[i])) << (8 * i);
  return k;
}

// Texts are hashed a word at a time; the last word overlaps the one before it, so no
// byte-wise copy is needed for the usual short texts.
struct TextHash {
  quint64 operator()(std::string_view s) const {
    const char* p = s.data();
    const size_t n = s.size();
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    if (n >= 8) {
      size_t i = 0;
      for (; i + 8 < n; i += 8) {
        h = (h ^ load8(p + i)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
      }
      h = (h ^ load8(p + n - 8)) * 0x9E3779B97F4A7C15ull;
    } else {
      h = (h ^ tail(p, n)) * 0x9E3779B97F4A7C15ull;
    }
    return mix(h);
  }
};

struct TextEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n >= 8 && n <= 16)
      return load8(a.data()) == load8(b.data()) && load8(a.data() + n - 8) == load8(b.data() + n - 8);
    if (n < 8) return tail(a.data(), n) == tail(b.data(), n);
    return std::memcmp(a.data(), b.data(), n) == 0;
  }
};

struct NumberHash {
  quint64 operator()(quint64 k) const { return mix(k); }
};

// Numbers hash by their bits; every zero and every NaN are made one value first.
inline quint64 realBits(double value) {
  if (value == 0) value = 0.0;
  if (std::isnan(value)) value = std::numeric_limits<double>::quiet_NaN();
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double realOfBits(quint64 bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Gives each distinct key an id from 1 in the order of first appearance, 0 to a null (an
// open-addressing table of ids; the keys, their hashes and first rows live in flat vectors).
template <typename Key, typename KeyAt, typename Hasher, typename Equal = std::equal_to<Key>>
void assignIds(const MemColumn& column, KeyAt keyAt, Hasher hasher, std::vector<quint32>& ids, std::vector<Key>& keys,
               std::vector<quint32>& firstRows, Equal equal = Equal()) {
  const qsizetype rows = column.size();
  ids.resize(size_t(rows));
  std::vector<quint32> table(1024, kNone);
  std::vector<quint64> hashes;
  size_t mask = table.size() - 1;
  for (qsizetype row = 0; row < rows; ++row) {
    if (column.isNull(row)) {
      ids[size_t(row)] = 0;
      continue;
    }
    const Key key = keyAt(row);
    const quint64 h = hasher(key);
    size_t slot = size_t(h) & mask;
    quint32 id;
    for (;;) {
      id = table[slot];
      if (id == kNone) {
        id = quint32(keys.size());
        keys.push_back(key);
        hashes.push_back(h);
        firstRows.push_back(quint32(row));
        table[slot] = id;
        break;
      }
      if (hashes[id] == h && equal(keys[id], key)) break;
      slot = (slot + 1) & mask;
    }
    ids[size_t(row)] = id + 1;
    if (keys.size() * 2 > table.size()) {
      table.assign(table.size() * 2, kNone);
      mask = table.size() - 1;
      for (quint32 i = 0; i < quint32(hashes.size()); ++i) {
        size_t s = size_t(hashes[i]) & mask;
        while (table[s] != kNone) s = (s + 1) & mask;
        table[s] = i;
      }
    }
  }
}

}  // namespace

ColumnRanking::ColumnRanking(const MemColumn& column, const QCollator& collator)
    : column_(&column), collator_(collator) {
  switch (column.storage()) {
    case MemStorage::Bytes: ids_.assign(size_t(column.size()), 0); break;
    case MemStorage::Int:
    case MemStorage::DateTime: {
      std::vector<qint64> keys;
      assignIds<qint64>(
          column, [&column](qsizetype r) { return column.intAt(r); }, NumberHash(), ids_, keys, firstRows_);
      break;
    }
    case MemStorage::Real: {
      std::vector<quint64> keys;
      assignIds<quint64>(
          column, [&column](qsizetype r) { return realBits(column.realAt(r)); }, NumberHash(), ids_, keys, firstRows_);
      break;
    }
    case MemStorage::Text: {
      std::vector<std::string_view> keys;
      assignIds<std::string_view>(
          column, [&column](qsizetype r) { return column.rawAt(r); }, TextHash(), ids_, keys, firstRows_, TextEqual());
      break;
    }
  }
}

void ColumnRanking::makeRanks() const {
  const MemColumn& column = *column_;
  const quint32 count = distinctCount();
  std::vector<quint32> sorted(count);  // ids (0-based) in value order
  std::iota(sorted.begin(), sorted.end(), 0u);
  auto row = [this](quint32 id) { return qsizetype(firstRows_[id]); };
  switch (column.storage()) {
    case MemStorage::Bytes: break;
    case MemStorage::Int:
    case MemStorage::DateTime:
      std::sort(sorted.begin(), sorted.end(),
                [&](quint32 a, quint32 b) { return column.intAt(row(a)) < column.intAt(row(b)); });
      break;
    case MemStorage::Real:
      // NaN first, then by value.
      std::sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
        const double x = column.realAt(row(a)), y = column.realAt(row(b));
        if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && !std::isnan(y);
        return x < y;
      });
      break;
    case MemStorage::Text: {
      std::vector<QCollatorSortKey> collation;
      collation.reserve(count);
      for (quint32 id = 0; id < count; ++id) {
        const auto k = column.rawAt(row(id));
        collation.push_back(collator_.sortKey(QString::fromUtf8(k.data(), qsizetype(k.size()))));
      }
      // Texts the collation holds equal still differ; their bytes decide, so the order is total.
      std::sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
        const int c = collation[a].compare(collation[b]);
        return c != 0 ? c < 0 : column.rawAt(row(a)) < column.rawAt(row(b));
      });
      break;
    }
  }
  std::vector<quint32> rankOfId(size_t(count) + 1, 0);
  rowOfRank_.resize(count);
  for (quint32 i = 0; i < count; ++i) {
    rankOfId[sorted[i] + 1] = i + 1;
    rowOfRank_[i] = firstRows_[sorted[i]];
  }
  ranks_.resize(ids_.size());
  for (size_t r = 0; r < ids_.size(); ++r) ranks_[r] = rankOfId[ids_[r]];
  ranked_ = true;
}

const std::vector<quint32>& ColumnRanking::ranks() const {
  if (!ranked_) makeRanks();
  return ranks_;
}

qsizetype ColumnRanking::rowOfRank(quint32 rank) const {
  if (!ranked_) makeRanks();
  return qsizetype(rowOfRank_[rank - 1]);
}

}  // namespace vd::viewers
