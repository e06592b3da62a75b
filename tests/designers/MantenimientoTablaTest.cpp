// The table designer's maintenance operations on the demo workspace: the change-log triggers
// run for real on SQLite and MariaDB, the relational copy of a definition, and the columns a
// definition lacks read from the business table.
#include "app/DemoFixture.h"
#include "data/DefinicionTabla.h"
#include "data/EDatabaseError.h"
#include "data/TvdQuery.h"
#include "designers/MantenimientoTabla.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using vd::data::TvdQuery;
using vd::designers::MantenimientoTabla;

namespace {

// Runs a one-value query on the session's connection and returns the first column of the first row
// as a 64-bit integer.
qint64 contar(vd::data::Process& process, const QString& sql) {
  TvdQuery q(process);
  q.SetParametrosConexion(process.session.record);
  q.SetSQL(sql);
  q.Open();
  return q.Fields().Field(0).AsLargeInt();
}

// Runs a statement that returns no rows on the session's connection.
void ejecutar(vd::data::Process& process, const QString& sql) {
  TvdQuery q(process);
  q.SetParametrosConexion(process.session.record);
  q.SetSQL(sql);
  q.ExecSQL();
}

// Shared by both back-ends. contarTriggers is each back-end's own catalog query for counting
// triggers.
void losTriggersLlenanLaBitacora(vd::test::DemoFixture& demo, const QString& contarTriggers) {
  vd::data::Process process;
  demo.login(process, 1);
  MantenimientoTabla mantenimiento(process);
  QStringList avance;
  // Twice: the second run replaces the triggers of the first.
  mantenimiento.crearTriggers();
  // The progress callback is optional; only the second run collects messages.
  mantenimiento.crearTriggers([&avance](const QString& m) { avance << m; });
  // One message per table processed and a closing message: the first and seventh name tables, the
  // last ends the run.
  ASSERT_EQ(avance.size(), 8);
  EXPECT_EQ(avance.first(), QStringLiteral("Procesando tabla [mn_origen_dato]"));
  EXPECT_EQ(avance[6], QStringLiteral("Procesando tabla [mn_reporte]"));
  EXPECT_EQ(avance.last(), QStringLiteral("Proceso Finalizado"));
  // The count is taken after the second run, so a run that added triggers instead of replacing
  // them would raise it.
  EXPECT_EQ(contar(process, contarTriggers), 14);

  // The log is emptied first so only the three changes below appear, read back in Id order.
  ejecutar(process, QStringLiteral("delete from mn_bitacora_general"));
  // Each trigger records the table, the action word and the affected record's Id. The insert and
  // the update of 900 give two mn_tabla entries, and the cube update gives one.
  ejecutar(process, QStringLiteral("insert into mn_tabla (Id, vd_Estado, Nombre) values (900, 1, 'nueva')"));
  ejecutar(process, QStringLiteral("update mn_tabla set Descripcion = 'x' where Id = 900"));
  ejecutar(process, QStringLiteral("update mn_cubo set vd_Estado = 1 where Id = 1"));
  TvdQuery q(process);
  q.SetParametrosConexion(process.session.record);
  q.SetSQL(QStringLiteral("select Tabla, Accion, Id_registro from mn_bitacora_general order by Id"));
  q.Open();
  QStringList bitacora;
  for (; !q.Eof(); q.Next())
    bitacora << QStringLiteral("%1 %2 %3")
                    .arg(q.FieldByName(QStringLiteral("Tabla")).AsString(),
                         q.FieldByName(QStringLiteral("Accion")).AsString(),
                         q.FieldByName(QStringLiteral("Id_registro")).AsString());
  EXPECT_EQ(bitacora, (QStringList{QStringLiteral("mn_tabla insert 900"), QStringLiteral("mn_tabla update 900"),
                                   QStringLiteral("mn_cubo update 1")}));
}

}  // namespace

TEST(MantenimientoTabla, TheChangeLogTriggersWorkOnSqlite) {
  auto demo = vd::test::DemoFixture::sqlite();
  losTriggersLlenanLaBitacora(*demo, QStringLiteral("select count(*) from sqlite_master where type = 'trigger'"));
}

