// Datasets that behave differently in customer workspaces: the activity filter, the
// employee list behind it and the support incidents of the company being edited.
#include "app/DemoFixture.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"
#include "support/TestEnv.h"
#include "viewers/ConjuntoDeDatos.h"
#include "viewers/DatasetWorkspaceRules.h"
#include "viewers/FiltroActividades.h"

#include <gtest/gtest.h>

using namespace vd::viewers;
using workspace_rules::PanelActividades;

// Checks workspace names and dataset ids against the rule functions. Letter case is ignored
// (aldebra-chile matches ALDEBRA-CHILE), but ALDEBRA_CHILE_DEV is treated differently from
// ALDEBRA-CHILE for the panel and for the employees.
TEST(DatasetWorkspaceRules, DependOnTheDatasetAndTheWorkspaceInAnyCase) {
  struct Case {
    const char* espacio;
    int id;
    PanelActividades panel;
    bool sigue, compania, empleados;
  };
  // cargaEmpleados takes only the workspace and is true in this table just for ALDEBRA-CHILE, in
  // either letter case.
  const Case cases[] = {
      {"ALDEBRA-CHILE", 2131, PanelActividades::ConTipo, true, false, true},
      {"aldebra-chile", 2134, PanelActividades::SinTipo, true, false, true},
      {"ALDEBRA-DESARROLLO", 2131, PanelActividades::ConTipo, true, false, false},
      {"ALDEBRA_CHILE_DEV", 2131, PanelActividades::Ninguno, true, false, false},
      {"DEMO", 2131, PanelActividades::Ninguno, true, false, false},
      {"ALDEBRA-CHILE", 8, PanelActividades::Ninguno, false, false, true},
      {"DEMO", 8, PanelActividades::Ninguno, true, false, false},
      {"ALDEBRA-CHILE", 52, PanelActividades::Ninguno, true, true, true},
      {"ALDEBRA_CHILE_DEV", 52, PanelActividades::Ninguno, true, true, false},
      {"ALDEBRA-DESARROLLO", 52, PanelActividades::Ninguno, true, false, false},
  };
  for (const auto& c : cases) {
    const QString espacio = QString::fromLatin1(c.espacio);
    // Tags any failure in this iteration with its workspace and id.
    SCOPED_TRACE(std::string(c.espacio) + " " + std::to_string(c.id));
    EXPECT_EQ(workspace_rules::panelActividades(espacio, c.id), c.panel);
    EXPECT_EQ(workspace_rules::sigueFilaActual(espacio, c.id), c.sigue);
    EXPECT_EQ(workspace_rules::filtraPorCompania(espacio, c.id), c.compania);
    EXPECT_EQ(workspace_rules::cargaEmpleados(espacio), c.empleados);
  }
  // ocultaBotones and tieneFormularioParametros take only a dataset id; 3150 has a parameter form
  // but keeps its buttons.
  EXPECT_TRUE(workspace_rules::ocultaBotones(3159));
  EXPECT_FALSE(workspace_rules::ocultaBotones(3150));
  EXPECT_TRUE(workspace_rules::tieneFormularioParametros(3150));
}

TEST(ActivityFilter, StartsOnTheMonthAndWritesItsParameters) {
  FiltroActividades f = FiltroActividades::inicial(QDate(2026, 3, 9));
  // inicial starts on the first of the given month, ends on that day, has employee 0 and a default
  // activity type; dates are written as yyyyMMdd and each pair ends with a semicolon.
  EXPECT_EQ(f.parametros(),
            QStringLiteral("Id_empleado=0;Fecha_inicio=20260301;Fecha_termino=20260309;Tipo_actividad=DE CIERRE;"));
  f.idEmpleado = 1002;
  f.tipoActividad = QStringLiteral("VISITA; O'Neil");
  // A semicolon inside a value is escaped with a backslash so that it does not end the pair, while
  // the quote is written as it is.
  EXPECT_EQ(
      f.parametros(),
      QStringLiteral("Id_empleado=1002;Fecha_inicio=20260301;Fecha_termino=20260309;Tipo_actividad=VISITA\\; O'Neil;"));
}

