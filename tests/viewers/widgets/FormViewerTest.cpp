// The form runtime in its window, offscreen, on the demo's forms: opening a record,
// editing and saving it, references, the invoice's lines and the unsaved-changes question.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "app/LanguageTable.h"
#include "app/PermissionTable.h"
#include "data/TvdQuery.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/DatasetViewer.h"
#include "viewers/widgets/FormFieldEditors.h"
#include "viewers/widgets/FormLayoutArea.h"
#include "viewers/widgets/FormViewer.h"
#include "viewers/widgets/LayoutCustomizer.h"
#include "viewers/widgets/RelatedDatasetGrid.h"
#include "viewers/widgets/SelectFieldDialog.h"
#include "viewers/widgets/SelectRecordDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vd::viewers;

namespace {

// Every test gets this fixture: SetUp assigns a new DemoFixture and logs in, and the helpers below
// open forms whose callbacks write into messages_ and notices_ instead of showing anything, so the
// tests read what a user would have been told from those lists.
class FormViewerTest : public ::testing::Test {
 protected:
  // widgetApp comes before any widget is built, and the demo is created before loginAs, which
  // needs demo_ to log the process in.
  void SetUp() override {
    vd::test::widgetApp();
    demo_ = vd::test::DemoFixture::sqlite();
    loginAs(2);  // VENTAS
  }
  // The order matters: login fills process_ first, and only then does LeerPermisos read the rights
  // of that session. A later call changes what every open viewer is told, because open's
  // permission lambda asks rights_ each time it runs.
  void loginAs(int user) {
    demo_->login(process_, user);
    rights_.LeerPermisos(process_);
  }
  // Builds the viewer, wires its callbacks, puts the record id into the process parameters and
  // only then loads the form. The tests pass record 0 for a new, unsaved record, which gets its id
  // only when Grabar succeeds.
  std::unique_ptr<FormViewer> open(int form, int record,
                                   std::function<const vd::app::LanguageTable*()> idioma = nullptr) {
    // The permission check is forwarded to rights_ on every call rather than captured once, so it
    // follows the user logged in at the moment of the check.
    auto viewer = std::make_unique<FormViewer>(process_, compartidos_, [this](vd::app::ObjectKind t, int id, int c) {
      return rights_.PermisoOtorgado(t, id, c);
    });
    // Action strings for the main window land in messages_. The invoice test compares one of them
    // in full.
    viewer->CallBackPrincipal = [this](const QString& m) { messages_ << m; };
    viewer->Informar = [this](const QString& m) { notices_ << m; };
    // Every confirmation is answered yes, so deletions and similar questions go ahead. The
    // question text is kept in notices_ so a test can check that it was asked.
    viewer->Confirmar = [this](const QString& q) {
      notices_ << q;
      return true;
    };
    // A null function leaves the captions of the form definition in place.
    viewer->Idioma = std::move(idioma);
    viewer->resize(900, 640);
    // The record id travels as text in process_.parametros and is set before SetActualId, so the
    // form finds it when it loads.
    process_.parametros.setText(QStringLiteral("IdRegistro=%1").arg(record));
    viewer->SetActualId(form);
    // Shown so that the isVisible checks in the tests mean something offscreen.
    viewer->show();
    return viewer;
  }
  // A form opened for design by the administrator, as "Configurar" on its row opens it.
  std::unique_ptr<FormViewer> openForDesign(int form) {
    // Design always runs as user 1. The viewer gets no permission callback, unlike the ones from
    // open.
    loginAs(1);
    auto viewer = std::make_unique<FormViewer>(process_, compartidos_, nullptr);
    viewer->Informar = [this](const QString& m) { notices_ << m; };
    // Design mode is set before SetActualId, so the form is built for design from the start.
    viewer->runtime().SetDisenando(true);
    viewer->resize(900, 640);
    // Record 0: a design session opens no existing record.
    process_.parametros.setText(QStringLiteral("IdRegistro=0"));
    viewer->SetActualId(form);
    viewer->show();
    return viewer;
  }
  // Runs one statement on connection 5 and returns the first column of the first row as text. It
  // returns a null QString when there is no row, which toInt turns into 0.
  QString inDatabase(const QString& sql) {
    vd::data::TvdQuery q(process_);
    q.EstablecerConexion(5);
    q.SetSQL(sql);
    q.Open();
    return q.Eof() ? QString() : q.DataSet().Field(0).AsString();
  }

