#pragma once

#include "scripting/engine/Object.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vd::script {

// The data of TStrings and TStringList: lines with the name=value,
// delimited-text and sorting rules of the run-time library. Hosts that show
// a string list of their own (a query's SQL, a memo's lines) use this class
// and set onChange to hear about edits.
class StringListObject : public Object {
 public:
  enum class Duplicates { Ignore, Accept, Error };

  explicit StringListObject(const ClassInfo* classInfo) : Object(classInfo) {}
  ~StringListObject() override;

  qsizetype count() const { return items_.size(); }
  const QStringList& items() const { return items_; }
  QString at(qsizetype index) const;
  void set(qsizetype index, const QString& s);
  // Appends (or inserts in order when sorted); returns the index, -1 when a duplicate was ignored.
  qsizetype add(const QString& s);
  void insert(qsizetype index, const QString& s);
  void remove(qsizetype index);
  void clear();
  void exchange(qsizetype a, qsizetype b);
  void move(qsizetype from, qsizetype to);
  void assign(const QStringList& items);

  qsizetype indexOf(const QString& s) const;
  qsizetype indexOfName(const QString& name) const;
  QString name(qsizetype index) const;
  QString valueFromIndex(qsizetype index) const;
  void setValueFromIndex(qsizetype index, const QString& value);
  QString value(const QString& name) const;
  // An empty value removes the entry, as the compiled library does.
  void setValue(const QString& name, const QString& value);

  // Lines each followed by a line break.
  QString text() const;
  void setText(const QString& text);
  QString delimitedText() const { return delimited(delimiter, quoteChar, strictDelimiter); }
  void setDelimitedText(const QString& text) { setDelimited(text, delimiter, quoteChar, strictDelimiter); }
  QString commaText() const { return delimited(QLatin1Char(','), QLatin1Char('"'), false); }
  void setCommaText(const QString& text) { setDelimited(text, QLatin1Char(','), QLatin1Char('"'), false); }

  void sort();
  bool isSorted() const { return sorted_; }
  void setSorted(bool sorted);
  // Binary search in a sorted list: the index of s, or where it would go.
  bool find(const QString& s, qsizetype& index) const;
  int compare(const QString& a, const QString& b) const;

  QChar delimiter = QLatin1Char(',');
  QChar quoteChar = QLatin1Char('"');
  QChar nameValueSeparator = QLatin1Char('=');
  bool strictDelimiter = false;
  bool caseSensitive = false;
  Duplicates duplicates = Duplicates::Accept;
  QString lineBreak = QStringLiteral("\n");
  std::function<void()> onChange;

 private:
  QString delimited(QChar delimiterChar, QChar quote, bool strict) const;
  void setDelimited(const QString& text, QChar delimiterChar, QChar quote, bool strict);
  void checkIndex(qsizetype index, qsizetype limit) const;
  void changed();
  // The memory meter counts the lines: one more line, or all of them again after the list was rebuilt.
  void adding(const QString& line);
  void recount();

  QStringList items_;
  bool sorted_ = false;
  qint64 bytes_ = 0;
};

}  // namespace vd::script
