/*
 * Hosts a cube in a tab: a toolbar with export, chart toggle and an optional period, the field
 * areas, and a splitter holding the pivot grid and its chart, all driven by FRuntime, which runs
 * the query and owns the PivotEngine. SetActualId loads a cube and the user's arrangement,
 * Actualizar reruns it, and pivotCambio reacts to field changes; each ends in mostrarPivot, which
 * refreshes areas, grid and, when shown, the chart. Row loading is handed to leerFilas through
 * runtime callbacks, drill-down builds CubeDetailView instances shown in a dialog or a tab, and
 * actions are checked with permitido against the host's permission callback.
 */
#include "CubeViewer.h"

#include "CubeChart.h"
#include "CubeDetailView.h"
#include "PivotFieldAreas.h"
#include "PivotView.h"
#include "app/ProgressReporter.h"
#include "app/widgets/BusyCursor.h"
#include "data/CargaPorPartes.h"
#include "data/EClientError.h"
#include "data/EDatabaseError.h"
#include "data/TMemDataSet.h"
#include "designers/CuboDisenador.h"
#include "designers/widgets/CubeDesignerDialog.h"
#include "viewers/PivotExport.h"
#include "viewers/widgets/LecturaEnSegundoPlano.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace vd::viewers {

using vd::app::BusyCursor;
using F = vd::app::InterfaceTexts::Frase;
using Op = vd::app::DocumentOperation;

namespace {
// Feature numbers passed to PermisoOtorgado, with the current cube's id, to ask whether an action
// is allowed.
constexpr int kVisualizar = 1, kActualizar = 2, kExportar = 3, kConfigurar = 4;
}

