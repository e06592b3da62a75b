/*
 * Shows one dataset's rows in a tab: a bar of buttons with the filter box, an optional
 * activity/employee filter, an optional parameter form, and the grid, which stays behind a waiting
 * hint until a run succeeds. SetActualId must come first: it loads the definition, the script, the
 * panels and the rights, and may run the dataset at once. Runs go through EjecutarConsulta. It
 * sets cargando_ while grid_data_ calls back into ejecutarSentencia, which reads on a worker
 * thread when a progress reporter exists, and into filasRecibidas, which shows each part of the
 * rows. Actions asked for during a load wait in alTerminarCarga_ (see cuandoTermineLaCarga) and
 * run once the whole result is in. Adding, opening and deleting pass the table and rights checks
 * in puedeEditar. A form then opens through a command string sent to CallBackPrincipal. Exports go
 * through ExportFileChooser and CsvExport or XlsxExport, with progress and Cancel.
 */
#include "DatasetViewer.h"

#include "app/ENoViewerError.h"
#include "app/widgets/BusyCursor.h"
#include "app/widgets/ErrorReport.h"
#include "app/widgets/RowDesignerRegistry.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"
#include "viewers/GridModel.h"
#include "viewers/RowDesigner.h"
#include "viewers/widgets/ActivityFilterPanel.h"
#include "viewers/widgets/ExportFileChooser.h"
#include "viewers/widgets/FormChooserDialog.h"
#include "viewers/widgets/FormViewer.h"
#include "viewers/widgets/GridView.h"
#include "viewers/widgets/LecturaEnSegundoPlano.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>
#include <exception>
#include "scripting/engine/CallArgs.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/widgets/DialogScriptUi.h"
#include "viewers/CsvExport.h"
#include "viewers/XlsxExport.h"

namespace vd::viewers {

using vd::app::BusyCursor;

using F = vd::app::InterfaceTexts::Frase;

DatasetViewer::DatasetViewer(vd::data::Process& process, const SharedFormRecords& compartidos, QWidget* parent)
    : QWidget(parent),
      grid_data_(process, compartidos),
      scriptUi_(std::make_unique<vd::script::DialogScriptUi>(this)),
      script_(std::make_unique<vd::script::ScriptHost>(process)) {
  setObjectName(QStringLiteral("FrmMostrarConjuntoDato"));
  // The data layer does not run its statement itself: it hands it to the viewer, which may move it
  // to a worker thread with progress and Cancel. alRecibirFilas lets each part of the rows reach
  // the grid as it arrives.
  grid_data_.ejecutorSentencia = [this](const std::function<void()>& sentencia, vd::data::CargaPorPartes& carga) {
    ejecutarSentencia(sentencia, carga);
  };
  grid_data_.alRecibirFilas = [this](bool primeras) { filasRecibidas(primeras); };
  // Scripts show real dialogs over the viewer.
  script_->setUi(scriptUi_.get());
  script_->setDialogs(scriptUi_.get());
  // Scripts talk to the main window through the viewer's own callback.
  script_->SetCallBack([this](const QString& message) {
    if (CallBackPrincipal) CallBackPrincipal(message);
  });
  // The script sees the same query the grid shows, so its routines read the viewer's rows.
  script_->SetConjuntoDeDatos(grid_data_.conjunto().Query());
  // vdBuscadorGeneral(form, record) opens that record in that form.
  script_->Scripter().registerFunction(ConjuntoDeDatos::kDeclaracionBuscadorGeneral, [this](vd::script::CallArgs& a) {
    const int form = int(a.integer(0));
    abrirEnFormulario(form, int(a.integer(1)));
    return vd::script::Value();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);

  buttonPanel_ = new QWidget(this);
  buttonPanel_->setObjectName(QStringLiteral("pnlBotones"));
  auto* bar = new QHBoxLayout(buttonPanel_);
  bar->setContentsMargins(0, 0, 0, 0);
  // Each button runs a member function through its pointer, inside reportErrors, so an exception
  // thrown by an action is reported instead of leaving the slot.
  auto button = [this, bar](const char* name, const QString& caption, auto action) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this,
            [this, action] { vd::app::reportErrors(this, [this, action] { (this->*action)(); }); });
    bar->addWidget(b);
    return b;
  };
  agregar_ = button("btnAgregar", QStringLiteral("A&gregar"), &DatasetViewer::Agregar);
  modificar_ = button("btnModificar", QStringLiteral("&Modificar"), &DatasetViewer::Modificar);
  eliminar_ = button("btnEliminar", QStringLiteral("&Eliminar"), &DatasetViewer::Eliminar);
  // CSV has no place on the ribbon: the viewer offers it to those who may export.
  csvButton_ = button("btnExportarCSV", QStringLiteral("Exportar &CSV"), &DatasetViewer::ExportarCSV);
  // Hidden until SetActualId knows whether the session holds the export right on this dataset.
  csvButton_->setVisible(false);
  auto* label = new QLabel(QStringLiteral("Filtro"), this);
  label->setObjectName(QStringLiteral("lblFiltro"));
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("edtFiltro"));
  filter_->setPlaceholderText(frase(F::TextoABuscar));
  filter_->setClearButtonEnabled(true);
  // The filter gives Return and Enter to eventFilter, which runs the dataset with the new text.
  filter_->installEventFilter(this);
  label->setBuddy(filter_);
  auto* refresh = new QPushButton(QStringLiteral("&Actualizar"), this);
  refresh->setObjectName(QStringLiteral("btnActualizar"));
  connect(refresh, &QPushButton::clicked, this,
          [this] { vd::app::reportErrors(this, [this] { EjecutarConsulta(); }); });
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblFilas"));
  bar->addWidget(label);
  bar->addWidget(filter_, 1);
  bar->addWidget(refresh);
  bar->addWidget(status_);
  layout->addWidget(buttonPanel_);

  actividades_ = new ActivityFilterPanel(this);
  actividades_->setVisible(false);
  connect(actividades_, &ActivityFilterPanel::ejecutar, this,
          [this] { vd::app::reportErrors(this, [this] { Actualizar(); }); });
  layout->addWidget(actividades_);

  grid_ = new GridView(this);
  grid_->setModel(&grid_data_.model());
  // Any rebuild of the model, such as a filter, sort or new part of the rows, refreshes the row
  // count in the status label.
  connect(&grid_data_.model(), &GridModel::rebuilt, this, [this] { mostrarFilas(); });
  grid_->setVisible(false);  // hidden until a run succeeds
  grid_->view()->installEventFilter(this);
  connect(grid_, &GridView::rowActivated, this,
          [this] { cuandoTermineLaCarga([this] { vd::app::reportErrors(this, [this] { Modificar(); }); }); });
  connect(grid_->view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    // While rows still come, the current row is remembered by its source row. A sort or grouping
    // that rebuilds the grid at the end of the load loses the current index, and EjecutarConsulta
    // puts it back from this value.
    if (cargando_) filaDuranteCarga_ = grid_data_.model().sourceRowOfIndex(grid_->view()->currentIndex());
    seguirFilaActual();
  });
  grid_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (cargando_) return;  // its actions wait for the rows
    // The menu is parented to the viewer but owned here: it is deleted as soon as exec returns.
    std::unique_ptr<QMenu> menu(menuDeFila());
    menu->exec(grid_->view()->viewport()->mapToGlobal(at));
  });
  layout->addWidget(grid_, 1);
  // Until the first run succeeds the place of the grid says how to get the rows.
  esperando_ = new QLabel(frase(F::ComoVerDatos), this);
  esperando_->setObjectName(QStringLiteral("lblSinEjecutar"));
  esperando_->setAlignment(Qt::AlignCenter);
  esperando_->setWordWrap(true);
  esperando_->setEnabled(false);
  layout->addWidget(esperando_, 1);
  addShortcuts();
  // The employee list is read once per viewer, before any dataset id is known; SetActualId decides
  // later whether it is shown.
  CargarEmpleados();
}

