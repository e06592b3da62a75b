#pragma once

#include "app/DocumentOperations.h"
#include "app/InterfaceTexts.h"
#include "app/ProgressReporter.h"
#include "viewers/DatasetGrid.h"
#include "viewers/DatasetWorkspaceRules.h"
#include "viewers/FormChooser.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace vd::script {
class DialogScriptUi;
class ScriptHost;
}  // namespace vd::script

namespace vd::app {
class LanguageTable;
class RowDesignerRegistry;
}  // namespace vd::app

namespace vd::data {
class CargaPorPartes;
class MemColumn;
}  // namespace vd::data

namespace vd::viewers {

class ActivityFilterPanel;
class FormViewer;
class GridModel;
class GridView;

// TFrmMostrarConjuntoDato: a dataset in a tab, shown as a read-only grid with the
// filter box above it. Enter in the filter box runs the dataset again with the text.
class DatasetViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  DatasetViewer(vd::data::Process& process, const SharedFormRecords& compartidos, QWidget* parent = nullptr);
  ~DatasetViewer() override;

  std::function<void(const QString&)> CallBackPrincipal;
  // Where the exports show their progress; none shows nothing.
  vd::app::ProgressReporter* Progreso = nullptr;
  // The session's rights (object type, object, functionality).
  vd::app::PermisoOtorgado PermisoOtorgado;
  // Asks a yes/no question; a message box unless a caller (a test) answers instead.
  std::function<bool(const QString&)> Confirmar;
  // Chooses among several forms; the chooser dialog unless a caller answers instead.
  std::function<int(const FormChooser&)> ElegirFormulario;
  // The number of the tab that holds the viewer, sent along as the origin page.
  int TagPagina = 0;
  // Tells the user something went wrong that does not stop the work (the saved view could
  // not be read or written); a message box unless a caller (a test) listens instead.
  std::function<void(const QString&)> Avisar;
  // The session's language table, set to its language: column captions are looked up as
  // "ConjuntoDeDatoMN<id>.Campo<n>" after every run. None keeps the field names.
  std::function<const vd::app::LanguageTable*()> Idioma;
  // Tells why an action was refused (a right missing, a dataset without a table); an
  // information box unless a caller (a test) listens instead.
  std::function<void(const QString&)> Informar;
  // As a record picker the viewer only tells which row was chosen.
  bool SeleccionandoRegistro = false;
  // The designers of metadata rows ("Configurar" on a cube opens the cube designer); a
  // table without one says that this client does not have it yet.
  const vd::app::RowDesignerRegistry* Disenadores = nullptr;

  void SetActualId(int id);  // loads the definition; runs it when it loads at once
  int ActualId() const { return grid_data_.conjunto().ActualId(); }
  QString Nombre() const { return grid_data_.conjunto().Nombre(); }
  static QString Funcionalidades() { return ConjuntoDeDatos::Funcionalidades(); }
  void Actualizar();
  void EjecutarConsulta();
  void Agregar();
  void Modificar();
  void Eliminar();
  void MostrarFormulario(int idRegistro);
  // The designers of the current row, for datasets that list metadata rows.
  void Configurar() { DisenarFila(vd::app::DocumentOperation::Configurar); }
  void Parametros() { DisenarFila(vd::app::DocumentOperation::Parametros); }
  void FormularioParametros() { DisenarFila(vd::app::DocumentOperation::FormularioParametros); }
  void EditarScript() { DisenarFila(vd::app::DocumentOperation::EditarScript); }
  void ExportarCSV();
  void Exportar();
  // Writes the exports to a file (after the save dialog and the overwrite question).
  // The CSV holds every field and row of the result, the workbook what the grid shows.
  void exportarCsvA(const QString& archivo);
  void exportarXlsxA(const QString& archivo);
  // Chooses the file of an export; the save dialog unless a caller (a test) answers instead.
  std::function<QString(const QString& filtro, const QString& extension)> ElegirArchivo;
  // What the save dialog offers: the folder used last (else the documents folder) and the
  // dataset's name with the extension.
  QString sugerenciaDeArchivo(const QString& extension) const;
  QString frase(vd::app::InterfaceTexts::Frase f) const;
  void ejecutarSentencia(const std::function<void()>& sentencia, vd::data::CargaPorPartes& carga);
  // Whether a run is loading its rows now.
  bool cargando() const { return cargando_; }
  // Runs the action now, or when the load that runs now ends.
  void cuandoTermineLaCarga(const std::function<void()>& accion);
  QString filasDeResultado();
  // "Archivo CSV (*.csv);;Todos los Archivos (*)" in the session's language.
  QString filtroDeArchivos(vd::app::InterfaceTexts::Frase tipo) const;
  int currentRecordId() const;