TEST(ActivityFilter, ItsValuesReachTheStatementBesidesTheSearchText) {
  auto demo = vd::test::DemoFixture::sqlite();
  // Dataset 2131 echoes the four filter parameters and @Buscar in one literal, which shows both
  // kinds of values reaching the statement.
  demo->onMetadata({QStringLiteral(
      "insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) values (2131, 1, 2, "
      "0, "
      "'Actividades', 'select ''@Id_empleado|@Fecha_inicio|@Fecha_termino|@Tipo_actividad|@Buscar'' as p')")});
  vd::data::Process process;
  demo->login(process, 1);
  SharedFormRecords compartidos;
  ConjuntoDeDatos conjunto(process, compartidos);
  conjunto.SetActualId(2131);
  FiltroActividades f = FiltroActividades::inicial(QDate(2026, 12, 13));
  f.idEmpleado = 1002;
  f.tipoActividad = QStringLiteral("VISITA; O'Neil");
  conjunto.SetParametrosAdicionales(f.parametros());
  // In the statement the backslash escape is gone, the quote is doubled for SQL and the search
  // text is trimmed.
  EXPECT_EQ(conjunto.sentenciaParaEjecutar(QStringLiteral(" Temuco ")),
            QStringLiteral("select '1002|20261201|20261213|VISITA; O''Neil|Temuco' as p"));
  // Run with an empty search, the returned value has an empty last part and its quote back to a
  // single one.
  conjunto.EjecutarConsulta(QString());
  EXPECT_EQ(conjunto.Query().FieldByName(QStringLiteral("p")).AsString(),
            QStringLiteral("1002|20261201|20261213|VISITA; O'Neil|"));
}

TEST(ActivityFilter, TheEmployeesAreTheActiveUsersUnderTheSessionsHierarchy) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  // Hierarchy 001 covers all four active users, ordered by name rather than by id.
  process.session.employeeHierarchy = QStringLiteral("001");
  QStringList names;
  for (const Empleado& e : cargarEmpleados(process)) names << QStringLiteral("%1 %2").arg(e.idPivotal).arg(e.nombre);
  EXPECT_EQ(names, (QStringList{QStringLiteral("1001 Administrador"), QStringLiteral("1003 Analista de consulta"),
                                QStringLiteral("1005 Analista de datos"), QStringLiteral("1002 Vendedor de prueba")}))
      << "INACTIVO (Activo 0) is left out";
  process.session.employeeHierarchy = QStringLiteral("001.002");
  // The deeper hierarchy 001.002 keeps only the user under it, here 1002.
  ASSERT_EQ(cargarEmpleados(process).size(), 1);
  EXPECT_EQ(cargarEmpleados(process).first().idPivotal, 1002);
}

TEST(ConjuntoDeDatos, SupportIncidentsNarrowToTheCompanyOfTheIncidentBeingEdited) {
  auto demo = vd::test::DemoFixture::sqlite();
  demo->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                      "values (52, 1, 2, 0, 'Incidentes', 'select t1.Id from mn_usuario t1 where t1.Id > 0')")});
  vd::data::Process process;
  demo->login(process, 1);
  // A one-row in-memory table with a Company_Id field stands for the record being edited;
  // compartidos.formRecord hands it to the dataset below.
  vd::data::TMemDataSet incidente;
  incidente.AddField(QStringLiteral("Company_Id"), vd::data::TFieldType::ftInteger);
  incidente.Open();
  incidente.Append();
  incidente.FieldByName(QStringLiteral("Company_Id")).SetAsInteger(3);
  incidente.Post();

  struct Case {
    const char* espacio;
    const char* tabla;
    int compania;
    const char* sentencia;
  };
  // Company_Id is appended only in the two ALDEBRA CHILE workspaces, when the shared record
  // belongs to Support_Incident and its company is not 0.
  const Case cases[] = {
      {"ALDEBRA-CHILE", "Support_Incident", 3, "select t1.Id from mn_usuario t1 where t1.Id > 0 and t1.Company_Id=3"},
      {"ALDEBRA_CHILE_DEV", "Support_Incident", 3,
       "select t1.Id from mn_usuario t1 where t1.Id > 0 and t1.Company_Id=3"},
      {"ALDEBRA-CHILE", "Support_Incident", 0, "select t1.Id from mn_usuario t1 where t1.Id > 0"},
      {"ALDEBRA-CHILE", "Company", 3, "select t1.Id from mn_usuario t1 where t1.Id > 0"},
      {"DEMO", "Support_Incident", 3, "select t1.Id from mn_usuario t1 where t1.Id > 0"},
  };
  SharedFormRecords compartidos;
  ConjuntoDeDatos conjunto(process, compartidos);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentencia);
    process.session.workspace = QString::fromLatin1(c.espacio);
    incidente.Edit();
    incidente.FieldByName(QStringLiteral("Company_Id")).SetAsInteger(c.compania);
    incidente.Post();
    // The shared record is set before SetActualId, so the load that builds the statement sees the
    // current table and company.
    compartidos.formRecord = {QString::fromLatin1(c.tabla), &incidente};
    conjunto.SetActualId(52);
    conjunto.SetActualId(52);  // loading again appends once, not twice
    EXPECT_EQ(conjunto.SentenciaSQL(), QString::fromLatin1(c.sentencia));
  }
  // With the shared record cleared, loading again drops the appended condition.
  compartidos.formRecord = {};
  conjunto.SetActualId(52);
  EXPECT_EQ(conjunto.SentenciaSQL(), QStringLiteral("select t1.Id from mn_usuario t1 where t1.Id > 0"));
}