  // demo_ owns the database. process_ carries the session and the parameter record. compartidos_
  // is shared by every viewer these tests open, and the invoice test reads the line's parent table
  // from it.
  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
  SharedFormRecords compartidos_;
  vd::app::PermissionTable rights_;
  // messages_ collects CallBackPrincipal strings; notices_ collects both Informar messages and
  // Confirmar questions.
  QStringList messages_, notices_;
};

}  // namespace

TEST_F(FormViewerTest, ACustomerIsEditedSavedAndSeenAgainWhenReopened) {
  auto form = open(100, 5);
  EXPECT_EQ(form->Nombre(), QStringLiteral("Cliente"));
  // componente finds an editor by its component name. qobject_cast gives null when the widget is
  // of another class, and the ASSERT stops the test there instead of crashing later.
  auto* nombre = qobject_cast<QLineEdit*>(form->componente(QStringLiteral("Campo2")));
  ASSERT_NE(nombre, nullptr);
  // The expected name is read from the database rather than written out, so the check holds
  // whatever name the demo stores for customer 5.
  EXPECT_EQ(nombre->text(), inDatabase(QStringLiteral("select Nombre from cliente where Id = 5")));
  EXPECT_TRUE(nombre->isVisible());
  EXPECT_NE(form->findChild<QTabWidget*>(), nullptr) << "the page control of the arrangement";
  // The arrangement's label linked to a field: blue, underlined, the hand, the field as hint.
  auto* etiqueta = form->findChild<QLabel*>(QStringLiteral("EtiquetaNotas"));
  ASSERT_NE(etiqueta, nullptr);
  EXPECT_TRUE(etiqueta->styleSheet().contains(QLatin1String("underline")));
  EXPECT_EQ(etiqueta->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(etiqueta->toolTip(), QStringLiteral("Notas"));
  vd::test::saveScreenshot(*form, QStringLiteral("form-cliente.png"));

  // selectAll before typing makes the typed name replace the old one instead of being added to it.
  nombre->setFocus();
  nombre->selectAll();
  QTest::keyClicks(nombre, QStringLiteral("Ana Soto Ruiz"));
  auto* activo = qobject_cast<QCheckBox*>(form->componente(QStringLiteral("Campo9")));
  // The box is toggled from whatever it held. The last check compares the reopened form with
  // activo's state now, not with a fixed value.
  activo->setChecked(!activo->isChecked());
  auto* notas = qobject_cast<QPlainTextEdit*>(form->componente(QStringLiteral("Campo10")));
  notas->setPlainText(QStringLiteral("Prefiere factura electrónica"));
  EXPECT_TRUE(form->runtime().hayCambios());
  // On failure the notices are printed, because they carry the reason Grabar refused.
  EXPECT_TRUE(form->Grabar()) << notices_.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(form->runtime().hayCambios());
  EXPECT_EQ(inDatabase(QStringLiteral("select Nombre from cliente where Id = 5")), QStringLiteral("Ana Soto Ruiz"));

  // Captions come from the session's language table when it has them.
  vd::app::LanguageTable english = vd::app::LanguageTable::fromText(
      QStringLiteral("Idioma|Id_componente|Texto\nEnglish|FormularioMNformulario100.Campo2|Name\n"
                     "English|FormularioMNformulario100.GrupoNotas|Remarks\n"));
  english.SetIdioma(QStringLiteral("English"));
  // again is a later local than english, so it is destroyed first and the lambda's reference to
  // english never outlives the table.
  auto again = open(100, 5, [&english] { return &english; });
  QStringList captions;
  for (QLabel* label : again->findChildren<QLabel*>()) captions << label->text();
  EXPECT_TRUE(captions.contains(QStringLiteral("Name"))) << captions.join(QLatin1Char('|')).toStdString();
  // Tab 1 is the notes group, renamed through the GrupoNotas row.
  EXPECT_EQ(again->findChild<QTabWidget*>()->tabText(1), QStringLiteral("Remarks")) << "a named group's tab";
  EXPECT_EQ(qobject_cast<QLineEdit*>(again->componente(QStringLiteral("Campo2")))->text(),
            QStringLiteral("Ana Soto Ruiz"));
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(again->componente(QStringLiteral("Campo10")))->toPlainText(),
            QStringLiteral("Prefiere factura electrónica"));
  // activo still belongs to the first form, which stays alive, so this compares the saved state
  // with what was set before Grabar.
  EXPECT_EQ(qobject_cast<QCheckBox*>(again->componente(QStringLiteral("Campo9")))->isChecked(), activo->isChecked());
}

