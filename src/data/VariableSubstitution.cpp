#include "data/VariableSubstitution.h"

#include <QRegularExpression>
#include <QUrl>

#include "data/SqlDialect.h"
#include "data/TOStringList.h"
#include "modules/WorkspaceProfile.h"

namespace vd::data {

namespace {

struct Variable {
  QString name;
  QString value;
  bool escaped;  // a text of the parameter record; the session's values go as they are
  bool literal;  // an SQL literal the client wrote: as it is outside quotes
};

// A value standing where its "@name" stood: between double quotes its double quotes are
// doubled, anywhere else its single quotes, as each quoted form reads them.
QString valueFor(const Variable& variable, QChar quote, const QString& dialect) {
  if (!variable.escaped || (variable.literal && quote.isNull())) return variable.value;
  if (quote == QLatin1Char('"')) {
    QString doubled = variable.value;
    return doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
  }
  return dialect::escapeText(dialect, variable.value);
}

// The variables in the order they are tried: the parameter record's in sorted key order
// (a variable named like the start of another, Id and IdUsuario, comes first and takes the
// start of the longer name), then the session's.
QList<Variable> variablesDe(const TOParser& variables, const SessionValues& session) {
  QList<Variable> names;
  TOStringList entries;
  entries.setEntries(variables.StringList().Entries());
  entries.setSorted(true);
  for (const QString& entry : entries.Entries()) {
    const QString key = TOStringList::keyOf(entry).trimmed();
    if (key.isEmpty()) continue;
    const QString value = TOStringList::valueOf(entry).trimmed();
    names.append({key, value, true, variables.IsLiteral(key, value)});
  }
  if (vd::modules::WorkspaceProfile::of(session.workspace).tiene(vd::modules::WorkspaceProfile::Rasgo::VariablesCrm)) {
    names.append({QStringLiteral("PivotalIdEmpleado"), QString::number(session.crmEmployeeId), false, false});
    names.append({QStringLiteral("PivotalIdUsuario"), QString::number(session.crmUserId), false, false});
  }
  names.append({QStringLiteral("IdUsuario"), QString::number(session.userId), false, false});
  names.append({QStringLiteral("JerarquiaEmpleado"), session.employeeHierarchy, false, false});
  return names;
}

const Variable* variableEn(QStringView rest, const QList<Variable>& names) {
  for (const Variable& v : names)
    if (rest.startsWith(v.name, Qt::CaseInsensitive)) return &v;
  return nullptr;
}

}  // namespace

QString sustituirVariablesEnDireccion(const QString& address, const TOParser& variables, const SessionValues& session) {
  const QList<Variable> names = variablesDe(variables, session);
  QString result;
  result.reserve(address.size());
  for (qsizetype i = 0; i < address.size();) {
    if (address[i] == QLatin1Char('@')) {
      if (const Variable* found = variableEn(QStringView(address).mid(i + 1), names)) {
        result += QString::fromLatin1(QUrl::toPercentEncoding(found->value));
        i += 1 + found->name.size();
        continue;
      }
    }
    result += address[i];
    ++i;
  }
  return result;
}

// One pass, left to right: at each "@" the first variable whose name follows (the
// parameter record's in sorted key order, then the session's) is replaced, and the scan
// goes on after the name. What a value brings is never read again, so a search typed as
// "@IdUsuario" stays that text. The pass follows quotes and comments of the statement to
// know which quote a value stands between.
QString sustituirVariables(const QString& text, const TOParser& variables, const SessionValues& session,
                           const QString& dialect) {
  const QList<Variable> names = variablesDe(variables, session);

  QString result;
  result.reserve(text.size());
  QChar quote;  // the quote of the text being read, null outside one
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == QLatin1Char('@')) {
      if (const Variable* found = variableEn(QStringView(text).mid(i + 1), names)) {
        result += valueFor(*found, quote, dialect);
        i += 1 + found->name.size();
        continue;
      }
    } else if (!quote.isNull()) {
      if (c == quote) quote = QChar();  // a doubled quote closes and opens again
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-') &&
               (dialect != QLatin1String("MYSQL") || i + 2 >= n || text[i + 2].isSpace())) {
      // a comment to the end of the line (MySQL wants a blank after "--"): its quotes open
      // nothing and its names stay
      const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
      const qsizetype stop = end < 0 ? n : end;
      result += QStringView(text).mid(i, stop - i);
      i = stop;
      continue;
    } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      const qsizetype stop = end < 0 ? n : end + 2;
      result += QStringView(text).mid(i, stop - i);
      i = stop;
      continue;
    }
    result += c;
    ++i;
  }
  return result;
}

QString ponerPrefijoTablas(QString sql, const QString& prefijoTablas) {
  static const QRegularExpression marca(QStringLiteral("<Prefijo_tablas>"), QRegularExpression::CaseInsensitiveOption);
  return sql.replace(marca, prefijoTablas);
}

}  // namespace vd::data