// The keyboard: F5 runs the dataset again, Ctrl+F goes to the filter box, Ctrl+Insert adds
// and Delete deletes the current row (after the usual question).
void DatasetViewer::addShortcuts() {
  // WidgetWithChildrenShortcut makes each key fire only while the focus is inside this viewer, so
  // viewers open in other tabs do not react. Every action runs under reportErrors, as the buttons
  // do.
  auto shortcut = [this](const QKeySequence& keys, auto action) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this,
            [this, action] { vd::app::reportErrors(this, [this, action] { action(); }); });
  };
  shortcut(QKeySequence(Qt::Key_F5), [this] { Actualizar(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    filter_->setFocus(Qt::ShortcutFocusReason);
    filter_->selectAll();
  });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] {
    // The keys follow the buttons: a hidden button panel or record-selection mode disables adding.
    if (!buttonPanel_->isHidden() && !SeleccionandoRegistro) Agregar();
  });
  shortcut(QKeySequence(Qt::Key_Delete), [this] {
    // A current record Id of 0 means no current row, no Id column or a null Id (see
    // currentRecordId), and then Delete does nothing.
    if (!buttonPanel_->isHidden() && !SeleccionandoRegistro && grid_data_.abierto() && currentRecordId() != 0)
      Eliminar();
  });
}

