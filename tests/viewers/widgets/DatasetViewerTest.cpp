// The dataset viewer on the demo workspace: opening, adding and deleting rows through
// the forms of the dataset's table, with the user's rights.
#include <QTreeView>
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "app/ENoViewerError.h"
#include "app/InterfaceTexts.h"
#include "app/LanguageTable.h"
#include "app/PermissionTable.h"
#include "app/widgets/RowDesignerRegistry.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "scripting/host/ScriptHost.h"
#include "session/DemoWorkspace.h"
#include "support/TestEnv.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/ActivityFilterPanel.h"
#include "viewers/widgets/DatasetViewer.h"
#include "viewers/widgets/GridFooter.h"
#include "viewers/widgets/GridView.h"
#include "viewers/widgets/RecordPickerDialog.h"
#include "viewers/widgets/SummaryDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>

using namespace vd::viewers;

namespace {

// What the viewer shows of long work: "show", "N/M" steps and "hide".
class RecordingProgress : public vd::app::ProgressReporter {
 public:
  // Every ActualizaProgreso call appends one entry here, so tests can compare the whole sequence,
  // for example a first "show" and a last "hide", and Cancelado reads its size.
  QStringList calls;
  // The texts last given to IniciarTrabajo and TerminarTrabajo; tests read them after the run to
  // see how the work was announced and how it ended.
  QString started, result;
  int cancelAfter = -1;  // answers Cancelado after that many steps; -1 never
  void IniciarTrabajo(const QString& texto) override { started = texto; }
  // The count includes the "show" entry as well as the steps: with cancelAfter 0, Cancelado turns
  // true as soon as one call is recorded; with 3, it turns true after the fourth recorded call.
  bool Cancelado() const override { return cancelAfter >= 0 && calls.size() > cancelAfter; }
  void TerminarTrabajo(const QString& resultado) override { result = resultado; }
  // Called from MostrarAvance with each text, so a test can act in the middle of a load: show the
  // window, sort, or set cancelAfter. When it is empty, MostrarAvance does nothing.
  std::function<void(const QString&)> alAvanzar;
  // The widget last handed to PermitirEntrada; the streaming test expects it to be the grid's
  // view.
  QWidget* permitida = nullptr;
  void MostrarAvance(const QString& texto) override {
    if (alAvanzar) alAvanzar(texto);
  }
  void PermitirEntrada(QWidget* area) override { permitida = area; }
  // The second int is ignored. A set visible flag records "show" or "hide"; an absent one records
  // a step as "progreso/maximo", so progress 40 of maximum 200 is stored as "40/200".
  void ActualizaProgreso(std::optional<bool> visible, int, int maximo, int progreso) override {
    calls << (visible ? (*visible ? QStringLiteral("show") : QStringLiteral("hide"))
                      : QStringLiteral("%1/%2").arg(progreso).arg(maximo));
  }
};

// Each test gets a new fixture, so it gets its own temporary directory holding the demo database,
// a process logged in as user 1, and a viewer whose callbacks record what it would show instead of
// opening dialogs.
class DatasetViewerTest : public ::testing::Test {
 protected:
  // The order matters: the database must exist before the session record points at it, and the
  // viewer is built only after the session is filled in.
  void SetUp() override {
    // Called before any widget is created.
    vd::test::widgetApp();
    // Every later step writes into this directory, so the test stops here if it could not be made.
    ASSERT_TRUE(dir_.isValid());
    // Prepares the demo's SQLite files in this test's directory from the demo folder of the
    // sources, so rows deleted or inserted by one test do not reach another.
    vd::session::DemoWorkspace(QStringLiteral(VD_SOURCE_DIR "/demo")).ensureSqlite(dir_.path());
    // The "mn_" prefix is the reason the tests below insert into mn_conjunto_dato and why
    // statements can use <Prefijo_tablas>.
    process_.session.record =
        vd::session::DemoWorkspace::sqliteRecord(dir_.path() + QStringLiteral("/metadatos.db"), QStringLiteral("mn_"));
    // User 1 is the one the rights test expects to add, open and delete, and the delete test
    // expects 1 in vd_Usuario_modificacion.
    process_.session.userId = 1;
    // Agregar and Modificar place the record id in process_.parametros, which is where the tests
    // read it.
    viewer_ = std::make_unique<DatasetViewer>(process_, compartidos_);
    // Collects command messages such as "Accion=MostrarFormulario;..."; tests count them to tell
    // whether a form would open.
    viewer_->CallBackPrincipal = [this](const QString& m) { messages_ << m; };
    // Grants every right by default; the CSV-button test and the rights test replace this.
    viewer_->PermisoOtorgado = [](vd::app::ObjectKind, int, int) { return true; };
    // Records each question and answers with answer_, which is false unless a test sets it, so
    // deletes and overwrites are declined by default.
    viewer_->Confirmar = [this](const QString& q) {
      questions_ << q;
      return answer_;
    };
    // Records how many forms were offered and picks the first; offered_ staying at -1 shows that
    // the chooser never came up.
    viewer_->ElegirFormulario = [this](const FormChooser& chooser) {
      offered_ = chooser.FormulariosDisponibles();
      return 0;
    };
    // This value appears as PaginaOrigen=3 in the form messages the tests expect.
    viewer_->TagPagina = 3;
    // Tests that reset the progress assign a new RecordingProgress into this same member, so the
    // pointer given here keeps pointing at the current one.
    viewer_->Progreso = &progress_;
    // Collects explanations such as the one given when a table has no forms or the user lacks a
    // right.
    viewer_->Informar = [this](const QString& m) { notices_ << m; };
    // A fixed size keeps the grid's geometry and the saved screenshots the same on every run.
    viewer_->resize(900, 500);
  }

  // SetActualId must come before EjecutarConsulta, and the index exists only after the run; the
  // first cell is made current because Modificar, Eliminar and currentRecordId act on the current
  // row.
  void open(int id) {
    viewer_->SetActualId(id);
    viewer_->EjecutarConsulta();
    viewer_->grid()->view()->setCurrentIndex(viewer_->model()->index(0, 0));
  }

  // Declared first, so it is destroyed last, after the viewer and the process that use the files
  // inside it.
  QTemporaryDir dir_;
  vd::data::Process process_;
  SharedFormRecords compartidos_;
  std::unique_ptr<DatasetViewer> viewer_;
  QStringList messages_, questions_, notices_;
  RecordingProgress progress_;
  // What the Confirmar callback answers.
  bool answer_ = false;
  // Stays at -1 until ElegirFormulario is called.
  int offered_ = -1;
};

}  // namespace

TEST_F(DatasetViewerTest, ADatasetWithoutTableOpensAndDeletesNothing) {
  open(101);  // "Clientes por ciudad" has no table
  // Rows must exist, so that nothing being opened or deleted is not just the result of an empty
  // grid.
  ASSERT_GT(viewer_->model()->rowCount(), 0);
  viewer_->Agregar();
  viewer_->Modificar();
  viewer_->Eliminar();
  // No message means no form was asked to open.
  EXPECT_TRUE(messages_.isEmpty());
  // No question means the delete stopped before it asked for confirmation.
  EXPECT_TRUE(questions_.isEmpty());
  ASSERT_EQ(notices_.size(), 2) << "adding and deleting say why they do nothing";
  EXPECT_TRUE(notices_.first().contains(QLatin1String("no pertenecen a una tabla"))) << notices_.first().toStdString();
}

TEST_F(DatasetViewerTest, OneFormIsTakenWithoutAskingAndTheRecordTravelsInTheSharedRecord) {
  open(7);  // the permission rows, edited by form 1
  // The id of the first row, made current by open.
  const int id = viewer_->currentRecordId();
  ASSERT_NE(id, 0);
  // With exactly one form for the table, the message names form 1 directly.
  viewer_->Modificar();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_.first(),
            QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=1;Disenando=0;PaginaOrigen=3"));
  // The record to show travels in the process parameters, not in the message text.
  EXPECT_EQ(process_.parametros.FieldByName(QStringLiteral("IdRegistro")).AsInteger(), id);
  viewer_->Agregar();
  // Agregar resets the shared record id to 0, which marks a new record.
  EXPECT_EQ(process_.parametros.FieldByName(QStringLiteral("IdRegistro")).AsInteger(), 0);
}

