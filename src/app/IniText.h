#pragma once

#include <QList>
#include <QString>

namespace vd::app {

// The text of an ini file, read and written the way the platform's profile functions
// do it: "[Section]" lines, "Key=Value" lines, sections and keys found without regard
// to case, booleans written 1 or 0, CR LF line ends and a blank line between sections.
// It lives in memory: the per-user configuration stores the text itself.
class IniText {
 public:
  IniText() = default;
  static IniText parse(const QString& text);

  // Replaces the entry, or appends it to its section (appending the section when new).
  void write(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, qint64 value);
  void writeBool(const QString& section, const QString& key, bool value);

  bool contains(const QString& section, const QString& key) const;
  QString read(const QString& section, const QString& key, const QString& fallback = QString()) const;
  // A missing entry or one that is not a decimal integer gives the fallback.
  qint64 readInteger(const QString& section, const QString& key, qint64 fallback) const;
  // Integer rule; any value but 0 is true.
  bool readBool(const QString& section, const QString& key, bool fallback) const;

  QString text() const;

 private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    QList<Entry> entries;
  };
  const Entry* find(const QString& section, const QString& key) const;
  QList<Section> FSections;
};

}  // namespace vd::app