// The menu of a right click on the rows: what the buttons and keys do, where the hand is.
QMenu* DatasetViewer::menuDeFila() {
  // The caller owns the returned menu and deletes it after showing it.
  auto* menu = new QMenu(this);
  auto add = [this, menu](const QString& text, const QKeySequence& keys, auto action) {
    QAction* a = menu->addAction(text, this, [this, action] { vd::app::reportErrors(this, [action] { action(); }); });
    a->setShortcut(keys);
    return a;
  };
  // Adding and deleting are offered only for rows of a real table (IdTabla not 0) and only while
  // the button panel shows.
  const bool conTabla = grid_data_.conjunto().IdTabla() != 0 && !buttonPanel_->isHidden();
  const bool hayFila = currentRecordId() != 0;
  // With a script the entry stays enabled even without a row, since Modificar hands the click to
  // the script before it looks at the current row.
  add(SeleccionandoRegistro ? QStringLiteral("Seleccionar") : QStringLiteral("Abrir"), QKeySequence(Qt::Key_Return),
      [this] { Modificar(); })
      ->setEnabled(hayFila || !script_->source().isEmpty());
  add(QStringLiteral("Copiar"), QKeySequence::Copy, [this] { grid_->copySelection(); });
  menu->addSeparator();
  // In record-selection mode only opening (which selects), copying and refreshing are offered.
  if (conTabla && !SeleccionandoRegistro) {
    add(QStringLiteral("Agregar"), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] {
      Agregar();
    })->setEnabled(derecho(kAgregar));
    add(QStringLiteral("Eliminar"), QKeySequence(Qt::Key_Delete), [this] {
      Eliminar();
    })->setEnabled(hayFila && derecho(kEliminar));
  }
  add(QStringLiteral("Actualizar"), QKeySequence(Qt::Key_F5), [this] { Actualizar(); });
  return menu;
}

void DatasetViewer::CargarEmpleados() {
  auto& process = grid_data_.conjunto().Query().process();
  // The workspace rule decides whether employees are read at all; when it says no, the activity
  // panel keeps an empty picker.
  if (!workspace_rules::cargaEmpleados(process.session.workspace)) return;
  try {
    actividades_->setEmpleados(cargarEmpleados(process), process.session.userName);
  } catch (const vd::data::EDatabaseError& e) {
    // The picker stays empty; the user hears of it when a dataset shows the filter.
    errorEmpleados_ = QStringLiteral("No se pudo cargar la lista de empleados: %1").arg(e.message());
    // The failure goes to the run log at once; the user sees it only later, in SetActualId, and
    // only if the dataset shows an activity panel.
    process.runLog().write(errorEmpleados_, true);
  }
}

void DatasetViewer::seguirFilaActual() {
  // Only where the workspace rule asks for it, the dataset's record pointer follows the grid's
  // current row.
  if (!workspace_rules::sigueFilaActual(grid_data_.conjunto().Query().process().session.workspace, ActualId())) return;
  const qsizetype row = grid_data_.model().sourceRowOfIndex(grid_->view()->currentIndex());
  auto& data = grid_data_.conjunto().Query().DataSet();
  // SetRecNo counts from 1: source row 0 becomes record 1. Row -1 (no current index) and rows past
  // the end leave the pointer where it is.
  if (row >= 0 && row < data.RecordCount()) data.SetRecNo(row + 1);
}

DatasetViewer::~DatasetViewer() {
  // The arrangement of the grid is kept when the viewer closes.
  if (grid_data_.abierto() && !grid_data_.GrabarConfiguracionVista())
    grid_data_.conjunto().Query().process().runLog().write(grid_data_.errorVista(), true);
}

void DatasetViewer::avisar(const QString& message) {
  // A caller (a test) may take the warning through Avisar; otherwise it is a warning box.
  if (Avisar)
    Avisar(message);
  else
    QMessageBox::warning(this, QStringLiteral("Vendimar"), message);
}

void DatasetViewer::SetActualId(int id) {
  // The hourglass covers the whole load, including an immediate run at the end.
  BusyCursor busy;
  // The session's texts reach the viewer after it is made; what the language table did
  // not translate takes them now.
  const auto propio = [](F f) { return vd::app::InterfaceTexts::frase(nullptr, f); };
  if (filter_->placeholderText() == propio(F::TextoABuscar)) filter_->setPlaceholderText(frase(F::TextoABuscar));
  if (esperando_->text() == propio(F::ComoVerDatos)) esperando_->setText(frase(F::ComoVerDatos));
  // Everything below reads the definition that grid_data_ loads here: the script, the table, the
  // immediate-run flag.
  grid_data_.SetActualId(id);
  if (!grid_data_.conjunto().CodigoScript().isEmpty())
    script_->setSource(grid_data_.conjunto().CodigoScript(), QStringLiteral("ConjuntoDeDatoMN%1").arg(id));
  buttonPanel_->setVisible(!workspace_rules::ocultaBotones(id));
  panelActividades_ = workspace_rules::panelActividades(grid_data_.conjunto().Query().process().session.workspace, id);
  actividades_->setVisible(panelActividades_ != workspace_rules::PanelActividades::Ninguno);
  actividades_->setTipoVisible(panelActividades_ == workspace_rules::PanelActividades::ConTipo);
  // The employee error is shown at most once per viewer, and only when a panel that needs the list
  // appears; it is cleared after showing.
  if (panelActividades_ != workspace_rules::PanelActividades::Ninguno && !errorEmpleados_.isEmpty()) {
    avisar(errorEmpleados_);
    errorEmpleados_.clear();
  }
  csvButton_->setVisible(derecho(kExportar));
  // Rights are applied after the script source is set, because Modificar is enabled when the
  // script has a Click method.
  aplicarDerechos();
  crearFormularioParametros(id);
  // The immediate run comes last, so it already uses the activity panel chosen above and its
  // filter parameters.
  if (grid_data_.conjunto().CargarInmediatamente()) EjecutarConsulta();
}

