// A form without its window, on the demo's forms: the components its layout lists, its
// script's events, references, related datasets and the save with its rights.
#include "../scripting/host/SmtpSink.h"
#include "app/DemoFixture.h"
#include "app/PermissionTable.h"
#include "data/EFileError.h"
#include "data/TvdQuery.h"
#include "scripting/host/ScriptHost.h"
#include "viewers/FormRuntime.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vd::viewers;
using Editor = form_components::Editor;

namespace {

class FormRuntimeTest : public ::testing::Test {
 protected:
  // Every test starts as user 2 on a fresh SQLite demo.
  void SetUp() override {
    demo_ = vd::test::DemoFixture::sqlite();
    loginAs(2);  // VENTAS
  }
  // Re-reads the rights for the new user; open's callback reads rights_ through this at each call,
  // so later logins change what it answers.
  void loginAs(int user) {
    demo_->login(process_, user);
    rights_.LeerPermisos(process_);
  }
  // Order matters: the parameters must hold IdRegistro before SetActualId loads the record, and
  // the load events run only after the record exists.
  std::unique_ptr<FormRuntime> open(int form, int record) {
    auto runtime = std::make_unique<FormRuntime>(process_, compartidos_, [this](vd::app::ObjectKind t, int id, int c) {
      return rights_.PermisoOtorgado(t, id, c);
    });
    process_.parametros.setText(QStringLiteral("IdRegistro=%1").arg(record));
    runtime->SetActualId(form);
    runtime->ejecutarEventosDeCarga();
    return runtime;
  }
  QString field(FormRuntime& f, const char* name) {
    return f.registro().ConjuntoDeDatos().FieldByName(QLatin1String(name)).AsString();
  }

  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
  SharedFormRecords compartidos_;
  vd::app::PermissionTable rights_;
};

}  // namespace

// Form 100 with key 0 opens a new customer, so the script's new-record routine runs during the
// load events.
TEST_F(FormRuntimeTest, TheCustomerFormCreatesAnEditorForEachFieldAndRunsItsNewRecordEvent) {
  auto form = open(100, 0);
  const struct {
    const char* component;
    Editor editor;
  } cases[] = {{"Campo1", Editor::Texto},   {"Campo3", Editor::ListaTexto}, {"Campo7", Editor::Fecha},
               {"Campo8", Editor::Decimal}, {"Campo9", Editor::Logico},     {"Campo10", Editor::Memo}};
  for (const auto& c : cases) {
    const FormRuntime::Componente* component = form->componente(QLatin1String(c.component));
    ASSERT_NE(component, nullptr) << c.component;
    EXPECT_EQ(component->editor, c.editor) << c.component;
  }
  EXPECT_EQ(form->componentes().size(), 11) << "ten fields and the button";
  // lista takes the component's list index and returns its dataset; Campo3's has three rows.
  EXPECT_EQ(form->lista(form->componente(QStringLiteral("Campo3"))->lista).RecordCount(), 3);
  EXPECT_TRUE(form->esObligatorio(QStringLiteral("Rut"))) << "marked mandatory in the layout";
  // CrearRegistro of the script set the defaults of a new customer.
  EXPECT_EQ(field(*form, "Activo"), QStringLiteral("True"));
  EXPECT_EQ(field(*form, "Segmento"), QStringLiteral("Persona"));
  EXPECT_EQ(form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Fecha_alta")).AsDateTime().date(),
            QDate::currentDate());
  // Values set by the load events leave the form unchanged, so closing right away has nothing to
  // save.
  EXPECT_FALSE(form->hayCambios()) << "what the load events set is not a change of the user";
  // The arrangement: RUT and Segmento side by side on the first tab, the notes on the second.
  EXPECT_EQ(form->disposicion().componentOrder().mid(0, 3), (QStringList{"Campo1", "Campo3", "Campo2"}));
  EXPECT_EQ(form->disposicion().root().children[0].kind, LayoutNode::Kind::Pestanas);

  // The button's Click fills the e-mail from the name.
  form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Nombre")).SetAsString(QStringLiteral("Ana Soto"));
  int refreshes = 0;
  form->registroCambiado = [&refreshes] { ++refreshes; };
  form->EjecutarEvento(QStringLiteral("Boton1"), QStringLiteral("Click"));
  EXPECT_EQ(field(*form, "Correo"), QStringLiteral("ana.soto@ejemplo.cl"));
  // registroCambiado is called once after the script event, so the editors re-read the record.
  EXPECT_EQ(refreshes, 1) << "the editors re-read what the script changed";
}