CubeViewer::CubeViewer(vd::data::Process& process, QWidget* parent) : QWidget(parent), FRuntime(process) {
  setObjectName(QStringLiteral("TFrmMostrarCubo"));
  // The runtime hands its row reading to leerFilas and reports each batch through alRecibirFilas,
  // which only updates the status when a progress reporter is set.
  FRuntime.ejecutorCarga = [this](const std::function<void()>& lectura, vd::data::CargaPorPartes& carga,
                                  const std::function<void()>& recibir) { leerFilas(lectura, carga, recibir); };
  FRuntime.alRecibirFilas = [this](qsizetype) {
    if (Progreso) Progreso->MostrarAvance(frase(F::CargandoFilas).arg(FRuntime.Nombre(), filasLeidas()));
  };
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(4, 4, 4, 4);
  columna->setSpacing(4);

  auto* barra = new QHBoxLayout;
  FBotonExportar = new QPushButton(QStringLiteral("Exportar"), this);
  FBotonGrafico = new QPushButton(QStringLiteral("Activar Grafico"), this);
  barra->addWidget(FBotonExportar);
  barra->addWidget(FBotonGrafico);
  // The period of the cube that has one.
  FPanelPeriodo = new QWidget(this);
  auto* periodo = new QHBoxLayout(FPanelPeriodo);
  periodo->setContentsMargins(12, 0, 0, 0);
  FDesde = new QDateEdit(FPanelPeriodo);
  FHasta = new QDateEdit(FPanelPeriodo);
  for (QDateEdit* e : {FDesde, FHasta}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
  }
  auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), FPanelPeriodo);
  periodo->addWidget(new QLabel(QStringLiteral("Desde"), FPanelPeriodo));
  periodo->addWidget(FDesde);
  periodo->addWidget(new QLabel(QStringLiteral("Hasta"), FPanelPeriodo));
  periodo->addWidget(FHasta);
  periodo->addWidget(aplicar);
  FPanelPeriodo->hide();
  barra->addWidget(FPanelPeriodo);
  barra->addStretch(1);
  columna->addLayout(barra);

  FAreas = new PivotFieldAreas(this);
  columna->addWidget(FAreas);
  FDivisor = new QSplitter(Qt::Vertical, this);
  FVista = new PivotView(FDivisor);
  FGrafico = new CubeChart(FDivisor);
  FDivisor->addWidget(FVista);
  FDivisor->addWidget(FGrafico);
  FDivisor->setChildrenCollapsible(false);
  FGrafico->hide();
  columna->addWidget(FDivisor, 1);

  // The pivot is wired to the engine now, and again in SetActualId when a cube is loaded.
  FAreas->setEngine(&FRuntime.Pivot());
  FVista->setEngine(&FRuntime.Pivot(), FRuntime.Pivot().locale());
  // The chart draws from the view's layout, so it must take the layout the view currently holds.
  FGrafico->setLayout(FVista->disposicion());

  connect(FBotonExportar, &QPushButton::clicked, this, &CubeViewer::Exportar);
  connect(FBotonGrafico, &QPushButton::clicked, this, [this] { SetGraficoVisible(!FGraficoVisible); });
  connect(aplicar, &QPushButton::clicked, this, [this] {
    FRuntime.SetPeriodo(FDesde->date(), FHasta->date());
    Actualizar();
  });
  connect(FAreas, &PivotFieldAreas::cambiado, this, &CubeViewer::pivotCambio);
  connect(FVista, &PivotView::expansionCambiada, this, [this] {
    if (FGraficoVisible) FGrafico->refrescar();
  });
  connect(FVista, &PivotView::celdaDobleClic, this, &CubeViewer::MostrarDetalle);
  // F5 runs the cube again, as in the other viewers.
  auto* refrescar = new QShortcut(QKeySequence(Qt::Key_F5), this);
  // WidgetWithChildrenShortcut limits F5 to when focus is inside this viewer, so several open
  // viewers do not compete for it.
  refrescar->setContext(Qt::WidgetWithChildrenShortcut);
  connect(refrescar, &QShortcut::activated, this, [this] {
    if (!permitido(kActualizar)) return;
    try {
      Actualizar();
    } catch (const vd::data::EClientError& e) {
      informar(e.message());
    }
  });
  // Runtime messages are forwarded only if the host has set EjecutaCallBack by the time they
  // arrive.
  FRuntime.EjecutaCallBack = [this](const QString& m) {
    if (EjecutaCallBack) EjecutaCallBack(m);
  };
}

// The user's arrangement is kept when the tab closes; a failure to store it loses nothing
// but the arrangement.
CubeViewer::~CubeViewer() {
  // Id 0 means no cube was loaded, so there is no arrangement to store.
  if (FRuntime.ActualId() == 0) return;
  FRuntime.Grafico().diagramaActivo = FGrafico->nombreTipo();
  FRuntime.Grafico().origenParaCategorias = FGrafico->categoriasDeColumnas()
                                                ? CuboConfiguracionUsuario::Grafico::Origen::Columnas
                                                : CuboConfiguracionUsuario::Grafico::Origen::Filas;
  try {
    // Exceptions are swallowed because they must not leave a destructor.
    FRuntime.GrabarConfiguracionDeUsuario();
  } catch (const std::exception&) {
  }
}

bool CubeViewer::permitido(int funcionalidad) const {
  // With no permission callback every feature is allowed.
  return !PermisoOtorgado || PermisoOtorgado(vd::app::ObjectKind::Cube, FRuntime.ActualId(), funcionalidad);
}

void CubeViewer::informar(const QString& mensaje) {
  if (Informar)
    Informar(mensaje);
  else
    QMessageBox::warning(this, QStringLiteral("Vendimar"), mensaje);
}