void DatasetViewer::crearFormularioParametros(int id) {
  // Each call replaces the earlier parameter form; when the id has none, no form remains.
  delete parametros_;
  parametros_ = nullptr;
  if (!workspace_rules::tieneFormularioParametros(id)) return;
  auto& process = grid_data_.conjunto().Query().process();
  // The dataset's own row in conjunto_dato is read on connection 1. No row, or a blank Parametros
  // or Formulario, means no parameter form.
  vd::data::TvdQuery fila(process);
  fila.EstablecerConexion(1);
  fila.SetTableName(QStringLiteral("conjunto_dato"));
  fila.AddField(QStringLiteral("Parametros"));
  fila.AddField(QStringLiteral("Formulario"));
  fila.AddFilter(QStringLiteral("Id"), qint32(id));
  fila.Open();
  if (fila.Eof() || fila.FieldByName(QStringLiteral("Parametros")).AsString().trimmed().isEmpty() ||
      fila.FieldByName(QStringLiteral("Formulario")).AsString().trimmed().isEmpty())
    return;
  parametros_ = new FormViewer(process, parametrosCompartidos_, PermisoOtorgado, this);
  parametros_->setObjectName(QStringLiteral("FormularioParametros"));
  parametros_->CallBackPrincipal = CallBackPrincipal;
  // The parameter form shares the main window's callback, and its query callback runs this dataset
  // again with the new values.
  parametros_->CallBackConsulta = [this] { EjecutarConsulta(); };
  parametros_->SetTabla(QStringLiteral("conjunto_dato"));
  parametros_->SetActualId(id);
  // Its fields above the grid, as tall as they need up to a fifth of a screen.
  parametros_->setMaximumHeight(qMax(150, qMin(parametros_->sizeHint().height(), 240)));
  // Index 0 puts the form above the button panel.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, parametros_);
}

void DatasetViewer::EjecutarConsulta() {
  BusyCursor busy;
  // A new run of an open result comes back where the user was: the row (by its Id) and
  // the scroll; the model keeps the order and the open groups.
  const bool otraVez = grid_data_.abierto();
  const int idActual = currentRecordId();
  const int vertical = grid_->view()->verticalScrollBar()->value();
  const int horizontal = grid_->view()->horizontalScrollBar()->value();
  // The grid hides during the run; filasRecibidas shows it again as soon as the first rows arrive.
  grid_->setVisible(false);
  esperando_->setVisible(true);
  // Extra parameters from the activity filter apply only while that panel is in use; otherwise
  // they are cleared.
  grid_data_.conjunto().SetParametrosAdicionales(panelActividades_ == workspace_rules::PanelActividades::Ninguno
                                                     ? QString()
                                                     : actividades_->filtro().parametros());
  // Actions left from an earlier run are dropped before this one starts.
  alTerminarCarga_.clear();
  filaDuranteCarga_ = -1;
  {
    // The guard clears cargando_ on both a normal end and an exception, so later requests run at
    // once and are not queued forever.
    const auto fin = qScopeGuard([this] { cargando_ = false; });
    cargando_ = true;
    try {
      // Idioma is optional; without it the run gets no language.
      grid_data_.EjecutarConsulta(filter_->text(), Idioma ? Idioma() : nullptr);
    } catch (...) {
      // A run that fails after its first rows showed leaves no grid, as one that fails at once.
      alTerminarCarga_.clear();
      grid_->setVisible(false);
      esperando_->setVisible(true);
      throw;
    }
  }
  esperando_->setVisible(false);
  grid_->setVisible(true);
  grid_->applyColumnsFromModel();
  // Only a repeated run returns to the earlier row and scroll; a first run has nothing to return
  // to.
  if (otraVez) volverA(idActual, vertical, horizontal);
  // A sort or grouping asked for during the load rebuilt the grid at its end: the row the
  // user was on stays current and in sight.
  if (!otraVez && !grid_->view()->currentIndex().isValid() && filaDuranteCarga_ >= 0) {
    const QModelIndex index = grid_data_.model().indexOfSourceRow(filaDuranteCarga_);
    if (index.isValid()) {
      grid_->view()->setCurrentIndex(index);
      grid_->view()->scrollTo(index);
    }
  }
  // A grid opens on its first row, so what acts on the current row works at once.
  if (!grid_->view()->currentIndex().isValid()) grid_->view()->setCurrentIndex(grid_data_.model().index(0, 0));
  mostrarFilas();
  // A problem with the saved arrangement is shown as a warning after the rows, without stopping
  // the run.
  if (!grid_data_.errorVista().isEmpty()) avisar(grid_data_.errorVista());
  // What the user asked for while the rows came (opening a row runs the script's Click)
  // runs now, on the whole result.
  const auto pendientes = std::move(alTerminarCarga_);
  alTerminarCarga_.clear();
  for (const auto& accion : pendientes) accion();
}

