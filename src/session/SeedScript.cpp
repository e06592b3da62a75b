/*
 * Turns the text of a seed script into SQL statements for one back-end. Lines are gathered until a
 * line ends with ";", then each marker in the gathered text is replaced with text for that
 * dialect. quoted() wraps dialect-escaped text in single quotes, and statements() uses it for
 * record and file markers. A marker file that cannot be opened stops the whole conversion with
 * EFileError.
 */
#include "SeedScript.h"

#include "data/EDatabaseError.h"
#include "data/EFileError.h"
#include "data/SqlDialect.h"

#include <QFile>
#include <QRegularExpression>

namespace vd::session {

QString SeedScript::quoted(const QString& dialect, const QString& value) {
  return QLatin1Char('\'') + vd::data::dialect::escapeText(dialect, value) + QLatin1Char('\'');
}

QStringList SeedScript::statements(const QString& text, const Target& target) {
  // Group 1 is the whole alternative, group 2 the data source number, group 3 a @FILE: path and
  // group 4 a @BINARIO: path. A path therefore cannot contain "@".
  static const QRegularExpression marker(QStringLiteral(R"(@(AUTOID|PARAMETROS:(\d+)|FILE:([^@]+)|BINARIO:([^@]+))@)"));
  const QString autoId = target.dialect == QLatin1String("MYSQL")
                             ? QStringLiteral("int not null auto_increment primary key")
                             : QStringLiteral("integer primary key autoincrement");
  QStringList out;
  QString current;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    // "--" lines are dropped anywhere, but blank lines are dropped only before a statement starts;
    // blank lines inside a statement are kept.
    if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty())) continue;
    current += line + QLatin1Char('\n');
    // Only a line whose trimmed text ends with ";" closes a statement. Trailing text that never
    // reaches such a line is not returned.
    if (!trimmed.endsWith(QLatin1Char(';'))) continue;
    current = current.trimmed();
    // Removes the closing ";", so "insert into t values (1);" is returned as "insert into t values
    // (1)".
    current.chop(1);
    QString statement;
    qsizetype last = 0;
    auto it = marker.globalMatch(current);
    while (it.hasNext()) {
      const auto m = it.next();
      statement += current.mid(last, m.capturedStart() - last);
      if (m.captured(1) == QLatin1String("AUTOID")) {
        statement += autoId;
      } else if (!m.captured(2).isEmpty()) {
        statement += quoted(target.dialect, target.record(m.captured(2).toInt()));
      } else {
        // A filled group 4 means @BINARIO:, otherwise @FILE:. Either path is taken relative to
        // seedDir.
        const bool binario = !m.captured(4).isEmpty();
        QFile file(target.seedDir + QLatin1Char('/') + (binario ? m.captured(4) : m.captured(3)));
        if (!file.open(QIODevice::ReadOnly))
          throw vd::data::EFileError(QStringLiteral("Falta el archivo de la demostración %1").arg(file.fileName()));
        statement += binario ? vd::data::dialect::binaryLiteral(target.dialect, file.readAll())
                             : quoted(target.dialect, QString::fromUtf8(file.readAll()));
      }
      last = m.capturedEnd();
    }
    // Appends the text after the last marker, or the whole statement when it has no marker.
    statement += current.mid(last);
    out << statement;
    current.clear();
  }
  return out;
}

}  // namespace vd::session
