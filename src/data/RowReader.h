#pragma once

#include "FieldType.h"

#include <QString>
#include <string_view>

namespace vd::data {

// A select read one row at a time, for work that need not hold the whole result (the
// copy into the local model cache). Cells are read as the back-end holds them.
class RowReader {
 public:
  enum class Kind { Null, Integer, Real, Text, Blob };

  virtual ~RowReader() = default;
  virtual int columnCount() const = 0;
  virtual QString columnName(int column) const = 0;
  virtual TFieldType columnType(int column) const = 0;
  // Moves to the next row (the first at the first call); false after the last. Raises
  // EDatabaseError.
  virtual bool next() = 0;
  virtual Kind kind(int column) const = 0;
  virtual qint64 integer(int column) const = 0;
  virtual double real(int column) const = 0;
  // A text as UTF-8 or a blob's bytes, valid until the next call of next().
  virtual std::string_view bytes(int column) const = 0;
};

}  // namespace vd::data
