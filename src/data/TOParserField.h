#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vd::data {

// One value of a key=value record, readable and writable as the usual types.
class TOParserField {
 public:
  TOParserField() = default;
  explicit TOParserField(const QString& text) : FString(text) {}

  QString AsString() const { return FString; }
  void setAsString(const QString& value) { FString = value; }

  // Trimmed decimal integer; empty or not a number gives 0.
  int AsInteger() const;
  void setAsInteger(int value);

  // True when the text read as an integer is not 0.
  bool AsBoolean() const;
  void setAsBoolean(bool value);

  // Always "." as decimal separator, whatever the user's locale; unreadable gives 0.
  double AsFloat() const;
  void setAsFloat(double value);

  // The user's date-time format; an empty text gives the current date and time, a text
  // that is no date throws std::invalid_argument.
  QDateTime AsDateTime() const;
  void setAsDateTime(const QDateTime& value);
  // The same with a given locale in place of the user's.
  QDateTime AsDateTime(const QLocale& locale) const;
  void setAsDateTime(const QDateTime& value, const QLocale& locale);

  // The date-time format written for a locale: its short date (with a four-digit year) and
  // its time with seconds.
  static QString dateTimeFormat(const QLocale& locale);

 private:
  QString FString;
};

}  // namespace vd::data
