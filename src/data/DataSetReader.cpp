/*
 * Reads an in-memory dataset through the RowReader interface, using a row cursor that starts
 * before the first row. Each value is read from the dataset's column at that cursor.
 */
#include "DataSetReader.h"

#include "TMemDataSet.h"

namespace vd::data {

DataSetReader::DataSetReader(const TMemDataSet& rows) : rows_(rows) {}
// owned_ is declared before rows_, so the dataset is moved in before the reference binds to it.
DataSetReader::DataSetReader(std::unique_ptr<TMemDataSet> rows) : owned_(std::move(rows)), rows_(*owned_) {}
DataSetReader::~DataSetReader() = default;

int DataSetReader::columnCount() const { return rows_.FieldCount(); }
QString DataSetReader::columnName(int column) const { return rows_.Field(column).FieldName(); }
TFieldType DataSetReader::columnType(int column) const { return rows_.Field(column).DataType(); }

bool DataSetReader::next() {
  // The cursor stops at RecordCount, so once the rows run out every further call answers false;
  // with 3 rows the calls answer true, true, true, false, false.
  if (row_ < rows_.RecordCount()) ++row_;
  return row_ < rows_.RecordCount();
}

RowReader::Kind DataSetReader::kind(int column) const {
  const MemColumn& c = rows_.Column(column);
  if (c.isNull(row_)) return Kind::Null;
  // Date-time columns fall to Text along with text columns, and bytes renders them as text.
  switch (c.storage()) {
    case MemStorage::Int: return Kind::Integer;
    case MemStorage::Real: return Kind::Real;
    case MemStorage::Bytes: return Kind::Blob;
    default: return Kind::Text;
  }
}

qint64 DataSetReader::integer(int column) const { return rows_.Column(column).intAt(row_); }
double DataSetReader::real(int column) const { return rows_.Column(column).realAt(row_); }

std::string_view DataSetReader::bytes(int column) const {
  const MemColumn& c = rows_.Column(column);
  if (c.storage() != MemStorage::DateTime) return c.rawAt(row_);
  const QDateTime dt = c.dateTimeAt(row_);
  // The text lives in scratch_, so the returned view stays valid only until the next bytes call.
  // Milliseconds appear only when they are non-zero; 250 ms, for example, adds ".250".
  scratch_ =
      dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
          .toStdString();
  return scratch_;
}

}  // namespace vd::data