void CubeViewer::SetActualId(int id) {
  const BusyCursor espera;
  FVista->setEngine(&FRuntime.Pivot(), FRuntime.Pivot().locale());
  // The chart is rebound after setEngine, since it draws from the view's layout.
  FGrafico->setLayout(FVista->disposicion());
  FRuntime.SetActualId(id);
  if (FRuntime.ConPeriodo()) {
    FDesde->setDate(FRuntime.FechaInicial());
    FHasta->setDate(FRuntime.FechaFinal());
    FPanelPeriodo->show();
  }
  // Only cubes marked to load at once run here; the others wait for Actualizar or F5.
  if (FRuntime.CargarInmediatamente()) FRuntime.Actualizar();
  const QString error = FRuntime.LeerConfiguracionDeUsuario();
  FGrafico->setCategoriasDeColumnas(FRuntime.Grafico().origenParaCategorias ==
                                    CuboConfiguracionUsuario::Grafico::Origen::Columnas);
  if (!FRuntime.Grafico().diagramaActivo.isEmpty()) FGrafico->setNombreTipo(FRuntime.Grafico().diagramaActivo);
  FBotonExportar->setEnabled(permitido(kExportar));
  mostrarPivot();
  // The configuration error is reported after the pivot is shown, so the message does not come
  // before the display.
  if (!error.isEmpty()) informar(error);
  if (EjecutaCallBack) EjecutaCallBack(FRuntime.MensajeTiempoDeRespuesta());
}

// The rows come on a worker thread, their count growing in the status bar; the pivot is
// built when they are all in (or when the user cancels, on those that came).
void CubeViewer::leerFilas(const std::function<void()>& lectura, vd::data::CargaPorPartes& carga,
                           const std::function<void()>& recibir) {
  // Without a progress reporter the read runs directly on this thread, with no status updates and
  // no cancel.
  if (!Progreso) {
    lectura();
    return;
  }
  vd::data::TvdQuery& consulta = FRuntime.Consulta();
  // The connection is prepared here, before the read is handed to the worker.
  consulta.PrepararConexion();
  LecturaEnSegundoPlano segundoPlano{*Progreso, this, nullptr, frase(F::EjecutandoConsulta).arg(FRuntime.Nombre())};
  bool cancelada = false;
  try {
    cancelada = segundoPlano.ejecutar(consulta, carga, lectura, recibir);
  } catch (...) {
    // On any failure the status still ends with the finished message before the exception goes on
    // to the caller.
    Progreso->TerminarTrabajo(frase(F::ConsultaTerminada).arg(FRuntime.Nombre(), filasLeidas()));
    throw;
  }
  // A result beyond the memory limit is grouped by the database: that is no cancel.
  Progreso->TerminarTrabajo(cancelada && !carga.excedida()
                                ? frase(F::ConsultaCanceladaConFilas).arg(FRuntime.Nombre(), filasLeidas())
                                : frase(F::ConsultaTerminada).arg(FRuntime.Nombre(), filasLeidas()));
}

QString CubeViewer::frase(F f) const { return vd::app::InterfaceTexts::frase(Textos, f); }

QString CubeViewer::filasLeidas() const {
  const qsizetype n = FRuntime.Consulta().RecordCount();
  // One row has its own phrase; other counts, zero included, use the locale's number format.
  return n == 1 ? frase(F::UnaFila) : frase(F::Filas).arg(FRuntime.Pivot().locale().toString(n));
}

void CubeViewer::Actualizar() {
  {
    const BusyCursor espera;
    try {
      FRuntime.Actualizar();
    } catch (const vd::data::EClientError&) {
      // On a client error the pivot is redrawn from whatever the engine holds, and the error is
      // rethrown for the caller to report, as the F5 handler does.
      mostrarPivot();
      throw;
    }
  }
  mostrarPivot();
  if (EjecutaCallBack) EjecutaCallBack(FRuntime.MensajeTiempoDeRespuesta());
}

void CubeViewer::mostrarPivot() {
  FAreas->refrescar();
  FVista->refrescar();
  if (FGraficoVisible) FGrafico->refrescar();
}