// A new customer is refused without its RUT; the button's script fills the mail from the name
// typed.
TEST_F(FormViewerTest, ANewCustomerNeedsAValidRutAndTheButtonFillsTheMail) {
  // Held for the whole test, so any message box the form's script opens, while clicking or saving,
  // is answered.
  const vd::test::MessageBoxAnswerer scriptMessages;  // the script's ShowMessage
  auto form = open(100, 0);
  auto* correo = qobject_cast<QLineEdit*>(form->componente(QStringLiteral("Campo5")));
  QTest::keyClicks(form->componente(QStringLiteral("Campo2")), QStringLiteral("Juan Perez"));
  // Boton1's Click script derives the mail from the name in Campo2: "Juan Perez" becomes the
  // address checked below.
  QTest::mouseClick(qobject_cast<QPushButton*>(form->componente(QStringLiteral("Boton1"))), Qt::LeftButton);
  EXPECT_EQ(correo->text(), QStringLiteral("juan.perez@ejemplo.cl")) << "the Click script's value reaches the editor";
  // The first save must fail because Campo1, the RUT, is still empty. The notice names the missing
  // mandatory field.
  EXPECT_FALSE(form->Grabar());
  EXPECT_TRUE(
      notices_.join(QLatin1Char('\n')).contains(QLatin1String("Falta ingresar valor a los campos obligatorios: Rut")));
  QTest::keyClicks(form->componente(QStringLiteral("Campo1")), QStringLiteral("12345678-5"));
  EXPECT_TRUE(form->Grabar()) << notices_.join(QLatin1Char('\n')).toStdString();
  // After a successful save the new record's id is read from the runtime and used to check the
  // stored mail.
  const int id = form->runtime().registro().IdRegistro();
  EXPECT_GT(id, 0);
  EXPECT_EQ(inDatabase(QStringLiteral("select Correo from cliente where Id = %1").arg(id)),
            QStringLiteral("juan.perez@ejemplo.cl"));
}

