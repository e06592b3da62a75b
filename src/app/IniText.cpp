/*
 * Keeps an ini text as an ordered list of sections, each an ordered list of key and value entries:
 * parse builds it, write and its typed forms replace or append, find serves every read, and text
 * prints it back. Section names and keys are matched without regard to case throughout, and
 * everything keeps the order it first appeared in. Parsing and then printing therefore keeps
 * sections and entries in order but drops comments, blank lines and ignored lines.
 */
#include "app/IniText.h"

#include <QStringList>

namespace vd::app {

// text    -> line*   (lines end in LF or CR LF)
// line    -> "[" name "]" | key "=" value | ";" comment | blank
// Names, keys and values are trimmed; a value wrapped in matching quotes loses them. An
// entry before the first section and a line of another form are ignored.
IniText IniText::parse(const QString& text) {
  IniText ini;
  Section* current = nullptr;
  // Split at LF only; the CR of a CR LF line end is removed by trimmed() below.
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      const qsizetype close = line.indexOf(QLatin1Char(']'));
      // A "[" with no "]" is skipped before current is touched, so the entries after it still go
      // to the section before it.
      if (close < 0) continue;
      const QString name = line.mid(1, close - 1).trimmed();
      current = nullptr;
      // A section name seen before, in any letter case, is reopened instead of added twice: "[A]"
      // and later "[a]" give one section.
      for (Section& s : ini.FSections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) current = &s;
      if (!current) {
        ini.FSections.append(Section{name, {}});
        // current is taken again after every append to FSections, so it never points into a list
        // that has grown since it was taken.
        current = &ini.FSections.last();
      }
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Rejects a line with no "=" or with "=" first (an empty key), and any entry before the first
    // section.
    if (eq <= 0 || !current) continue;
    const QString key = line.left(eq).trimmed();
    QString value = line.mid(eq + 1).trimmed();
    // 'abc' wrapped in single quotes becomes abc; a value opening with a double quote and closing
    // with a single one, or a lone quote character, keeps its quotes.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    bool known = false;
    for (const Entry& e : current->entries) known |= e.key.compare(key, Qt::CaseInsensitive) == 0;
    if (!known) current->entries.append(Entry{key, value});  // the first of repeated keys wins
  }
  return ini;
}

void IniText::write(const QString& section, const QString& key, const QString& value) {
  Section* target = nullptr;
  for (Section& s : FSections)
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) target = &s;
  if (!target) {
    FSections.append(Section{section, {}});
    target = &FSections.last();
  }
  for (Entry& e : target->entries) {
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
      e.value = value;
      return;
    }
  }
  target->entries.append(Entry{key, value});
}

void IniText::writeInteger(const QString& section, const QString& key, qint64 value) {
  write(section, key, QString::number(value));
}

void IniText::writeBool(const QString& section, const QString& key, bool value) {
  write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

const IniText::Entry* IniText::find(const QString& section, const QString& key) const {
  for (const Section& s : FSections) {
    if (s.name.compare(section, Qt::CaseInsensitive) != 0) continue;
    for (const Entry& e : s.entries)
      if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
  }
  return nullptr;
}

bool IniText::contains(const QString& section, const QString& key) const { return find(section, key) != nullptr; }

QString IniText::read(const QString& section, const QString& key, const QString& fallback) const {
  const Entry* e = find(section, key);
  return e ? e->value : fallback;
}

qint64 IniText::readInteger(const QString& section, const QString& key, qint64 fallback) const {
  const Entry* e = find(section, key);
  if (!e) return fallback;
  bool ok = false;
  const qint64 value = e->value.toLongLong(&ok, 10);
  return ok ? value : fallback;
}

bool IniText::readBool(const QString& section, const QString& key, bool fallback) const {
  // The fallback goes in as 1 or 0, so a missing or non-integer entry returns it, while "2" or
  // "-1" read as true.
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

QString IniText::text() const {
  QString out;
  for (const Section& s : FSections) {
    if (!out.isEmpty()) out += QStringLiteral("\r\n");
    out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
    for (const Entry& e : s.entries) out += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
  }
  return out;
}

}  // namespace vd::app
