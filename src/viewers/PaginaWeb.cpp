/*
 * Loads a pagina_web row's name and address through a query on connection 1, putting the session's
 * variables into the address, and decides whether a text opens as a local file, as written or as a
 * web address.
 */
#include "PaginaWeb.h"

#include "data/Process.h"
#include "data/TvdQuery.h"
#include "data/VariableSubstitution.h"

#include <QDir>
#include <QRegularExpression>

namespace vd::viewers {

QString PaginaWeb::Funcionalidades() {
  return QStringLiteral("Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Actualizar;Items=2;");
}

void PaginaWeb::SetActualId(int id) {
  id_ = id;
  // Cleared before the query, so a row that is gone leaves both empty.
  url_.clear();
  nombre_.clear();
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(1);
  q.SetTableName(QStringLiteral("pagina_web"));
  q.AddField(QStringLiteral("Nombre"));
  q.AddField(QStringLiteral("URL"));
  q.AddFilter(QStringLiteral("Id"), qint32(id));
  q.Open();
  if (q.Eof()) return;
  nombre_ = q.FieldByName(QStringLiteral("Nombre")).AsString();
  url_ = vd::data::sustituirVariablesEnDireccion(q.FieldByName(QStringLiteral("URL")).AsString().trimmed(),
                                                 process_.parametros, process_.session);
}

QUrl PaginaWeb::direccion(const QString& texto) {
  const QString t = texto.trimmed();
  static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
  if (t.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(t)) return QUrl::fromLocalFile(t);
  // "intranet.local:8080/x" matches the scheme pattern, but a digit right after the colon marks a
  // port, so it goes to fromUserInput as a web address.
  if (esquema.match(t).hasMatch() && !t.contains(QRegularExpression(QStringLiteral("^[^:/]+:[0-9]")))) return QUrl(t);
  return QUrl::fromUserInput(t);
}

}  // namespace vd::viewers