// A change of the field list: grouped by the database, a field it did not group by asks
// the database again.
void CubeViewer::pivotCambio() {
  // A failed regroup is reported and the pivot is still redrawn with what the engine holds.
  if (FRuntime.NecesitaReagrupar()) {
    const BusyCursor espera;
    try {
      FRuntime.Reagrupar();
    } catch (const vd::data::EClientError& e) {
      informar(e.message());
    }
  }
  mostrarPivot();
}

void CubeViewer::SetGraficoVisible(bool visible) {
  if (visible == FGraficoVisible) return;
  if (visible) {
    FGrafico->show();
    FGrafico->refrescar();
    // The total is at least FAltoGrilla + 100: a 600-pixel splitter with a 5-pixel handle and
    // FAltoGrilla 300 gives 300 and 295, while a 200-pixel one gives 300 and 100.
    const int total = std::max(FDivisor->height() - FDivisor->handleWidth(), FAltoGrilla + 100);
    FDivisor->setSizes({FAltoGrilla, total - FAltoGrilla});
    FBotonGrafico->setText(QStringLiteral("Desactivar Grafico"));
  } else {
    // Remembers the grid's height for the next time the chart opens; sizes().value keeps the old
    // height when there is none.
    FAltoGrilla = FDivisor->sizes().value(0, FAltoGrilla);
    FGrafico->hide();
    FBotonGrafico->setText(QStringLiteral("Activar Grafico"));
  }
  FGraficoVisible = visible;
}

// The viewer coming back to the front turns its chart off.
void CubeViewer::refreshOnActivation() { SetGraficoVisible(false); }

void CubeViewer::Exportar() {
  if (!permitido(kExportar)) return;
  const QString archivo = Archivo.elegir(this, QStringLiteral("Exportar"), Nombre(),
                                         QStringLiteral("Libro de Microsoft Excel (*.xlsx);;Todos los Archivos (*)"),
                                         QStringLiteral("xlsx"));
  if (archivo.isEmpty()) return;
  try {
    const BusyCursor espera;
    // The name returned by PivotExport is the one the status message reports; the pivot is redrawn
    // after the export, whether it succeeds or fails.
    const QString escrito = PivotExport::Xlsx(FRuntime.Pivot(), FVista->disposicion()->locale(), archivo, Nombre());
    mostrarPivot();
    if (EjecutaCallBack)
      EjecutaCallBack(QStringLiteral("accion=ActualizarBarra;Mensaje=Cubo exportado a %1").arg(escrito));
  } catch (const vd::data::EClientError& e) {
    mostrarPivot();
    informar(e.message());
  }
}

// The cube designer on the pivot on the screen: what it changes applies to this pivot only.
void CubeViewer::Configurar() {
  if (!permitido(kConfigurar)) return;
  PivotEngine& e = FRuntime.Pivot();
  vd::designers::CubeDesignerDialog dialogo(FRuntime.process(), this);
  // The designer starts from the current fields and grand totals; on accept they go into the
  // engine and pivotCambio regroups and redraws.
  dialogo.SetCubo(e.campos(), e.totalGeneralFilas(), e.totalGeneralColumnas());
  if (dialogo.exec() != QDialog::Accepted) return;
  e.setCampos(dialogo.disenador().CamposAceptados());
  e.setTotalesGenerales(dialogo.disenador().TotalGeneralFilas(), dialogo.disenador().TotalGeneralColumnas());
  pivotCambio();
}

