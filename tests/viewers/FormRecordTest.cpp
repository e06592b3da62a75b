// The record a form edits: read by its key, new with the values its definition assigns
// from the parent form, and published to the shared parameter record.
#include "app/DemoFixture.h"
#include "data/TvdQuery.h"
#include "viewers/ConsultaRelacionada.h"
#include "viewers/ReferenciaTabla.h"
#include "viewers/RegistroFormulario.h"

#include <gtest/gtest.h>

using namespace vd::viewers;
using vd::data::TFieldType;

namespace {

// Sets up a SQLite demo with form 50 over table 102, with an empty layout and script, and logs in
// user 1. The tests share process and compartidos with the forms they build.
struct FacturaForm {
  FacturaForm() {
    demo = vd::test::DemoFixture::sqlite();
    demo->onMetadata(
        {QStringLiteral("insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Datos_layout, Codigo_script) "
                        "values (50, 1, 102, 'Factura', '', '')")});
    demo->login(process, 1);
  }
  // Picks the invoice with the lowest Id on connection 5, overwrites its Fecha with the given text
  // and returns that Id, so a test can read a known date back.
  int facturaConFecha(const char* fecha) {
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(5);
    q.SetSQL(QStringLiteral("select min(Id) as Id from factura"));
    q.Open();
    const int id = q.FieldByName(QStringLiteral("Id")).AsInteger();
    vd::data::TvdQuery u(process);
    u.EstablecerConexion(5);
    u.SetSQL(QStringLiteral("update factura set Fecha = '%1' where Id = %2").arg(QLatin1String(fecha)).arg(id));
    u.ExecSQL();
    return id;
  }
  std::unique_ptr<vd::test::DemoFixture> demo;
  // Declared after demo, so it is destroyed before the fixture's database.
  vd::data::Process process;
  SharedFormRecords compartidos;
};

}  // namespace

TEST(RegistroFormulario, AnExistingRecordIsReadByItsKeyAndPublished) {
  FacturaForm f;
  const int id = f.facturaConFecha("2024-03-05");
  // The parameter line must hold IdRegistro before SetActualId, which reads it to choose between
  // an existing and a new record.
  f.process.parametros.setText(QStringLiteral("IdRegistro=%1").arg(id));
  RegistroFormulario form(f.process, f.compartidos);
  // SetActualId loads form 50's definition, resolves its table, connection and key field, and
  // reads the record.
  form.SetActualId(50);
  EXPECT_EQ(form.NombreFormulario(), QStringLiteral("Factura"));
  EXPECT_EQ(form.TablaRegistros(), QStringLiteral("factura"));
  EXPECT_EQ(form.ConexionRegistros(), 5);
  EXPECT_EQ(form.CampoClave(), QStringLiteral("Id"));
  EXPECT_EQ(form.TipoDeRegistro(), RegistroFormulario::Existente);
  // A reference to the record the form keeps; the edits in later tests go straight into it.
  vd::data::TMemDataSet& r = form.ConjuntoDeDatos();
  EXPECT_EQ(r.FieldByName(QStringLiteral("Id")).AsInteger(), id);
  EXPECT_EQ(r.FieldByName(QStringLiteral("Fecha")).AsDateTime().date(), QDate(2024, 3, 5));
  EXPECT_GT(r.FieldByName(QStringLiteral("Id_cliente")).AsInteger(), 0);
  // After loading, the record is published to the parameters: IdRegistro first, then the fields,
  // each ending in a semicolon.
  const QString published = f.process.parametros.ParametersLine();
  EXPECT_TRUE(published.startsWith(QStringLiteral("IdRegistro=%1;").arg(id))) << published.toStdString();
  EXPECT_TRUE(published.contains(QLatin1String("Fecha='2024-03-05';"))) << "dates as literals of the record's database";
  EXPECT_FALSE(published.contains(QLatin1String(";Id="))) << "the key is published as IdRegistro only";
}