TEST_F(FormRuntimeTest, InDesignNoScriptRoutineRuns) {
  // A null permission callback; this test never saves.
  auto form = std::make_unique<FormRuntime>(process_, compartidos_, nullptr);
  // Design mode must be set before SetActualId and the load events for the script to be skipped.
  form->SetDisenando(true);
  process_.parametros.setText(QStringLiteral("IdRegistro=0"));
  form->SetActualId(100);
  form->ejecutarEventosDeCarga();
  EXPECT_TRUE(field(*form, "Segmento").isEmpty()) << "CrearRegistro did not run";
  form->EjecutarEvento(QStringLiteral("Boton1"), QStringLiteral("Click"));
  EXPECT_TRUE(field(*form, "Correo").isEmpty());
}

TEST_F(FormRuntimeTest, TheInvoiceFormDescribesItsCustomerAndShowsItsLinesByTheUsersRights) {
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(5);
  // Computes the expected description of the invoice's customer and its number of lines straight
  // from the database.
  q.SetSQL(
      QStringLiteral("select f.Id, f.Id_cliente, c.Rut, c.Nombre, (select count(*) from factura_linea l "
                     "where l.Id_factura = f.Id) as Lineas from factura f join cliente c on c.Id = f.Id_cliente "
                     "where f.Id = 7"));
  q.Open();
  auto form = open(101, 7);
  EXPECT_EQ(form->textoReferencia(QStringLiteral("Id_cliente")),
            q.FieldByName(QStringLiteral("Rut")).AsString() + QLatin1Char(' ') +
                q.FieldByName(QStringLiteral("Nombre")).AsString());
  // The invoice form has one related dataset, already opened with the record's key.
  ASSERT_EQ(form->conjuntos().size(), 1u);
  FormRuntime::ConjuntoRelacionado& lineas = form->conjuntos()[0];
  ASSERT_TRUE(lineas.query);
  EXPECT_TRUE(lineas.error.isEmpty()) << lineas.error.toStdString();
  EXPECT_EQ(lineas.query->DataSet().RecordCount(), q.FieldByName(QStringLiteral("Lineas")).AsInteger());
  // The add, modify and delete flags of the related dataset come from the logged-in user's rights.
  EXPECT_TRUE(lineas.agregar);
  EXPECT_TRUE(lineas.modificar);
  EXPECT_FALSE(lineas.eliminar) << "Ventas deletes nothing";
  EXPECT_TRUE(form->puedeGrabar());

  // A script assigns another customer without the picker; every editor of the field hears it.
  QStringList heard;
  form->referenciaCambiada = [&heard](const QString& campo) { heard << campo; };
  // setSource replaces the script, and runRoutine runs the named procedure; the assignment counts
  // as a change, unlike values set by the load events.
  form->script().setSource(
      QStringLiteral("procedure Cambiar; begin vdCampoReferenciaAsignarValor('Id_cliente', 1); end;"));
  form->script().runRoutine(QStringLiteral("Cambiar"));
  EXPECT_EQ(heard, QStringList{QStringLiteral("Id_cliente")});
  EXPECT_EQ(form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Id_cliente")).AsInteger(), 1);
  EXPECT_FALSE(form->textoReferencia(QStringLiteral("Id_cliente")).isEmpty());
  EXPECT_TRUE(form->hayCambios());

  // The second runtime asks the same rights_, now holding user 3's rights.
  loginAs(3);  // CONSULTA only looks
  auto readOnly = open(101, 7);
  EXPECT_FALSE(readOnly->puedeGrabar());
  QString why;
  // GrabarRegistro refuses before writing and fills the message with the form's name.
  EXPECT_EQ(readOnly->GrabarRegistro(&why), RegistroFormulario::Grabacion::SinPermiso);
  EXPECT_EQ(why, QStringLiteral("No tiene permiso para grabar en el formulario «Factura»."));
  EXPECT_FALSE(readOnly->conjuntos()[0].agregar);
}

TEST_F(FormRuntimeTest, ALayoutCreatesOnlyWhatItsFieldsAllow) {
  demo_->onMetadata({QStringLiteral(
      "insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Codigo_script, Datos_layout) values (150, 1, 102, "
      "'Prueba', '', '[Lista de Componentes]\n"
      "TipoComponente1=campo\nNombreComponente1=Campo1\nNombreCampo1=Numero\n"
      "TipoComponente2=campo\nNombreComponente2=Campo2\nNombreCampo2=Ya_no_existe\n"
      "TipoComponente3=campo\nNombreComponente3=campo1\nNombreCampo3=Total\n"
      "TipoComponente4=conjunto-datos\nNombreComponente4=Malo\nIdConjuntoDeDatos4=98765\n"
      "TipoComponente5=boton\nNombreComponente5=Boton1\n"
      "Items=5\n')")});
  auto form = open(150, 0);
  QStringList names;
  for (const auto& c : form->componentes()) names << c.layout.nombre;
  // Names are compared without regard to letter case, so campo1 counts as a repeat of Campo1.
  EXPECT_EQ(names, (QStringList{"Campo1", "Malo", "Boton1"}))
      << "a field gone from the definition and a second component of the same name create nothing";
  EXPECT_EQ(form->componente(QStringLiteral("Boton1"))->layout.textoBoton, QStringLiteral("Boton"));
  // A dataset component with no row is still created, but it has no query.
  EXPECT_FALSE(form->conjuntos()[0].query) << "a dataset without a row runs nothing";
  EXPECT_EQ(form->disposicion().componentOrder(), names) << "one column in layout order";
}

// In a customer workspace some button captions run built-in actions instead of the script.
TEST_F(FormRuntimeTest, ButtonCaptionsOfACustomerWorkspaceRunTheirBuiltInActions) {
  const auto run = [this](const QString& sql) {
    vd::data::TvdQuery q(process_);
    q.EstablecerConexion(5);
    q.SetSQL(sql);
    q.ExecSQL();
  };
  // A Company table with two rows, on connection 5, behind table 301 of form 61.
  run(QStringLiteral("create table Company (Company_Id int, RUT varchar(12), Codigo varchar(20))"));
  run(QStringLiteral("insert into Company values (1, '12345678-5', ''), (2, '11111111-1', '')"));
  demo_->onMetadata(
      {QStringLiteral("insert into mn_tabla (Id, vd_Estado, Nombre, Datos, Id_origen_dato) values (301, 1, 'Company', "
                      "'<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><TABLA><CAMPOS>"
                      "<CAMPO><NOMBRE>Company_Id</NOMBRE><TIPO>entero</TIPO><ES_LLAVE>1</ES_LLAVE></CAMPO>"
                      "<CAMPO><NOMBRE>RUT</NOMBRE><TIPO>texto</TIPO><LARGO>12</LARGO></CAMPO>"
                      "</CAMPOS></TABLA>', 5)"),
       QStringLiteral(
           "insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Datos_layout, Codigo_script) "
           "values (61, 1, 301, 'Company', '', 'procedure ClickBoton9; begin vdCambiarTitulo(''x''); end;')")});
  process_.session.workspace = QStringLiteral("ALDEBRA-CHILE");
  QStringList sent, titles;
  auto form = open(61, 2);
  form->callBackPrincipal = [&sent](const QString& m) { sent << m; };
  form->cambiarTitulo = [&titles](const QString& t) { titles << t; };

  // The RUT of company 2 is valid and no other company has it; then company 1's.
  EXPECT_EQ(form->ClickBoton(QStringLiteral("Boton1"), QStringLiteral("Verificar RUT disponible")), QString());
  form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("RUT")).SetAsString(QStringLiteral("12345678-5"));
  // Company 1 already holds this RUT.
  EXPECT_EQ(form->ClickBoton(QStringLiteral("Boton1"), QStringLiteral("Verificar RUT disponible")),
            QStringLiteral("Este RUT ya se encuentra ingresado para otra Compañia"));
  form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("RUT")).SetAsString(QStringLiteral("12345678-0"));
  // A RUT that fails validation gets a message of its own.
  EXPECT_EQ(form->ClickBoton(QStringLiteral("Boton1"), QStringLiteral("Verificar RUT disponible")),
            QStringLiteral("El RUT ingresado no es valido"));

  // A related object: the RUT's number in the shared record, then the dataset by navigation code.
  form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("RUT")).SetAsString(QStringLiteral("11111111-1"));
  // This caption sends a message through callBackPrincipal and publishes RUT to the parameters,
  // keeping only the part before the hyphen.
  EXPECT_EQ(form->ClickBoton(QStringLiteral("Boton2"), QStringLiteral("Facturas Pendientes")), QString());
  EXPECT_EQ(sent, QStringList{QStringLiteral("Accion=MostrarObjeto;TipoObjeto=6;CodigoNavegacion=75")});
  EXPECT_EQ(process_.parametros.FieldByName(QStringLiteral("RUT")).AsString(), QStringLiteral("11111111"));

  // Any other caption runs the script's Click routine.
  EXPECT_EQ(form->ClickBoton(QStringLiteral("Boton9"), QStringLiteral("Facturas")), QString());
  EXPECT_EQ(titles, QStringList{QStringLiteral("x")});
  // Elsewhere the same caption is an ordinary button.
  process_.session.workspace = QStringLiteral("DEMO");
  sent.clear();
  form->ClickBoton(QStringLiteral("Boton2"), QStringLiteral("Facturas Pendientes"));
  EXPECT_TRUE(sent.isEmpty());
}