TEST_F(FormViewerTest, TheInvoicePicksItsCustomerAndOpensItsLines) {
  // min(Id) picks an existing invoice without depending on a fixed id.
  const int factura = inDatabase(QStringLiteral("select min(Id) from factura")).toInt();
  auto form = open(101, factura);
  auto* cliente = qobject_cast<ReferenceEditor*>(form->componente(QStringLiteral("Campo2")));
  ASSERT_NE(cliente, nullptr);
  EXPECT_FALSE(cliente->text().isEmpty());
  // ConjuntoDatos1 is the grid of the invoice's lines. Its row count must match the lines stored
  // for that invoice.
  auto* lineas = qobject_cast<RelatedDatasetGrid*>(form->componente(QStringLiteral("ConjuntoDatos1")));
  ASSERT_NE(lineas, nullptr);
  EXPECT_EQ(
      lineas->rowCount(),
      inDatabase(QStringLiteral("select count(*) from factura_linea where Id_factura = %1").arg(factura)).toInt());
  // isVisibleTo checks visibility against the grid itself, so the result does not depend on the
  // window state. User 2 may add lines but the delete button stays hidden.
  EXPECT_TRUE(lineas->findChild<QPushButton*>(QStringLiteral("btnAgregar"))->isVisibleTo(lineas));
  EXPECT_FALSE(lineas->findChild<QPushButton*>(QStringLiteral("btnEliminar"))->isVisibleTo(lineas))
      << "Ventas deletes no lines";
  vd::test::saveScreenshot(*form, QStringLiteral("form-factura.png"));

  // Pick another customer through the picker, then clear it.
  int pickerAskedFor = 0;
  // ElegirRegistro is replaced so no dialog opens. It records which dataset the editor asked for
  // and always picks customer 3.
  form->ElegirRegistro = [&pickerAskedFor](int idConjunto) {
    pickerAskedFor = idConjunto;
    return 3;
  };
  // Emitting pick stands in for the user's request. The form is expected to ask dataset 100, store
  // 3 in Id_cliente and show a text that starts with that customer's Rut.
  Q_EMIT cliente->pick();
  EXPECT_EQ(pickerAskedFor, 100) << "the first dataset that lists the customers";
  EXPECT_EQ(form->runtime().registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Id_cliente")).AsInteger(), 3);
  EXPECT_TRUE(cliente->text().startsWith(inDatabase(QStringLiteral("select Rut from cliente where Id = 3"))));
  // Clearing sets the reference back to 0 and empties the editor's text.
  Q_EMIT cliente->clear();
  EXPECT_EQ(form->runtime().registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Id_cliente")).AsInteger(), 0);
  EXPECT_TRUE(cliente->text().isEmpty());

  // A line opens in the line form with the record in the shared parameter record.
  messages_.clear();
  Q_EMIT lineas->modificar(77);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=102;Disenando=0"));
  EXPECT_EQ(process_.parametros.FieldByName(QStringLiteral("IdRegistro")).AsInteger(), 77);
  EXPECT_EQ(compartidos_.formRecord.table, QStringLiteral("factura")) << "the new line's parent";
}

// Adding a line to an invoice that has no id yet is refused with a notice and sends nothing to the
// main window.
TEST_F(FormViewerTest, ANewInvoiceAddsNoLineBeforeItIsSaved) {
  auto form = open(101, 0);
  auto* lineas = qobject_cast<RelatedDatasetGrid*>(form->componente(QStringLiteral("ConjuntoDatos1")));
  messages_.clear();
  Q_EMIT lineas->agregar();
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(notices_.last(),
            QStringLiteral("Debe grabar el registro actual antes de crear un registro relacionado en otra tabla"));
}

// Cases in a table: each answer to PreguntarGrabar decides whether canClose lets the form go and
// whether the change gets saved. Cancel keeps it open and unsaved; No closes it and leaves the
// change unsaved; Yes saves it and closes.
TEST_F(FormViewerTest, ClosingWithUnsavedChangesAsks) {
  const struct {
    int answer;
    bool closes;
    bool saved;
  } cases[] = {{QMessageBox::Cancel, false, false}, {QMessageBox::No, true, false}, {QMessageBox::Yes, true, true}};
  for (const auto& c : cases) {
    // Each case opens its own form, so no case inherits another's unsaved change.
    auto form = open(103, 1);
    QStringList asked;
    form->PreguntarGrabar = [&asked, &c](const QString& q) {
      asked << q;
      return c.answer;
    };
    // With nothing changed canClose asks nothing, which is why asked holds exactly one question
    // after the edit below.
    EXPECT_TRUE(form->canClose()) << "nothing changed yet";
    auto* stock = form->componente(QStringLiteral("Campo5"));
    ASSERT_NE(stock, nullptr);
    // One typed character is enough to make the record changed.
    QTest::keyClicks(stock, QStringLiteral("9"));
    EXPECT_EQ(form->canClose(), c.closes);
    EXPECT_EQ(asked, QStringList{QStringLiteral("¿Desea grabar los cambios?")});
    // hayCambios stays true for Cancel and No and becomes false only when the Yes answer saved the
    // record.
    EXPECT_EQ(form->runtime().hayCambios(), !c.saved);
  }
}

// Ctrl with the keypad's plus or minus steps the layout's font through 8, 10, 12 and 14.
TEST_F(FormViewerTest, TheKeypadZoomsTheLayoutInFourSteps) {
  auto form = open(103, 1);
  auto* area = form->findChild<FormLayoutArea*>();
  ASSERT_NE(area, nullptr);
  // Starting at 10, a known step, makes the sequence predictable: plus gives 12, then 14, and a
  // third plus keeps 14.
  area->setFontSize(10);
  const auto zoom = [&form](Qt::Key key) {
    // The keypad modifier is sent along with Ctrl, since the zoom keys are the keypad's plus and
    // minus.
    QTest::keyClick(form.get(), key, Qt::ControlModifier | Qt::KeypadModifier);
  };
  zoom(Qt::Key_Plus);
  EXPECT_EQ(area->fontSize(), 12);
  zoom(Qt::Key_Plus);
  zoom(Qt::Key_Plus);
  EXPECT_EQ(area->fontSize(), 14) << "14 is the largest";
  // 9 is not one of the steps, so minus leaves it at 9. The check below shows the editors still
  // take the area's size.
  area->setFontSize(9);
  zoom(Qt::Key_Minus);
  EXPECT_EQ(area->fontSize(), 9) << "from a size outside the steps nothing changes";
  EXPECT_EQ(form->componente(QStringLiteral("Campo1"))->font().pointSize(), 9) << "the editors follow the area";
}

// User 3 may only look: the save buttons are disabled, the editor cannot be edited, Grabar is not
// offered, and closing asks nothing.
TEST_F(FormViewerTest, AViewerOnlyLooks) {
  loginAs(3);  // CONSULTA
  auto form = open(100, 5);
  EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("btnGrabar"))->isEnabled());
  EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("btnGrabarYCerrar"))->isEnabled());
  EXPECT_FALSE(form->componente(QStringLiteral("Campo2"))->isEnabled());
  EXPECT_FALSE(form->offers(vd::app::DocumentOperation::Grabar));
  EXPECT_TRUE(form->canClose());
}

