/*
 * Shows a FormRuntime's record as a form of widgets, with a save/close bar shown only for the
 * "formulario" table. construirComponentes turns the runtime's components into editors, grids and
 * buttons and hands them to the FormLayoutArea. editores_ and grillas_ are kept so the runtime's
 * callbacks can refresh editors and grids, and both lists are emptied before every rebuild. Calls
 * into the runtime go through conErrores, which reports exceptions and leaves the form usable.
 * Host services come through optional std::function members, with message boxes used where those
 * are unset.
 */
#include "FormViewer.h"

#include "SelectFieldDialog.h"

#include "app/LanguageTable.h"
#include "app/widgets/BusyCursor.h"
#include "app/widgets/ErrorReport.h"
#include "data/EClientError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/widgets/DialogScriptUi.h"
#include "viewers/ConsultaRelacionada.h"
#include "viewers/FormButtonActions.h"
#include "viewers/FormChooser.h"
#include "viewers/FormatosColumnas.h"
#include "viewers/ReferenciaTabla.h"
#include "viewers/widgets/FormChooserDialog.h"
#include "viewers/widgets/FormLayoutArea.h"
#include "viewers/widgets/LayoutCustomizer.h"
#include "viewers/widgets/RecordPickerDialog.h"
#include "viewers/widgets/RelatedDatasetGrid.h"
#include "viewers/widgets/SelectRecordDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace vd::viewers {

using Grabacion = RegistroFormulario::Grabacion;
using vd::app::BusyCursor;