// The first rows of a run show at once: the grid replaces the waiting hint, sized to them;
// the rest keeps coming while the grid can be scrolled. Whatever waits for the end of the
// load (a sort, a grouping) shows the hourglass; else the cursor says only that work goes on.
void DatasetViewer::filasRecibidas(bool primeras) {
  // primeras is true only for the first part of a run; later parts only update the cursor, the
  // count and the progress.
  if (primeras) {
    esperando_->setVisible(false);
    grid_->setVisible(true);
    grid_->applyColumnsFromModel();
    if (!grid_->view()->currentIndex().isValid()) grid_->view()->setCurrentIndex(grid_data_.model().index(0, 0));
  }
  // This replaces the cursor that the run's BusyCursor pushed; it does not push another one.
  QApplication::changeOverrideCursor(grid_data_.model().pendiente() ? Qt::WaitCursor : Qt::BusyCursor);
  mostrarFilas();
  // Progress shows the rows read so far, formatted as in filasDeResultado.
  if (Progreso) Progreso->MostrarAvance(frase(F::CargandoFilas).arg(Nombre(), filasDeResultado()));
}

void DatasetViewer::cuandoTermineLaCarga(const std::function<void()>& accion) {
  // During a load the action waits in the queue that EjecutarConsulta empties at the end;
  // otherwise it runs now.
  if (cargando_)
    alTerminarCarga_.push_back(accion);
  else
    accion();
}

// The statement runs on a worker thread (see LecturaEnSegundoPlano): the rows reach the grid
// in parts as they arrive, and the grid can be scrolled meanwhile.
void DatasetViewer::ejecutarSentencia(const std::function<void()>& sentencia, vd::data::CargaPorPartes& carga) {
  // Without a progress reporter the statement runs on this thread and blocks until all rows are
  // in.
  if (!Progreso) {
    sentencia();
    return;
  }
  vd::data::TvdQuery& consulta = grid_data_.conjunto().Query();
  try {
    // When the connection cannot be prepared, the statement runs here anyway, so its own error
    // tells the user what is missing.
    consulta.PrepararConexion();
  } catch (const std::exception&) {
    sentencia();  // without a back-end the statement says what is missing, here
    return;
  }
  LecturaEnSegundoPlano lectura{*Progreso, this, grid_->view(), frase(F::EjecutandoConsulta).arg(Nombre())};
  bool cancelada = false;
  try {
    // ejecutar returns true when the user cancelled. Each arriving part goes to
    // grid_data_.recibirFilas.
    cancelada = lectura.ejecutar(consulta, carga, sentencia, [this] { grid_data_.recibirFilas(); });
  } catch (...) {
    // The progress is ended even when the read throws; then the exception goes on to
    // EjecutarConsulta.
    Progreso->TerminarTrabajo(frase(F::ConsultaTerminada).arg(Nombre(), filasDeResultado()));
    throw;
  }
  const bool conFilas = consulta.RecordCount() > 0;
  // There are three endings: finished; cancelled with some rows read, which keep their count; or
  // cancelled before any row.
  Progreso->TerminarTrabajo(!cancelada ? frase(F::ConsultaTerminada).arg(Nombre(), filasDeResultado())
                            : conFilas ? frase(F::ConsultaCanceladaConFilas).arg(Nombre(), filasDeResultado())
                                       : frase(F::ConsultaCancelada).arg(Nombre()));
}

// "1 fila", "1.997 filas": the result's rows as the session's language writes numbers.
QString DatasetViewer::filasDeResultado() {
  // This counts the whole result, not the rows the grid's filter leaves.
  const qsizetype total = grid_data_.conjunto().Query().RecordCount();
  const QLocale& locale = grid_data_.model().locale();
  // For example, 1 gives the single-row phrase, and 1997 gives the plural phrase with "1.997" in a
  // locale that groups with dots.
  return total == 1 ? frase(F::UnaFila) : frase(F::Filas).arg(locale.toString(total));
}

void DatasetViewer::volverA(int id, int vertical, int horizontal) {
  QTreeView* view = grid_->view();
  if (id != 0) {
    // The row is found again by its Id, not by its position, since the new run may add or drop
    // rows. An Id that is no longer present leaves the current index as the run set it.
    const QModelIndex index = grid_data_.model().indexOfSourceRow(filaConId(id));
    if (index.isValid()) view->setCurrentIndex(index);
  }
  // Without this layout pass, the scroll bars would still have the ranges of the old rows and
  // would clamp the restored values.
  view->doItemsLayout();  // the scroll ranges of the new rows
  view->verticalScrollBar()->setValue(vertical);
  view->horizontalScrollBar()->setValue(horizontal);
}

const vd::data::MemColumn* DatasetViewer::columnaId() const {
  const auto* data = grid_data_.model().dataSet();
  const vd::data::TField* campo = data ? data->FindField(QStringLiteral("Id")) : nullptr;
  // Returns null when the model has no dataset or the dataset has no "Id" field.
  return campo ? &data->Column(campo->Index()) : nullptr;
}

qsizetype DatasetViewer::filaConId(int id) const {
  const vd::data::MemColumn* column = columnaId();
  if (!column) return -1;
  // This is a linear scan that returns the first row with that Id; null Ids never match, and -1
  // means none was found.
  for (qsizetype row = 0; row < column->size(); ++row)
    if (!column->isNull(row) && column->intAt(row) == id) return row;
  return -1;
}