// Datasets 3150 and 3159 show a parameter form above their grid: Enter in one of its
// fields runs the dataset again with the values typed.
TEST_F(FormViewerTest, AParameterFormRerunsItsDatasetWithTheValuesTyped) {
  // Adds dataset 3150 to the metadata. Its statement filters on @Desde, its Parametros text
  // declares Desde, and its Formulario text lays out one field, Campo1, bound to Desde.
  demo_->onMetadata({QStringLiteral(
      "insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Cargar_inmediatamente, "
      "Sentencias, Parametros, Formulario) values (3150, 1, 5, 0, 'Clientes desde', 0, "
      "'select Id, Nombre from cliente where Fecha_alta >= @Desde', 'Desde\rfecha\r0\rDesde', "
      "'[Lista de Componentes]\nTipoComponente1=campo\nNombreComponente1=Campo1\nNombreCampo1=Desde\n"
      "AnchoComponente1=120\nAltoComponente1=21\nItems=1\n')")});
  // Runs as user 1, and the viewer's permission check below grants everything.
  loginAs(1);
  DatasetViewer viewer(process_, compartidos_);
  viewer.PermisoOtorgado = [](vd::app::ObjectKind, int, int) { return true; };
  viewer.Informar = [this](const QString& m) { notices_ << m; };
  viewer.resize(900, 600);
  viewer.SetActualId(3150);
  viewer.show();
  // The parameter form is a FormViewer inside the dataset viewer, found by its object name.
  auto* parametros = viewer.findChild<FormViewer*>(QStringLiteral("FormularioParametros"));
  ASSERT_NE(parametros, nullptr);
  EXPECT_FALSE(parametros->findChild<QPushButton*>(QStringLiteral("btnGrabar"))->isVisible())
      << "a parameter form saves nothing";
  auto* desde = qobject_cast<QDateEdit*>(parametros->componente(QStringLiteral("Campo1")));
  ASSERT_NE(desde, nullptr);
  // After the date is set, Enter in the field reruns the dataset. The row count must match the
  // same filter run directly with the literal date.
  desde->setDate(QDate(2024, 1, 1));
  desde->setFocus();
  QTest::keyClick(desde, Qt::Key_Return);
  EXPECT_EQ(viewer.model()->dataRowCount(),
            inDatabase(QStringLiteral("select count(*) from cliente where Fecha_alta >= '2024-01-01'")).toInt())
      << notices_.join(QLatin1Char('\n')).toStdString();
  // Guards against a pass where both counts are 0.
  EXPECT_GT(viewer.model()->dataRowCount(), 0);
}