// "Cargar Archivo" puts a file into the record of form 34 (saved with the next save) and
// "Ver Archivo" writes it back to a temporary file with its extension.
TEST_F(FormRuntimeTest, AFileAttachedToTheRecordIsSavedAndComesBackWithItsExtension) {
  const auto run = [this](const QString& sql) {
    vd::data::TvdQuery q(process_);
    q.EstablecerConexion(5);
    q.SetSQL(sql);
    q.ExecSQL();
  };
  // An autoincrement key and audit columns, so the insert can give the record a key.
  run(
      QStringLiteral("create table adjunto (Id integer primary key autoincrement, Nombre_archivo varchar(100), "
                     "Datos blob, vd_Estado int, vd_Usuario_creacion int, vd_Fecha_creacion datetime, "
                     "vd_Usuario_modificacion int, vd_Fecha_modificacion datetime)"));
  demo_->onMetadata(
      {QStringLiteral("insert into mn_tabla (Id, vd_Estado, Nombre, Datos, Id_origen_dato) values (302, 1, 'adjunto', "
                      "'<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><TABLA><CAMPOS>"
                      "<CAMPO><NOMBRE>Id</NOMBRE><TIPO>entero</TIPO><ES_LLAVE>1</ES_LLAVE></CAMPO>"
                      "<CAMPO><NOMBRE>Nombre_archivo</NOMBRE><TIPO>texto</TIPO><LARGO>100</LARGO></CAMPO>"
                      "<CAMPO><NOMBRE>Datos</NOMBRE><TIPO>blob</TIPO></CAMPO>"
                      "</CAMPOS></TABLA>', 5)"),
       QStringLiteral("insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Datos_layout, Codigo_script) "
                      "values (34, 1, 302, 'Adjunto', '', '')")});
  // Gives group 2 function code 2 on object 34 of kind 11; Funcionalidades names code 2 Grabar.
  demo_->onUsers(
      {QStringLiteral("insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, "
                      "Codigo_funcionalidad, Habilitado) values (990, 1, 2, 11, 34, 2, 1)")});
  // Logs in again so rights_ holds the permission just added.
  loginAs(2);
  // The temporary directory and the source file in it are removed when dir leaves scope; the name
  // contains a space.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ventas marzo.csv"));
  QFile source(path);
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  source.write("a;b\n1;2\n");
  source.close();

  auto form = open(34, 0);
  EXPECT_TRUE(form->ArchivoAdjunto().isEmpty()) << "nothing attached yet";
  // Keeps only the file name, without its directory, in Nombre_archivo; the contents are written
  // by the next save.
  form->CargarArchivo(path);
  EXPECT_EQ(form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Nombre_archivo")).AsString(),
            QStringLiteral("ventas marzo.csv"));
  ASSERT_EQ(form->GrabarRegistro(), RegistroFormulario::Grabacion::Grabado);
  // Opens the saved key in a new runtime, so the attachment comes from the database.
  auto again = open(34, form->registro().IdRegistro());
  // Writes the stored contents to a temporary file whose name keeps the .csv extension.
  const QString copy = again->ArchivoAdjunto();
  EXPECT_TRUE(copy.endsWith(QLatin1String(".csv"))) << copy.toStdString();
  QFile back(copy);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), QByteArray("a;b\n1;2\n"));
  // The temporary copy is removed here, since it is not in dir.
  back.remove();
  // A missing file throws EFileError.
  EXPECT_THROW(form->CargarArchivo(dir.filePath(QStringLiteral("no-existe.csv"))), vd::data::EFileError);
}