// "2,000 filas", or "120 de 2,000 filas" while the grid's filter leaves rows out.
void DatasetViewer::mostrarFilas() {
  // Before a first run, or after a failed one, the label stays empty.
  if (!grid_data_.abierto()) {
    status_->clear();
    return;
  }
  const qsizetype total = grid_data_.conjunto().Query().RecordCount();
  const qsizetype shown = grid_data_.model().dataRowCount();
  const QString filas = filasDeResultado();
  // When the grid's filter hides rows, both counts show: with 120 of 2000 shown, the label gives
  // the shown count in the model's locale followed by the plural phrase for 2000.
  status_->setText(shown == total ? filas : frase(F::DeFilas).arg(grid_data_.model().locale().toString(shown), filas));
}

void DatasetViewer::Actualizar() { EjecutarConsulta(); }

bool DatasetViewer::offers(vd::app::DocumentOperation operation) const {
  using Op = vd::app::DocumentOperation;
  // Four operations are always offered. The designer operations are offered only when rowDesigner
  // names a kind for this dataset's table.
  switch (operation) {
    case Op::Actualizar:
    case Op::Agregar:
    case Op::Exportar:
    case Op::ExportarCSV: return true;
    case Op::Configurar:
    case Op::Parametros:
    case Op::FormularioParametros:
    case Op::EditarScript:
      return rowDesigner(operation, grid_data_.conjunto().IdTabla()).kind != RowDesigner::Kind::Ninguno;
    default: return false;
  }
}

void DatasetViewer::DisenarFila(vd::app::DocumentOperation operation) {
  const RowDesigner designer = rowDesigner(operation, grid_data_.conjunto().IdTabla());
  const int id = currentRecordId();
  // Designing needs a current row; without one, or without a designer kind, nothing happens.
  if (designer.kind == RowDesigner::Kind::Ninguno || id == 0) return;
  if (designer.kind == RowDesigner::Kind::Mensaje) {
    // A Mensaje kind does no work here: it sends mensajeDiseno's text to the main window.
    if (CallBackPrincipal) CallBackPrincipal(mensajeDiseno(designer.tabla, id));
    return;
  }
  if (const auto* disenar = Disenadores ? Disenadores->find(operation, designer.tabla) : nullptr) {
    // A registered designer gets the process, the row's Id and the viewer; when it returns true,
    // the dataset runs again to show the change.
    if ((*disenar)({grid_data_.conjunto().Query().process(), id, this})) EjecutarConsulta();
    return;
  }
  // A designer named but not registered is reported as an ENoViewerError, which reportErrors in
  // the callers shows.
  throw vd::app::ENoViewerError(QStringLiteral("La fila %1 de %2 se edita con %3, que este cliente aún no incluye.")
                                    .arg(id)
                                    .arg(designer.tabla, designer.nombre));
}

void DatasetViewer::perform(vd::app::DocumentOperation operation) {
  using Op = vd::app::DocumentOperation;
  switch (operation) {
    case Op::Actualizar: Actualizar(); break;
    case Op::Agregar: Agregar(); break;
    case Op::Exportar: Exportar(); break;
    case Op::ExportarCSV: ExportarCSV(); break;
    case Op::Configurar:
    case Op::Parametros:
    case Op::FormularioParametros:
    case Op::EditarScript: DisenarFila(operation); break;
    default: break;
  }
}

// The save dialog opens in the folder used last (else the documents folder) with the
// dataset's name; an existing file is replaced only after asking, and only once the new
// one is complete. Empty when the user gives up.
QString DatasetViewer::archivoParaExportar(const QString& filtro, const QString& extension) {
  // ElegirArchivo and Confirmar are passed on, so a caller (a test) can replace both the save
  // dialog and the overwrite question.
  return ExportFileChooser{ElegirArchivo, Confirmar}.elegir(this, frase(F::Exportar), Nombre(), filtro, extension);
}

QString DatasetViewer::sugerenciaDeArchivo(const QString& extension) const {
  return ExportFileChooser::sugerencia(Nombre(), extension);
}

QString DatasetViewer::frase(vd::app::InterfaceTexts::Frase f) const {
  return vd::app::InterfaceTexts::frase(grid_data_.model().interfaceTexts(), f);
}

QString DatasetViewer::filtroDeArchivos(vd::app::InterfaceTexts::Frase tipo) const {
  // The two phrases are joined with ";;", the separator Qt's file dialogs use between filters.
  return frase(tipo) + QStringLiteral(";;") + frase(F::TodosLosArchivos);
}

void DatasetViewer::ExportarCSV() {
  // Nothing happens while no result is open.
  if (!grid_data_.abierto()) return;
  const QString file = archivoParaExportar(filtroDeArchivos(F::FiltroCsv), QStringLiteral("csv"));
  if (file.isEmpty()) {
    // The progress always ends hidden, also when nothing was written.
    if (Progreso) Progreso->ActualizaProgreso(false, 0, 0, 0);
    return;
  }
  exportarCsvA(file);
}