// The administrator deletes an invoice line from the invoice form after the question; the
// lines run again without it.
TEST_F(FormViewerTest, ALineIsDeletedFromTheInvoiceAfterTheQuestion) {
  loginAs(1);
  // min(Id_factura) over the lines picks an invoice that has at least one line, so the grid has a
  // current row to delete.
  const int factura = inDatabase(QStringLiteral("select min(Id_factura) from factura_linea")).toInt();
  auto form = open(101, factura);
  auto* lineas = qobject_cast<RelatedDatasetGrid*>(form->componente(QStringLiteral("ConjuntoDatos1")));
  ASSERT_NE(lineas, nullptr);
  EXPECT_TRUE(lineas->findChild<QPushButton*>(QStringLiteral("btnEliminar"))->isVisibleTo(lineas));
  const int before = lineas->rowCount();
  // The current line's id is kept so its stored state can be checked after the grid has run again.
  const int line = lineas->currentId();
  ASSERT_GT(line, 0);
  notices_.clear();
  // Confirmar answers yes, so the click deletes. notices_ was cleared just before, so the single
  // entry is this question.
  QTest::mouseClick(lineas->findChild<QPushButton*>(QStringLiteral("btnEliminar")), Qt::LeftButton);
  EXPECT_EQ(notices_, QStringList{QStringLiteral("¿Desea realmente eliminar este registro?")});
  EXPECT_EQ(lineas->rowCount(), before - 1);
  // The row stays in the table with vd_Estado 0 instead of being removed.
  EXPECT_EQ(inDatabase(QStringLiteral("select vd_Estado from factura_linea where Id = %1").arg(line)),
            QStringLiteral("0"))
      << "marked deleted, with the audit columns";
}

// TFrmFormularioSeleccionar: the search text, trimmed, takes the place of every "@Buscar"
// written in any case, as a quoted text of the statement's database.
TEST_F(FormViewerTest, TheSelectionDialogSearchesWithTheTrimmedTextAsData) {
  // Both placeholders differ in case but are both replaced. Trace: "  O'RYAN  " is trimmed to
  // O'RYAN and its quote doubled to O''RYAN; the % signs and outer quotes come from the statement.
  const QString sql =
      QStringLiteral("select Id, Nombre from cliente where upper(Nombre) like '%@BUSCAR%' or Rut = '@buscar'");
  EXPECT_EQ(SelectRecordDialog::sentenciaPara(sql, QStringLiteral("  O'RYAN  "), QStringLiteral("SQLITE")),
            QStringLiteral("select Id, Nombre from cliente where upper(Nombre) like '%O''RYAN%' or Rut = 'O''RYAN'"));
  // The dialog runs on connection 5, the same connection inDatabase uses.
  SelectRecordDialog dialog(process_, 5, sql);
  dialog.show();
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("edtBuscar"));
  ASSERT_NE(box, nullptr);
  // Lower-case typing is shown in upper case, and Enter then searches and selects a record whose
  // upper-cased name contains GONZ.
  QTest::keyClicks(box, QStringLiteral("gonz"));
  EXPECT_EQ(box->text(), QStringLiteral("GONZ")) << "what is typed goes in upper case";
  QTest::keyClick(box, Qt::Key_Return);
  const int id = dialog.IdSeleccionado();
  ASSERT_GT(id, 0);
  EXPECT_TRUE(inDatabase(QStringLiteral("select upper(Nombre) from cliente where Id = %1").arg(id))
                  .contains(QLatin1String("GONZ")));
}

