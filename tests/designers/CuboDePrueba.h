#pragma once

#include "app/DemoFixture.h"
#include "data/Process.h"
#include "data/TvdQuery.h"

#include <QString>

namespace vd::test {

// A cube of the test's own over a dataset of the test's own on the demo's business data
// (data source 5), so that a test can change the statement and the stored definition
// between loads. The Ids stay clear of those the demo gives its own objects.
constexpr int kCuboDePrueba = 9001;

inline QString literal(const QString& texto) {
  return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

inline void crearCuboDePrueba(const DemoFixture& demo, const QString& sentencia, const QString& datos) {
  demo.onMetadata({QStringLiteral("delete from mn_cubo where Id = %1").arg(kCuboDePrueba),
                   QStringLiteral("delete from mn_conjunto_dato where Id = %1").arg(kCuboDePrueba),
                   QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, "
                                  "Sentencias) values (%1, 1, 5, 0, 'Cubo de prueba', %2)")
                       .arg(kCuboDePrueba)
                       .arg(literal(sentencia)),
                   QStringLiteral("insert into mn_cubo (Id, vd_Estado, vd_Usuario_modificacion, Id_conjunto_dato, "
                                  "Nombre, Datos) values (%1, 1, 0, %1, 'Ventas de prueba', %2)")
                       .arg(kCuboDePrueba)
                       .arg(literal(datos))});
}

struct FilaDelCubo {
  QString datos;
  int usuarioModificacion = 0;
};

inline FilaDelCubo filaDelCubo(vd::data::Process& process) {
  vd::data::TvdQuery q(process);
  q.EstablecerConexion(1);
  q.SetTableName(QStringLiteral("cubo"));
  q.AddField(QStringLiteral("Datos"));
  q.AddField(QStringLiteral("vd_Usuario_modificacion"));
  q.AddFilter(QStringLiteral("Id"), qint32(kCuboDePrueba));
  q.Open();
  if (q.Eof()) return {};
  return {q.FieldByName(QStringLiteral("Datos")).AsString(),
          q.FieldByName(QStringLiteral("vd_Usuario_modificacion")).AsInteger()};
}

}  // namespace vd::test
