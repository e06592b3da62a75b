#include "SecretMask.h"

#include <QRegularExpression>

namespace vd::data {

namespace {

const QString kMasked = QStringLiteral("'****'");

// The end of the quoted text that starts at `start` (its closing quote), a doubled quote
// read as one; the text's end when the quote is not closed.
qsizetype closingQuote(const QString& text, qsizetype start) {
  const qsizetype n = text.size();
  for (qsizetype i = start + 1; i < n; ++i) {
    if (text[i] != QLatin1Char('\'')) continue;
    if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
      ++i;
      continue;
    }
    return i;
  }
  return n - 1;
}

bool secretColumn(QString name) {
  name = name.trimmed();
  static const QString wrappers = QStringLiteral("`\"[]");
  while (!name.isEmpty() && wrappers.contains(name.front())) name.remove(0, 1);
  while (!name.isEmpty() && wrappers.contains(name.back())) name.chop(1);
  return name.compare(QLatin1String("clave"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

// A parenthesised list that starts at `i` (its "("), copied to `out` with the quoted texts
// of the items `masked` answers true for written as '****'. Answers the position after the
// list's ")".
// list -> "(" item ("," item)* ")" ; item -> anything, with nested "(" ")" and quoted texts
template <class Masked>
qsizetype copyList(const QString& text, qsizetype i, QString& out, Masked masked) {
  const qsizetype n = text.size();
  out += text[i++];
  int item = 0, depth = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == QLatin1Char('\'')) {
      const qsizetype end = closingQuote(text, i);
      out += masked(item) ? kMasked : text.mid(i, end + 1 - i);
      i = end + 1;
      continue;
    }
    out += c;
    ++i;
    if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      if (depth == 0) break;
      --depth;
    } else if (c == QLatin1Char(',') && depth == 0) {
      ++item;
    }
  }
  return i;
}

// insert into T (..., Clave, ...) values (..., '<digest>', ...), (...): the value of a
// secret column in every row.
QString maskInsertedSecrets(const QString& text) {
  static const QRegularExpression head(
      QStringLiteral(R"(\b(?:insert|replace)\s+(?:ignore\s+)?into\s+[^\s(]+\s*\(([^)]*)\)\s*values\s*)"),
      QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype last = 0;
  auto it = head.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.capturedStart() < last) continue;
    QList<int> secrets;
    const QStringList columns = m.captured(1).split(QLatin1Char(','));
    for (int c = 0; c < columns.size(); ++c)
      if (secretColumn(columns[c])) secrets << c;
    qsizetype i = m.capturedEnd();
    out += QStringView(text).mid(last, i - last);
    last = i;
    if (secrets.isEmpty()) continue;
    while (i < text.size() && text[i] == QLatin1Char('(')) {
      i = copyList(text, i, out, [&secrets](int item) { return secrets.contains(item); });
      qsizetype next = i;
      while (next < text.size() && text[next].isSpace()) ++next;
      if (next >= text.size() || text[next] != QLatin1Char(',')) break;
      ++next;
      while (next < text.size() && text[next].isSpace()) ++next;
      out += QStringView(text).mid(i, next - i);
      i = next;
    }
    last = i;
  }
  out += QStringView(text).mid(last);
  return out;
}

// Clave in ('<digest>', ...): every item.
QString maskListedSecrets(const QString& text) {
  static const QRegularExpression head(QStringLiteral(R"(\b(?:clave|password)\s+(?:not\s+)?in\s*(?=\())"),
                                       QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype last = 0;
  auto it = head.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.capturedStart() < last) continue;
    out += QStringView(text).mid(last, m.capturedEnd() - last);
    last = copyList(text, m.capturedEnd(), out, [](int) { return true; });
  }
  out += QStringView(text).mid(last);
  return out;
}

}  // namespace

QString enmascararSecretos(const QString& text) {
  static const QRegularExpression connectionKeys(
      QStringLiteral(
          R"(\b(password|pwd|encryption key|clave)(\s*=\s*)(\{(?:[^}]|\}\})*\}|"(?:[^"]|"")*"|[^;<'\s][^;<\s]*))"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression recordElements(QStringLiteral(R"((<(Proxy_clave)>)[^<]*(</\2>))"),
                                                 QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression comparedSecrets(
      QStringLiteral(R"(\b(clave|password)(\s*(=|<>|!=|like)\s*)'(?:[^']|'')*')"),
      QRegularExpression::CaseInsensitiveOption);
  QString out = maskListedSecrets(maskInsertedSecrets(text));
  out.replace(comparedSecrets, QStringLiteral("\\1\\2'****'"));
  out.replace(connectionKeys, QStringLiteral("\\1\\2****"));
  out.replace(recordElements, QStringLiteral("\\1****\\3"));
  return out;
}

}  // namespace vd::data
