/*
 * Reads and writes one text column of one metadata row. The column is chosen from the Clase given
 * at construction and the table set by SetTabla. Leer selects the row by Id; Grabar counts the row
 * first and then updates it.
 */
#include "TextoDeFila.h"

#include "data/Process.h"
#include "data/TvdQuery.h"

#include <QDateTime>

namespace vd::designers {

QString TextoDeFila::columna() const {
  if (clase_ == Clase::Script) return QStringLiteral("Codigo_script");
  // A script always uses Codigo_script. Otherwise "conjunto_dato" uses Sentencias, and any other
  // table uses Datos.
  return tabla_ == QLatin1String("conjunto_dato") ? QStringLiteral("Sentencias") : QStringLiteral("Datos");
}

QString TextoDeFila::Leer(int id) const {
  if (id == 0) return QString();
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(1);
  q.SetTableName(tabla_);
  q.AddField(columna());
  q.AddFilter(QStringLiteral("Id"), qint32(id));
  q.Open();
  // Field 0 is the single column added above.
  return q.Eof() ? QString() : q.DataSet().Field(0).AsString();
}

bool TextoDeFila::Grabar(int id, const QString& texto) const {
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(1);
  q.SetSQL(QStringLiteral("select count(*) as Total from %1%2 where Id = %3").arg(q.PrefijoTablas(), tabla_).arg(id));
  q.Open();
  if (q.Eof() || q.FieldByName(QStringLiteral("Total")).AsLargeInt() == 0) return false;
  q.Close();
  q.SetTableName(tabla_);
  // Only Configuracion sets vd_Estado to 1 and writes the audit columns.
  if (clase_ == Clase::Configuracion) {
    q.AddField(QStringLiteral("vd_Estado"), qint32(1));
    q.AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(process_.session.userId));
    q.AddField(QStringLiteral("vd_Fecha_modificacion"), QDateTime::currentDateTime());
  }
  q.AddField(columna(), texto);
  q.AddFilter(QStringLiteral("Id"), qint32(id));
  q.Update();
  return true;
}

}  // namespace vd::designers
