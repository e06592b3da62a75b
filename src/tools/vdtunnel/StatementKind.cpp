#include "StatementKind.h"

#include <QSet>
#include <QStringList>
#include <vector>

namespace vd::tunnel {

namespace {

struct Palabra {
  QString texto;  // lower-case
  int nivel = 0;  // parentheses around it
};

bool esLetra(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The index after a quoted text or identifier that starts at `i`, its closing quote doubled
// inside it; the text's end when it is not closed.
qsizetype finDeCita(const QString& sql, qsizetype i, QChar cierre) {
  const qsizetype n = sql.size();
  for (qsizetype j = i + 1; j < n; ++j) {
    if (sql[j] != cierre) continue;
    if (j + 1 < n && sql[j + 1] == cierre && cierre != QLatin1Char(']')) {
      ++j;
      continue;
    }
    return j + 1;
  }
  return n;
}

qsizetype finDeLinea(const QString& sql, qsizetype i) {
  const qsizetype fin = sql.indexOf(QLatin1Char('\n'), i);
  return fin < 0 ? sql.size() : fin + 1;
}

// The words of a statement outside quotes and comments, with their depth in parentheses.
//   SQLite: "--" and "/* */" comments; '', "", ``, [] quotes.
//   MySQL:  "#" and "-- " (a blank after the dashes) comments, "/* */" except "/*!" and
//           "/*M!", whose inside the server runs; '', "", `` quotes.
std::vector<Palabra> palabras(const QString& sql, SqlDialecto dialecto) {
  const bool mysql = dialecto == SqlDialecto::MySql;
  std::vector<Palabra> salida;
  int nivel = 0;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql[i];
    const QChar siguiente = i + 1 < n ? sql[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      i = finDeCita(sql, i, c);
    } else if (c == QLatin1Char('[') && !mysql) {
      i = finDeCita(sql, i, QLatin1Char(']'));
    } else if (c == QLatin1Char('-') && siguiente == QLatin1Char('-')) {
      const QChar despues = i + 2 < n ? sql[i + 2] : QChar(QLatin1Char(' '));
      if (!mysql || despues.isSpace() || despues.unicode() < 32)
        i = finDeLinea(sql, i);
      else
        i += 1;
    } else if (c == QLatin1Char('#') && mysql) {
      i = finDeLinea(sql, i);
    } else if (c == QLatin1Char('/') && siguiente == QLatin1Char('*')) {
      qsizetype j = i + 2;
      if (mysql && j < n && sql[j] == QLatin1Char('M') && j + 1 < n && sql[j + 1] == QLatin1Char('!')) ++j;
      if (mysql && j < n && sql[j] == QLatin1Char('!')) {
        // The server runs what is inside: read on past the version number; "*/" is skipped below.
        ++j;
        while (j < n && sql[j].isDigit()) ++j;
        i = j;
      } else {
        const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
        i = fin < 0 ? n : fin + 2;
      }
    } else if (c == QLatin1Char('*') && siguiente == QLatin1Char('/') && mysql) {
      i += 2;  // the end of an executable comment
    } else if (c == QLatin1Char('(')) {
      ++nivel;
      ++i;
    } else if (c == QLatin1Char(')')) {
      if (nivel > 0) --nivel;
      ++i;
    } else if (esLetra(c)) {
      qsizetype j = i;
      while (j < n && esLetra(sql[j])) ++j;
      salida.push_back({sql.mid(i, j - i).toLower(), nivel});
      i = j;
    } else {
      ++i;
    }
  }
  return salida;
}

const QSet<QString> kDevuelvenFilas = {QStringLiteral("select"),  QStringLiteral("with"),     QStringLiteral("show"),
                                       QStringLiteral("explain"), QStringLiteral("describe"), QStringLiteral("desc"),
                                       QStringLiteral("values"),  QStringLiteral("pragma")};
const QSet<QString> kEscriben = {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                                 QStringLiteral("replace")};
// Statements that leave nothing behind in the session beyond their own effect.
const QSet<QString> kSinEstado = {QStringLiteral("select"),  QStringLiteral("with"),     QStringLiteral("show"),
                                  QStringLiteral("explain"), QStringLiteral("describe"), QStringLiteral("desc"),
                                  QStringLiteral("values"),  QStringLiteral("insert"),   QStringLiteral("update"),
                                  QStringLiteral("delete"),  QStringLiteral("replace")};
const QSet<QString> kConocidas = {
    QStringLiteral("select"),   QStringLiteral("with"),      QStringLiteral("show"),    QStringLiteral("explain"),
    QStringLiteral("describe"), QStringLiteral("desc"),      QStringLiteral("values"),  QStringLiteral("pragma"),
    QStringLiteral("insert"),   QStringLiteral("update"),    QStringLiteral("delete"),  QStringLiteral("replace"),
    QStringLiteral("create"),   QStringLiteral("drop"),      QStringLiteral("alter"),   QStringLiteral("truncate"),
    QStringLiteral("rename"),   QStringLiteral("call"),      QStringLiteral("do"),      QStringLiteral("set"),
    QStringLiteral("use"),      QStringLiteral("begin"),     QStringLiteral("start"),   QStringLiteral("commit"),
    QStringLiteral("rollback"), QStringLiteral("savepoint"), QStringLiteral("release"), QStringLiteral("end"),
    QStringLiteral("attach"),   QStringLiteral("detach"),    QStringLiteral("vacuum"),  QStringLiteral("analyze"),
    QStringLiteral("reindex"),  QStringLiteral("optimize"),  QStringLiteral("repair"),  QStringLiteral("check"),
    QStringLiteral("checksum"), QStringLiteral("grant"),     QStringLiteral("revoke"),  QStringLiteral("lock"),
    QStringLiteral("unlock"),   QStringLiteral("flush"),     QStringLiteral("kill"),    QStringLiteral("load"),
    QStringLiteral("handler"),  QStringLiteral("prepare"),   QStringLiteral("execute"), QStringLiteral("deallocate"),
    QStringLiteral("table")};

// "into" at the top of a select sends its rows somewhere (a variable, a file, a new table)
// instead of answering them.
bool llevaInto(const std::vector<Palabra>& ps, size_t desde) {
  for (size_t i = desde; i < ps.size(); ++i)
    if (ps[i].nivel == 0 && ps[i].texto == QLatin1String("into")) return true;
  return false;
}

}  // namespace

StatementKind StatementKind::de(const QString& sql, SqlDialecto dialecto) {
  const std::vector<Palabra> ps = palabras(sql, dialecto);
  StatementKind k;
  if (ps.empty()) return k;
  k.palabra = ps.front().texto;
  k.cambiaSesion = !kSinEstado.contains(k.palabra);
  if (!kDevuelvenFilas.contains(k.palabra)) return k;

  if (k.palabra == QLatin1String("with")) {
    // with [recursive] name [(columns)] as (...), ... then the statement that uses them.
    for (size_t i = 1; i < ps.size(); ++i) {
      if (ps[i].nivel != 0) continue;
      const QString& w = ps[i].texto;
      if (kEscriben.contains(w)) return k;
      if (w == QLatin1String("select") || w == QLatin1String("values")) {
        k.devuelveFilas = k.soloLee = !llevaInto(ps, i + 1);
        return k;
      }
    }
    return k;  // no statement after the common tables: the back-end will say what is wrong
  }
  if (k.palabra == QLatin1String("explain") || k.palabra == QLatin1String("describe") ||
      k.palabra == QLatin1String("desc")) {
    // "explain analyze" runs the statement it explains.
    bool analiza = false, escribe = false;
    for (const Palabra& p : ps) {
      analiza = analiza || p.texto == QLatin1String("analyze");
      escribe = escribe || (p.nivel == 0 && kEscriben.contains(p.texto));
    }
    k.devuelveFilas = true;
    k.soloLee = !(analiza && escribe);
    return k;
  }
  if (k.palabra == QLatin1String("select") || k.palabra == QLatin1String("values")) {
    k.devuelveFilas = k.soloLee = !llevaInto(ps, 1);
    return k;
  }
  k.devuelveFilas = true;  // show, pragma
  k.soloLee = k.palabra != QLatin1String("pragma");
  return k;
}

QString StatementKind::palabraParaRegistro() const {
  if (palabra.isEmpty()) return QStringLiteral("-");
  return kConocidas.contains(palabra) ? palabra : QStringLiteral("otra");
}

}  // namespace vd::tunnel