TEST(RegistroFormulario, ANewRecordTakesItsAssignedValuesFromTheParentForm) {
  FacturaForm f;
  // The unique_ptr owns the parent record, while formRecord holds only its raw pointer; it is
  // cleared at the end before this object goes out of scope.
  auto cliente = std::make_unique<vd::data::TMemDataSet>();
  cliente->AddField(QStringLiteral("Id"), TFieldType::ftInteger);
  cliente->Open();
  cliente->Append();
  cliente->FieldByName(QStringLiteral("Id")).SetAsInteger(77);
  cliente->Post();
  // Marks a parent form on table cliente with Id 77, which the definition of form 50 assigns to
  // Id_cliente of a new record.
  f.compartidos.formRecord = {QStringLiteral("cliente"), cliente.get()};
  // setText replaces the whole parameter line, so no IdRegistro remains and the form starts a new
  // record with key 0.
  f.process.parametros.setText(QStringLiteral("Buscar=x;"));  // no IdRegistro: a new record
  RegistroFormulario form(f.process, f.compartidos);
  form.SetActualId(50);
  EXPECT_EQ(form.IdRegistro(), 0);
  EXPECT_EQ(form.TipoDeRegistro(), RegistroFormulario::Nuevo);
  EXPECT_EQ(form.ConjuntoDeDatos().FieldByName(QStringLiteral("Id_cliente")).AsInteger(), 77);
  EXPECT_EQ(form.ConjuntoDeDatos().FieldByName(QStringLiteral("Estado_pago")).Value(), QVariant(QString()))
      << "empty texts, not nulls";
  // A new record is published too, with IdRegistro=0.
  EXPECT_TRUE(f.process.parametros.ParametersLine().startsWith(QLatin1String("IdRegistro=0;")));

  // Registered, this record is the parent of the next one.
  form.ActualizarConjuntoDeDatosGlobal();
  EXPECT_EQ(f.compartidos.formRecord.table, QStringLiteral("factura"));
  EXPECT_EQ(f.compartidos.formRecord.data, &form.ConjuntoDeDatos());
  // Cleared so the shared record does not point at a dataset that is about to be destroyed.
  f.compartidos.formRecord = {};
}

TEST(RegistroFormulario, TheZeroDateReadsAsNoDate) {
  FacturaForm f;
  // Stores the zero date in the invoice; on reading, the form turns it into a null field.
  const int id = f.facturaConFecha("1899-12-30");
  f.process.parametros.setText(QStringLiteral("IdRegistro=%1").arg(id));
  RegistroFormulario form(f.process, f.compartidos);
  form.SetActualId(50);
  EXPECT_TRUE(form.ConjuntoDeDatos().FieldByName(QStringLiteral("Fecha")).IsNull());
}

TEST(RegistroFormulario, AParameterFormTakesItsFieldsFromTheDatasetRow) {
  FacturaForm f;
  // The Parametros column holds rows separated by \r and columns separated by ';': names, then
  // types, then a third row this test does not check, then labels. Hasta's label is blank.
  f.demo->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias, "
                      "Parametros, Formulario) values (3150, 1, 5, 0, 'Ventas', 'select 1', "
                      "'Desde;Hasta;Foto\rfecha;fecha;hexadecimal\r0;0;0\rDesde; ;Foto', 'layout')")});
  RegistroFormulario form(f.process, f.compartidos);
  // SetTabla goes before SetActualId so the id names a conjunto_dato row instead of a form, and
  // the layout comes from that row's Formulario column.
  form.SetTabla(QStringLiteral("conjunto_dato"));
  EXPECT_EQ(form.NombreCampo(), QStringLiteral("Formulario"));
  form.SetActualId(3150);
  EXPECT_EQ(form.TextoLayout(), QStringLiteral("layout"));
  EXPECT_EQ(form.ConexionRegistros(), 1);
  // A parameter form has no record table, so its kind is Ninguno and its fields come from the
  // Parametros column.
  EXPECT_TRUE(form.TablaRegistros().isEmpty());
  EXPECT_EQ(form.TipoDeRegistro(), RegistroFormulario::Ninguno);
  EXPECT_EQ(form.ConjuntoDeDatos().FieldNames(), (QStringList{QStringLiteral("Desde"), QStringLiteral("Hasta")}))
      << "a hexadecimal field gets no record field";
  // The blank label falls back to the field's name.
  EXPECT_EQ(form.ConjuntoDeDatos().FieldByName(QStringLiteral("Hasta")).DisplayLabel(), QStringLiteral("Hasta"));
}