// Expects ten code and name pairs numbered 1 to 10, followed by Items=10.
TEST(ConjuntoDeDatos, OffersTheTenFunctionalitiesPermissionsGrant) {
  EXPECT_EQ(ConjuntoDeDatos::Funcionalidades(),
            QStringLiteral("Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Actualizar;Codigo3=3;Nombre3=Agregar;"
                           "Codigo4=4;Nombre4=Modificar;Codigo5=5;Nombre5=Eliminar;Codigo6=6;Nombre6=Exportar;"
                           "Codigo7=7;Nombre7=Totalizadores;Codigo8=8;Nombre8=Grabar;Codigo9=9;Nombre9=Historial;"
                           "Codigo10=10;Nombre10=Importar;Items=10;"));
}

// The search text is data: a session variable's name, the table prefix marker, a quote or
// a final backslash typed in the "Filtro" box reaches the statement as typed and finds the
// row that holds it, on each back-end.
TEST(ConjuntoDeDatos, TheSearchTextIsSearchedForAsTyped) {
  // The SQLite demo always runs; a MariaDB demo is added only when mariaDbAvailable returns true.
  std::vector<std::unique_ptr<vd::test::DemoFixture>> demos;
  demos.push_back(vd::test::DemoFixture::sqlite());
  if (vd::test::mariaDbAvailable()) demos.push_back(vd::test::DemoFixture::mariaDb());
  const struct {
    QString buscado;
    int sqlite, mysql;  // rows found
  } cases[] = {
      {QStringLiteral("@IdUsuario"), 1, 1},
      {QStringLiteral("<Prefijo_tablas>"), 1, 1},
      {QStringLiteral("@JerarquiaEmpleado"), 1, 1},
      // MySQL's like reads a backslash as its own escape ("\%" is a percent sign, "\'" a
      // quote), so there these patterns ask for "zzz%" and "x' or..."; the text arrives unchanged
      {QStringLiteral("zzz\\"), 1, 0},
      {QStringLiteral("x\\' or ''='"), 1, 0},
      {QStringLiteral("O'Brien"), 1, 1},
      {QStringLiteral("a;b"), 1, 1},
  };
  // For each back-end, inserts one cliente row named "Cliente " plus each search text, so a search
  // that matches literally finds exactly that row.
  for (const auto& demo : demos) {
    vd::data::Process process;
    demo->login(process, 1);
    process.session.employeeHierarchy = QStringLiteral("001");
    vd::data::TvdQuery alta(process);
    alta.EstablecerConexion(5);
    // The MYSQL type picks the mysql column of expected counts for this back-end.
    const bool mysql = alta.TipoBaseDatos() == QLatin1String("MYSQL");
    SCOPED_TRACE(alta.TipoBaseDatos().toStdString());
    for (const auto& c : cases) {
      alta.Close();
      alta.SetTableName(QStringLiteral("cliente"));
      alta.AddField(QStringLiteral("Nombre"), QStringLiteral("Cliente ") + c.buscado);
      alta.AddField(QStringLiteral("Rut"), QStringLiteral("0-0"));
      alta.AddField(QStringLiteral("Ciudad"), QStringLiteral("Ninguna"));
      alta.AddField(QStringLiteral("vd_Estado"), qint32(1));
      alta.Insert();
    }
    SharedFormRecords compartidos;
    ConjuntoDeDatos clientes(process, compartidos);
    clientes.SetActualId(100);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.buscado.toStdString());
      // The statement must hold the text with each quote doubled and nothing else changed, between
      // like wildcards.
      const QString escrito = QString(c.buscado).replace(QLatin1String("'"), QLatin1String("''"));
      EXPECT_TRUE(clientes.sentenciaParaEjecutar(c.buscado).contains(QStringLiteral("like '%") + escrito + "%'"));
      clientes.EjecutarConsulta(c.buscado);
      // The text is also kept unchanged as the process parameter Buscar.
      EXPECT_EQ(process.parametros.FieldByName(QStringLiteral("Buscar")).AsString(), c.buscado);
      // A wrong count ends the test here, before the name check reads a result of the wrong size.
      ASSERT_EQ(clientes.Query().RecordCount(), mysql ? c.mysql : c.sqlite);
      // When one row comes back it must be the row inserted above, not another customer that
      // matched by chance.
      if (clientes.Query().RecordCount() == 1)
        EXPECT_EQ(clientes.Query().FieldByName(QStringLiteral("Nombre")).AsString(), "Cliente " + c.buscado);
    }
  }
}