TEST(MantenimientoTabla, TheChangeLogTriggersWorkOnMariaDb) {
  // Everything after this line needs the MariaDB sandbox.
  VD_REQUIRE_MARIADB();
  auto demo = vd::test::DemoFixture::mariaDb();
  losTriggersLlenanLaBitacora(
      *demo, QStringLiteral("select count(*) from information_schema.TRIGGERS where TRIGGER_SCHEMA = database()"));
}

// The statement builders are static and open no connection, so any back-end's text can be checked
// here.
TEST(MantenimientoTabla, TriggerStatementsFollowTheDatabase) {
  // For MSSQL, one table yields four statements. The first finds an existing insert trigger by
  // name in the catalog and drops it; the name is the table followed by
  // "_bitacora_general_despues_insert". The second logs "insert" with the Ids in Inserted, and the
  // last is an AFTER UPDATE trigger.
  const QStringList mssql = MantenimientoTabla::sentenciasTriggers(QStringLiteral("MSSQL"), QStringLiteral("mn_"),
                                                                   QStringLiteral("mn_tabla"));
  ASSERT_EQ(mssql.size(), 4);
  EXPECT_TRUE(mssql[0].contains(QLatin1String("WHERE [name] = 'mn_tabla_bitacora_general_despues_insert'")));
  EXPECT_TRUE(mssql[0].contains(QLatin1String("DROP TRIGGER mn_tabla_bitacora_general_despues_insert")));
  EXPECT_TRUE(mssql[1].contains(QLatin1String("select 'mn_tabla','insert',Inserted.Id from Inserted")));
  EXPECT_TRUE(mssql[3].contains(QLatin1String("AFTER UPDATE")));
  // A back-end with no trigger text is an error, not an empty list.
  EXPECT_THROW(MantenimientoTabla::sentenciasTriggers(QStringLiteral("ORACLE"), QString(), QStringLiteral("t")),
               vd::data::EDatabaseError);
  // For MSSQL the probe reads one row, using top 1, from the table with its prefix prepended.
  EXPECT_EQ(
      MantenimientoTabla::sentenciaSincronizar(QStringLiteral("MSSQL"), QStringLiteral("p_"), QStringLiteral("t")),
      QStringLiteral("select top 1 * from p_t"));
  // For ACCESS the probe is an empty string.
  EXPECT_EQ(MantenimientoTabla::sentenciaSincronizar(QStringLiteral("ACCESS"), QString(), QStringLiteral("t")),
            QString());
}