TEST_F(DatasetViewerTest, WithoutPermittedFormsNothingOpens) {
  open(110);  // cities: no form is defined for them
  viewer_->Modificar();
  // ElegirFormulario was never called, so no chooser with an empty list was shown.
  EXPECT_EQ(offered_, -1) << "no empty chooser";
  EXPECT_EQ(notices_, QStringList{QStringLiteral("No hay formularios disponibles para esta tabla")});
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(DatasetViewerTest, DeletingAsksThenMarksTheRowAndRunsAgainEitherWay) {
  open(100);
  // The count and the id are read before both delete attempts, so each outcome can be compared
  // with them.
  const int rows = viewer_->model()->rowCount();
  const int id = viewer_->currentRecordId();
  // Declining first shows that the question is asked and the row stays, while the dataset still
  // runs again.
  answer_ = false;
  viewer_->Eliminar();
  EXPECT_EQ(questions_, QStringList{QStringLiteral("¿Desea realmente eliminar este registro?")});
  EXPECT_EQ(viewer_->model()->rowCount(), rows) << "No still runs the dataset again";
  answer_ = true;
  // Makes the first row current again, so the second delete acts on the same row whose id was read
  // before the declined attempt.
  viewer_->grid()->view()->setCurrentIndex(viewer_->model()->index(0, 0));
  viewer_->Eliminar();
  EXPECT_EQ(viewer_->model()->rowCount(), rows - 1) << "the dataset lists active customers only";

  // Reads the customer table directly rather than through the viewer, to see what the delete
  // actually wrote.
  vd::data::TvdQuery check(process_);
  check.EstablecerConexion(5);
  check.SetSQL(QStringLiteral("select vd_Estado, vd_Usuario_modificacion from cliente where Id = %1").arg(id));
  check.Open();
  // The row still exists, with vd_Estado set to 0; that is why it is gone from a dataset that
  // lists active customers.
  EXPECT_EQ(check.FieldByName(QStringLiteral("vd_Estado")).AsInteger(), 0) << "the row is marked, never removed";
  // The modifying user is the session's user 1 set in SetUp.
  EXPECT_EQ(check.FieldByName(QStringLiteral("vd_Usuario_modificacion")).AsInteger(), 1);
}

TEST_F(DatasetViewerTest, GroupedGridWithSummariesLooksRight) {
  open(100);
  GridModel* model = viewer_->model();
  const int city = model->columnOfFieldName(QStringLiteral("Ciudad"));
  const int credit = model->columnOfFieldName(QStringLiteral("Limite_credito"));
  ASSERT_GE(city, 0);
  ASSERT_GE(credit, 0);
  // Grouping by city creates the group rows that the group average is computed for.
  model->groupByColumn(city);
  // A grand total of the credit limits, and below it an average for each group, with two decimals.
  model->addSummary(GridSummary{SummaryPlace::General, SummaryKind::Suma, QStringLiteral("#,#"), credit});
  model->addSummary(GridSummary{SummaryPlace::Agrupamiento, SummaryKind::Promedio, QStringLiteral("#,#.00"), credit});
  // Opens the first group, so its rows and group total appear in the screenshot.
  model->setExpanded(model->index(0, 0), true);
  EXPECT_GT(model->topGroupCount(), 5);
  // %L1 formats 2000 with the locale's group separator; building the expected text the same way
  // keeps the test independent of the locale.
  const QString all = QStringLiteral("%L1 filas").arg(2000);
  EXPECT_EQ(viewer_->rowCountLabel()->text(), all);
  // With the credit limit filter above 4,000,000, the label reads "N de 2000 filas", where N is
  // the number of data rows that pass the filter.
  model->setCondition({credit, FilterOp::Mayor, {4000000.0}});
  EXPECT_EQ(viewer_->rowCountLabel()->text(), QStringLiteral("%L1 de %2").arg(model->dataRowCount()).arg(all));
  // The filter is cleared before footers and screenshot are checked, so they reflect all rows.
  model->clearFilter();
  EXPECT_FALSE(model->footerTexts(credit).isEmpty());
  viewer_->resize(1100, 600);
  viewer_->show();
  QApplication::processEvents();
  vd::test::saveScreenshot(*viewer_, QStringLiteral("grid-grouped.png"));

  // A total never shows with its leading digits cut off: its column widens for it.
  model->setColumnWidth(credit, 30);
  // Adding a summary after the column was narrowed to 30 px has to widen it again.
  model->addSummary(GridSummary{SummaryPlace::General, SummaryKind::Contar, QStringLiteral("#,#"), credit});
  // Footer totals are measured in the grid's font made bold, and the group total below in the
  // view's normal font.
  QFont bold = viewer_->grid()->font();
  bold.setBold(true);
  for (const QString& total : model->footerTexts(credit))
    EXPECT_GE(viewer_->grid()->view()->columnWidth(credit), QFontMetrics(bold).horizontalAdvance(total))
        << total.toStdString();
  // The group row's text in the credit column, which is the group average.
  const QString groupTotal = model->index(0, credit).data(GridModel::GroupSummaryRole).toString();
  EXPECT_GE(viewer_->grid()->view()->columnWidth(credit),
            QFontMetrics(viewer_->grid()->view()->font()).horizontalAdvance(groupTotal));
}

TEST_F(DatasetViewerTest, TheArrangementComesBackWhenTheDatasetOpensAgain) {
  QStringList warnings;
  // Restoring the arrangement must not produce any warning; this collects them.
  viewer_->Avisar = [&warnings](const QString& m) { warnings << m; };
  open(100);
  const int city = viewer_->model()->columnOfFieldName(QStringLiteral("Ciudad"));
  viewer_->model()->groupByColumn(city);
  // Destroying the viewer leaves process_ and compartidos_ in place, so the new viewer below has
  // only these to start from.
  viewer_.reset();  // closing the viewer keeps its arrangement

  // A new viewer built on the same process and shared records.
  viewer_ = std::make_unique<DatasetViewer>(process_, compartidos_);
  viewer_->Avisar = [&warnings](const QString& m) { warnings << m; };
  open(100);
  // Exactly one grouping column comes back, and it is the city column.
  ASSERT_EQ(viewer_->model()->groupColumns().size(), 1u);
  EXPECT_EQ(viewer_->model()->groupColumns().front(), city);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatasetViewerTest, ExportsAskBeforeReplacingAFileAndReportProgress) {
  open(101);
  const QString file = dir_.filePath(QStringLiteral("ciudades.csv"));
  // The chooser returns the same path every time, so the second export finds the file already
  // there.
  viewer_->ElegirArchivo = [&file](const QString&, const QString&) { return file; };
  viewer_->perform(vd::app::DocumentOperation::ExportarCSV);
  ASSERT_TRUE(QFile::exists(file));
  // At least a "show", one step and a "hide".
  ASSERT_GE(progress_.calls.size(), 3);
  EXPECT_EQ(progress_.calls.first(), QStringLiteral("show"));
  EXPECT_EQ(progress_.calls.last(), QStringLiteral("hide"));
  EXPECT_TRUE(messages_.isEmpty()) << "progress is a call on the shell, not a command message";

  // Cleared so that only the calls made by the second export are checked.
  progress_.calls.clear();
  answer_ = false;  // keep the existing file
  viewer_->perform(vd::app::DocumentOperation::ExportarCSV);
  EXPECT_EQ(questions_, QStringList{QStringLiteral("El archivo ya existe. ¿Desea sobreescribirlo?")});
  // Declining produces no "show" and no steps, but the progress is still told to hide.
  EXPECT_EQ(progress_.calls, QStringList{QStringLiteral("hide")}) << "declined, the progress still ends hidden";

  const QString book = dir_.filePath(QStringLiteral("ciudades.xlsx"));
  viewer_->ElegirArchivo = [&book](const QString&, const QString&) { return book; };
  // The same operation writes a workbook when the chosen name ends in .xlsx; a non-empty file is
  // what is checked.
  viewer_->perform(vd::app::DocumentOperation::Exportar);
  EXPECT_GT(QFileInfo(book).size(), 0);
}

TEST_F(DatasetViewerTest, TheDatasetScriptHandlesTheClickAndOpensRecordsInForms) {
  open(100);
  // Once the dataset has a ClickConjuntoDeDatos procedure, opening a row runs it instead of the
  // form chooser; here it asks for form 12 with the current row's Id.
  viewer_->script().setSource(
      QStringLiteral("procedure ClickConjuntoDeDatos;\n"
                     "begin\n"
                     "  vdBuscadorGeneral(12, ConjuntoDeDatos.FieldByName('Id').AsInteger);\n"
                     "end;\n"));
  // Because the script handled the click, the message names form 12, not a form of the dataset's
  // table.
  viewer_->Modificar();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_.first(),
            QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=12;Disenando=0;PaginaOrigen=3"));
  // The Id the script read from the current row is the one stored as IdRegistro.
  EXPECT_GT(process_.parametros.FieldByName(QStringLiteral("IdRegistro")).AsInteger(), 0);
}

TEST_F(DatasetViewerTest, ScriptDialogsAreRealMessageBoxes) {
  open(100);
  viewer_->script().setSource(
      QStringLiteral("procedure ClickConjuntoDeDatos;\n"
                     "begin\n"
                     "  ShowMessage('Cliente ' + ConjuntoDeDatos.FieldByName('Nombre').AsString);\n"
                     "end;\n"));
  // The script reads the row the user is on, not the first one.
  GridModel* model = viewer_->model();
  // The fourth row, in the Nombre column, whose displayed text the message is expected to contain.
  const QModelIndex fourth = model->index(3, model->columnOfFieldName(QStringLiteral("Nombre")));
  viewer_->grid()->view()->setCurrentIndex(fourth);
  // answerer.texts receives the text of each message box shown while Modificar runs.
  vd::test::MessageBoxAnswerer answerer;
  viewer_->Modificar();
  ASSERT_EQ(answerer.texts.size(), 1);
  EXPECT_EQ(answerer.texts.first(), QStringLiteral("Cliente ") + fourth.data().toString());
}

TEST_F(DatasetViewerTest, ColumnCaptionsComeFromTheSessionLanguage) {
  // A table with the header line, then rows of language, component key and text; the MN101 row
  // belongs to another dataset and must not change the captions of dataset 100.
  auto table = std::make_shared<vd::app::LanguageTable>(
      vd::app::LanguageTable::fromText(QStringLiteral("Idioma|Id_componente|Texto\n"
                                                      "English|ConjuntoDeDatoMN100.Campo2|Name\n"
                                                      "English|ConjuntoDeDatoMN100.Campo3|\n"
                                                      "English|ConjuntoDeDatoMN101.Campo2|Other dataset\n")));
  table->SetIdioma(QStringLiteral("English"));
  // The lambda holds a copy of the shared pointer, so the table stays alive as long as the viewer
  // keeps this callback.
  viewer_->Idioma = [table]() -> const vd::app::LanguageTable* { return table.get(); };
  open(100);
  GridModel* model = viewer_->model();
  auto caption = [model](const char* field) {
    return model->headerData(model->columnOfFieldName(QLatin1String(field)), Qt::Horizontal, Qt::DisplayRole)
        .toString();
  };
  // The expectations show that Campo2 keys the Nombre column of dataset 100 and that Campo3, left
  // empty, keys the Ciudad column.
  EXPECT_EQ(caption("Nombre"), QStringLiteral("Name"));
  EXPECT_EQ(caption("Ciudad"), QStringLiteral("Ciudad")) << "an empty translation keeps the field name";
  // A second run rebuilds the model, and the captions must be translated again.
  viewer_->EjecutarConsulta();
  EXPECT_EQ(caption("Nombre"), QStringLiteral("Name")) << "every run translates";
}

TEST_F(DatasetViewerTest, TheActivityFilterOfACustomerWorkspaceFeedsTheStatement) {
  vd::data::TvdQuery insert(process_);
  insert.EstablecerConexion(1);
  // Dataset 2131 uses the @Fecha_inicio, @Fecha_termino, @Tipo_actividad and @Id_empleado
  // parameters; the doubled quotes write single quotes into the stored statement, so the Periodo
  // column repeats the values the panel fed in.
  insert.SetSQL(
      QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                     "values (2131, 1, 2, 0, "
                     "'Actividades', 'select Nombre, ''@Fecha_inicio-@Fecha_termino @Tipo_actividad'' as Periodo from "
                     "<Prefijo_tablas>usuario "
                     "where Id_empleado_pivotal = @Id_empleado')"));
  insert.ExecSQL();
  // Session values that the filter panel reads; the seller's name is expected as the employee
  // box's current text.
  process_.session.workspace = QStringLiteral("ALDEBRA-CHILE");
  process_.session.userName = QStringLiteral("Vendedor de prueba");
  process_.session.employeeHierarchy = QStringLiteral("001");
  // A viewer of its own, built after these session changes, so it starts from them; it has none of
  // the fixture's callbacks.
  DatasetViewer viewer(process_, compartidos_);
  // Shown before the dataset is set, because a child of a hidden window never reports isVisible as
  // true.
  viewer.show();
  viewer.SetActualId(2131);
  ActivityFilterPanel* panel = viewer.activityFilter();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->tipoActividad()->isVisible());
  EXPECT_EQ(panel->empleado()->count(), 4);
  EXPECT_EQ(panel->empleado()->currentText(), QStringLiteral("Vendedor de prueba"));
  // 1 to 30 November reach the statement as "20261101-20261130", so the dates are passed in year,
  // month, day form without separators.
  panel->fechaInicial()->setDate(QDate(2026, 11, 1));
  panel->fechaFinal()->setDate(QDate(2026, 11, 30));
  // The keypress alone runs the dataset; no EjecutarConsulta call is made.
  QTest::keyClick(panel->tipoActividad(), Qt::Key_Return);  // Enter runs the dataset
  ASSERT_TRUE(viewer.datasetGrid().abierto());
  ASSERT_EQ(viewer.model()->dataRowCount(), 1);
  // Column 1 is Periodo: both dates followed by the selected activity type.
  EXPECT_EQ(viewer.model()->index(0, 1).data().toString(), QStringLiteral("20261101-20261130 DE CIERRE"));
  viewer.resize(1000, 300);
  vd::test::saveScreenshot(viewer, QStringLiteral("activity-filter.png"));

  // An employee name that is not in the list.
  panel->empleado()->setEditText(QStringLiteral("Nadie"));
  viewer.EjecutarConsulta();
  // No user row matches employee 0, so the result is empty.
  EXPECT_EQ(viewer.model()->dataRowCount(), 0) << "a name not in the list picks employee 0";

  viewer.SetActualId(100);
  // The dataset 100 has no activity filter, so the panel is hidden when the viewer switches to it.
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(DatasetViewerTest, TheCsvButtonShowsOnlyToThoseWhoMayExport) {
  // Only code 6 on dataset 100 is granted; every other right is refused, including everything on
  // dataset 101.
  viewer_->PermisoOtorgado = [](vd::app::ObjectKind tipo, int id, int codigo) {
    return tipo == vd::app::ObjectKind::Dataset && id == 100 && codigo == 6;
  };
  // Shown first, so isVisible reflects the button's own state.
  viewer_->show();
  open(100);
  auto* csv = viewer_->findChild<QWidget*>(QStringLiteral("btnExportarCSV"));
  ASSERT_NE(csv, nullptr);
  EXPECT_TRUE(csv->isVisible());
  open(101);
  EXPECT_FALSE(csv->isVisible());
}

