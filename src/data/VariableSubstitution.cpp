#include "data/VariableSubstitution.h"

#include "data/ListHelpers.h"
#include "data/SqlDialect.h"
#include "data/TOStringList.h"

namespace vd::data {

QString sustituirVariables(const QString& text, const TOParser& variables,
                           const SessionValues& session, const QString& dialect) {
  QString result = text;

  // Sorted key order: a variable named like the start of another (Id, IdUsuario) is
  // replaced first, also inside the longer name.
  TOStringList entries;
  entries.setEntries(variables.StringList().Entries());
  entries.setSorted(true);
  for (const QString& entry : entries.Entries()) {
    const QString key = TOStringList::keyOf(entry).trimmed();
    if (key.isEmpty())
      continue;
    const QString value = TOStringList::valueOf(entry).trimmed();
    result.replace(QLatin1Char('@') + key, dialect::escapeText(dialect, value),
                   Qt::CaseInsensitive);
  }

  if (estaEnLista(session.workspace, QStringLiteral("ALDEBRA-CHILE;CORVAN_QA"))) {
    result.replace(QStringLiteral("@PivotalIdEmpleado"), QString::number(session.crmEmployeeId),
                   Qt::CaseInsensitive);
    result.replace(QStringLiteral("@PivotalIdUsuario"), QString::number(session.crmUserId),
                   Qt::CaseInsensitive);
  }
  result.replace(QStringLiteral("@IdUsuario"), QString::number(session.userId),
                 Qt::CaseInsensitive);
  result.replace(QStringLiteral("@JerarquiaEmpleado"), session.employeeHierarchy,
                 Qt::CaseInsensitive);
  return result;
}

}  // namespace vd::data