  GridView* grid() const { return grid_; }
  QLineEdit* filterBox() const { return filter_; }
  QLabel* rowCountLabel() const { return status_; }
  QLabel* waitingHint() const { return esperando_; }
  // The menu of a right click on the rows (the caller owns it).
  QMenu* menuDeFila();
  ActivityFilterPanel* activityFilter() const { return actividades_; }
  GridModel* model() { return &grid_data_.model(); }
  ConjuntoDeDatos& conjunto() { return grid_data_.conjunto(); }
  DatasetGrid& datasetGrid() { return grid_data_; }
  vd::script::ScriptHost& script() { return *script_; }

  // DocumentOperations
  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  int objectId() const override { return ActualId(); }
  vd::app::ObjectKind ribbonKind() const override { return vd::app::ObjectKind::Dataset; }
  void refreshOnActivation() override { Actualizar(); }

 Q_SIGNALS:
  void registroSeleccionado(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The dataset functionalities that govern the viewer's actions.
  static constexpr int kAgregar = 3, kModificar = 4, kEliminar = 5, kExportar = 6;
  bool derecho(int codigo) const;
  // Whether the rows may be added, opened or deleted (codigo 3, 4, 5); says why not.
  bool puedeEditar(int codigo);
  void aplicarDerechos();
  QString archivoParaExportar(const QString& filtro, const QString& extension);
  void exportar(const QString& archivo, bool csv);
  // After a new run: the row with this Id current again and the grid scrolled as it was.
  void volverA(int id, int vertical, int horizontal);
  qsizetype filaConId(int id) const;             // the dataset row, -1 when none
  const vd::data::MemColumn* columnaId() const;  // the result's "Id" column, none without one
  void informar(const QString& message);
  void avisar(const QString& message);
  void addShortcuts();
  void abrirEnFormulario(int form, int idRegistro);
  void mostrarFilas();
  void filasRecibidas(bool primeras);
  void DisenarFila(vd::app::DocumentOperation operation);
  void CargarEmpleados();
  // The parameter form some datasets show above their grid.
  void crearFormularioParametros(int id);
  // Moves the dataset's current row to the grid's focused row, so that scripts read it.
  void seguirFilaActual();
  mutable DatasetGrid grid_data_;
  std::unique_ptr<vd::script::DialogScriptUi> scriptUi_;
  std::unique_ptr<vd::script::ScriptHost> script_;
  QLineEdit* filter_;
  GridView* grid_;
  QLabel* status_;
  QLabel* esperando_;
  QWidget* buttonPanel_;
  QWidget* csvButton_ = nullptr;
  QPushButton* agregar_ = nullptr;
  QPushButton* modificar_ = nullptr;
  QPushButton* eliminar_ = nullptr;
  ActivityFilterPanel* actividades_;
  workspace_rules::PanelActividades panelActividades_ = workspace_rules::PanelActividades::Ninguno;
  QString errorEmpleados_;
  FormViewer* parametros_ = nullptr;
  SharedFormRecords parametrosCompartidos_;  // a parameter form has no record of its own
  bool cargando_ = false;
  qsizetype filaDuranteCarga_ = -1;  // the dataset row current while the rows came
  std::vector<std::function<void()>> alTerminarCarga_;
};

}  // namespace vd::viewers
