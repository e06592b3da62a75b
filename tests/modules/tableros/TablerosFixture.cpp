/*
 * Builds the SQLite files the dashboard tests read, all inside a temporary folder that lives as
 * long as the fixture. meta.db lists data sources 3 and 8, whose Parametros hold connection
 * records pointing at crm.db and at negocio.db with the de_ prefix. The process session is pointed
 * at meta.db with the mn_ prefix, user 1 and workspace DEMO_CLIENTE. Tests can add rows after
 * construction through onNegocio and onCrm. compararConGolden checks generated output against, or
 * rewrites, a file in the golden folder.
 */
#include "TablerosFixture.h"

#include "data/sqlite/SqliteConnection.h"
#include "session/DemoWorkspace.h"

#include <gtest/gtest.h>
#include <QFile>

namespace vd::test {

const QString TablerosFixture::kContratistaScript = QStringLiteral("<script>alert(1)</script>");
const QString TablerosFixture::kNombreHostil = QStringLiteral("O'Brien \"x\" \\ </script>");

namespace {

// Turns text into a single-quoted SQL literal by doubling each single quote, so O'Brien becomes
// 'O''Brien'; double quotes, backslashes and markup pass through unchanged, since SQLite gives
// them no special meaning inside a literal.
QString q(const QString& text) {
  return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace

TablerosFixture::TablerosFixture() {
  using vd::session::DemoWorkspace;
  // The metadata rows come first; each connection record is passed through q, so any quote in the
  // record or in the temporary path stays inside its literal.
  run(QStringLiteral("meta.db"),
      {QStringLiteral("create table mn_origen_dato (Id integer primary key, Nombre varchar(50), Parametros text)"),
       QStringLiteral(
           "insert into mn_origen_dato (Id, Nombre, Parametros) values (3, 'CRM', %1), (8, 'Facturacion', %2)")
           .arg(q(DemoWorkspace::sqliteRecord(path(QStringLiteral("crm.db")), QString())),
                q(DemoWorkspace::sqliteRecord(path(QStringLiteral("negocio.db")), QStringLiteral("de_"))))});
  // The session reads the same meta.db built above, with its tables under the mn_ prefix.
  process.session.record = DemoWorkspace::sqliteRecord(path(QStringLiteral("meta.db")), QStringLiteral("mn_"));
  process.session.userId = 1;
  process.session.workspace = QStringLiteral("DEMO_CLIENTE");

  // S6 has a state row but no web row, S3's state is padded with spaces, S4's holds a quote and
  // markup, and S5's is empty. The web rows spread three states over two agencies.
  onNegocio({QStringLiteral("create table Dashboard_facturacion_s21 (Serie varchar(30), Estado varchar(40))"),
             QStringLiteral("create table Dashboard_facturacion_web (Serie varchar(30), Estado varchar(40), "
                            "Agencia varchar(60), Contratista varchar(100))"),
             QStringLiteral("insert into Dashboard_facturacion_s21 (Serie, Estado) values ('S1', 'Activo'), "
                            "('S2', 'Activo'), ('S3', ' Activo '), ('S4', %1), ('S5', ''), ('S6', 'Activo')")
                 .arg(q(QStringLiteral("D'Angelo </script>"))),
             QStringLiteral("insert into Dashboard_facturacion_web (Serie, Estado, Agencia, Contratista) values "
                            "('S1', 'Facturado', 'Santiago', %1), ('S2', 'Facturado', 'Santiago', %2), "
                            "('S3', 'Pendiente', 'Temuco', %3), ('S4', 'Rechazado', 'Temuco', %4), "
                            "('S5', 'Facturado', 'Santiago', %5)")
                 .arg(q(kContratistaScript), q(QStringLiteral("Muñoz Ángel")), q(kNombreHostil),
                      q(QStringLiteral("Núñez")), q(QStringLiteral("Peña")))});

  // Cases the dashboards must handle: employee 2 has no monthly goal and markup in its name;
  // opportunity 5 has no executive and 6 has no status; 3 is lower case with a trailing space; 4
  // carries a time of day; 9 falls in the previous year. Placeholder %1 appears twice, and arg
  // replaces both occurrences with the same stage.
  onCrm({QStringLiteral(
             "create table Employee (Employee_Id int primary key, Rn_Descriptor varchar(100), Meta_mensual double)"),
         QStringLiteral("create table Company (Company_Id int primary key, Company_Name varchar(100))"),
         QStringLiteral("create table Opportunity (Opportunity_Id int primary key, Company_Id int, EjecutivoCta int, "
                        "Estimated_Total double, Expected_decision_date datetime, Status varchar(30), "
                        "Pipeline_Stage varchar(60))"),
         QStringLiteral("insert into Employee values (1, %1, 1000), (2, %2, null)")
             .arg(q(QStringLiteral("José Ñúñez")), q(QStringLiteral("Ana <b>Díaz</b>"))),
         QStringLiteral("insert into Company values (1, 'Acme'), (2, %1)").arg(q(kNombreHostil)),
         QStringLiteral("insert into Opportunity values "
                        "(1, 1, 1, 500, '2024-01-10', 'Ganada', '05 - Cierre'), "
                        "(2, 1, 2, 300, '2024-02-20', 'Perdida', '05 - Cierre'), "
                        "(3, 1, 1, 250.6, '2024-03-05', 'ganada ', '05 - Cierre'), "
                        "(4, 1, 1, 1000, '2024-03-10 09:30:00', 'Abierta', %1), "
                        "(5, 2, null, 400, '2024-03-12', 'En negociacion', %2), "
                        "(6, 2, 2, 200, '2024-03-20', null, %1), "
                        "(7, 1, 2, 100, '2024-05-01', 'No seguida', '05 - Cierre'), "
                        "(8, 1, 1, 700, '2024-06-01', 'Abierta', '01 - Prospecto'), "
                        "(9, 1, 1, 9999, '2023-12-31', 'Ganada', '05 - Cierre')")
             .arg(q(QStringLiteral("02 - Calificación")), q(QStringLiteral("04 - Negociación")))});
}

// Each call opens its own connection, and Force Create makes the file if it is missing. Statements
// run in list order, so a table's create must come before its inserts.
void TablerosFixture::run(const QString& file, const QStringList& statements) const {
  vd::data::SqliteConnection c(
      QStringLiteral("Provider Name=sqlite;Database=%1;Force Create Database=True").arg(path(file)));
  for (const QString& s : statements) c.execute(s);
}

void TablerosFixture::onNegocio(const QStringList& statements) const { run(QStringLiteral("negocio.db"), statements); }
void TablerosFixture::onCrm(const QStringList& statements) const { run(QStringLiteral("crm.db"), statements); }

// The golden folder is taken from the source tree, not the build tree, so a rewrite lands in the
// checked-in file.
void compararConGolden(const QByteArray& obtenido, const QString& nombre) {
  const QString ruta = QStringLiteral(VD_SOURCE_DIR "/tests/modules/tableros/golden/") + nombre;
  QFile archivo(ruta);
  // In update mode the output is written and the function returns without comparing, so that run
  // cannot fail on a difference.
  if (qEnvironmentVariable("VD_ACTUALIZAR_GOLDEN") == QLatin1String("1")) {
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly)) << ruta.toStdString();
    archivo.write(obtenido);
    return;
  }
  // A missing golden file fails here; ASSERT_TRUE leaves this void function early, before the
  // read.
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << ruta.toStdString() << ": run with VD_ACTUALIZAR_GOLDEN=1 once";
  const QByteArray esperado = archivo.readAll();
  // Both sides are decoded as UTF-8 so a mismatch is reported as readable text rather than bytes.
  EXPECT_EQ(QString::fromUtf8(obtenido), QString::fromUtf8(esperado))
      << nombre.toStdString() << " differs; VD_ACTUALIZAR_GOLDEN=1 writes it anew after a wanted change";
}

}  // namespace vd::test