TEST_F(DatasetViewerTest, ThePickerClosesWithTheRowsIdAndIgnoresRowsWithoutOne) {
  // Dataset 101 has rows without an Id.
  RecordPickerDialog counts(process_, compartidos_, 101);  // customers per city: rows without an Id
  counts.viewer()->EjecutarConsulta();
  counts.show();
  QTreeView* view = counts.viewer()->grid()->view();
  view->setCurrentIndex(counts.viewer()->model()->index(0, 0));
  // Confirms that the current row has no Id before Return is pressed.
  ASSERT_EQ(counts.viewer()->currentRecordId(), 0);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(counts.isVisible()) << "a row without an Id picks nothing";
  // Escape closes the picker as rejected, with IdRegistro left at 0.
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(counts.isVisible());
  EXPECT_EQ(counts.result(), QDialog::Rejected);
  EXPECT_EQ(counts.IdRegistro(), 0);

  RecordPickerDialog customers(process_, compartidos_, 100);
  customers.viewer()->EjecutarConsulta();
  customers.show();
  QTreeView* grid = customers.viewer()->grid()->view();
  // The third row of customers, which does have an Id.
  grid->setCurrentIndex(customers.viewer()->model()->index(2, 0));
  const int third = customers.viewer()->currentRecordId();
  ASSERT_NE(third, 0);
  // Return on a row with an Id accepts the dialog with that Id.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(customers.result(), QDialog::Accepted);
  EXPECT_EQ(customers.IdRegistro(), third);

  // The same dialog is shown again, to check that the button picks the current row just as Return
  // did.
  customers.show();
  grid->setCurrentIndex(customers.viewer()->model()->index(4, 0));
  customers.findChild<QPushButton*>(QStringLiteral("btnAceptar"))->click();
  EXPECT_EQ(customers.IdRegistro(), customers.viewer()->currentRecordId());
  EXPECT_NE(customers.IdRegistro(), third);
  EXPECT_TRUE(messages_.isEmpty()) << "a picker opens no form";
}

