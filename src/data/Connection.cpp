#include "Connection.h"

#include "DataSetReader.h"
#include "TMemDataSet.h"

namespace vd::data {

// Back-ends that cannot hand rows over as they come read the whole result first.
std::unique_ptr<RowReader> Connection::read(const QString& sql) {
  auto rows = std::make_unique<TMemDataSet>();
  select(sql, *rows);
  return std::make_unique<DataSetReader>(std::move(rows));
}

}  // namespace vd::data