// Design mode: "Agregar" inserts what "Seleccionar Campo" asks for, and "Grabar" stores the
// layout, which the form shows the next time it opens.
TEST_F(FormViewerTest, DesignModeInsertsComponentsAndSavesTheLayout) {
  // Form 100 opens in design as user 1. Agregar and Grabar are offered and the design state label
  // is shown.
  auto viewer = openForDesign(100);
  EXPECT_TRUE(viewer->offers(vd::app::DocumentOperation::Agregar));
  EXPECT_TRUE(viewer->offers(vd::app::DocumentOperation::Grabar));
  auto* estado = viewer->findChild<QLabel*>(QStringLiteral("lblEstadoDiseno"));
  ASSERT_NE(estado, nullptr);
  EXPECT_TRUE(estado->isVisible());
  EXPECT_EQ(estado->text(), QStringLiteral("En modo de diseño"));

  // The dialog is built on the viewer's runtime and lists its fields and datasets. The page chosen
  // decides what nuevoComponente returns.
  vd::viewers::SelectFieldDialog dialogo(viewer->runtime());
  EXPECT_GT(dialogo.campos()->count(), 5);
  EXPECT_GT(dialogo.conjuntos()->count(), 10);
  // Page 4 with a button text inserts a button. It gets the name Boton2, since form 100 already
  // has Boton1.
  dialogo.paginas()->setCurrentIndex(4);
  dialogo.textoBoton()->setText(QStringLiteral("Imprimir ficha"));
  viewer->InsertarComponente(dialogo.nuevoComponente());
  auto* boton = qobject_cast<QPushButton*>(viewer->componente(QStringLiteral("Boton2")));
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(boton->text(), QStringLiteral("Imprimir ficha"));
  // Page 0 with a field row inserts a field component.
  dialogo.paginas()->setCurrentIndex(0);
  dialogo.campos()->setCurrentRow(1);
  viewer->InsertarComponente(dialogo.nuevoComponente());
  vd::test::saveScreenshot(*viewer, QStringLiteral("form-design.png"));

  // Ctrl+Z takes the last insertion back, Ctrl+Y brings it again.
  const int conTodo = int(viewer->runtime().componentes().size());
  QTest::keyClick(viewer.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(int(viewer->runtime().componentes().size()), conTodo - 1);
  QTest::keyClick(viewer.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(int(viewer->runtime().componentes().size()), conTodo);

  // Out of design and back: the inserted components stay, the design commands come and go.
  viewer->EstadoDiseno(false);
  EXPECT_FALSE(estado->isVisible());
  EXPECT_FALSE(viewer->offers(vd::app::DocumentOperation::Agregar));
  EXPECT_NE(viewer->componente(QStringLiteral("Boton2")), nullptr);
  viewer->EstadoDiseno(true);
  EXPECT_TRUE(estado->isVisible());
  EXPECT_TRUE(viewer->offers(vd::app::DocumentOperation::Agregar));

  // Saving in design stores the layout. Form 100 opened afterwards must show Boton2 and the same
  // number of components.
  ASSERT_TRUE(viewer->Grabar());
  auto otra = open(100, 0);
  EXPECT_NE(otra->componente(QStringLiteral("Boton2")), nullptr);
  EXPECT_EQ(otra->runtime().componentes().size(), viewer->runtime().componentes().size());
}

// The customization window: a drop moves an item, unticking hides it, the panel renames a
// group and colours a label; the form shows each change at once, Ctrl+Z takes the last one
// back, and the saved layout brings the arrangement back when the form opens again.
TEST_F(FormViewerTest, TheCustomizationWindowArrangesTheFormAndItsUndoTakesItBack) {
  auto viewer = openForDesign(100);
  ASSERT_TRUE(viewer->offers(vd::app::DocumentOperation::Configurar));
  // Configurar opens the customization window, which personalizacion returns.
  viewer->perform(vd::app::DocumentOperation::Configurar);
  LayoutCustomizer* ventana = viewer->personalizacion();
  ASSERT_NE(ventana, nullptr);
  EXPECT_TRUE(ventana->isVisible());
  // Builds a fresh FormLayoutEditing on each call, so it gives the item's path in the layout as it
  // is now, after every change. It dereferences the result, so the name must exist.
  auto rutaDe = [&](const QString& nombre) {
    return *FormLayoutEditing(viewer->runtime().disposicion()).rutaDe(nombre);
  };

  // A label with its colour, inserted through the design dialog.
  SelectFieldDialog dialogo(viewer->runtime());
  // Page 1 inserts a label with the text set below. The label is expected to carry the colour
  // #bfcddb in its style sheet.
  dialogo.paginas()->setCurrentIndex(1);
  dialogo.findChild<QLineEdit*>(QStringLiteral("txtTextoEtiqueta"))->setText(QStringLiteral("Datos comerciales"));
  viewer->InsertarComponente(dialogo.nuevoComponente());
  auto* etiqueta = viewer->findChild<QLabel*>(QStringLiteral("Etiqueta1"));
  ASSERT_NE(etiqueta, nullptr);
  EXPECT_TRUE(etiqueta->styleSheet().contains(QLatin1String("#bfcddb")));
  ASSERT_NE(ventana->entradaDe(rutaDe(QStringLiteral("Etiqueta1"))), nullptr);  // the window follows

  // The RUT goes before everything else; the phone is hidden by unticking it.
  ASSERT_TRUE(ventana->soltar(rutaDe(QStringLiteral("ItemCampo1")), {0}, FormLayoutEditing::Posicion::Antes));
  EXPECT_EQ(rutaDe(QStringLiteral("ItemCampo1")), (FormLayoutEditing::Ruta{0}));
  QWidget* rut = viewer->componente(QStringLiteral("Campo1"));
  QApplication::processEvents();  // a rebuilt area shows its new places from the event loop
  EXPECT_TRUE(rut->isVisible());
  // The phone's component name is read from the runtime at index 3 instead of being written out.
  const QString telefono = viewer->runtime().componentes().at(3).layout.nombre;
  // Unticking the entry hides that component in the form once the event loop has run.
  ventana->entradaDe(rutaDe(QStringLiteral("Item") + telefono))->setCheckState(0, Qt::Unchecked);
  QApplication::processEvents();
  EXPECT_FALSE(viewer->componente(telefono)->isVisible());

  // The General page is renamed in the panel.
  ventana->seleccionar(rutaDe(QStringLiteral("GrupoGeneral")));
  auto* titulo = ventana->findChild<QLineEdit*>(QStringLiteral("txtTitulo"));
  titulo->setText(QStringLiteral("Principal"));
  Q_EMIT titulo->editingFinished();
  auto* tabs = viewer->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Principal"));
  {
    // The form and its customization window side by side, as a designer sees them.
    QApplication::processEvents();
    // Both windows are grabbed and painted side by side on a grey pixmap: the width is the sum
    // plus a 12-pixel gap, the height is the taller one's.
    const QPixmap formulario = viewer->grab(), personalizacion = ventana->grab();
    QPixmap juntos(formulario.width() + personalizacion.width() + 12,
                   qMax(formulario.height(), personalizacion.height()));
    juntos.fill(QColor(90, 90, 90));
    QPainter pintor(&juntos);
    pintor.drawPixmap(0, 0, formulario);
    pintor.drawPixmap(formulario.width() + 12, 0, personalizacion);
    pintor.end();
    // The directory is created first so that save has somewhere to write.
    QDir().mkpath(QStringLiteral(VD_BINARY_DIR "/screenshots"));
    juntos.save(QStringLiteral(VD_BINARY_DIR "/screenshots/form-design-customize.png"));
  }

  // Ctrl+Z in the window takes the renaming back; Ctrl+Y brings it again.
  ventana->activateWindow();
  ventana->arbol()->setFocus();
  QApplication::processEvents();
  QTest::keyClick(ventana->arbol(), Qt::Key_Z, Qt::ControlModifier);
  QTest::qWait(250);  // a button's shortcut clicks it as an animated click
  // Undo takes back only the renaming, so the first tab is back to General.
  EXPECT_EQ(viewer->findChild<QTabWidget*>()->tabText(0), QStringLiteral("General"));
  QTest::keyClick(ventana->arbol(), Qt::Key_Y, Qt::ControlModifier);
  QTest::qWait(250);
  EXPECT_EQ(viewer->findChild<QTabWidget*>()->tabText(0), QStringLiteral("Principal"));

  // The saved layout must bring back the new title, the hidden phone, the moved RUT and the
  // coloured label when form 100 opens again.
  ASSERT_TRUE(viewer->Grabar());
  auto otra = open(100, 0);
  EXPECT_EQ(otra->findChild<QTabWidget*>()->tabText(0), QStringLiteral("Principal"));
  EXPECT_FALSE(otra->componente(telefono)->isVisible());
  EXPECT_TRUE(otra->componente(QStringLiteral("Campo1"))->isVisible());
  auto* guardada = otra->findChild<QLabel*>(QStringLiteral("Etiqueta1"));
  ASSERT_NE(guardada, nullptr);
  EXPECT_TRUE(guardada->styleSheet().contains(QLatin1String("#bfcddb")));
}
