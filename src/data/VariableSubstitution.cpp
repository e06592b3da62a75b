#include "data/VariableSubstitution.h"

#include <QRegularExpression>

#include "data/SqlDialect.h"
#include "data/TOStringList.h"
#include "modules/WorkspaceProfile.h"

namespace vd::data {

QString sustituirVariables(const QString& text, const TOParser& variables, const SessionValues& session,
                           const QString& dialect) {
  QString result = text;

  // Sorted key order: a variable named like the start of another (Id, IdUsuario) is
  // replaced first, also inside the longer name.
  TOStringList entries;
  entries.setEntries(variables.StringList().Entries());
  entries.setSorted(true);
  for (const QString& entry : entries.Entries()) {
    const QString key = TOStringList::keyOf(entry).trimmed();
    if (key.isEmpty()) continue;
    const QString value = TOStringList::valueOf(entry).trimmed();
    result.replace(QLatin1Char('@') + key, dialect::escapeText(dialect, value), Qt::CaseInsensitive);
  }

  if (vd::modules::WorkspaceProfile::of(session.workspace).tiene(vd::modules::WorkspaceProfile::Rasgo::VariablesCrm)) {
    result.replace(QStringLiteral("@PivotalIdEmpleado"), QString::number(session.crmEmployeeId), Qt::CaseInsensitive);
    result.replace(QStringLiteral("@PivotalIdUsuario"), QString::number(session.crmUserId), Qt::CaseInsensitive);
  }
  result.replace(QStringLiteral("@IdUsuario"), QString::number(session.userId), Qt::CaseInsensitive);
  result.replace(QStringLiteral("@JerarquiaEmpleado"), session.employeeHierarchy, Qt::CaseInsensitive);
  return result;
}

QString ponerPrefijoTablas(QString sql, const QString& prefijoTablas) {
  static const QRegularExpression marca(QStringLiteral("<Prefijo_tablas>"), QRegularExpression::CaseInsensitiveOption);
  return sql.replace(marca, prefijoTablas);
}

}  // namespace vd::data