TEST_F(DatasetViewerTest, DesignCommandsOpenTheCurrentMetadataRowInItsDesigner) {
  using Op = vd::app::DocumentOperation;
  open(6);  // the forms: Configurar designs the form itself
  const int form = viewer_->currentRecordId();
  ASSERT_NE(form, 0);
  // The forms list offers Configurar but not the parameter form.
  EXPECT_TRUE(viewer_->offers(Op::Configurar));
  EXPECT_FALSE(viewer_->offers(Op::FormularioParametros));
  // Design messages start with lowercase "accion" and carry Disenando=1, unlike the messages that
  // open forms to show records.
  viewer_->perform(Op::Configurar);
  open(5);  // the datasets: their parameter form opens in design mode
  const int dataset = viewer_->currentRecordId();
  viewer_->perform(Op::FormularioParametros);
  open(8);  // the charts
  const int chart = viewer_->currentRecordId();
  // The charts list may have no current row, in which case no message is expected for it.
  viewer_->perform(Op::FormularioParametros);
  QStringList expected{QStringLiteral("accion=MostrarFormulario;Tabla=formulario;Id=%1;Disenando=1").arg(form),
                       QStringLiteral("accion=MostrarFormulario;Tabla=conjunto_dato;Id=%1;Disenando=1").arg(dataset)};
  // The chart message is expected only when the charts list had a current row.
  if (chart != 0) expected << QStringLiteral("accion=MostrarFormulario;Tabla=grafico;Id=%1;Disenando=1").arg(chart);
  EXPECT_EQ(messages_, expected) << "without a current row nothing opens";

  // A designer this client does not have yet says so instead of doing nothing.
  open(3);
  // Dataset 3 offers Configurar, but asking for it throws instead of doing nothing silently.
  EXPECT_THROW(viewer_->perform(Op::Configurar), vd::app::ENoViewerError);
  open(100);  // business rows have no designer
  // None of the four design operations is offered on a business dataset.
  for (const Op op : {Op::Configurar, Op::Parametros, Op::FormularioParametros, Op::EditarScript})
    EXPECT_FALSE(viewer_->offers(op));
}

// The designers come from the registry the UI layer fills: the cube list's "Configurar"
// opens the cube designer on the current row and shows the list again after it saved.
TEST_F(DatasetViewerTest, ConfigurarOpensTheRegisteredDesignerOfTheRowsTable) {
  using Op = vd::app::DocumentOperation;
  // The registry maps an operation and a table name to a callback; this callback records the id it
  // was given and renames that cube in the database.
  vd::app::RowDesignerRegistry disenadores;
  QList<int> abiertos;
  disenadores.add(Op::Configurar, QStringLiteral("cubo"), [&abiertos](const vd::app::RowDesignRequest& request) {
    abiertos << request.id;
    // The update goes through the request's process, meaning the session the viewer uses.
    vd::data::TvdQuery cambio(request.process);
    cambio.EstablecerConexion(1);
    cambio.SetTableName(QStringLiteral("cubo"));
    cambio.AddField(QStringLiteral("Nombre"), QStringLiteral("Ventas del mes"));
    // The filter by Id limits the update to the cube being configured.
    cambio.AddFilter(QStringLiteral("Id"), qint32(request.id));
    // After the update, the callback returns true, which the viewer treats as saved, so it reads
    // the list again.
    cambio.Update();
    return true;
  });
  // The registry is a local of the test and outlives every use the viewer makes of it here.
  viewer_->Disenadores = &disenadores;
  open(9);  // the demo's cubes
  // The current row after open, which is the cube Configurar acts on.
  const int cubo = viewer_->currentRecordId();
  ASSERT_GT(cubo, 0);
  viewer_->perform(Op::Configurar);
  EXPECT_EQ(abiertos, QList<int>{cubo});
  // The list is read again and shows the designer's change.
  auto& filas = viewer_->conjunto().Query();
  QString nombre;
  for (filas.First(); !filas.Eof(); filas.Next())
    if (filas.FieldByName(QStringLiteral("Id")).AsInteger() == cubo)
      nombre = filas.FieldByName(QStringLiteral("Nombre")).AsString();
  EXPECT_EQ(nombre, QStringLiteral("Ventas del mes"));

  open(3);  // data sources: no designer registered yet
  // For a table with no registered designer, the call throws and the cube callback is not called
  // again.
  EXPECT_THROW(viewer_->perform(Op::Configurar), vd::app::ENoViewerError);
  EXPECT_EQ(abiertos.size(), 1);
}

TEST_F(DatasetViewerTest, TheKeyboardRunsSearchesAndDeletes) {
  viewer_->show();
  viewer_->activateWindow();
  // Key events reach the focused widget only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(viewer_.get()));
  open(100);
  QTreeView* view = viewer_->grid()->view();
  view->setFocus();
  // Ctrl+F on the grid moves focus to the filter box.
  QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(viewer_->filterBox()->hasFocus());
  QTest::keyClicks(viewer_->filterBox(), QStringLiteral("Temuco"));
  QTest::keyClick(viewer_->filterBox(), Qt::Key_Delete);  // editing the text, not deleting a row
  EXPECT_TRUE(questions_.isEmpty());
  // F5 in the filter box runs the dataset with the text typed.
  QTest::keyClick(viewer_->filterBox(), Qt::Key_F5);
  // Some customers are from Temuco but not all 2000, so the search did narrow the rows.
  const int temuco = viewer_->model()->rowCount();
  EXPECT_GT(temuco, 0);
  EXPECT_LT(temuco, 2000);
  view->setFocus();
  view->setCurrentIndex(viewer_->model()->index(0, 0));
  answer_ = false;
  // Delete on the grid, unlike Delete in the filter box, asks whether to remove the row.
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(questions_, QStringList{QStringLiteral("¿Desea realmente eliminar este registro?")});
}