// "Notificar Compañia Nueva" mails the company to the employee the record names, through the
// notifications' mail account of the settings; without an address nothing is sent.
TEST_F(FormRuntimeTest, TheNewCompanyIsMailedToTheNotifiedEmployee) {
  vd::test::SmtpSink sink;
  // The mail settings live under the organisation and application keys and are removed at the end
  // of the test.
  QSettings settings(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"));
  settings.setValue(QStringLiteral("Notificaciones/Servidor"), QStringLiteral("127.0.0.1"));
  settings.setValue(QStringLiteral("Notificaciones/Puerto"), sink.port());
  settings.setValue(QStringLiteral("Notificaciones/Remitente"), QStringLiteral("crm@ejemplo.cl"));
  settings.sync();
  // The employees are in the users database; employee 7 has an address and employee 8 an empty
  // one.
  demo_->onUsers({QStringLiteral("create table empleado (Id_empleado_pivotal int, Correo varchar(100))"),
                  QStringLiteral("insert into empleado values (7, 'ana@ejemplo.cl'), (8, '')")});
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(5);
  q.SetSQL(
      QStringLiteral("create table Company (Company_Id int, RUT varchar(12), Company_Name varchar(60), "
                     "Address_1 varchar(60), Phone varchar(20), Empleado_Notificado int)"));
  q.ExecSQL();
  q.SetSQL(QStringLiteral("insert into Company values (1, '11111111-1', 'Andes Ltda.', 'Calle 1', '555', 7)"));
  q.ExecSQL();
  demo_->onMetadata(
      {QStringLiteral("insert into mn_tabla (Id, vd_Estado, Nombre, Datos, Id_origen_dato) values (303, 1, 'Company', "
                      "'<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><TABLA><CAMPOS>"
                      "<CAMPO><NOMBRE>Company_Id</NOMBRE><TIPO>entero</TIPO><ES_LLAVE>1</ES_LLAVE></CAMPO>"
                      "<CAMPO><NOMBRE>RUT</NOMBRE><TIPO>texto</TIPO></CAMPO>"
                      "<CAMPO><NOMBRE>Company_Name</NOMBRE><TIPO>texto</TIPO></CAMPO>"
                      "<CAMPO><NOMBRE>Address_1</NOMBRE><TIPO>texto</TIPO></CAMPO>"
                      "<CAMPO><NOMBRE>Phone</NOMBRE><TIPO>texto</TIPO></CAMPO>"
                      "<CAMPO><NOMBRE>Empleado_Notificado</NOMBRE><TIPO>entero</TIPO></CAMPO>"
                      "</CAMPOS></TABLA>', 5)"),
       QStringLiteral("insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Datos_layout, Codigo_script) "
                      "values (62, 1, 303, 'Company', '', '')")});
  process_.session.workspace = QStringLiteral("ALDEBRA-CHILE");
  // Record 1 names employee 7 as the one to notify.
  auto form = open(62, 1);
  EXPECT_EQ(form->ClickBoton(QStringLiteral("Boton1"), QStringLiteral("Notificar Compañia Nueva")),
            QStringLiteral("Notificacion Enviada"));
  // The envelope recipient and the To header both come from employee 7's address.
  EXPECT_TRUE(sink.commands().contains("RCPT TO:<ana@ejemplo.cl>")) << sink.commands().join('\n').toStdString();
  EXPECT_TRUE(sink.data().contains("To: ana@ejemplo.cl")) << sink.data().toStdString();

  form->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Empleado_Notificado")).SetAsInteger(8);
  const qsizetype before = sink.commands().size();
  // With an empty address the call returns an empty string and sends no SMTP command.
  EXPECT_EQ(form->ClickBoton(QStringLiteral("Boton1"), QStringLiteral("Notificar Compañia Nueva")), QString());
  EXPECT_EQ(sink.commands().size(), before) << "an employee without an address gets nothing";
  settings.remove(QStringLiteral("Notificaciones"));
}

// Design mode: what the designer inserts is written with the rest of the layout, labels and
// tabs of the layout area included, and comes back when the form opens again.
TEST_F(FormRuntimeTest, ALayoutChangedInDesignIsSavedAndReadBack) {
  // User 1, with rights to save the form layout.
  loginAs(1);
  auto form = std::make_unique<FormRuntime>(process_, compartidos_, nullptr);
  form->SetDisenando(true);
  process_.parametros.setText(QStringLiteral("IdRegistro=0"));
  form->SetActualId(100);
  // ObtenerDiseno returns the current layout text; reading its component list must give back every
  // component the form has.
  const QList<ComponenteLayout> antes = FormLayoutText::leerComponentes(form->ObtenerDiseno());
  ASSERT_EQ(antes.size(), form->componentes().size());
  for (const auto& c : form->componentes()) {
    bool escrito = false;
    // The lists are compared with ComponenteLayout's equality, not by name alone.
    for (const auto& e : antes) escrito |= e == c.layout;
    EXPECT_TRUE(escrito) << c.layout.nombre.toStdString();
  }

  using Nuevo = FormRuntime::NuevoComponente;
  Nuevo campo;
  campo.campo = QStringLiteral("Nombre");
  // The label becomes a node of the arrangement, not a component, so only three components are
  // added below.
  campo.insertarEtiqueta = true;
  campo.textoEtiqueta = QStringLiteral("Nombre completo");
  campo.obligatorio = true;
  const QString nombreCampo = form->CrearComponente(campo);
  Nuevo boton;
  boton.pagina = Nuevo::Pagina::Boton;
  boton.textoBoton = QStringLiteral("Imprimir");
  // Boton1 already exists, so the new button takes the next number.
  EXPECT_EQ(form->CrearComponente(boton), QStringLiteral("Boton2"));
  Nuevo grilla;
  grilla.pagina = Nuevo::Pagina::ConjuntoDeDatos;
  grilla.idConjuntoDeDatos = 104;
  EXPECT_EQ(form->CrearComponente(grilla), QStringLiteral("ConjuntoDatos1"));
  Nuevo paginas;
  paginas.pagina = Nuevo::Pagina::Paginas;
  // The blank caption is dropped, leaving two tabs.
  paginas.pestanas = {QStringLiteral("Datos"), QStringLiteral("  "), QStringLiteral("Historia")};
  const QString nombrePaginas = form->CrearComponente(paginas);
  EXPECT_EQ(form->componentes().size(), antes.size() + 3);
  // Writes the layout text into form 100's row.
  ASSERT_TRUE(form->GrabarFormulario());

  // A second runtime reads the row written above, so every assertion below checks what was saved.
  auto otra = std::make_unique<FormRuntime>(process_, compartidos_, nullptr);
  otra->SetDisenando(true);
  otra->SetActualId(100);
  EXPECT_EQ(otra->componentes().size(), antes.size() + 3);
  ASSERT_NE(otra->componente(nombreCampo), nullptr);
  EXPECT_TRUE(otra->componente(nombreCampo)->layout.obligatorio);
  EXPECT_EQ(otra->componente(QStringLiteral("Boton2"))->layout.textoBoton, QStringLiteral("Imprimir"));
  EXPECT_EQ(otra->componente(QStringLiteral("ConjuntoDatos1"))->layout.idConjuntoDeDatos, 104);
  // The page control's name is a node of the arrangement, found with find.
  const LayoutNode* tabs = otra->disposicion().find(nombrePaginas);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->kind, LayoutNode::Kind::Pestanas);
  ASSERT_EQ(tabs->children.size(), 2u);
  EXPECT_EQ(tabs->children[1].caption, QStringLiteral("Historia"));
  bool etiqueta = false;
  for (const LayoutNode& n : otra->disposicion().root().children)
    etiqueta |= n.kind == LayoutNode::Kind::Etiqueta && n.caption == QLatin1String("Nombre completo") &&
                n.campo == QLatin1String("Nombre");
  EXPECT_TRUE(etiqueta);
  // The label the demo form carries in its notes tab is still there.
  EXPECT_EQ(FormLayoutText::leerComponentes(otra->ObtenerDiseno()).size(), antes.size() + 3);
  // The number of Etiqueta entries is the same before and after, so saving kept the labels the
  // form already had.
  EXPECT_EQ(otra->ObtenerDiseno().count(QLatin1String("Etiqueta")),
            form->ObtenerDiseno().count(QLatin1String("Etiqueta")));
}

