#pragma once

#include "data/MemColumn.h"

#include <QCollator>
#include <vector>

namespace vd::viewers {

// One column's values replaced by small integers. Ids number the distinct values in the
// order they first appear (0 for a null): enough to filter, since a test of a value then
// runs once per distinct value instead of once per row. Ranks follow the order of the
// values (numbers and dates by value, texts by the collation of the reader's language,
// worked out once for the distinct texts): sorting and grouping compare them. Ranks are
// made when first asked for. Binary columns count every row as null. The column must stay
// unchanged while the ranking lives.
class ColumnRanking {
 public:
  ColumnRanking(const vd::data::MemColumn& column, const QCollator& collator);

  const std::vector<quint32>& ids() const { return ids_; }
  // Distinct non-null values; ids and ranks run from 1 to this.
  quint32 distinctCount() const { return quint32(firstRows_.size()); }
  qsizetype rowOfId(quint32 id) const { return qsizetype(firstRows_[id - 1]); }

  const std::vector<quint32>& ranks() const;
  quint32 rankOf(qsizetype row) const { return ranks()[size_t(row)]; }
  // A row that holds the value of a rank (1-based).
  qsizetype rowOfRank(quint32 rank) const;

 private:
  void idsOfCodes(const vd::data::MemColumn& column);
  void makeRanks() const;
  const vd::data::MemColumn* column_;
  QCollator collator_;
  std::vector<quint32> ids_;
  std::vector<quint32> firstRows_;
  mutable std::vector<quint32> ranks_;
  mutable std::vector<quint32> rowOfRank_;
  mutable bool ranked_ = false;
};

}  // namespace vd::viewers
