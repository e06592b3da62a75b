#pragma once

#include "data/MemColumn.h"

#include <QString>
#include <string>

namespace vd::viewers {

// The text a grid shows for one cell of an in-memory column, written straight from the
// typed column into a UTF-8 buffer so that exports of a million rows make no QString per
// cell. Dates read "dd-MM-yyyy", date-times add " HH:mm:ss" unless the time is midnight,
// times read "HH:mm:ss", numbers are written in their shortest exact form with the given
// decimal point and no grouping, logical values read "Sí" or "No", binary objects show
// nothing and a null shows nothing.
class CellText {
 public:
  explicit CellText(char decimalPoint = '.') : decimalPoint_(decimalPoint) {}

  char decimalPoint() const { return decimalPoint_; }

  void append(std::string& out, const vd::data::MemColumn& column, qsizetype row) const;
  QString text(const vd::data::MemColumn& column, qsizetype row) const;

  void appendReal(std::string& out, double value) const;
  static void appendInt(std::string& out, qint64 value);
  // ms counts milliseconds of the naive date-time since 1970-01-01 (as the column keeps it).
  static void appendDateTime(std::string& out, qint64 ms, vd::data::TFieldType type);

  // Days since 1970-01-01 as year, month, day (proleptic Gregorian), without QDate.
  static void civilFromDays(qint64 days, int& year, int& month, int& day);

 private:
  char decimalPoint_;
};

}  // namespace vd::viewers