// A dataset's parameter form designed from the dataset's row ("FormularioParametros"): its
// layout goes into the dataset's Formulario column.
TEST_F(FormRuntimeTest, AParameterFormsLayoutIsSavedIntoItsDataset) {
  loginAs(1);
  demo_->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias, "
                      "Parametros, Formulario) values (3150, 1, 5, 0, 'Ventas', 'select 1', "
                      "'Desde;Hasta\rfecha;fecha\r0;0\rDesde;Hasta', '')")});
  auto form = std::make_unique<FormRuntime>(process_, compartidos_, nullptr);
  form->SetTabla(QStringLiteral("conjunto_dato"));
  form->SetDisenando(true);
  form->SetActualId(3150);
  FormRuntime::NuevoComponente campo;
  campo.campo = QStringLiteral("Hasta");
  // The parameter form has no components yet, so the first field is Campo1.
  EXPECT_EQ(form->CrearComponente(campo), QStringLiteral("Campo1"));
  ASSERT_TRUE(form->GrabarFormulario());
  vd::data::TvdQuery q(process_);
  // The dataset row sits on connection 1, where the saved layout and the modifying user are read.
  q.EstablecerConexion(1);
  q.SetSQL(QStringLiteral("select Formulario, vd_Usuario_modificacion from mn_conjunto_dato where Id = 3150"));
  q.Open();
  const QList<ComponenteLayout> guardados =
      FormLayoutText::leerComponentes(q.FieldByName(QStringLiteral("Formulario")).AsString());
  ASSERT_EQ(guardados.size(), 1);
  EXPECT_EQ(guardados[0].campo, QStringLiteral("Hasta"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("vd_Usuario_modificacion")).AsInteger(), 1);
  // A row that is gone is not written.
  auto huerfano = std::make_unique<FormRuntime>(process_, compartidos_, nullptr);
  huerfano->SetTabla(QStringLiteral("conjunto_dato"));
  huerfano->SetDisenando(true);
  // Id 99999 has no row, so GrabarFormulario has nowhere to write and returns false.
  huerfano->SetActualId(99999);
  EXPECT_FALSE(huerfano->GrabarFormulario());
}