TEST(RegistroFormulario, ZoomStepsThroughFourSizes) {
  struct Case {
    int actual;
    bool mas;
    int siguiente;
  };
  // Sizes step through 8, 10, 12 and 14 and stop at either end. A size outside that list, such as
  // 9, stays where it is in both directions.
  const Case cases[] = {{8, true, 10},  {10, true, 12}, {12, true, 14}, {14, true, 14}, {14, false, 12},
                        {10, false, 8}, {8, false, 8},  {9, true, 9},   {9, false, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(RegistroFormulario::siguienteTamano(c.actual, c.mas), c.siguiente) << c.actual << c.mas;
  // Lists two functions in the shared key=value; format, with codes 1 and 2 and a closing Items
  // count.
  EXPECT_EQ(RegistroFormulario::Funcionalidades(),
            QStringLiteral("Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Grabar;Items=2;"));
}

TEST(RegistroFormulario, TheFirstSaveInsertsAndTheSecondUpdatesTheSameRow) {
  FacturaForm f;
  RegistroFormulario form(f.process, f.compartidos);
  QStringList events;
  // Records each script routine the save runs, in order.
  form.EjecutarEvento = [&events](const QString& rutina) { events << rutina; };
  form.SetActualId(50);
  vd::data::TMemDataSet& r = form.ConjuntoDeDatos();
  // The form starts a new record because the fixture's parameter line has no IdRegistro.
  r.FieldByName(QStringLiteral("Numero")).SetAsInteger(990001);
  r.FieldByName(QStringLiteral("Id_cliente")).SetAsInteger(3);
  r.FieldByName(QStringLiteral("Fecha")).SetAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
  r.FieldByName(QStringLiteral("Total")).SetAsFloat(1500.5);
  r.FieldByName(QStringLiteral("Estado_pago")).SetAsString(QStringLiteral("Pendiente"));
  // The first save inserts, writes the new key into the record, and stores it as the last saved
  // record in the shared state.
  ASSERT_EQ(form.GrabarRegistro(), RegistroFormulario::Grabacion::Grabado);
  const int id = form.IdRegistro();
  ASSERT_GT(id, 0);
  EXPECT_EQ(r.FieldByName(QStringLiteral("Id")).AsInteger(), id) << "the key goes into the record";
  EXPECT_EQ(f.compartidos.ultimoRegistroGrabado.id, id);

  r.FieldByName(QStringLiteral("Total")).SetAsFloat(2000.25);
  // The second save of the same form updates the same key instead of inserting again.
  ASSERT_EQ(form.GrabarRegistro(), RegistroFormulario::Grabacion::Grabado);
  EXPECT_EQ(form.IdRegistro(), id);
  // Both saves run Antes and Despues; only the update runs ModificarRegistroFormulario, between
  // the two.
  EXPECT_EQ(events,
            (QStringList{QStringLiteral("AntesDeGrabarFormulario"), QStringLiteral("DespuesDeGrabarFormulario"),
                         QStringLiteral("AntesDeGrabarFormulario"), QStringLiteral("ModificarRegistroFormulario"),
                         QStringLiteral("DespuesDeGrabarFormulario")}));

  vd::data::TvdQuery check(f.process);
  check.EstablecerConexion(5);
  // One row, the second total, vd_Estado 1 and creator 1, the logged-in user, confirm one insert
  // followed by one update.
  check.SetSQL(QStringLiteral(
      "select count(*) as Filas, max(Total) as Total, max(vd_Estado) as Estado, max(vd_Usuario_creacion) as "
      "Creador, max(Fecha) as Fecha from factura where Numero = 990001"));
  check.Open();
  EXPECT_EQ(check.FieldByName(QStringLiteral("Filas")).AsInteger(), 1);
  EXPECT_DOUBLE_EQ(check.FieldByName(QStringLiteral("Total")).AsFloat(), 2000.25);
  EXPECT_EQ(check.FieldByName(QStringLiteral("Estado")).AsInteger(), 1);
  EXPECT_EQ(check.FieldByName(QStringLiteral("Creador")).AsInteger(), 1);
  // The date is stored as text starting with its ISO form.
  EXPECT_TRUE(check.FieldByName(QStringLiteral("Fecha")).AsString().startsWith(QLatin1String("2026-12-01")));
}

TEST(RegistroFormulario, MandatoryFieldsAndTheScriptCanStopASave) {
  FacturaForm f;
  // Form 51 gives a second table, 100, whose fields include a logical one and a date.
  f.demo->onMetadata(
      {QStringLiteral("insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre) values (51, 1, 100, 'Cliente')")});
  RegistroFormulario form(f.process, f.compartidos);
  QStringList events;
  bool cancel = false;
  form.EjecutarEvento = [&events](const QString& rutina) { events << rutina; };
  // Returning true from this hook cancels a save after the mandatory check has passed.
  form.GrabacionCancelada = [&cancel] { return cancel; };
  form.SetActualId(51);
  // Set after SetActualId, which loads the definition; the missing ones are listed in this order.
  form.CamposObligatorios = {QStringLiteral("Nombre"), QStringLiteral("Activo"), QStringLiteral("Fecha_alta"),
                             QStringLiteral("Limite_credito")};
  vd::data::TMemDataSet& r = form.ConjuntoDeDatos();
  // The zero date counts as empty, so Fecha_alta is reported as missing even though a value was
  // set.
  r.FieldByName(QStringLiteral("Fecha_alta")).SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  EXPECT_EQ(form.GrabarRegistro(), RegistroFormulario::Grabacion::FaltanCampos);
  EXPECT_EQ(form.mensajeCamposFaltantes(),
            QStringLiteral("Falta ingresar valor a los campos obligatorios: Nombre, Fecha_alta, Limite_credito"))
      << "a logical field never blocks, the zero date does";
  // AntesDeGrabarFormulario runs before the mandatory check, and a failed check stops the save
  // before DespuesDeGrabarFormulario.
  EXPECT_EQ(events, QStringList{QStringLiteral("AntesDeGrabarFormulario")});

  r.FieldByName(QStringLiteral("Nombre")).SetAsString(QStringLiteral("Cliente nuevo"));
  r.FieldByName(QStringLiteral("Fecha_alta")).SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
  r.FieldByName(QStringLiteral("Limite_credito")).SetAsFloat(10);
  cancel = true;
  // A cancelled save writes nothing, so the key stays 0 and the next save still inserts.
  EXPECT_EQ(form.GrabarRegistro(), RegistroFormulario::Grabacion::Cancelado);
  EXPECT_EQ(form.IdRegistro(), 0) << "nothing was written";
  cancel = false;
  EXPECT_EQ(form.GrabarRegistro(), RegistroFormulario::Grabacion::Grabado);
  EXPECT_GT(form.IdRegistro(), 0);
}

TEST(RegistroFormulario, AReferenceFieldTakesAValueAndDescribesTheReferencedRow) {
  FacturaForm f;
  RegistroFormulario form(f.process, f.compartidos);
  form.SetActualId(50);
  vd::data::TvdQuery cliente(f.process);
  cliente.EstablecerConexion(5);
  cliente.SetSQL(QStringLiteral("select Id, Rut, Nombre from cliente where Id = 7"));
  cliente.Open();
  const QString expected = cliente.FieldByName(QStringLiteral("Rut")).AsString() + QLatin1Char(' ') +
                           cliente.FieldByName(QStringLiteral("Nombre")).AsString();
  // The referenced row's description is its Rut and Nombre joined by a space, the same as this
  // query builds.
  EXPECT_EQ(form.AsignarReferencia(QStringLiteral("Id_cliente"), 7), expected);
  EXPECT_EQ(form.ConjuntoDeDatos().FieldByName(QStringLiteral("Id_cliente")).AsInteger(), 7);
  // Assigning 0 stores 0 and returns an empty description.
  EXPECT_EQ(form.AsignarReferencia(QStringLiteral("Id_cliente"), 0), QString()) << "clearing empties the editor";
  EXPECT_EQ(form.ConjuntoDeDatos().FieldByName(QStringLiteral("Id_cliente")).AsInteger(), 0);
  // A field that is not a reference returns an empty string.
  EXPECT_EQ(form.AsignarReferencia(QStringLiteral("Total"), 5), QString()) << "not a reference";

  // Looks up a table by name: its key field, its data source and the first dataset that lists it
  // for picking.
  const ReferenciaTabla clientes(f.process, QStringLiteral("cliente"));
  EXPECT_EQ(clientes.CampoClave(), QStringLiteral("Id"));
  EXPECT_EQ(clientes.IdOrigenDato(), 5);
  EXPECT_EQ(clientes.conjuntoParaSeleccionar(), 100) << "the first dataset listing the table";
  // For an unknown table, encontrada is false and descriptions come back empty, without throwing.
  const ReferenciaTabla ninguna(f.process, QStringLiteral("no_existe"));
  EXPECT_FALSE(ninguna.encontrada());
  EXPECT_EQ(ninguna.Descripcion(7), QString());
}

TEST(ConsultaRelacionada, TheFormsRecordDrivesItsRelatedDatasets) {
  FacturaForm f;
  f.demo->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                      "values (950, 1, 5, 103, 'Lineas', 'select Id from <PREFIJO_TABLAS>factura_linea "
                      "where Id_factura = @IdRegistro and ''@Estado_pago'' <> ''x''')")});
  const int id = f.facturaConFecha("2024-03-05");
  f.process.parametros.setText(QStringLiteral("IdRegistro=%1").arg(id));
  RegistroFormulario form(f.process, f.compartidos);
  form.SetActualId(50);
  const ConsultaRelacionada lineas(f.process, 950);
  EXPECT_EQ(lineas.IdOrigenDato(), 5);
  // The prefix placeholder is already replaced in the stored statement, whatever its letter case.
  EXPECT_FALSE(lineas.SentenciaOriginal().contains(QLatin1String("PREFIJO"), Qt::CaseInsensitive));
  // sentencia replaces @IdRegistro with the record key and the other @ names with the published
  // parameters, leaving no '@'.
  const QString sql = lineas.sentencia(50, form.IdRegistro());
  EXPECT_TRUE(sql.contains(QStringLiteral("Id_factura = %1 ").arg(id))) << sql.toStdString();
  EXPECT_FALSE(sql.contains(QLatin1Char('@'))) << sql.toStdString();

  // In this workspace the statement below is rewritten for form 19, but not for form 18.
  f.process.session.workspace = QStringLiteral("ALDEBRA-CHILE");
  f.demo->onMetadata(
      {QStringLiteral("update mn_conjunto_dato set Sentencias = 'select * from t1 where t1.support_incident_id=0' "
                      "where Id = 950")});
  const ConsultaRelacionada incidentes(f.process, 950);
  // For form 19 and record 44, the condition becomes WHERE t1.Support_Incident_Id=44; for form 18
  // it stays as stored.
  EXPECT_EQ(incidentes.sentencia(19, 44), QStringLiteral("select * from t1 WHERE t1.Support_Incident_Id=44"));
  EXPECT_EQ(incidentes.sentencia(18, 44), QStringLiteral("select * from t1 where t1.support_incident_id=0"));
  // The key is built from "Formulario", "MN", the table, the form id, a dot and the component
  // name; (formulario, 50, Campo1) gives FormularioMNformulario50.Campo1.
  EXPECT_EQ(claveTraduccionFormulario(QStringLiteral("formulario"), 50, QStringLiteral("Campo1")),
            QStringLiteral("FormularioMNformulario50.Campo1"));
}

