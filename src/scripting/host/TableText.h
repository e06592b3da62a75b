#pragma once

#include <QString>

namespace vd::data {
class TMemDataSet;
}

namespace vd::script {

// The table text of TvdTable: parts separated by "|", each a list of items
// each followed by ";". The first part holds the field names, the second the
// type names, the third the sizes, every further part one row. Numbers use "." and dates
// travel as day numbers (days since 30 December 1899 with the fraction of
// the day).
class TableText {
 public:
  // The text of a table's fields and rows, all rows from the first; the
  // cursor does not move. Fields whose type has no type name (time stamps
  // and the types after FMT BCD) are left out of every part, so that the
  // values of each row stay under their names.
  static QString write(const vd::data::TMemDataSet& table);

  // Replaces the table's fields and rows with those of a text. Type names
  // "cadena" and "texto" (text of the given size), "memo", "entero",
  // "real", "logico", "fecha", "hora" and "fecha-hora" make a field; a
  // position with any other type name gets none. So a text written by
  // write() reads back. An empty value of a number, date or logical field
  // is null; any other value that does not convert raises EConvertError.
  static void read(const QString& text, vd::data::TMemDataSet& table);
};

}  // namespace vd::script
