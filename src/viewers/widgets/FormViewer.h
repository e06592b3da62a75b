#pragma once

#include "app/DocumentOperations.h"
#include "viewers/FormRuntime.h"
#include "viewers/widgets/FormFieldEditors.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace vd::script {
class DialogScriptUi;
}
namespace vd::app {
class LanguageTable;
}

namespace vd::viewers {

class FormChooser;
class FormLayoutArea;
class LayoutCustomizer;
class RelatedDatasetGrid;

// TFrmMostrarFormulario: a form in a tab. It loads the form's record and components
// (FormRuntime), places them in the layout area, binds the editors to the record, runs
// the script's events, and saves with "Grabar" (ribbon, button, Ctrl+S). Closing with
// unsaved changes asks first.
class FormViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  FormViewer(vd::data::Process& process, SharedFormRecords& compartidos, vd::app::PermisoOtorgado permiso,
             QWidget* parent = nullptr);
  ~FormViewer() override;

  // Command messages to the main window, the tab's caption, the picker of reference fields.
  std::function<void(const QString&)> CallBackPrincipal;
  std::function<void(const QString&)> CambiarTitulo;
  // Set by a dataset viewer on its parameter form: Enter in a field re-runs the dataset
  // with the form's values.
  std::function<void()> CallBackConsulta;
  // The session's language table: the captions of the form's items are looked up in it
  // under "FormularioMN<table><form id>.<component>".
  std::function<const vd::app::LanguageTable*()> Idioma;
  // Tests answer dialogs instead of a person: a message, a yes/no question, and the
  // unsaved-changes question (QMessageBox::Yes, No or Cancel).
  std::function<void(const QString&)> Informar;
  std::function<bool(const QString&)> Confirmar;
  std::function<int(const QString&)> PreguntarGrabar;
  // Picks a row of a dataset for a reference field (the dataset viewer as a picker by
  // default); answers the row's Id or 0.
  std::function<int(int idConjunto)> ElegirRegistro;

  void SetTabla(const QString& tabla) { runtime_.SetTabla(tabla); }
  void SetDisenando(bool disenando) { runtime_.SetDisenando(disenando); }
  // Switches an open form between design and edit state, keeping the layout as it stands
  // (saved or not); the customization window goes with the design state.
  void EstadoDiseno(bool disenando);
  // Loads the form (its record comes as IdRegistro in the shared parameter record).
  void SetActualId(int id);
  FormRuntime& runtime() { return runtime_; }
  QString Nombre() const { return runtime_.registro().NombreFormulario(); }
  QWidget* componente(const QString& nombre) const;

  // Saves the record; false when it was refused (the reason was shown) or failed.
  bool Grabar();
  void Cerrar();
  // Design mode: "Agregar" inserts what "Seleccionar Campo" asks for, "Grabar" saves the
  // layout into the form's row.
  void CrearComponente();
  void InsertarComponente(const FormRuntime::NuevoComponente& nuevo);
  // Ctrl+Z and Ctrl+Y while designing.
  void DeshacerDiseno(bool rehacer = false);
  // The layout area's customization window (non-modal; one per form).
  void Configurar();
  LayoutCustomizer* personalizacion() const;
  bool GrabarFormulario();

  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  int objectId() const override { return runtime_.registro().ActualId(); }
  vd::app::ObjectKind ribbonKind() const override { return vd::app::ObjectKind::Form; }
  bool inDesignMode() const override { return runtime_.Disenando(); }
  void refreshOnActivation() override;
  bool canClose() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void reconstruir();  // the widgets again, after the runtime's components changed
  void construirComponentes();
  void leerEditores();
  void traducirTextos();
  void accionDeReferencia(const QString& campo, int boton);
  void seleccionarReferencia(const QString& campo);
  void mostrarReferencia(const QString& campo);
  void abrirFormularioDeConjunto(int idConjunto, int idRegistro);
  void eliminarRelacionado(int idConjunto, int idRegistro);
  int elegirFormulario(const FormChooser& chooser);
  void informar(const QString& message);
  bool confirmar(const QString& question);
  bool conErrores(const std::function<void()>& action);
  void actualizarBotones();

  vd::data::Process& process_;
  SharedFormRecords& compartidos_;
  vd::app::PermisoOtorgado permiso_;
  std::unique_ptr<vd::script::DialogScriptUi> scriptUi_;
  FormRuntime runtime_;
  QWidget* botones_;
  QLabel* estadoDiseno_;
  QPushButton* grabarYCerrar_;
  QPushButton* grabar_;
  QPushButton* cerrar_;
  QScrollArea* scroll_;
  FormLayoutArea* area_;
  QList<EditorEnPantalla> editores_;
  QList<RelatedDatasetGrid*> grillas_;
  QHash<QString, QWidget*> widgets_;  // every component by name
  QPointer<LayoutCustomizer> customizer_;
  bool sized_ = false;
};

}  // namespace vd::viewers
