#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vd::data {

// A "Key=Value;Key=Value" connection string as the drivers write them: keys compared
// without regard to case, values may be wrapped in double quotes, single quotes or braces
// to hold ";", the closing character doubled inside them ("{a}}b}" is "a}b").
class ConnectString {
 public:
  ConnectString() = default;
  explicit ConnectString(const QString& text);

  // A value as it is written into a connection string so that it reads back whole: as it
  // is when nothing in it means anything to the parser, else between braces with its "}"
  // doubled. A value from a setting or a user must go through here.
  static QString quote(const QString& value);

  QString value(const QString& key, const QString& fallback = QString()) const;
  // The first of several synonyms that is present.
  QString valueOf(std::initializer_list<const char*> keys, const QString& fallback = QString()) const;
  bool contains(const QString& key) const;
  bool flag(const QString& key) const;  // True/Yes/1
  const QList<QPair<QString, QString>>& entries() const { return entries_; }

 private:
  QList<QPair<QString, QString>> entries_;
};

}  // namespace vd::data