TEST_F(DatasetViewerTest, LargeResultsShowTheHourglassWhileTheyRegroupAndItAlwaysGoes) {
  open(112);  // 200,000 warehouse movements
  GridModel* model = viewer_->model();
  int busy = 0;
  // Counts the model resets that happen while an override cursor is set.
  QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset,
                   [&busy] { busy += QApplication::overrideCursor() ? 1 : 0; });
  // Sorting and grouping each reset the model once, so both resets must happen with the hourglass
  // showing, giving 2.
  model->sort(model->columnOfFieldName(QStringLiteral("Producto")), Qt::DescendingOrder);
  model->groupByColumn(model->columnOfFieldName(QStringLiteral("Bodega")));
  EXPECT_EQ(busy, 2);
  // After both operations the override cursor is removed.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DatasetViewerTest, UntilARunSucceedsTheViewerSaysHowToGetTheRows) {
  vd::data::TvdQuery insert(process_);
  insert.EstablecerConexion(1);
  // Dataset 901 is not loaded immediately, and its statement reads a table that does not exist.
  insert.SetSQL(
      QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias, "
                     "Cargar_inmediatamente) values (901, 1, 5, 0, 'Rota', 'select * from no_existe', 0)"));
  insert.ExecSQL();
  viewer_->show();
  viewer_->SetActualId(901);
  // Before any run, the hint is shown instead of an empty grid.
  EXPECT_TRUE(viewer_->waitingHint()->isVisible());
  EXPECT_FALSE(viewer_->grid()->isVisible());
  vd::test::saveScreenshot(*viewer_, QStringLiteral("dataset-waiting.png"));
  // The run fails with the error from the database.
  EXPECT_ANY_THROW(viewer_->EjecutarConsulta());
  EXPECT_TRUE(viewer_->waitingHint()->isVisible()) << "a failed run leaves the hint, not an empty grid";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor always comes back";
  // The first successful run replaces the hint with the grid.
  open(100);
  EXPECT_FALSE(viewer_->waitingHint()->isVisible());
  EXPECT_TRUE(viewer_->grid()->isVisible());
}

TEST_F(DatasetViewerTest, TheRowMenuOffersWhatTheDatasetAllows) {
  auto texts = [this] {
    // The caller owns the menu that menuDeFila returns, so it is deleted when this scope ends.
    std::unique_ptr<QMenu> menu(viewer_->menuDeFila());
    QStringList out;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return out;
  };
  open(7);  // permissions: a table, forms to open them with
  EXPECT_EQ(texts(), (QStringList{QStringLiteral("Abrir"), QStringLiteral("Copiar"), QStringLiteral("Agregar"),
                                  QStringLiteral("Eliminar"), QStringLiteral("Actualizar")}));
  open(101);  // counts per city: no table, no Id
  EXPECT_EQ(texts(),
            (QStringList{QStringLiteral("Abrir (off)"), QStringLiteral("Copiar"), QStringLiteral("Actualizar")}));
  // In record picking mode, Abrir becomes Seleccionar and the entries that change data disappear.
  viewer_->SeleccionandoRegistro = true;
  open(100);
  EXPECT_EQ(texts(),
            (QStringList{QStringLiteral("Seleccionar"), QStringLiteral("Copiar"), QStringLiteral("Actualizar")}));
}

// The demo's groups as the permission editor left them: Ventas and Analistas work on the
// customers but delete nothing, Consulta only looks.
TEST_F(DatasetViewerTest, AddingOpeningAndDeletingFollowTheSessionsRights) {
  const struct {
    int user;
    bool agregar, modificar, eliminar;
  } cases[] = {{1, true, true, true}, {2, true, true, false}, {5, false, false, false}, {3, false, false, false}};
  for (const auto& c : cases) {
    process_.session.userId = c.user;
    vd::app::PermissionTable rights;
    // Each user's rights are read fresh from the database.
    rights.LeerPermisos(process_);
    viewer_->PermisoOtorgado = [&rights](vd::app::ObjectKind tipo, int id, int codigo) {
      return rights.PermisoOtorgado(tipo, id, codigo);
    };
    // Running again makes the buttons follow the new user's rights.
    open(100);
    const auto button = [this](const char* name) { return viewer_->findChild<QPushButton*>(QLatin1String(name)); };
    EXPECT_EQ(button("btnAgregar")->isEnabled(), c.agregar) << "user " << c.user;
    EXPECT_EQ(button("btnModificar")->isEnabled(), c.modificar) << "user " << c.user;
    EXPECT_EQ(button("btnEliminar")->isEnabled(), c.eliminar) << "user " << c.user;

    // Rows are counted again for every user, since an earlier case may have deleted one.
    const int rows = viewer_->model()->rowCount();
    notices_.clear();
    questions_.clear();
    // The answer is yes, so only a missing right can stop the delete.
    answer_ = true;
    viewer_->Eliminar();  // what the Delete key, the row menu and the button all call
    if (c.eliminar) {
      EXPECT_EQ(viewer_->model()->rowCount(), rows - 1);
    } else {
      EXPECT_TRUE(questions_.isEmpty()) << "user " << c.user << " is not even asked";
      EXPECT_EQ(viewer_->model()->rowCount(), rows);
      ASSERT_EQ(notices_.size(), 1);
      EXPECT_TRUE(notices_.first().startsWith(QStringLiteral("No tiene permiso para eliminar")))
          << notices_.first().toStdString();
    }
    notices_.clear();
    messages_.clear();
    viewer_->Agregar();  // who may add gets the customer form on a new record
    if (c.agregar) {
      EXPECT_TRUE(notices_.isEmpty()) << "user " << c.user;
      ASSERT_EQ(messages_.size(), 1) << "user " << c.user;
      // The customers' form 100 is the one opened on a new record.
      EXPECT_TRUE(messages_.first().startsWith(QLatin1String("Accion=MostrarFormulario;Tabla=formulario;Id=100;")));
    } else {
      ASSERT_EQ(notices_.size(), 1);
      EXPECT_TRUE(notices_.first().startsWith(QStringLiteral("No tiene permiso para agregar"))) << "user " << c.user;
    }
  }
}

TEST_F(DatasetViewerTest, FooterTotalsStayUnderTheirColumnWhenTheGridScrollsAndColumnsMove) {
  open(100);
  GridModel* model = viewer_->model();
  const int credit = model->columnOfFieldName(QStringLiteral("Limite_credito"));
  model->groupByColumn(model->columnOfFieldName(QStringLiteral("Ciudad")));
  model->addSummary(GridSummary{SummaryPlace::General, SummaryKind::Suma, QStringLiteral("#,#"), credit});
  // 520 px is narrower than the grid's columns, so the horizontal scroll bar gets a range.
  viewer_->resize(520, 420);  // narrower than the columns: the grid scrolls sideways
  viewer_->show();
  QApplication::processEvents();
  QTreeView* view = viewer_->grid()->view();
  GridFooter* footer = viewer_->grid()->footer();
  // Where the column's cells are drawn, against where its totals are drawn.
  const auto cellsX = [&] {
    return view->header()->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(credit), 0)).x();
  };
  const auto totalsX = [&] { return footer->mapToGlobal(footer->columnRect(credit).topLeft()).x(); };
  QScrollBar* scroll = view->horizontalScrollBar();
  ASSERT_GT(scroll->maximum(), 0);
  // Counts paint events on the footer; it returns false so the footer still paints.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      paints += event->type() == QEvent::Paint ? 1 : 0;
      return false;
    }
  } counter;
  footer->installEventFilter(&counter);
  // Scrolls halfway and then fully to the right, checking alignment and a repaint each time.
  for (const int value : {scroll->maximum() / 2, scroll->maximum()}) {
    counter.paints = 0;
    scroll->setValue(value);
    QApplication::processEvents();
    EXPECT_EQ(totalsX(), cellsX()) << "scrolled to " << value;
    EXPECT_GT(counter.paints, 0) << "the footer is drawn again when the grid scrolls";
  }
  vd::test::saveScreenshot(*viewer_, QStringLiteral("grid-footer-scrolled.png"));
  // Moves the column to the first place on screen and makes it 260 px wide, so the footer has to
  // follow both the move and the new width.
  view->header()->moveSection(view->header()->visualIndex(credit), 0);
  view->header()->resizeSection(credit, 260);
  scroll->setValue(0);
  QApplication::processEvents();
  EXPECT_EQ(totalsX(), cellsX()) << "moved to the front and widened";
  EXPECT_EQ(footer->columnRect(credit).width(), 260);
}

