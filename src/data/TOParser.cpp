/*
 * Holds a key=value record written on one line. setText splits the text at unescaped separators
 * through Parse and SplitEntries, then stores the entries in a TOStringList, sorted by key when
 * FSorted is set. Text writes the entries back with their separators escaped. Every lookup goes
 * through FieldByName, which refills the single FCampo, so each call overwrites the field that the
 * previous call returned. FieldByField and IndexOfField read numbered keys up to the count held
 * under "Items"; Parse resets the position that FieldByField remembers, and setText drops the
 * literal marks.
 */
#include "data/TOParser.h"

#include <QFile>

namespace vd::data {

// FSorted is set before setText runs, so a record built as sorted is already sorted on
// construction.
TOParser::TOParser(const QString& text, bool sorted) : FSorted(sorted) { setText(text); }

// line  -> { entry separator } [ entry ]
// entry -> characters, where a separator preceded by a backslash belongs to the entry
QStringList TOParser::SplitEntries(const QString& line, QChar separator) {
  QStringList list;
  const QString escaped = QString(QLatin1Char('\\')) + separator;
  qsizetype start = 0;
  const qsizetype length = line.size();
  while (start < length) {
    // p stops at the first separator that has no backslash before it; a separator right at start
    // always splits, so "a;;b" gives the entries "a", "" and "b".
    qsizetype p = start;
    while (p < length && !(line.at(p) == separator && (p == start || line.at(p - 1) != QLatin1Char('\\')))) ++p;
    if (p < length) {
      QString entry = line.mid(start, p - start);
      // Example: "a=1;b=x\;y;c" gives "a=1", "b=x;y" and "c"; a trailing separator adds no empty
      // last entry.
      entry.replace(escaped, QString(separator));
      list.append(entry);
      start = p + 1;
    } else {
      // The last entry without a separator keeps its escapes as they stand.
      list.append(line.mid(start));
      start = length;
    }
  }
  return list;
}

void TOParser::Parse(const QString& line, QStringList& list, QChar separator) {
  // A new line makes the item remembered by FieldByField meaningless; LoadToStringList also passes
  // through here and resets it too.
  FLastSearchIndex = 0;
  list = SplitEntries(line, separator);
}

void TOParser::setText(const QString& text) {
  FParametersLine = text;
  // Literal marks belong to the values of the old text.
  FLiterals.clear();
  QStringList entries;
  Parse(text, entries, FSeparator);
  // setEntries switches sorting off, so sorting has to be switched back on after it.
  FStringList.setEntries(entries);
  if (FSorted) FStringList.setSorted(true);
}

QString TOParser::EscapeValue(const QString& value, QChar separator) {
  QString written = value;
  return written.replace(separator, QString(QLatin1Char('\\')) + separator);
}

QString TOParser::Text() const {
  QString text;
  for (const QString& entry : FStringList.Entries()) {
    text += EscapeValue(entry, FSeparator);
    // Every entry, the last one included, ends with the separator: the entries "a=1" and "b=x;y"
    // give "a=1;b=x\;y;", and SplitEntries reads that back into the same two entries.
    text += FSeparator;
  }
  return text;
}

TOParserField& TOParser::FieldByName(const QString& name) {
  QString value = FStringList.Value(name);
  value.replace(QLatin1String("\\;"), QLatin1String(";"));
  // FCampo is reused, so a caller that keeps the reference sees its value change at the next call;
  // a missing key gives an empty string.
  FCampo.setAsString(value);
  return FCampo;
}

std::unique_ptr<TOParserField> TOParser::FieldByField(const QString& key, const QString& value, const QString& output) {
  auto result = std::make_unique<TOParserField>();
  // The item found last time is tried first; each FieldByName value is copied out as a QString
  // before the next call reuses FCampo.
  if (FLastSearchIndex > 0 && FieldByName(key + QString::number(FLastSearchIndex)).AsString() == value)
    result->setAsString(FieldByName(output + QString::number(FLastSearchIndex)).AsString());
  // An empty output, whether nothing matched or the matched item has an empty output value, falls
  // through to the full scan.
  if (result->AsString().isEmpty()) {
    const int items = FieldByName(QStringLiteral("Items")).AsInteger();
    // Scans from 0 to Items inclusive: with Items=3 and Codigo2=7, FieldByField("Codigo", "7",
    // "Nombre") returns the value of Nombre2 and remembers 2.
    for (int i = 0; i <= items; ++i) {
      if (FieldByName(key + QString::number(i)).AsString() == value) {
        FLastSearchIndex = i;
        result->setAsString(FieldByName(output + QString::number(i)).AsString());
        break;
      }
    }
  }
  return result;
}

int TOParser::IndexOfField(const QString& key, const QString& value) {
  const int items = FieldByName(QStringLiteral("Items")).AsInteger();
  // A missing or non-numeric Items reads as 0, so no item is tried and 0 is returned.
  for (int i = 1; i <= items; ++i)
    if (FieldByName(key + QString::number(i)).AsString() == value) return i;
  return 0;
}

void TOParser::ReplaceFieldByName(const QString& name, const QString& value) { FStringList.setValue(name, value); }

void TOParser::LoadToStringList(const QString& name, QStringList& list) {
  list.clear();
  // FieldByName has already turned "\;" into ";" before the value is split at the list separator.
  Parse(FieldByName(name).AsString(), list, FListSeparator);
}

bool TOParser::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  setText(QString::fromLatin1(file.readAll()));
  return true;
}

// iniFile -> { line }
// line    -> "[" section "]" | key "=" value | ";" comment | blank
bool TOParser::LoadFromINIFile(const QString& fileName, const QString& section) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
  QStringList values;
  bool inSection = false;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      // Section names match after trimming and ignoring case; a later header with the same name
      // turns reading on again.
      inSection = line.mid(1, line.size() - 2).trimmed().compare(section.trimmed(), Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection || line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line with no "=" or with an empty key (eq 0) is skipped; a section that never appears
    // still returns true and leaves an empty record.
    if (eq <= 0) continue;
    values.append(line.left(eq).trimmed() + QLatin1Char('=') + line.mid(eq + 1).trimmed());
  }
  // The lines joined by line breaks, each line break then becoming the separator.
  QString text;
  for (const QString& value : std::as_const(values)) text += value + FSeparator;
  setText(text);
  return true;
}

void TOParser::DeleteInvalidCharacters() {
  QString cleaned;
  cleaned.reserve(FParametersLine.size());
  for (const QChar c : std::as_const(FParametersLine))
    if (!FInvalidChars.contains(c)) cleaned.append(c);
  FParametersLine = cleaned;
}

// Names are stored in lower case, so IsLiteral finds them whatever case the caller uses.
void TOParser::MarkLiteral(const QString& name, const QString& value) { FLiterals.insert(name.toLower(), value); }

bool TOParser::IsLiteral(const QString& name, const QString& value) const {
  const auto it = FLiterals.constFind(name.toLower());
  // Only an exact value match counts, so once the key holds another value the mark no longer
  // applies.
  return it != FLiterals.constEnd() && *it == value;
}

}  // namespace vd::data
