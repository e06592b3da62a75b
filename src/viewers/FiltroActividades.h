#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// The activity filter some customer datasets show above the grid: whose activities, between
// which dates, of which type. Its values reach the statement through the parameter record.
struct FiltroActividades {
  int idEmpleado = 0;  // Id_empleado_pivotal of the picked employee, 0 when none is picked
  QDate fechaInicial;
  QDate fechaFinal;
  QString tipoActividad;

  // First day of the month to today, activities "DE CIERRE".
  static FiltroActividades inicial(const QDate& hoy);
  // "Id_empleado=%d;Fecha_inicio=%s;Fecha_termino=%s;Tipo_actividad=%s;" with the dates as
  // yyyymmdd, ready to be appended to the parameter record.
  QString parametros() const;
};

// An employee the filter can pick: a user's name and the id the activities carry.
struct Empleado {
  int idPivotal = 0;
  QString nombre;
};

// CargarEmpleados: the active users under the session's employee hierarchy, by name, from
// data source 2.
QList<Empleado> cargarEmpleados(vd::data::Process& process);

}  // namespace vd::viewers