TEST_F(DatasetViewerTest, ANewRunKeepsTheOrderTheOpenGroupsTheCurrentRowAndTheScroll) {
  open(100);
  viewer_->resize(800, 420);
  viewer_->show();
  GridModel* model = viewer_->model();
  QTreeView* view = viewer_->grid()->view();
  const int name = model->columnOfFieldName(QStringLiteral("Nombre"));
  // Nombre descending, grouped by city, every group open except the first.
  model->sort(name, Qt::DescendingOrder);
  model->groupByColumn(model->columnOfFieldName(QStringLiteral("Ciudad")));
  model->setAllExpanded(true);
  model->setExpanded(model->index(0, 0), false);
  QApplication::processEvents();
  const QModelIndex second = model->index(1, 0);
  // The sixth row inside the second group becomes current.
  view->setCurrentIndex(model->index(5, 0, second));
  const int id = viewer_->currentRecordId();
  ASSERT_NE(id, 0);
  // Scrolls down by a third, so the check below shows the position is restored, not reset to the
  // top.
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 3);
  const int scrolled = view->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  // The first name in the second group, which has to be the same after each run.
  const QString firstName = model->index(0, name, second).data().toString();

  // The same expectations hold for the Actualizar command and for Enter in the filter box.
  for (const char* how : {"Actualizar", "Enter in the filter box"}) {
    if (QLatin1String(how) == QLatin1String("Actualizar")) {
      viewer_->perform(vd::app::DocumentOperation::Actualizar);
    } else {
      QTest::keyClick(viewer_->filterBox(), Qt::Key_Return);
    }
    QApplication::processEvents();
    ASSERT_EQ(model->sortKeys().size(), 1u) << how;
    EXPECT_EQ(model->sortKeys().front().column, name) << how;
    EXPECT_EQ(model->sortKeys().front().order, Qt::DescendingOrder) << how;
    EXPECT_EQ(model->index(0, name, model->index(1, 0)).data().toString(), firstName)
        << how << ": the rows keep their order";
    // The first group stays closed and the second stays open, both in the model and in the view.
    EXPECT_FALSE(model->index(0, 0).data(GridModel::GroupExpandedRole).toBool()) << how;
    EXPECT_TRUE(model->index(1, 0).data(GridModel::GroupExpandedRole).toBool()) << how;
    EXPECT_TRUE(view->isExpanded(model->index(1, 0))) << how;
    EXPECT_EQ(viewer_->currentRecordId(), id) << how;
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << how;
    // Qt draws its descending order as the upward arrow: the header shows descending as down.
    EXPECT_EQ(view->header()->sortIndicatorSection(), name) << how;
    // The header is set to the opposite of the model's order, which makes its arrow point down for
    // a descending sort.
    EXPECT_EQ(view->header()->sortIndicatorOrder(), Qt::AscendingOrder) << how;
  }
}

TEST_F(DatasetViewerTest, ExportsCanBeCancelledAndSayHowTheyEnded) {
  open(112);  // 200,000 stock movements
  const QString book = dir_.filePath(QStringLiteral("movimientos.xlsx"));
  const QString csv = dir_.filePath(QStringLiteral("movimientos.csv"));
  for (const QString& file : {book, csv}) {
    // Assigned into the same member, so the viewer's pointer stays valid; cancelAfter 3 cancels
    // after the fourth recorded call.
    progress_ = RecordingProgress();
    progress_.cancelAfter = 3;
    if (file.endsWith(QLatin1String(".csv")))
      viewer_->exportarCsvA(file);
    else
      viewer_->exportarXlsxA(file);
    EXPECT_FALSE(QFile::exists(file)) << "a cancelled export writes nothing";
    // The start text names the file being written.
    EXPECT_TRUE(progress_.started.contains(QFileInfo(file).fileName())) << progress_.started.toStdString();
    EXPECT_TRUE(progress_.result.startsWith(QStringLiteral("Exportación cancelada"))) << progress_.result.toStdString();
    EXPECT_EQ(progress_.calls.last(), QStringLiteral("hide"));
  }
  // A new progress, with no cancel this time, for a full export through the command.
  progress_ = RecordingProgress();
  viewer_->ElegirArchivo = [&csv](const QString&, const QString&) { return csv; };
  viewer_->perform(vd::app::DocumentOperation::ExportarCSV);
  // A full export reports the row count formatted with %L1, here 200000, and the path it wrote.
  EXPECT_EQ(progress_.result, QStringLiteral("%L1 filas exportadas a %2").arg(200000).arg(csv));
  // The suggested name for the next export uses the folder of the last export and starts with the
  // first five characters of the dataset's name.
  const QString offered = viewer_->sugerenciaDeArchivo(QStringLiteral("csv"));
  EXPECT_EQ(QFileInfo(offered).absolutePath(), QFileInfo(csv).absolutePath()) << "the folder used last";
  EXPECT_TRUE(QFileInfo(offered).fileName().endsWith(QLatin1String(".csv"))) << offered.toStdString();
  EXPECT_TRUE(QFileInfo(offered).completeBaseName().startsWith(viewer_->Nombre().left(5))) << offered.toStdString();
}

TEST_F(DatasetViewerTest, ColumnWidthsFollowTheFontSizeAndTheFitMeasuresTheWholeResult) {
  open(112);  // 200,000 stock movements
  GridModel* model = viewer_->model();
  QTreeView* view = viewer_->grid()->view();
  const int id = model->columnOfFieldName(QStringLiteral("Id"));
  // Sorted so that the widest Ids come last, far below the first screen.
  model->sort(id, Qt::AscendingOrder);
  viewer_->grid()->bestFit(id);
  // After the ascending sort, the last row has the largest Id, which has the most digits.
  const QString widest = model->cellDisplayText(id, model->rows().back());
  EXPECT_GE(view->columnWidth(id), QFontMetrics(view->font()).horizontalAdvance(widest))
      << "the last rows' values fit, not only the first screen's";

  // Saved widths are kept at the reference size and drawn bigger with a bigger font.
  model->setColumnWidth(id, 100);
  QFont bigger = view->font();
  // At 20 points, the width stored as 100 is drawn as 200; the on-screen width of 300 is then
  // stored as 150, so the stored value is the drawn width divided by the same factor of 2.
  bigger.setPointSizeF(20);
  viewer_->grid()->setFont(bigger);
  viewer_->grid()->applyColumnsFromModel();
  EXPECT_EQ(view->columnWidth(id), 200);
  view->header()->resizeSection(id, 300);
  EXPECT_EQ(model->gridColumn(id).width, 150) << "what is saved does not depend on the font";
}