// The runtime's callbacks are wired before any record loads. registroCambiado rereads every
// editor; referenciaCambiada rereads only editors bound to that field, case-insensitively;
// conjuntoActualizado sends a dataset's rows to its grid by dataset index.
FormViewer::FormViewer(vd::data::Process& process, SharedFormRecords& compartidos, vd::app::PermisoOtorgado permiso,
                       QWidget* parent)
    : QWidget(parent),
      process_(process),
      compartidos_(compartidos),
      permiso_(permiso),
      scriptUi_(std::make_unique<vd::script::DialogScriptUi>(this)),
      runtime_(process, compartidos, permiso) {
  setObjectName(QStringLiteral("FrmMostrarFormulario"));
  runtime_.setScriptUi(scriptUi_.get());
  runtime_.script().setDialogs(scriptUi_.get());
  // The host callbacks are read at call time, so the host may set them after construction.
  runtime_.callBackPrincipal = [this](const QString& message) {
    if (CallBackPrincipal) CallBackPrincipal(message);
  };
  runtime_.cambiarTitulo = [this](const QString& title) {
    if (CambiarTitulo) CambiarTitulo(title);
  };
  runtime_.registroCambiado = [this] { leerEditores(); };
  runtime_.referenciaCambiada = [this](const QString& campo) {
    for (const EditorEnPantalla& e : editores_)
      if (e.campo.compare(campo, Qt::CaseInsensitive) == 0) e.leer();
  };
  runtime_.conjuntoActualizado = [this](int index) {
    // Ignores indexes outside grillas_ and null entries, which are datasets without a grid.
    if (index < 0 || index >= grillas_.size() || !grillas_[index]) return;
    const auto& c = runtime_.conjuntos()[size_t(index)];
    // A dataset without a query passes null rows along with its error.
    grillas_[index]->setRows(c.query ? &c.query->DataSet() : nullptr, c.error);
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  botones_ = new QWidget(this);
  auto* bar = new QHBoxLayout(botones_);
  bar->setContentsMargins(8, 6, 8, 6);
  grabarYCerrar_ = new QPushButton(QStringLiteral("Grabar y Cerrar"), botones_);
  grabar_ = new QPushButton(QStringLiteral("Grabar"), botones_);
  cerrar_ = new QPushButton(QStringLiteral("Cerrar"), botones_);
  grabarYCerrar_->setObjectName(QStringLiteral("btnGrabarYCerrar"));
  grabar_->setObjectName(QStringLiteral("btnGrabar"));
  cerrar_->setObjectName(QStringLiteral("btnCerrar"));
  grabar_->setToolTip(QStringLiteral("Grabar el registro (Ctrl+S)"));
  for (QPushButton* b : {grabarYCerrar_, grabar_, cerrar_}) {
    // Enter never triggers these buttons, and Tab alone focuses them, so a click on a button
    // leaves the focus in the editor.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    b->setMinimumWidth(b->sizeHint().width() + 16);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  estadoDiseno_ = new QLabel(QStringLiteral("En modo de diseño"), botones_);
  estadoDiseno_->setObjectName(QStringLiteral("lblEstadoDiseno"));
  estadoDiseno_->hide();
  bar->addWidget(estadoDiseno_);
  // Hidden until SetActualId finds the "formulario" table.
  botones_->hide();
  layout->addWidget(botones_);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  area_ = new FormLayoutArea(scroll_);
  area_->setObjectName(QStringLiteral("LayoutArea"));
  scroll_->setWidget(area_);
  layout->addWidget(scroll_, 1);

  connect(grabarYCerrar_, &QPushButton::clicked, this, [this] {
    // Closes only after a save that returned true.
    if (Grabar()) Cerrar();
  });
  connect(grabar_, &QPushButton::clicked, this, [this] { Grabar(); });
  connect(cerrar_, &QPushButton::clicked, this, [this] { Cerrar(); });
}

FormViewer::~FormViewer() = default;

void FormViewer::informar(const QString& message) {
  if (Informar)
    Informar(message);
  else
    QMessageBox::information(this, QStringLiteral("Vendimar"), message);
}

bool FormViewer::confirmar(const QString& question) {
  // Without Confirmar, the box defaults to No.
  if (Confirmar) return Confirmar(question);
  return QMessageBox::question(this, QStringLiteral("Vendimar"), question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

// Errors of the database and of the script reach the user as the application shows them;
// the form stays as it was.
bool FormViewer::conErrores(const std::function<void()>& action) {
  // With Informar set, the three exception families are caught here and their messages shown; the
  // specific types come first so their own text is used. Without it, reportErrors runs the action.
  // Returns true only when the action finished without throwing.
  if (Informar) {
    try {
      action();
      return true;
    } catch (const vd::data::EClientError& e) {
      Informar(e.message());
    } catch (const vd::script::ScriptError& e) {
      Informar(e.toString());
    } catch (const std::exception& e) {
      Informar(QString::fromUtf8(e.what()));
    }
    return false;
  }
  return vd::app::reportErrors(this, action);
}

void FormViewer::SetActualId(int id) {
  // The order matters: lists are emptied before the load so callbacks see nothing stale.
  // Components are built, captions translated, load events run, and only then do editors read the
  // values scripts may have set. After a load error the form is still built from the runtime's
  // state.
  const BusyCursor busy;
  editores_.clear();
  grillas_.clear();
  conErrores([&] { runtime_.SetActualId(id); });
  botones_->setVisible(runtime_.Tabla() == QLatin1String("formulario"));
  construirComponentes();
  traducirTextos();
  conErrores([&] { runtime_.ejecutarEventosDeCarga(); });
  leerEditores();
  // A script may have asked for more mandatory fields while loading.
  for (const EditorEnPantalla& e : editores_) area_->setMandatory(e.componente, runtime_.esObligatorio(e.campo));
  actualizarBotones();
  // For "formulario" the global dataset is refreshed last, after scripts had their turn.
  if (runtime_.Tabla() == QLatin1String("formulario")) runtime_.registro().ActualizarConjuntoDeDatosGlobal();
}

void FormViewer::construirComponentes() {
  // deleteLater postpones destruction to the event loop, so a widget whose signal led to this
  // rebuild is not destroyed inside its own handler.
  for (QWidget* w : std::as_const(widgets_)) w->deleteLater();
  widgets_.clear();
  // Tables other than "formulario" are always editable; there, the permission to save decides.
  const bool editable = runtime_.puedeGrabar() || runtime_.Tabla() != QLatin1String("formulario");
  AccionesDeEditor acciones;
  // A failing change or exit event is reported by conErrores instead of reaching the editor.
  acciones.cambiado = [this](const QString& componente) { conErrores([&] { runtime_.campoCambiado(componente); }); };
  acciones.salida = [this](const QString& componente) {
    conErrores([&] { runtime_.EjecutarEvento(componente, QStringLiteral("OnExit")); });
  };
  acciones.referencia = [this](const QString& campo, int boton) { accionDeReferencia(campo, boton); };
  // Enter is wired only when the host gave CallBackConsulta; variables are refreshed from the
  // record first so the query sees current values.
  if (CallBackConsulta)
    acciones.enter = [this] {
      conErrores([&] {
        runtime_.registro().ActualizarVariables();
        CallBackConsulta();
      });
    };
  for (const FormRuntime::Componente& c : runtime_.componentes()) {
    QWidget* w = nullptr;
    if (c.layout.tipo == QLatin1String("campo")) {
      EditorEnPantalla e = crearEditorDeCampo(runtime_, c, acciones, area_);
      if (!e.widget) continue;
      w = e.widget;
      // Reference editors keep their follow button, so they are limited rather than disabled.
      if (auto* reference = qobject_cast<ReferenceEditor*>(w))
        reference->setEditable(editable);
      else
        w->setEnabled(editable);
      editores_.append(e);
    } else if (c.layout.tipo == QLatin1String("conjunto-datos")) {
      const FormRuntime::ConjuntoRelacionado& conjunto = runtime_.conjuntos()[size_t(c.conjunto)];
      // Adding and deleting also need an editable form; modifying follows only the dataset's own
      // flag.
      auto* grid = new RelatedDatasetGrid(c.layout.idConjuntoDeDatos, conjunto.agregar && editable, conjunto.modificar,
                                          conjunto.eliminar && editable, area_);
      // If the column formats fail to load, the error is shown and the grid is still used.
      conErrores([&] {
        grid->setFormats(FormatosColumnas::leer(process_, c.layout.idConjuntoDeDatos, conjunto.consulta->IdTabla()));
      });
      grid->setRows(conjunto.query ? &conjunto.query->DataSet() : nullptr, conjunto.error);
      const int idConjunto = c.layout.idConjuntoDeDatos;
      connect(grid, &RelatedDatasetGrid::agregar, this, [this, idConjunto] {
        // Id 0 means the record is not saved yet and has no id to relate to.
        if (runtime_.registro().IdRegistro() == 0) {
          informar(
              QStringLiteral("Debe grabar el registro actual antes de crear un registro relacionado en otra tabla"));
          return;
        }
        abrirFormularioDeConjunto(idConjunto, 0);
      });
      connect(grid, &RelatedDatasetGrid::modificar, this,
              [this, idConjunto](int id) { abrirFormularioDeConjunto(idConjunto, id); });
      connect(grid, &RelatedDatasetGrid::eliminar, this,
              [this, idConjunto](int id) { eliminarRelacionado(idConjunto, id); });
      while (grillas_.size() < c.conjunto) grillas_.append(nullptr);
      grillas_.insert(c.conjunto, grid);
      w = grid;
    } else if (c.layout.tipo == QLatin1String("boton")) {
      auto* button = new QPushButton(c.layout.textoBoton, area_);
      button->setToolTip(QStringLiteral("Componente: %1").arg(c.layout.nombre));
      button->setAutoDefault(false);
      const QString nombre = c.layout.nombre;
      const QString caption = c.layout.textoBoton;
      connect(button, &QPushButton::clicked, this, [this, nombre, caption] {
        // The caption picks a built-in action for the profile: loading a file, opening the
        // attachment, or otherwise ClickBoton, whose non-empty message is shown.
        const BotonIncorporado boton = botonIncorporado(process_.perfil(), caption);
        if (boton.accion == AccionDeBoton::CargarArchivo) {
          QString filtro = QStringLiteral("Archivos CSV (*.csv)");
          const QString archivo = QFileDialog::getOpenFileName(
              this, caption, QString(), QStringLiteral("Todos lo archivos (*.*);;Archivos CSV (*.csv)"), &filtro);
          if (!archivo.isEmpty()) conErrores([&] { runtime_.CargarArchivo(archivo); });
          return;
        }
        if (boton.accion == AccionDeBoton::VerArchivo) {
          QString ruta;
          // A failed lookup stops here, after its error was shown.
          if (!conErrores([&] { ruta = runtime_.ArchivoAdjunto(); })) return;
          if (ruta.isEmpty())
            informar(QStringLiteral("El registro no tiene un archivo"));
          else
            QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
          return;
        }
        const BusyCursor busy;
        QString mensaje;
        conErrores([&] { mensaje = runtime_.ClickBoton(nombre, caption); });
        if (!mensaje.isEmpty()) informar(mensaje);
      });
      w = button;
    }
    if (!w) continue;
    // widgets_ keeps the component names in their own case; the layout area lower-cases them.
    w->setObjectName(c.layout.nombre);
    widgets_.insert(c.layout.nombre, w);
  }
  area_->build(runtime_.disposicion(), widgets_);
}

// A case-insensitive linear search, because widgets_ keys keep their own case.
QWidget* FormViewer::componente(const QString& nombre) const {
  for (auto it = widgets_.begin(); it != widgets_.end(); ++it)
    if (it.key().compare(nombre, Qt::CaseInsensitive) == 0) return it.value();
  return nullptr;
}

void FormViewer::traducirTextos() {
  // Does nothing without a language table. Keys combine the table, the record's id and the
  // component or group name; an empty translation keeps the current text. Must follow
  // construirComponentes, since it edits the labels just built.
  const vd::app::LanguageTable* idioma = Idioma ? Idioma() : nullptr;
  if (!idioma) return;
  for (const FormRuntime::Componente& c : runtime_.componentes()) {
    const QString texto = idioma->ObtenerTexto(
        claveTraduccionFormulario(runtime_.Tabla(), runtime_.registro().ActualId(), c.layout.nombre));
    if (texto.isEmpty()) continue;
    // Replacing the text drops any mandatory marker; SetActualId sets the markers after
    // translating.
    if (QLabel* caption = area_->captionOf(c.layout.nombre)) caption->setText(texto.toHtmlEscaped());
  }
  // Named groups of the arrangement too: a frame's title or a tab's text.
  std::function<void(const LayoutNode&)> grupos = [&](const LayoutNode& node) {
    if (!node.isItem() && !node.name.isEmpty()) {
      const QString texto =
          idioma->ObtenerTexto(claveTraduccionFormulario(runtime_.Tabla(), runtime_.registro().ActualId(), node.name));
      if (!texto.isEmpty()) area_->setGroupCaption(node.name, texto);
    }
    for (const LayoutNode& child : node.children) grupos(child);
  };
  grupos(runtime_.disposicion().root());
}

void FormViewer::leerEditores() {
  for (const EditorEnPantalla& e : editores_) e.leer();
}

void FormViewer::actualizarBotones() {
  estadoDiseno_->setVisible(runtime_.Disenando());
  // In design the buttons save the layout, which needs the form's row.
  const bool puede = runtime_.Disenando() ? runtime_.ActualIdFormulario() != 0 : runtime_.puedeGrabar();
  grabarYCerrar_->setEnabled(puede);
  grabar_->setEnabled(puede);
  const QString porque = puede ? QString() : QStringLiteral("No tiene permiso para grabar en este formulario");
  grabarYCerrar_->setToolTip(porque);
  grabar_->setToolTip(puede ? QStringLiteral("Grabar el registro (Ctrl+S)") : porque);
}

// Inserts only when the dialog is accepted.
void FormViewer::CrearComponente() {
  SelectFieldDialog dialogo(runtime_, this);
  if (dialogo.exec() == QDialog::Accepted) InsertarComponente(dialogo.nuevoComponente());
}

void FormViewer::InsertarComponente(const FormRuntime::NuevoComponente& nuevo) {
  // The rebuild runs even after a failed creation, so the widgets match the runtime's current
  // components.
  conErrores([&] { runtime_.CrearComponente(nuevo); });
  reconstruir();
  if (customizer_) customizer_->refrescar();
}

// rehacer chooses redo over undo; nothing is rebuilt when there was no change or the call threw.
void FormViewer::DeshacerDiseno(bool rehacer) {
  bool cambio = false;
  conErrores([&] { cambio = rehacer ? runtime_.Rehacer() : runtime_.Deshacer(); });
  if (!cambio) return;
  reconstruir();
  if (customizer_) customizer_->refrescar();
}

void FormViewer::EstadoDiseno(bool disenando) {
  if (disenando == runtime_.Disenando()) return;
  runtime_.SetDisenando(disenando);
  // Leaving design closes the customizer; both directions rebuild and update the buttons, which
  // save the layout while designing.
  if (!disenando && customizer_) customizer_->close();
  reconstruir();
  actualizarBotones();
}

LayoutCustomizer* FormViewer::personalizacion() const { return customizer_.data(); }

void FormViewer::Configurar() {
  // Kept in a QPointer, so the customizer is created again after it has been destroyed; its
  // callbacks read and replace the runtime's arrangement.
  if (!customizer_) {
    customizer_ = new LayoutCustomizer(this);
    customizer_->disposicion = [this] { return runtime_.disposicion(); };
    customizer_->aplicar = [this](const FormLayoutModel& disposicion) {
      runtime_.SetDisposicion(disposicion);
      reconstruir();
    };
    customizer_->deshacer = [this](bool rehacer) { DeshacerDiseno(rehacer); };
  }
  customizer_->refrescar();
  customizer_->show();
  customizer_->raise();
  customizer_->activateWindow();
}

// Unlike SetActualId, loads nothing and runs no load events: it rebuilds the widgets from the
// runtime's current state.
void FormViewer::reconstruir() {
  editores_.clear();
  grillas_.clear();
  construirComponentes();
  leerEditores();
}

bool FormViewer::GrabarFormulario() {
  const BusyCursor busy;
  bool grabado = false;
  if (!conErrores([&] { grabado = runtime_.GrabarFormulario(); })) return false;
  // A false result without an exception means there is no form row to save the design to.
  if (!grabado) informar(QStringLiteral("El formulario no existe; el diseño no se grabó"));
  return grabado;
}

bool FormViewer::Grabar() {
  // In design, saving means saving the layout.
  if (runtime_.Disenando()) return GrabarFormulario();
  const BusyCursor busy;
  // An editor still holding the focus hands its value over first, and has it back after.
  QPointer<QWidget> focus = QApplication::focusWidget();
  // Only a widget inside this viewer is taken; focus elsewhere is left alone.
  if (focus && !isAncestorOf(focus)) focus = nullptr;
  if (focus) focus->clearFocus();
  // The guard restores the focus on every exit path; QPointer covers an editor deleted in the
  // meantime.
  const auto refocus = qScopeGuard([&focus] {
    if (focus) focus->setFocus();
  });
  Grabacion resultado = Grabacion::Cancelado;
  QString mensaje;
  const bool ok = conErrores([&] { resultado = runtime_.GrabarRegistro(&mensaje); });
  // Reread even after a failure, so editors show what the record holds.
  leerEditores();
  if (!ok) return false;
  if (!mensaje.isEmpty()) informar(mensaje);
  // Only Grabado counts as success, so "Grabar y Cerrar" keeps the form open otherwise.
  return resultado == Grabacion::Grabado;
}

void FormViewer::Cerrar() {
  // Asks the host to close the active tab; without CallBackPrincipal nothing happens.
  if (CallBackPrincipal) CallBackPrincipal(QStringLiteral("Accion=CerrarPestanaActiva"));
}

bool FormViewer::canClose() {
  // No question when nothing changed, saving is not allowed, or the form is in design. Yes closes
  // only if the save succeeds; Cancel keeps the form.
  if (!runtime_.hayCambios() || !runtime_.puedeGrabar() || runtime_.Disenando()) return true;
  const QString question = QStringLiteral("¿Desea grabar los cambios?");
  const int answer = PreguntarGrabar ? PreguntarGrabar(question)
                                     : QMessageBox::question(this, QStringLiteral("Vendimar"), question,
                                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                             QMessageBox::Yes);
  if (answer == QMessageBox::Yes) return Grabar();
  return answer == QMessageBox::No;
}

bool FormViewer::offers(vd::app::DocumentOperation operation) const {
  // Saving uses the same rule as actualizarBotones; adding and customizing exist only in design;
  // refreshing only with related datasets.
  switch (operation) {
    case vd::app::DocumentOperation::Grabar:
      return runtime_.Disenando() ? runtime_.ActualIdFormulario() != 0 : runtime_.puedeGrabar();
    case vd::app::DocumentOperation::Agregar:
    case vd::app::DocumentOperation::Configurar: return runtime_.Disenando();
    case vd::app::DocumentOperation::Actualizar: return !runtime_.conjuntos().empty();
    default: return false;
  }
}

void FormViewer::perform(vd::app::DocumentOperation operation) {
  switch (operation) {
    case vd::app::DocumentOperation::Grabar: Grabar(); break;
    case vd::app::DocumentOperation::Agregar: CrearComponente(); break;
    case vd::app::DocumentOperation::Configurar: Configurar(); break;
    case vd::app::DocumentOperation::Actualizar: refreshOnActivation(); break;
    default: break;
  }
}

void FormViewer::refreshOnActivation() {
  const BusyCursor busy;
  // Updates the record's global dataset before the related datasets are reloaded.
  runtime_.registro().ActualizarConjuntoDeDatosGlobal();
  conErrores([&] { runtime_.ActualizarTodosLosConjuntosDeDatos(); });
}

void FormViewer::keyPressEvent(QKeyEvent* event) {
  // Ctrl with keypad plus or minus zooms one step; Ctrl+S saves only when offered; in design
  // Ctrl+Z undoes and Ctrl+Y redoes. Other keys go to QWidget.
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && (event->modifiers() & Qt::KeypadModifier) &&
      (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
    area_->setFontSize(RegistroFormulario::siguienteTamano(area_->fontSize(), event->key() == Qt::Key_Plus));
    return;
  }
  if (ctrl && event->key() == Qt::Key_S) {
    if (offers(vd::app::DocumentOperation::Grabar)) Grabar();
    return;
  }
  if (ctrl && runtime_.Disenando() && (event->key() == Qt::Key_Z || event->key() == Qt::Key_Y)) {
    DeshacerDiseno(event->key() == Qt::Key_Y);
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormViewer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Columns are fitted only on the first show, once the grids have real sizes; later shows leave
  // widths alone.
  if (sized_) return;
  sized_ = true;
  for (RelatedDatasetGrid* grid : std::as_const(grillas_))
    if (grid) grid->fitColumns();
}

// --- references --------------------------------------------------------------------------

void FormViewer::accionDeReferencia(const QString& campo, int boton) {
  // Button 0 follows and returns without notifying. Buttons 1 and 2 pick or clear (assign 0), then
  // every reference component on the field runs campoCambiado, even when the pick was cancelled.
  conErrores([&] {
    switch (boton) {
      case 0: mostrarReferencia(campo); return;
      case 1: seleccionarReferencia(campo); break;
      case 2: runtime_.AsignarReferencia(campo, 0); break;
    }
    for (const FormRuntime::Componente& c : runtime_.componentes())
      if (c.editor == FormRuntime::Editor::Referencia && c.layout.campo.compare(campo, Qt::CaseInsensitive) == 0)
        runtime_.campoCambiado(c.layout.nombre);
  });
}

void FormViewer::mostrarReferencia(const QString& campo) {
  // Unknown fields do nothing. The record's id reaches the opened form through process_.parametros
  // as IdRegistro before the host opens it.
  const vd::data::CampoDefinicion* def = runtime_.definicionDeCampo(campo);
  if (!def) return;
  const ReferenciaTabla referida(process_, def->referencia.tabla);
  if (!referida.encontrada()) {
    informar(QStringLiteral("La tabla %1 no está definida en este espacio de trabajo").arg(def->referencia.tabla));
    return;
  }
  FormChooser chooser;
  chooser.SetListaFormularios(QStringLiteral("*"));
  chooser.SetIdTabla(process_, referida.IdTabla(), permiso_);
  const int form = elegirFormulario(chooser);
  if (form == 0) return;
  // The field's integer value is the referenced row's id.
  const int valor = int(runtime_.registro().ConjuntoDeDatos().FieldByName(campo).AsInteger());
  process_.parametros.setText(QStringLiteral("IdRegistro=%1").arg(valor));
  if (CallBackPrincipal)
    CallBackPrincipal(QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=%1;Disenando=0").arg(form));
}

void FormViewer::seleccionarReferencia(const QString& campo) {
  // Updated first so the script sees the current record.
  runtime_.registro().ActualizarConjuntoDeDatosGlobal();
  QString sentencia;
  // The routine's presence is checked by searching the script source for its name; its non-empty
  // SQL is shown in SelectRecordDialog.
  if (runtime_.script().source().contains(QLatin1String("ObtenerSentenciaParaSeleccionar")))
    sentencia =
        runtime_.script().runRoutine(QStringLiteral("ObtenerSentenciaParaSeleccionar"), {campo}).toString().trimmed();
  if (!sentencia.isEmpty()) {
    SelectRecordDialog dialog(process_, runtime_.registro().ConexionRegistros(), sentencia, this);
    // Cancelling or selecting id 0 changes nothing; CamposReferenciaAsignarValor, when present,
    // assigns instead of the runtime.
    if (dialog.exec() != QDialog::Accepted || dialog.IdSeleccionado() == 0) return;
    if (runtime_.script().source().contains(QLatin1String("CamposReferenciaAsignarValor")))
      runtime_.script().runRoutine(QStringLiteral("CamposReferenciaAsignarValor"), {campo, dialog.IdSeleccionado()});
    else
      runtime_.AsignarReferencia(campo, dialog.IdSeleccionado());
    return;
  }
  const vd::data::CampoDefinicion* def = runtime_.definicionDeCampo(campo);
  if (!def) return;
  // Otherwise the dataset the referenced table names for selection is offered, through
  // ElegirRegistro or a picker.
  const int idConjunto = ReferenciaTabla(process_, def->referencia.tabla).conjuntoParaSeleccionar();
  if (idConjunto == 0) {
    informar(QStringLiteral("No hay un conjunto de datos que liste la tabla %1").arg(def->referencia.tabla));
    return;
  }
  int valor = 0;
  if (ElegirRegistro) {
    valor = ElegirRegistro(idConjunto);
  } else {
    RecordPickerDialog picker(process_, compartidos_, idConjunto, this);
    // The picker takes 80% by 60% of the available screen, centred: 1920×1080 gives 1536×648. A
    // fixed rectangle is used when the widget has no screen.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    picker.resize(qRound(screen.width() * 0.8), qRound(screen.height() * 0.6));
    picker.move(screen.center() - picker.rect().center());
    picker.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (picker.exec() == QDialog::Accepted) valor = picker.IdRegistro();
  }
  // Zero means nothing was chosen.
  if (valor != 0) runtime_.AsignarReferencia(campo, valor);
}

// The only form without asking, or the one picked in the chooser; 0 for none.
int FormViewer::elegirFormulario(const FormChooser& chooser) {
  // Reports when there are no forms; a single form is opened without asking.
  if (chooser.FormulariosDisponibles() == 0) {
    informar(QStringLiteral("No hay formularios disponibles para esta tabla"));
    return 0;
  }
  if (chooser.FormulariosDisponibles() == 1) return chooser.forms().first().id;
  FormChooserDialog dialog(chooser, this);
  return dialog.exec() == QDialog::Accepted ? dialog.IdFormulario() : 0;
}

// --- related datasets --------------------------------------------------------------------

void FormViewer::abrirFormularioDeConjunto(int idConjunto, int idRegistro) {
  // Reads the dataset's table and form list from conjunto_dato over connection 1. A missing row or
  // a table id of 0 ends silently; idRegistro 0 opens the form for a new record.
  conErrores([&] {
    vd::data::TvdQuery fila(process_);
    fila.EstablecerConexion(1);
    fila.SetTableName(QStringLiteral("conjunto_dato"));
    fila.AddField(QStringLiteral("Id_tabla"));
    fila.AddField(QStringLiteral("Lista_formularios"));
    fila.AddFilter(QStringLiteral("Id"), qint32(idConjunto));
    fila.Open();
    if (fila.Eof()) return;
    const int idTabla = fila.FieldByName(QStringLiteral("Id_tabla")).AsInteger();
    if (idTabla == 0) return;
    FormChooser chooser;
    chooser.SetListaFormularios(fila.FieldByName(QStringLiteral("Lista_formularios")).AsString());
    chooser.SetIdTabla(process_, idTabla, permiso_);
    const int form = elegirFormulario(chooser);
    if (form == 0) return;
    // The new record learns its parent from this one.
    runtime_.registro().ActualizarConjuntoDeDatosGlobal();
    process_.parametros.setText(QStringLiteral("IdRegistro=%1").arg(idRegistro));
    if (CallBackPrincipal)
      CallBackPrincipal(QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=%1;Disenando=0").arg(form));
  });
}

void FormViewer::eliminarRelacionado(int idConjunto, int idRegistro) {
  // Nothing happens unless the user confirms.
  if (!confirmar(QStringLiteral("¿Desea realmente eliminar este registro?"))) return;
  conErrores([&] {
    vd::data::TvdQuery fila(process_);
    fila.EstablecerConexion(1);
    fila.SetSQL(QStringLiteral("select c.Id_origen_dato, t.Nombre from %1conjunto_dato c "
                               "join %1tabla t on t.Id = c.Id_tabla where c.Id = %2")
                    .arg(fila.PrefijoTablas())
                    .arg(idConjunto));
    fila.Open();
    if (fila.Eof()) return;
    vd::data::TvdQuery borrar(process_);
    // The row is deleted by Id over the dataset's data source connection, in the table named by
    // the dataset's table.
    borrar.EstablecerConexion(fila.FieldByName(QStringLiteral("Id_origen_dato")).AsInteger());
    borrar.SetTableName(fila.FieldByName(QStringLiteral("Nombre")).AsString());
    borrar.AddFilter(QStringLiteral("Id"), qint32(idRegistro));
    borrar.Delete();
  });
  // Reloads every related dataset even when the lookup or the deletion failed, so the grids show
  // the current state.
  conErrores([&] { runtime_.ActualizarTodosLosConjuntosDeDatos(); });
}

}  // namespace vd::viewers