// Layout changes made while designing are undone and redone in turn.
TEST_F(FormRuntimeTest, DesignChangesAreUndoneAndRedone) {
  loginAs(1);
  auto form = std::make_unique<FormRuntime>(process_, compartidos_, nullptr);
  form->SetDisenando(true);
  form->SetActualId(100);
  const QString original = form->ObtenerDiseno();
  // Nothing can be undone before the first change.
  EXPECT_FALSE(form->PuedeDeshacer());
  FormRuntime::NuevoComponente boton;
  boton.pagina = FormRuntime::NuevoComponente::Pagina::Boton;
  // Each CrearComponente is one undo step; this one creates Boton2.
  form->CrearComponente(boton);
  FormRuntime::NuevoComponente paginas;
  paginas.pagina = FormRuntime::NuevoComponente::Pagina::Paginas;
  const QString nombrePaginas = form->CrearComponente(paginas);
  const QString conAmbos = form->ObtenerDiseno();
  // Undo works in reverse order: first the page control goes, while Boton2 stays.
  ASSERT_TRUE(form->Deshacer());
  EXPECT_EQ(form->disposicion().find(nombrePaginas), nullptr);
  EXPECT_NE(form->componente(QStringLiteral("Boton2")), nullptr);
  ASSERT_TRUE(form->Deshacer());
  EXPECT_EQ(form->ObtenerDiseno(), original);
  // After both changes are undone there is nothing left to undo.
  EXPECT_FALSE(form->Deshacer());
  ASSERT_TRUE(form->Rehacer());
  ASSERT_TRUE(form->Rehacer());
  // Redoing twice brings the layout back to the text it had with both changes.
  EXPECT_EQ(form->ObtenerDiseno(), conAmbos);
  EXPECT_FALSE(form->Rehacer());
  // A new change forgets what could be redone.
  form->Deshacer();
  // A new change after an undo clears the redo history.
  form->CrearComponente(boton);
  EXPECT_FALSE(form->PuedeRehacer());
}