// A form's dates reach its related datasets as literals of their database, while a quote
// typed into a text field stays inside its text.
TEST(ConsultaRelacionada, PublishedDatesReachTheStatementIntactAndTextsStayQuoted) {
  for (const bool maria : {false, true}) {
    // mariaDb() returns null when that server is not available, and the loop skips it.
    auto demo = maria ? vd::test::DemoFixture::mariaDb() : vd::test::DemoFixture::sqlite();
    if (!demo) continue;  // MariaDB only when the sandbox runs
    SCOPED_TRACE(maria ? "MariaDB" : "SQLite");
    vd::data::Process process;
    SharedFormRecords compartidos;
    demo->onMetadata(
        {QStringLiteral("insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Datos_layout, Codigo_script) "
                        "values (50, 1, 102, 'Factura', '', '')"),
         QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                        "values (951, 1, 5, 102, 'Mismo dia', 'select Id from <Prefijo_tablas>factura "
                        "where Fecha = @Fecha and Estado_pago <> ''@Estado_pago''')")});
    demo->login(process, 1);
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(5);
    q.SetSQL(QStringLiteral("select min(Id) as Id from factura"));
    q.Open();
    const int id = q.FieldByName(QStringLiteral("Id")).AsInteger();
    vd::data::TvdQuery u(process);
    u.EstablecerConexion(5);
    u.SetSQL(QStringLiteral("update factura set Fecha = '2023-04-22' where Id = %1").arg(id));
    u.ExecSQL();

    process.parametros.setText(QStringLiteral("IdRegistro=%1").arg(id));
    RegistroFormulario form(process, compartidos);
    form.SetActualId(50);
    // A value containing quotes and an or clause; it must end up as one text literal in the
    // statement.
    form.ConjuntoDeDatos().FieldByName(QStringLiteral("Estado_pago")).SetAsString(QStringLiteral("x' or '1'='1"));
    // Republishes the record so the edited Estado_pago reaches the parameters that sentencia
    // reads.
    form.ActualizarVariables();
    const ConsultaRelacionada mismoDia(process, 951);
    const QString sql = mismoDia.sentencia(50, id);
    EXPECT_TRUE(sql.contains(QLatin1String("from factura "))) << "the prefix of the dataset's own data source";
    vd::data::TvdQuery relacionada(process);
    relacionada.EstablecerConexion(5);
    relacionada.SetSQL(sql);
    // The statement must run and find the record: Fecha matches as a date literal, and the quoted
    // text is compared as a whole.
    ASSERT_NO_THROW(relacionada.Open()) << sql.toStdString();
    bool found = false;
    for (; !relacionada.Eof(); relacionada.Next())
      found = found || relacionada.FieldByName(QStringLiteral("Id")).AsInteger() == id;
    EXPECT_TRUE(found) << sql.toStdString();

    // A key that holds another value than the literal published is a text again.
    process.parametros.setText(QStringLiteral("Fecha='2023-04-22'"));
    EXPECT_TRUE(mismoDia.sentencia(50, id).contains(QLatin1String("Fecha = ''2023-04-22''")))
        << "a value the client did not publish as a literal is escaped";
  }
}