TEST_F(DatasetViewerTest, OneTotalsDialogPicksTheFunctionAndAFormatShownAsAnExample) {
  open(100);
  GridModel* model = viewer_->model();
  // Chilean Spanish uses "." to group thousands and "," for decimals, which is why the examples
  // read "1.234" and "1.234,56".
  model->setLocale(QLocale(QLocale::Spanish, QLocale::Chile));
  const int credit = model->columnOfFieldName(QStringLiteral("Limite_credito"));
  QStringList shown, examples;
  // Replaces the dialog: it records both lists, picks the second entry of each, and returns true
  // to accept.
  viewer_->grid()->ElegirTotal = [&](SummaryDialog& dialog) {
    for (int i = 0; i < dialog.listaFunciones()->count(); ++i) shown << dialog.listaFunciones()->item(i)->text();
    for (int i = 0; i < dialog.listaFormatos()->count(); ++i) examples << dialog.listaFormatos()->item(i)->text();
    dialog.listaFunciones()->setCurrentRow(1);  // Mínimo
    dialog.listaFormatos()->setCurrentRow(1);   // 1.234,56
    return true;
  };
  // Asks for a general total on the credit limit column.
  viewer_->grid()->elegirTotal(SummaryPlace::General, QStringLiteral("Total General"), credit);
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Suma"), QStringLiteral("Mínimo"), QStringLiteral("Máximo"),
                                QStringLiteral("Contar"), QStringLiteral("Promedio")}));
  EXPECT_EQ(examples, (QStringList{QStringLiteral("1.234"), QStringLiteral("1.234,56"), QStringLiteral("12,3 %"),
                                   QStringLiteral("dd-mm-aaaa")}));
  ASSERT_EQ(model->summaries().size(), 1u);
  EXPECT_EQ(model->summaries().front().kind, SummaryKind::Minimo);
  // The second format example, "1.234,56", is stored as "#,#.00".
  EXPECT_EQ(model->summaries().front().format, QStringLiteral("#,#.00"));
  // The saved view keeps the written key, not the accented caption.
  ASSERT_TRUE(viewer_->datasetGrid().GrabarConfiguracionVista());
  vd::data::TvdQuery saved(process_);
  saved.EstablecerConexion(2);
  saved.SetTableName(QStringLiteral("configuracion_usuario"));
  saved.AddField(QStringLiteral("Datos"));
  saved.AddFilter(QStringLiteral("Id_objeto"), qint32(100));
  saved.AddFilter(QStringLiteral("Tipo_objeto"), qint32(6));
  saved.Open();
  ASSERT_FALSE(saved.Eof());
  // The summary kind is stored as Minimo, without the accent shown in the list.
  EXPECT_TRUE(saved.FieldByName(QStringLiteral("Datos")).AsString().contains(QLatin1String("<TIPO>Minimo</TIPO>")));
}

