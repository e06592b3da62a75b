#include "ColumnRanking.h"

#include "data/HashTexto.h"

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

struct TextHash {
  quint64 operator()(std::string_view s) const { return vd::data::hashTexto(s); }
};

struct TextEqual {
  bool operator()(std::string_view a, std::string_view b) const { return vd::data::mismosBytes(a, b); }
};

struct NumberHash {
  quint64 operator()(quint64 k) const { return vd::data::mezclarBits(k); }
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
      if (column.diccionario()) {
        idsOfCodes(column);
        break;
      }
      std::vector<std::string_view> keys;
      assignIds<std::string_view>(
          column, [&column](qsizetype r) { return column.rawAt(r); }, TextHash(), ids_, keys, firstRows_, TextEqual());
      break;
    }
  }
}

// A text column held as a dictionary has its ids from the codes: each entry takes an id the
// first time a row uses it, so no text is hashed. The dictionary holds each text once, so
// codes and texts map one to one, as the ids want.
void ColumnRanking::idsOfCodes(const MemColumn& column) {
  const qsizetype rows = column.size();
  const quint32* codes = column.codigos();
  std::vector<quint32> idOfCode(column.entradas(), 0);
  ids_.resize(size_t(rows));
  for (qsizetype row = 0; row < rows; ++row) {
    if (column.isNull(row)) {
      ids_[size_t(row)] = 0;
      continue;
    }
    quint32& id = idOfCode[codes[row]];
    if (id == 0) {
      firstRows_.push_back(quint32(row));
      id = quint32(firstRows_.size());
    }
    ids_[size_t(row)] = id;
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
      // Each distinct text (an entry of a dictionary column) is read and collated once.
      std::vector<std::string_view> texts;
      std::vector<QCollatorSortKey> collation;
      texts.reserve(count);
      collation.reserve(count);
      for (quint32 id = 0; id < count; ++id) {
        const auto k = column.rawAt(row(id));
        texts.push_back(k);
        collation.push_back(collator_.sortKey(QString::fromUtf8(k.data(), qsizetype(k.size()))));
      }
      // Texts the collation holds equal still differ; their bytes decide, so the order is total.
      std::sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
        const int c = collation[a].compare(collation[b]);
        return c != 0 ? c < 0 : texts[a] < texts[b];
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