// The five fields cover a key, a reference to a defined table, a reference to an undefined table,
// a list with two options, and a type with no mapping.
TEST(MantenimientoTabla, TransformingTwiceLeavesOneCopyOfTheDefinition) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  vd::data::DefinicionTabla definicion;
  definicion.nombre = QStringLiteral("tabla");
  auto id = vd::data::CampoDefinicion::de(QStringLiteral("Id"), QStringLiteral("entero"));
  id.esLlave = true;
  auto ciudad = vd::data::CampoDefinicion::de(QStringLiteral("Ciudad"), QStringLiteral("texto"), 40);
  ciudad.referencia.tipo = 1;
  ciudad.referencia.tabla = QStringLiteral("cliente");
  auto huerfano = vd::data::CampoDefinicion::de(QStringLiteral("Otro"), QStringLiteral("entero"));
  huerfano.referencia.tipo = 1;
  huerfano.referencia.tabla = QStringLiteral("no_definida");
  auto estado = vd::data::CampoDefinicion::de(QStringLiteral("Estado"), QStringLiteral("entero"));
  estado.referencia.tipo = 2;
  estado.referencia.opciones = {{1, QStringLiteral("Activo")}, {2, QStringLiteral("Dado de baja")}};
  auto hex = vd::data::CampoDefinicion::de(QStringLiteral("Firma"), QStringLiteral("hexadecimal"));
  definicion.campos = {id, ciudad, huerfano, estado, hex};

  MantenimientoTabla mantenimiento(process);
  // Before any transform, table 777 has no fields.
  EXPECT_EQ(mantenimiento.camposExistentes(777), 0);
  QStringList oidos;
  mantenimiento.transformar(definicion, 777);
  // The callback hears each field name in definition order. The second run replaces the first:
  // fields stay at 5 and list options stay at 2 rather than doubling.
  mantenimiento.transformar(definicion, 777, [&oidos](const QString& c) { oidos << c; });
  EXPECT_EQ(oidos, (QStringList{QStringLiteral("Id"), QStringLiteral("Ciudad"), QStringLiteral("Otro"),
                                QStringLiteral("Estado"), QStringLiteral("Firma")}));
  EXPECT_EQ(mantenimiento.camposExistentes(777), 5);
  EXPECT_EQ(contar(process, QStringLiteral("select count(*) from mn_campo_detalle d join mn_campo c on c.Id = "
                                           "d.Id_campo where c.Id_tabla = 777 and c.Nombre = 'Estado'")),
            2);
  EXPECT_EQ(contar(process, QStringLiteral("select count(*) from mn_campo_detalle")), 2);
  TvdQuery q(process);
  q.SetParametrosConexion(process.session.record);
  // The join with mn_tabla filtered to 'cliente' makes every row also carry cliente's Id. Only the
  // first six columns are joined into the strings, and First() rewinds to read that Id once.
  q.SetSQL(
      QStringLiteral("select c.Nombre, c.Clave, c.Tipo_referencia, c.Tipo_campo, c.Detalle_referencia, "
                     "c.Id_tabla_referencia, t.Id as IdCliente from mn_campo c, mn_tabla t "
                     "where c.Id_tabla = 777 and t.Nombre = 'cliente' order by c.Id"));
  q.Open();
  QStringList filas;
  for (; !q.Eof(); q.Next()) {
    QStringList f;
    for (int c = 0; c < 6; ++c) f << q.Fields().Field(c).AsString();
    filas << f.join(QLatin1Char('|'));
  }
  q.First();
  const QString idCliente = q.FieldByName(QStringLiteral("IdCliente")).AsString();
  // Expected copy: the key has Clave 1. Ciudad's "texto" is stored as "caracter" and points at
  // cliente's Id. A reference to an undefined table keeps the name but gets table Id 0. Estado is
  // a Lista. The unmapped "hexadecimal" type is stored empty.
  EXPECT_EQ(filas, (QStringList{QStringLiteral("Id|1||entero||0"),
                                QStringLiteral("Ciudad|0|Tabla|caracter|cliente|") + idCliente,
                                QStringLiteral("Otro|0|Tabla|entero|no_definida|0"),
                                QStringLiteral("Estado|0|Lista|entero||0"), QStringLiteral("Firma|0||||0")}));
}

TEST(MantenimientoTabla, SynchronisingAddsOnlyTheColumnsTheDefinitionLacks) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  vd::data::DefinicionTabla definicion;
  definicion.nombre = QStringLiteral("tabla");
  auto corto = vd::data::CampoDefinicion::de(QStringLiteral("nombre"), QStringLiteral("texto"), 10);
  corto.formato = QStringLiteral("@");
  definicion.campos = {vd::data::CampoDefinicion::de(QStringLiteral("Id"), QStringLiteral("entero")), corto};
  MantenimientoTabla mantenimiento(process);
  // The business table's columns are compared with the definition by name, letter case included;
  // the return value is how many columns were added.
  const int agregados = mantenimiento.sincronizar(definicion, QStringLiteral("ciudad"), 5);
  EXPECT_GT(agregados, 1);
  // The message is chosen by the count: any positive count reports synchronised fields.
  EXPECT_EQ(MantenimientoTabla::mensajeSincronizar(agregados), QStringLiteral("Los campos fueron sincronizados"));
  // Existing fields stay as they were; a name in another letter case is a column of its own.
  EXPECT_EQ(definicion.campos[1].formato, QStringLiteral("@"));
  const vd::data::CampoDefinicion* nombre = nullptr;
  for (const auto& c : definicion.campos)
    if (c.nombre == QLatin1String("Nombre")) nombre = &c;
  ASSERT_NE(nombre, nullptr);
  EXPECT_EQ(nombre->tipo, QStringLiteral("texto"));
  // A second run finds nothing to add and returns 0.
  EXPECT_EQ(mantenimiento.sincronizar(definicion, QStringLiteral("ciudad"), 5), 0);
  EXPECT_EQ(MantenimientoTabla::mensajeSincronizar(0), QStringLiteral("No existen diferencias que sincronizar"));
  // A business table that does not exist raises a database error.
  EXPECT_THROW(mantenimiento.sincronizar(definicion, QStringLiteral("no_existe"), 5), vd::data::EDatabaseError);
}