TEST_F(DatasetViewerTest, DraggingAHeaderToTheGroupBandLeavesNoGhostOverTheHeader) {
  open(100);
  viewer_->resize(900, 400);
  viewer_->show();
  QApplication::processEvents();
  QHeaderView* header = viewer_->grid()->view()->header();
  QWidget* viewport = header->viewport();
  const int city = viewer_->model()->columnOfFieldName(QStringLiteral("Ciudad"));
  // A point 10 px inside the Ciudad section, halfway down the header.
  const QPoint pressAt(header->sectionViewportPosition(city) + 10, header->height() / 2);
  // Counts visible child widgets of the header's viewport; the header shows the section it is
  // moving as such a child.
  const auto ghosts = [viewport] {
    int visible = 0;
    for (QWidget* child : viewport->findChildren<QWidget*>()) visible += child->isVisible() ? 1 : 0;
    return visible;
  };
  ASSERT_EQ(ghosts(), 0);
  // The header starts moving the section sideways and draws its moving picture...
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pressAt);
  // Moving 40 px right with the left button held starts the header's own section move.
  QMouseEvent move(QEvent::MouseMove, pressAt + QPoint(40, 0), viewport->mapToGlobal(pressAt + QPoint(40, 0)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  ASSERT_GT(ghosts(), 0) << "the header shows the section it moves";
  // ...and a drag to the group band must end that move before it takes over.
  QMouseEvent up(QEvent::MouseMove, pressAt + QPoint(40, -30), viewport->mapToGlobal(pressAt + QPoint(40, -30)),
                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // The column's place before the drag, compared once it ends.
  const int position = header->visualIndex(city);
  // The drag waits for the button to go up: let it go a moment later.
  QTimer::singleShot(50, viewport, [viewport] { QTest::mouseRelease(viewport, Qt::LeftButton); });
  QApplication::sendEvent(viewport, &up);
  QApplication::processEvents();
  EXPECT_EQ(ghosts(), 0) << "nothing stays drawn over the header";
  EXPECT_EQ(header->visualIndex(city), position) << "and the column did not move";
}

TEST_F(DatasetViewerTest, TheDemosSpanishCaptionsAreWordsNotFieldNames) {
  // The language file shipped with the sources, not a table written by the test.
  auto table = std::make_shared<vd::app::LanguageTable>(QStringLiteral(VD_SOURCE_DIR "/resources/idiomas.csv"));
  table->SetIdioma(QStringLiteral("Español"));
  viewer_->Idioma = [table]() -> const vd::app::LanguageTable* { return table.get(); };
  open(100);
  GridModel* model = viewer_->model();
  const auto caption = [model](const char* field) {
    return model->headerData(model->columnOfFieldName(QLatin1String(field)), Qt::Horizontal, Qt::DisplayRole)
        .toString();
  };
  EXPECT_EQ(caption("Fecha_alta"), QStringLiteral("Fecha de alta"));
  EXPECT_EQ(caption("Limite_credito"), QStringLiteral("Límite de crédito"));
  // A caption may be the same word as the field name.
  EXPECT_EQ(caption("Nombre"), QStringLiteral("Nombre"));
}

// An English session: the grid's own menu texts, the client's additions to them, the
// filter bar, the row count and the export's feedback all speak English; the picture of
// the header menu lands beside the other screenshots.
TEST_F(DatasetViewerTest, AnEnglishSessionGetsEnglishGridTextsAndNumbers) {
  // The English texts are set before open, so the first run already uses them; the model keeps a
  // pointer to this local.
  vd::app::InterfaceTexts english;
  english.aplicarIdioma(QStringLiteral("English"));
  viewer_->model()->setInterfaceTexts(&english);
  open(100);
  GridModel* model = viewer_->model();
  const int city = model->columnOfFieldName(QStringLiteral("Ciudad"));
  GridFilter filter;
  // An "is empty" filter on Ciudad, whose description appears at the end of the filter bar.
  filter.set({city, FilterOp::Vacio, {}});
  model->setFilter(filter);
  viewer_->show();
  QApplication::processEvents();

  std::unique_ptr<QMenu> menu(viewer_->grid()->menuDeEncabezado(city));
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text();
  // The header menu has eleven entries, excluding separators, all in English.
  EXPECT_EQ(texts, (QStringList{"Sort Ascending", "Sort Descending", "Clear Sorting", "Group By This Column", "Filter…",
                                "Clear Filter of This Column", "Hide This Column", "Show Hidden Columns", "Best Fit",
                                "Best Fit (all columns)", "Total…"}));
  auto* bar = viewer_->findChild<QLabel*>(QStringLiteral("lblFiltroActivo"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->text().endsWith(QStringLiteral("is empty"))) << bar->text().toStdString();
  model->clearFilter();
  auto* rows = viewer_->findChild<QLabel*>(QStringLiteral("lblFilas"));
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(rows->text().endsWith(QStringLiteral(" rows"))) << rows->text().toStdString();
  EXPECT_EQ(viewer_->findChild<QLineEdit*>(QStringLiteral("edtFiltro"))->placeholderText(),
            QStringLiteral("Text to search for; Enter to refresh"));

  // 20 px into the Ciudad column and 60 px down; if there were no columns, 20 px from the left.
  const QPoint at(model->columnCount() > 0 ? viewer_->grid()->view()->columnViewportPosition(city) + 20 : 20, 60);
  menu->popup(viewer_->mapToGlobal(at));
  QApplication::processEvents();
  // A popup menu is a separate window and is not included when the viewer is grabbed, so its own
  // picture is painted onto the shot at the point it opened.
  QPixmap shot = viewer_->grab();
  {
    // The painter's scope ends before the pixmap is saved.
    QPainter painter(&shot);
    painter.drawPixmap(at, menu->grab());
  }
  const QString dir = QStringLiteral(VD_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(dir + QStringLiteral("/header-menu-english.png")));
  menu->close();

  QTemporaryDir out;
  // Exports directly to a path, without the file chooser.
  viewer_->exportarCsvA(out.filePath(QStringLiteral("clientes.csv")));
  EXPECT_TRUE(progress_.started.startsWith(QStringLiteral("Exporting to clientes.csv")))
      << progress_.started.toStdString();
  EXPECT_TRUE(progress_.result.contains(QStringLiteral("rows exported to"))) << progress_.result.toStdString();
}

// A large result shows its first rows while the rest streams in: the grid can be scrolled
// (its view takes input while everything else waits), the row count grows in the status bar,
// a sort asked for meanwhile and a row opened meanwhile wait for the end, and Cancel keeps
// the rows that came, the sort then applied to them.
TEST_F(DatasetViewerTest, TheFirstRowsShowWhileTheRestStreamsAndCancelKeepsThem) {
  vd::data::TvdQuery insert(process_);
  insert.EstablecerConexion(1);
  // Dataset 960 generates 3,000,000 rows; Monto is (i * 7919) % 100003, so its values are not in
  // row order and a descending sort moves rows.
  insert.SetSQL(QStringLiteral(
      "insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) values (960, 1, 1, "
      "0, 'Muchos', 'with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000000) "
      "select i as Id, ''Ciudad '' || (i % 50) as Ciudad, (i * 7919) % 100003 as Monto from n')"));
  insert.ExecSQL();
  viewer_->SetActualId(960);
  GridModel* model = viewer_->model();
  int avances = 0;
  qsizetype primeras = 0;
  bool gridVisible = false, ordenEspera = false, abiertaDurante = false, abiertaAlFinal = false;
  QStringList textos;
  // The first progress step shows the window, saves a screenshot, counts the rows already loaded,
  // asks for a sort, and registers a callback for the end of the load.
  progress_.alAvanzar = [&](const QString& texto) {
    textos << texto;
    if (++avances == 1) {
      viewer_->show();
      QApplication::processEvents();
      const QString dir = QStringLiteral(VD_BINARY_DIR "/screenshots");
      QDir().mkpath(dir);
      viewer_->grab().save(dir + QStringLiteral("/dataset-streaming.png"));
      primeras = model->dataRowCount();
      gridVisible = !viewer_->grid()->isHidden() && viewer_->waitingHint()->isHidden();
      model->sort(model->columnOfFieldName(QStringLiteral("Monto")), Qt::DescendingOrder);
      // The sort is recorded as pending, but the rows are still in load order 0, 1.
      ordenEspera = model->pendiente() && model->rows()[0] == 0 && model->rows()[1] == 1;
      viewer_->cuandoTermineLaCarga([&] { abiertaAlFinal = !viewer_->cargando() && !model->cargando(); });
      // Copied right after registering, so false here shows the callback did not run immediately.
      abiertaDurante = abiertaAlFinal;
    }
    // At the third step, a cancelAfter of 0 makes the next Cancelado call return true, since calls
    // already has entries.
    if (avances == 3) progress_.cancelAfter = 0;  // Cancel
  };
  viewer_->EjecutarConsulta();
  // The number of rows kept after the cancel.
  const qsizetype filas = viewer_->conjunto().Query().RecordCount();
  EXPECT_GT(primeras, 0);
  EXPECT_LT(primeras, filas) << "the first screen came before the rest";
  EXPECT_TRUE(gridVisible) << "the grid shows with the first rows";
  EXPECT_EQ(progress_.permitida, viewer_->grid()->view());
  EXPECT_TRUE(textos.value(0).startsWith(QStringLiteral("Cargando «Muchos»: "))) << textos.value(0).toStdString();
  EXPECT_GE(avances, 3);
  EXPECT_TRUE(ordenEspera) << "the sort waits for the end of the load";
  EXPECT_FALSE(abiertaDurante);
  EXPECT_TRUE(abiertaAlFinal) << "what was asked for during the load runs when it ends";
  ASSERT_GT(filas, 0);
  ASSERT_LT(filas, 3000000) << "Cancel stopped the load";
  EXPECT_EQ(progress_.result,
            QStringLiteral("Consulta cancelada: «Muchos», se conservan %1 filas").arg(model->locale().toString(filas)));
  // The rows kept are whole and the sort applies to them.
  ASSERT_EQ(model->dataRowCount(), filas);
  const auto& datos = *model->dataSet();
  // Every column holds exactly that many values, so no row was kept in part.
  for (int c = 0; c < datos.FieldCount(); ++c) EXPECT_EQ(datos.Column(c).size(), filas);
  EXPECT_FALSE(model->cargando());
  const int monto = datos.FieldByName(QStringLiteral("Monto")).Index();
  qint64 mayor = 0;
  // The largest Monto among the rows kept, which the descending sort must put first.
  for (qsizetype r = 0; r < filas; ++r) mayor = std::max(mayor, datos.Column(monto).intAt(r));
  EXPECT_EQ(datos.Column(monto).intAt(model->rows()[0]), mayor);
  EXPECT_EQ(model->sourceRowOfIndex(viewer_->grid()->view()->currentIndex()), 0)
      << "the row that was current while the rows came stays current after the sort";
  EXPECT_EQ(progress_.calls.value(0), QStringLiteral("show"));
  EXPECT_EQ(progress_.calls.last(), QStringLiteral("hide"));
}

// A statement that fails after its first rows showed reaches the user as one that fails at
// once: the error, and no grid of half a result.
TEST_F(DatasetViewerTest, AStatementFailingHalfWayLeavesNoHalfResult) {
  vd::data::TvdQuery insert(process_);
  insert.EstablecerConexion(1);
  insert.SetSQL(QStringLiteral(
      "insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) values (961, 1, 1, "
      "0, 'Falla', 'with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
      "select case when i = 50000 then abs(-9223372036854775807 - 1) else i end as Id from n')"));
  insert.ExecSQL();
  viewer_->SetActualId(961);
  bool huboFilas = false;
  // Records whether the model already held rows at a progress step.
  progress_.alAvanzar = [&](const QString&) { huboFilas = viewer_->model()->dataRowCount() > 0; };
  EXPECT_THROW(viewer_->EjecutarConsulta(), vd::data::EDatabaseError);
  EXPECT_TRUE(huboFilas) << "the first rows had come";
  EXPECT_TRUE(viewer_->grid()->isHidden());
  EXPECT_FALSE(viewer_->waitingHint()->isHidden());
  // The partial rows are discarded: no data set remains, and the hint is shown instead of the
  // grid.
  EXPECT_EQ(viewer_->model()->dataSet(), nullptr);
  EXPECT_FALSE(viewer_->cargando());
}

// A statement that keeps the server busy runs while the window paints, with a Cancel in
// the status bar; Cancel stops it on the server and the viewer says so: no row came, so
// the grid is empty, and a cancel is no error.
TEST(DatasetViewerCancel, CancelStopsTheRunningStatementOnTheServer) {
  vd::test::widgetApp();
  // This test needs a running MariaDB server and is skipped without one.
  if (!vd::test::mariaDbAvailable()) GTEST_SKIP() << "the MariaDB sandbox is not running";
  auto demo = vd::test::DemoFixture::mariaDb();
  demo->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                      "values (950, 1, 1, 0, 'Lento', 'select sleep(30) as Espera')")});
  vd::data::Process process;
  SharedFormRecords compartidos;
  demo->login(process, 1);
  DatasetViewer viewer(process, compartidos);
  RecordingProgress progress;
  // The first recorded call, the "show", makes Cancelado return true.
  progress.cancelAfter = 0;  // the user presses Cancel as soon as it shows
  viewer.Progreso = &progress;
  viewer.SetActualId(950);
  QElapsedTimer timer;
  timer.start();
  EXPECT_NO_THROW(viewer.EjecutarConsulta());
  // Finishing well before 30 s shows that the statement was stopped on the server, not waited out.
  EXPECT_LT(timer.elapsed(), 15000) << "the statement did not wait its 30 s";
  EXPECT_EQ(viewer.model()->dataRowCount(), 0);
  EXPECT_TRUE(progress.started.startsWith(QStringLiteral("Ejecutando «Lento»"))) << progress.started.toStdString();
  // The cancelled run reports this text and throws nothing.
  EXPECT_EQ(progress.result, QStringLiteral("Consulta cancelada: «Lento»"));
  EXPECT_EQ(progress.calls.value(0), QStringLiteral("show"));
  EXPECT_EQ(progress.calls.last(), QStringLiteral("hide"));
}