std::unique_ptr<CubeDetailView> CubeViewer::detalle(int fila, int columna) {
  PivotEngine& e = FRuntime.Pivot();
  const auto& filas = e.lineas(PivotEngine::Eje::Filas);
  const auto& columnas = e.lineas(PivotEngine::Eje::Columnas);
  PivotLayout* l = FVista->disposicion();
  // fila indexes the row lines and columna is mapped through lineaDeColumna; the size_t casts turn
  // negative values into huge ones, so they fail this check too and nothing opens.
  if (size_t(fila) >= filas.size() || size_t(l->lineaDeColumna(columna)) >= columnas.size()) return nullptr;
  // The rows come from the database when it groups: a failure is told, nothing opens.
  std::unique_ptr<vd::data::TMemDataSet> datos;
  try {
    const BusyCursor espera;
    datos = FRuntime.Detalle(filas[size_t(fila)].nodo, columnas[size_t(l->lineaDeColumna(columna))].nodo);
  } catch (const vd::data::EClientError& e) {
    informar(e.message());
    return nullptr;
  }
  auto vista = std::make_unique<CubeDetailView>(std::move(datos), Nombre(), l->locale());
  // The detail view exports with the same file chooser settings as this viewer.
  vista->Archivo = Archivo;
  // The columns as the pivot's fields show them: their captions, the hidden ones hidden.
  GridModel& m = vista->model();
  for (int c = 0; c < m.columnCount(); ++c) {
    // Each grid column is matched to a pivot field by its header text; columns with no matching
    // field keep their header and visibility.
    const int campo = e.indiceDe(m.headerData(c, Qt::Horizontal).toString());
    if (campo < 0) continue;
    m.setCaption(c, e.campo(campo).rotulo());
    m.setColumnVisible(c, e.campo(campo).visible);
  }
  return vista;
}

void CubeViewer::MostrarDetalle(int fila, int columna) {
  std::unique_ptr<CubeDetailView> vista = detalle(fila, columna);
  if (!vista) return;
  // The host's callback gets the view only for the call: the view is destroyed when this method
  // returns, so the callback must not keep it.
  if (MostrarDialogoDetalle) return MostrarDialogoDetalle(*vista);
  QDialog dialogo(this);
  dialogo.setWindowTitle(QStringLiteral("Detalle de Datos"));
  auto* columnaDialogo = new QVBoxLayout(&dialogo);
  // The dialog takes ownership, and the view goes with the dialog when this method ends.
  CubeDetailView* v = vista.release();
  v->setParent(&dialogo);
  columnaDialogo->addWidget(v, 1);
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, &dialogo);
  botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
  if (AbrirPestana) {
    QPushButton* pestana = botones->addButton(QStringLiteral("Abrir en pestaña"), QDialogButtonBox::ActionRole);
    // The tab button closes the dialog and runs detalle again, so the tab gets its own view and
    // data set.
    connect(pestana, &QPushButton::clicked, &dialogo, [this, &dialogo, fila, columna] {
      dialogo.accept();
      AbrirDetalleEnPestana(fila, columna);
    });
  }
  connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  columnaDialogo->addWidget(botones);
  dialogo.resize(900, 520);
  dialogo.exec();
}

void CubeViewer::AbrirDetalleEnPestana(int fila, int columna) {
  if (!AbrirPestana) return;
  std::unique_ptr<CubeDetailView> vista = detalle(fila, columna);
  if (!vista) return;
  // AbrirPestana takes ownership of the released view.
  AbrirPestana(vista.release(), QStringLiteral("Detalle de %1").arg(Nombre()));
}

// Operations not listed are never offered; the chart is gated by kVisualizar.
bool CubeViewer::offers(Op operation) const {
  switch (operation) {
    case Op::Actualizar: return permitido(kActualizar);
    case Op::Configurar: return permitido(kConfigurar);
    case Op::Grafico: return permitido(kVisualizar);
    case Op::Exportar: return permitido(kExportar);
    default: return false;
  }
}

void CubeViewer::perform(Op operation) {
  switch (operation) {
    // Exportar and Configurar check their own permission, while a client error from Actualizar
    // reaches the caller of perform.
    case Op::Actualizar: Actualizar(); break;
    case Op::Configurar: Configurar(); break;
    case Op::Grafico: SetGraficoVisible(!FGraficoVisible); break;
    case Op::Exportar: Exportar(); break;
    default: break;
  }
}

}  // namespace vd::viewers
