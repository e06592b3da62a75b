/*
 * Sets up the activity filter's starting values, writes those values as parameter text, and loads
 * the employees the filter can pick. inicial and parametros only compute. cargarEmpleados runs one
 * query and returns its rows in the order the query gives them.
 */
#include "FiltroActividades.h"

#include "data/Process.h"
#include "data/TOParser.h"
#include "data/TvdQuery.h"

namespace vd::viewers {

namespace {
QString yyyymmdd(const QDate& d) {
  // Each part is zero-padded, giving eight digits for years 1000 to 9999.
  return QStringLiteral("%1%2%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}
}  // namespace

FiltroActividades FiltroActividades::inicial(const QDate& hoy) {
  FiltroActividades f;
  // The range starts on the first day of hoy's month.
  f.fechaInicial = QDate(hoy.year(), hoy.month(), 1);
  f.fechaFinal = hoy;
  f.tipoActividad = QStringLiteral("DE CIERRE");
  return f;
}

QString FiltroActividades::parametros() const {
  // Only the activity type is escaped, since the id and the dates hold only digits.
  return QStringLiteral("Id_empleado=%1;Fecha_inicio=%2;Fecha_termino=%3;Tipo_actividad=%4;")
      .arg(idEmpleado)
      .arg(yyyymmdd(fechaInicial), yyyymmdd(fechaFinal), vd::data::TOParser::EscapeValue(tipoActividad));
}

QList<Empleado> cargarEmpleados(vd::data::Process& process) {
  vd::data::TvdQuery query(process);
  query.EstablecerConexion(2);
  query.SetTableName(QStringLiteral("usuario"));
  query.AddField(QStringLiteral("Id_empleado_pivotal"));
  query.AddField(QStringLiteral("Nombre"));
  // A "like" with a trailing "%" selects every user whose Jerarquia starts with the session's
  // hierarchy.
  query.AddFilter(QStringLiteral("Jerarquia"), process.session.employeeHierarchy + QLatin1Char('%'),
                  QStringLiteral("like"));
  query.AddFilter(QStringLiteral("Activo"), qint32(1));
  query.AddOrderBy(QStringLiteral("Nombre"));
  query.Open();
  QList<Empleado> empleados;
  for (query.First(); !query.Eof(); query.Next())
    empleados.append({query.FieldByName(QStringLiteral("Id_empleado_pivotal")).AsInteger(),
                      query.FieldByName(QStringLiteral("Nombre")).AsString()});
  return empleados;
}

}  // namespace vd::viewers