void DatasetViewer::Exportar() {
  if (!grid_data_.abierto()) return;
  const QString file = archivoParaExportar(filtroDeArchivos(F::FiltroXlsx), QStringLiteral("xlsx"));
  if (!file.isEmpty()) exportarXlsxA(file);
}

void DatasetViewer::exportarCsvA(const QString& archivo) { exportar(archivo, true); }
void DatasetViewer::exportarXlsxA(const QString& archivo) { exportar(archivo, false); }

// Both exports show their progress with a Cancel in the status bar, keep the window
// painting between steps, and say how they ended.
void DatasetViewer::exportar(const QString& archivo, bool csv) {
  // A CSV writes every row of the query, while the workbook writes what the model shows. The final
  // message counts the same rows.
  const qint64 filas = csv ? grid_data_.conjunto().Query().RecordCount() : grid_data_.model().dataRowCount();
  // The message starts as a failure, so if an export throws, the guard ends the progress with that
  // message.
  QString resultado = frase(F::NoSePudoExportar).arg(archivo);
  if (Progreso) {
    Progreso->ActualizaProgreso(true, 0, int(filas), 0);
    Progreso->IniciarTrabajo(frase(F::Exportando).arg(QFileInfo(archivo).fileName()));
  }
  // The guard hides the progress and reports resultado whether the export returns or throws.
  const auto fin = qScopeGuard([&] {
    if (!Progreso) return;
    Progreso->ActualizaProgreso(false, 0, 0, 0);
    Progreso->TerminarTrabajo(resultado);
  });
  // This paint makes the progress bar appear before the first row is written.
  QApplication::processEvents();
  const auto paso = [this](qint64 maximo, qint64 progreso) {
    // std::nullopt leaves the bar's visibility as it is and updates only its range and value.
    if (Progreso) Progreso->ActualizaProgreso(std::nullopt, 0, int(maximo), int(progreso));
    QApplication::processEvents();
  };
  // Cancelling needs a progress reporter; without one, an export always runs to the end.
  const auto cancelado = [this] { return Progreso && Progreso->Cancelado(); };
  const bool completo =
      csv ? CsvExport::ExportarCSV(grid_data_.model(), archivo, paso, cancelado, CsvExport::Opciones::configuradas())
          : XlsxExport::Exportar(grid_data_.model(), archivo, Nombre(), paso, cancelado);
  resultado = completo ? frase(F::FilasExportadas).arg(grid_data_.model().locale().toString(filas), archivo)
                       : frase(F::ExportacionCancelada).arg(archivo);
}

int DatasetViewer::currentRecordId() const {
  const vd::data::MemColumn* column = columnaId();
  const qsizetype row = grid_data_.model().sourceRowOfIndex(grid_->view()->currentIndex());
  // 0 means no Id column, no current row or a null Id; callers treat 0 as "no record".
  if (!column || row < 0 || column->isNull(row)) return 0;
  return int(column->intAt(row));
}

void DatasetViewer::Modificar() {
  // A dataset whose script handles the click decides itself what opening a row means.
  if (!script_->source().isEmpty() &&
      script_->ExisteMetodo(QStringLiteral("ConjuntoDeDatos"), QStringLiteral("Click"))) {
    script_->runRoutine(QStringLiteral("ClickConjuntoDeDatos"));
    return;
  }
  const int id = currentRecordId();
  if (id == 0) return;
  // In selection mode, the current record is handed to whoever asked for a selection, and no form
  // opens.
  if (SeleccionandoRegistro) {
    Q_EMIT registroSeleccionado(id);
    return;
  }
  if (!puedeEditar(kModificar)) return;
  MostrarFormulario(id);
}

void DatasetViewer::Agregar() {
  if (!puedeEditar(kAgregar)) return;
  MostrarFormulario(0);
}

bool DatasetViewer::derecho(int codigo) const {
  // Without a PermisoOtorgado callback, every right is denied.
  return PermisoOtorgado && PermisoOtorgado(vd::app::ObjectKind::Dataset, ActualId(), codigo);
}

bool DatasetViewer::puedeEditar(int codigo) {
  // Rows that do not come from a table (IdTabla 0) cannot be edited, whatever the rights.
  if (grid_data_.conjunto().IdTabla() == 0) {
    informar(
        QStringLiteral("Las filas de «%1» no pertenecen a una tabla: no se agregan, modifican ni eliminan desde aquí.")
            .arg(Nombre()));
    return false;
  }
  if (derecho(codigo)) return true;
  static const char* const verbos[] = {"", "", "", "agregar", "modificar", "eliminar"};
  // The verb in the message is taken from verbos at the index of the right's code.
  informar(QStringLiteral("No tiene permiso para %1 registros en «%2».").arg(QLatin1String(verbos[codigo]), Nombre()));
  return false;
}

void DatasetViewer::informar(const QString& message) {
  if (Informar)
    Informar(message);
  else
    QMessageBox::information(this, QStringLiteral("Vendimar"), message);
}

