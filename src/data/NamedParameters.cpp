/*
 * Copies the SQL once, character by character, replacing each ":name" with "?" and adding the name
 * to names; a repeated parameter is listed each time.
 */
#include "NamedParameters.h"

namespace vd::data {

QString toPositionalParameters(const QString& sql, QStringList& names) {
  QString out;
  out.reserve(sql.size());
  QChar quote;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    // Inside a quote everything is copied until the same quote character closes it.
    if (!quote.isNull()) {
      out += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      quote = c;
      out += c;
      continue;
    }
    // A colon after a colon, as in "::type", is not a parameter, nor is one followed by a digit.
    // Example: "a = :id and b = ':x'" gives "a = ? and b = ':x'" and names ["id"].
    const bool startsName = c == QLatin1Char(':') && i + 1 < sql.size() &&
                            (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
                            (i == 0 || sql[i - 1] != QLatin1Char(':'));
    if (startsName) {
      qsizetype j = i + 1;
      while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
      names << sql.mid(i + 1, j - i - 1);
      out += QLatin1Char('?');
      i = j - 1;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace vd::data
