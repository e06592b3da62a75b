/*
 * Parses a connection string once into an ordered list of key and value pairs, and answers lookups
 * over that list. quote writes a value in a form the parser reads back unchanged.
 */
#include "ConnectString.h"

namespace vd::data {

// connectString -> entry (";" entry)* ; entry -> key "=" value
// value -> '"' { char | '""' } '"' | "'" { char | "''" } "'" | "{" { char | "}}" } "}" | text
ConnectString::ConnectString(const QString& text) {
  // Walks the text entry by entry, and a key runs to the first "=", so an "=" inside a plain value
  // stays in the value. For example, " A = x ; B={a}}b};C" gives A "x" and B "a}b"; C has no "="
  // and is skipped.
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const qsizetype eq = text.indexOf(QLatin1Char('='), i);
    const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
    if (eq < 0 || (semi >= 0 && semi < eq)) {  // an entry without "=" is skipped
      // If no ";" is left either, the rest of the text holds no entry.
      if (semi < 0) break;
      i = semi + 1;
      continue;
    }
    const QString key = text.mid(i, eq - i).trimmed();
    i = eq + 1;
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    QString value;
    if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('{') || text[i] == QLatin1Char('\''))) {
      // Double and single quotes close with themselves; a brace closes with "}".
      const QChar close = text[i] == QLatin1Char('{') ? QLatin1Char('}') : text[i];
      qsizetype from = i + 1;
      for (;;) {
        const qsizetype end = text.indexOf(close, from);
        if (end < 0) {  // not closed: the rest is the value
          value += QStringView(text).mid(from);
          i = n;
          break;
        }
        // A doubled closer keeps one copy: the slice up to and including the first closer is
        // appended, and the scan resumes after the second closer.
        if (end + 1 < n && text[end + 1] == close) {  // doubled: one of its own
          value += QStringView(text).mid(from, end + 1 - from);
          from = end + 2;
          continue;
        }
        value += QStringView(text).mid(from, end - from);
        i = end + 1;
        break;
      }
      // Anything between the closing character and the next ";" is dropped.
      const qsizetype next = text.indexOf(QLatin1Char(';'), i);
      i = next < 0 ? n : next + 1;
    } else {
      const qsizetype end = text.indexOf(QLatin1Char(';'), i);
      // Unquoted values are trimmed at both ends, while quoted values keep their spaces.
      value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
      i = end < 0 ? n : end + 1;
    }
    // An empty key is dropped. A repeated key is kept, and lookups answer its first occurrence.
    if (!key.isEmpty()) entries_.append({key, value});
  }
}

QString ConnectString::quote(const QString& value) {
  // A value stays bare only when the parser would read it back the same: no ";", no spaces at
  // either end (they would be trimmed), and no opening quote or brace. For example, " x" becomes
  // "{ x}", and "a}b" stays as it is.
  const bool plain = !value.contains(QLatin1Char(';')) && value.trimmed() == value &&
                     !value.startsWith(QLatin1Char('"')) && !value.startsWith(QLatin1Char('{')) &&
                     !value.startsWith(QLatin1Char('\''));
  if (plain) return value;
  return QLatin1Char('{') + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
}

QString ConnectString::value(const QString& key, const QString& fallback) const {
  for (const auto& entry : entries_)
    if (entry.first.compare(key, Qt::CaseInsensitive) == 0) return entry.second;
  return fallback;
}

QString ConnectString::valueOf(std::initializer_list<const char*> keys, const QString& fallback) const {
  // Goes by presence, not emptiness: a synonym that is present with an empty value is answered
  // before a later synonym that has text.
  for (const char* key : keys)
    if (contains(QLatin1String(key))) return value(QLatin1String(key));
  return fallback;
}

bool ConnectString::contains(const QString& key) const {
  for (const auto& entry : entries_)
    if (entry.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool ConnectString::flag(const QString& key) const {
  const QString v = value(key).trimmed();
  // A missing key reads as empty and therefore as false, and any other text, such as "on", is
  // false too.
  return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1");
}

}  // namespace vd::data