// The buttons say at once what the session's rights allow on this dataset.
void DatasetViewer::aplicarDerechos() {
  const bool conTabla = grid_data_.conjunto().IdTabla() != 0;
  const bool scriptAbre =
      !script_->source().isEmpty() && script_->ExisteMetodo(QStringLiteral("ConjuntoDeDatos"), QStringLiteral("Click"));
  const struct {
    QPushButton* button;
    bool enabled;
    const char* why;
  } states[] = {
      {agregar_, conTabla && derecho(kAgregar), "agregar"},
      {modificar_, scriptAbre || (conTabla && derecho(kModificar)), "modificar"},
      {eliminar_, conTabla && derecho(kEliminar), "eliminar"},
  };
  for (const auto& s : states) {
    s.button->setEnabled(s.enabled);
    // A disabled button's tooltip gives the reason: a missing right when the rows have a table,
    // otherwise that they have none. An enabled button has no tooltip.
    s.button->setToolTip(s.enabled ? QString()
                         : conTabla
                             ? QStringLiteral("No tiene permiso para %1 registros aquí").arg(QLatin1String(s.why))
                             : QStringLiteral("Las filas de este conjunto de datos no pertenecen a una tabla"));
  }
}

void DatasetViewer::MostrarFormulario(int idRegistro) {
  if (grid_data_.conjunto().IdTabla() == 0) return;
  // The grid's arrangement is saved before a form opens; a failure is only a warning and the form
  // still opens.
  if (grid_data_.abierto() && !grid_data_.GrabarConfiguracionVista()) avisar(grid_data_.errorVista());
  FormChooser chooser;
  chooser.SetListaFormularios(grid_data_.conjunto().ListaFormularios());
  chooser.SetIdTabla(grid_data_.conjunto().Query().process(), grid_data_.conjunto().IdTabla(), PermisoOtorgado);
  int form = 0;
  // No form: the user is told. One form: it opens directly. Several: the ElegirFormulario callback
  // or the dialog chooses. A choice of 0 means the user gave up.
  if (chooser.FormulariosDisponibles() == 0) {
    informar(QStringLiteral("No hay formularios disponibles para esta tabla"));
    return;
  }
  if (chooser.FormulariosDisponibles() == 1) {
    form = chooser.forms().first().id;
  } else if (ElegirFormulario) {
    form = ElegirFormulario(chooser);
  } else {
    FormChooserDialog dialog(chooser, this);
    if (dialog.exec() == QDialog::Accepted) form = dialog.IdFormulario();
  }
  if (form != 0) abrirEnFormulario(form, idRegistro);
}

// The record travels in the shared parameter record; the main window opens the form.
void DatasetViewer::abrirEnFormulario(int form, int idRegistro) {
  // The record goes in the process's shared parameters, for example "IdRegistro=5"; Agregar passes
  // 0, so the form opens a new record.
  grid_data_.conjunto().Query().process().parametros.setText(QStringLiteral("IdRegistro=%1").arg(idRegistro));
  // For form 12 on page tag 3, the main window receives
  // "Accion=MostrarFormulario;Tabla=formulario;Id=12;Disenando=0;PaginaOrigen=3".
  if (CallBackPrincipal)
    CallBackPrincipal(QStringLiteral("Accion=MostrarFormulario;Tabla=%1;Id=%2;Disenando=%3;PaginaOrigen=%4")
                          .arg(QStringLiteral("formulario"))
                          .arg(form)
                          .arg(0)
                          .arg(TagPagina));
}

void DatasetViewer::Eliminar() {
  if (!puedeEditar(kEliminar)) return;
  const QString question = QStringLiteral("¿Desea realmente eliminar este registro?");
  // Without a Confirmar callback, a question box asks, with No as the default button.
  const bool yes = Confirmar
                       ? Confirmar(question)
                       : QMessageBox::question(this, QStringLiteral("Vendimar"), question,
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  if (yes) {
    const int id = currentRecordId();
    // The table's name and its data-source connection are looked up in "tabla" by IdTabla, and the
    // row is deleted by Id on that connection. With no such table row, nothing is deleted.
    auto& process = grid_data_.conjunto().Query().process();
    vd::data::TvdQuery tabla(process);
    tabla.EstablecerConexion(1);
    tabla.SetTableName(QStringLiteral("tabla"));
    tabla.AddField(QStringLiteral("Nombre"));
    tabla.AddField(QStringLiteral("Id_origen_dato"));
    tabla.AddFilter(QStringLiteral("Id"), qint32(grid_data_.conjunto().IdTabla()));
    tabla.Open();
    if (!tabla.Eof()) {
      vd::data::TvdQuery borrar(process);
      borrar.EstablecerConexion(tabla.FieldByName(QStringLiteral("Id_origen_dato")).AsInteger());
      borrar.SetTableName(tabla.FieldByName(QStringLiteral("Nombre")).AsString());
      borrar.AddFilter(QStringLiteral("Id"), qint32(id));
      borrar.Delete();
    }
  }
  // The dataset runs again whether or not the user confirmed the deletion.
  EjecutarConsulta();
}

bool DatasetViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filter_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return or Enter in the filter box runs the dataset and is consumed, so it goes no further.
    // Every other event takes the default path.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      vd::app::reportErrors(this, [this] { Actualizar(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vd::viewers
