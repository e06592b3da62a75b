#pragma once

#include "RowReader.h"

#include <memory>
#include <string>

namespace vd::data {

class TMemDataSet;

// An in-memory dataset read as a RowReader from its first row; date-times come as
// "yyyy-MM-dd HH:mm:ss[.zzz]" texts. It owns the dataset when given one.
class DataSetReader : public RowReader {
 public:
  explicit DataSetReader(const TMemDataSet& rows);
  explicit DataSetReader(std::unique_ptr<TMemDataSet> rows);
  ~DataSetReader() override;

  int columnCount() const override;
  QString columnName(int column) const override;
  TFieldType columnType(int column) const override;
  bool next() override;
  Kind kind(int column) const override;
  qint64 integer(int column) const override;
  double real(int column) const override;
  std::string_view bytes(int column) const override;

 private:
  std::unique_ptr<TMemDataSet> owned_;
  const TMemDataSet& rows_;
  qsizetype row_ = -1;
  mutable std::string scratch_;
};

}  // namespace vd::data