// On the CRM's data source, in the workspaces that use its conventions, a new record takes
// the next key of its table and the CRM's audit columns with the server's time; an update
// writes the edit columns. Data source 3 is the demo's business database here.
TEST(RegistroFormulario, TheCrmsRecordsTakeTheNextKeyAndTheServersTime) {
  FacturaForm f;
  f.demo->onMetadata(
      {QStringLiteral("insert into mn_origen_dato (Id, vd_Estado, Nombre, Parametros) "
                      "select 3, 1, 'CRM', Parametros from mn_origen_dato where Id = 5"),
       QStringLiteral("insert into mn_tabla (Id, vd_Estado, Nombre, Datos, Id_origen_dato) values (300, 1, 'Company', "
                      "'<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><TABLA><CAMPOS>"
                      "<CAMPO><NOMBRE>Company_Id</NOMBRE><TIPO>entero</TIPO><ES_LLAVE>1</ES_LLAVE></CAMPO>"
                      "<CAMPO><NOMBRE>Company_Name</NOMBRE><TIPO>texto</TIPO><LARGO>100</LARGO></CAMPO>"
                      "</CAMPOS></TABLA>', 3)"),
       QStringLiteral("insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Datos_layout, Codigo_script) "
                      "values (60, 1, 300, 'Company', '', '')")});
  const auto run = [&f](const QString& sql) {
    vd::data::TvdQuery q(f.process);
    q.EstablecerConexion(5);
    q.SetSQL(sql);
    q.ExecSQL();
  };
  run(
      QStringLiteral("create table Company (Company_Id int, Company_Name varchar(100), Rn_Create_Date datetime, "
                     "Rn_Edit_Date datetime, Rn_Create_User int, Rn_Edit_User int)"));
  // An existing row with key 41, so the next key of the table is 42.
  run(QStringLiteral("insert into Company (Company_Id, Company_Name) values (41, 'Antigua')"));
  f.process.session.workspace = QStringLiteral("ALDEBRA-CHILE");
  // The workspace and the session's CRM user select the CRM rules; 9 is the user written to both
  // audit columns.
  f.process.session.crmUserId = 9;
  f.process.parametros.setText(QStringLiteral("IdRegistro=0"));
  RegistroFormulario form(f.process, f.compartidos);
  form.SetActualId(60);
  form.ConjuntoDeDatos().FieldByName(QStringLiteral("Company_Name")).SetAsString(QStringLiteral("Nueva"));
  ASSERT_EQ(form.GrabarRegistro(), RegistroFormulario::Grabacion::Grabado);
  // A new record takes the highest Company_Id plus one, 41 + 1 = 42.
  EXPECT_EQ(form.IdRegistro(), 42);
  vd::data::TvdQuery q(f.process);
  q.EstablecerConexion(5);
  q.SetSQL(
      QStringLiteral("select Company_Name, Rn_Create_User, Rn_Edit_User, Rn_Create_Date from Company "
                     "where Company_Id = 42"));
  q.Open();
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Company_Name")).AsString(), QStringLiteral("Nueva"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Rn_Create_User")).AsInteger(), 9);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Rn_Edit_User")).AsInteger(), 9);
  // Within two minutes of the local clock, since the server's time is used.
  EXPECT_LT(qAbs(q.FieldByName(QStringLiteral("Rn_Create_Date")).AsDateTime().secsTo(QDateTime::currentDateTime())),
            120)
      << "the server's time";
  form.ConjuntoDeDatos().FieldByName(QStringLiteral("Company_Name")).SetAsString(QStringLiteral("Renombrada"));
  ASSERT_EQ(form.GrabarRegistro(), RegistroFormulario::Grabacion::Grabado);
  // The second save updates key 42 instead of inserting; the count below confirms a single row.
  EXPECT_EQ(form.IdRegistro(), 42) << "the second save updates";
  vd::data::TvdQuery again(f.process);
  again.EstablecerConexion(5);
  again.SetSQL(QStringLiteral("select count(*) as n, max(Company_Name) as nombre from Company where Company_Id = 42"));
  again.Open();
  EXPECT_EQ(again.FieldByName(QStringLiteral("n")).AsInteger(), 1);
  EXPECT_EQ(again.FieldByName(QStringLiteral("nombre")).AsString(), QStringLiteral("Renombrada"));
}
