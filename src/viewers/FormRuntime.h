#pragma once

#include "app/ObjectKind.h"
#include "viewers/FormComponents.h"
#include "viewers/FormLayoutModel.h"
#include "viewers/FormLayoutText.h"
#include "viewers/RegistroFormulario.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd::data {
class Process;
class TvdQuery;
}  // namespace vd::data
namespace vd::script {
class ScriptHost;
class ScriptUi;
}  // namespace vd::script

namespace vd::viewers {

class ConsultaRelacionada;

// The functionalities of a form (object type 11).
constexpr int kFormularioVisualizar = 1;
constexpr int kFormularioGrabar = 2;

// A form without its window: the record, the components its layout lists with what each
// needs from the database (option lists, referenced rows, related datasets), the form's
// script with the names it registers, the events in their order and the save. The form
// window draws it; vdtool runs it headless with the same rules.
class FormRuntime {
 public:
  using Editor = form_components::Editor;
  using PermisoOtorgado = vd::app::PermisoOtorgado;

  // One component the layout created.
  struct Componente {
    ComponenteLayout layout;
    Editor editor = Editor::Ninguno;  // "campo": the editor its field gets
    int lista = -1;                   // lookups: index into listas()
    int conjunto = -1;                // "conjunto-datos": index into conjuntos()
  };
  // A dataset shown in the form, driven by the record's published values.
  struct ConjuntoRelacionado {
    QString componente;
    std::unique_ptr<ConsultaRelacionada> consulta;
    std::unique_ptr<vd::data::TvdQuery> query;  // the rows shown; null for dataset 0
    bool agregar = false;                       // rights 3, 4, 5 on the dataset
    bool modificar = false;
    bool eliminar = false;
    QString error;  // why the last run gave no rows
  };

  FormRuntime(vd::data::Process& process, SharedFormRecords& compartidos, PermisoOtorgado permiso);
  ~FormRuntime();
  FormRuntime(const FormRuntime&) = delete;
  FormRuntime& operator=(const FormRuntime&) = delete;

  vd::data::Process& process() { return FProcess; }
  RegistroFormulario& registro() { return FRegistro; }
  const RegistroFormulario& registro() const { return FRegistro; }
  vd::script::ScriptHost& script() { return *FScript; }
  void setScriptUi(vd::script::ScriptUi* ui);

  void SetTabla(const QString& tabla) { FRegistro.SetTabla(tabla); }
  const QString& Tabla() const { return FRegistro.Tabla(); }
  // Opened for design: no script routine ever runs.
  void SetDisenando(bool disenando) { FDisenando = disenando; }
  bool Disenando() const { return FDisenando; }

  // Loading, first half: the record read or made and published, the components of the
  // layout text with their option lists, referenced rows and related datasets (opened).
  // Errors of the record query reach the caller.
  void SetActualId(int id);
  // Loading, second half, once the window has placed the components:
  // DespuesDeLeerRegistro, then CrearRegistro or ModificarRegistro, then LeerDatosFormulario.
  void ejecutarEventosDeCarga();

  const QList<Componente>& componentes() const { return FComponentes; }
  const Componente* componente(const QString& nombre) const;
  // The arrangement of the layout area: the stored one, or one column in layout order.
  const FormLayoutModel& disposicion() const { return FDisposicion; }
  // The caption of a field's item when the layout has none: its label.
  QString tituloDeCampo(const QString& campo) const;
  const vd::data::CampoDefinicion* definicionDeCampo(const QString& campo) const;
  // Option lists of lookups (Valor_numerico, Valor_texto).
  vd::data::TMemDataSet& lista(int index) { return *FListas[size_t(index)]; }
  std::vector<ConjuntoRelacionado>& conjuntos() { return FConjuntos; }
  const std::vector<ConjuntoRelacionado>& conjuntos() const { return FConjuntos; }
  // Names of the components the layout marks mandatory.
  const QStringList& componentesObligatorios() const { return FComponentesObligatorios; }
  // Whether a field must have a value before a save (the script's list or the layout's mark).
  bool esObligatorio(const QString& campo) const;

  // --- design mode
  // What "Seleccionar Campo" inserts: the kind is the dialog's page.
  struct NuevoComponente {
    enum class Pagina { Campo, Etiqueta, Paginas, ConjuntoDeDatos, Boton };
    Pagina pagina = Pagina::Campo;
    QString campo;                  // Campo: the field; Etiqueta: the linked field (optional)
    bool insertarEtiqueta = false;  // Campo: a label before the editor
    QString textoEtiqueta;
    QString colorEtiqueta;  // Etiqueta: "#rrggbb"; a label before a field keeps the form's colour
    bool soloLectura = false;
    bool obligatorio = false;
    QStringList pestanas;  // Paginas: the tab captions
    int idConjuntoDeDatos = 0;
    QString textoBoton;
  };
  // The layout as it stands: the layout area's arrangement (its groups, tabs and labels
  // included) and the component list in the order the arrangement shows them, then the
  // hidden ones; every field editor is written, whatever its kind.
  QString ObtenerDiseno() const;
  // Builds the components and the arrangement of a layout text again.
  void AplicarDiseno(const QString& texto);
  // Inserts what the design dialog asked for at the end of the layout area; answers the
  // new component's name (the label's or the page control's for those).
  QString CrearComponente(const NuevoComponente& nuevo);
  // Writes the layout into the form's row (Datos_layout; a dataset's Formulario for its
  // parameter form) with the audit columns; false when the row is gone.
  bool GrabarFormulario();
  int ActualIdFormulario() const { return FRegistro.ActualId(); }
  // The arrangement as a person changed it in the customization window.
  void SetDisposicion(const FormLayoutModel& disposicion);
  // Undo and redo of the layout changes made while designing (insertions, arrangements);
  // false when there is nothing to undo or redo.
  bool Deshacer();
  bool Rehacer();
  bool PuedeDeshacer() const { return !FDeshacer.isEmpty(); }
  bool PuedeRehacer() const { return !FRehacer.isEmpty(); }

  // Script events. EjecutarEvento runs the routine evento + componente when the script
  // declares it; never in design. Script errors reach the caller.
  void EjecutarEvento(const QString& componente, const QString& evento);
  bool ExisteMetodo(const QString& componente, const QString& evento) const;
  // An editor changed its field: the change flag, then "Cambio" + component.
  void campoCambiado(const QString& componente);
  // A push button's click: the built-in action its caption has in the session's workspace,
  // otherwise the script's "Click" + component. Answers what to tell the user ("" for
  // nothing); database and script errors reach the caller.
  QString ClickBoton(const QString& componente, const QString& caption);
  // "Cargar Archivo" and "Ver Archivo" of the customer workspace, where the window asks
  // for the file (ClickBoton leaves them to it): the file into the record's attachment
  // fields (form 35: Attachment_Binary and its name, extension and size; form 34: Datos
  // and Nombre_archivo), saved with the next save; and the attachment written to a
  // temporary file named by 8 random characters with its extension, whose path is answered
  // ("" when the record holds none). Errors of the file reach the caller.
  void CargarArchivo(const QString& archivo);
  QString ArchivoAdjunto() const;

  // The save: events, the mandatory check, insert or update. A refusal answers the message
  // to show ("" when a script cancelled silently); database and script errors reach the caller.
  RegistroFormulario::Grabacion GrabarRegistro(QString* mensaje = nullptr);
  // Saving needs right 2 of the form; a parameter form saves nothing.
  bool puedeGrabar() const;
  bool hayCambios() const { return FCambioEnDatos; }
  void marcarCambio() { FCambioEnDatos = true; }

  // The text that describes the referenced row of a reference field (empty for none).
  QString textoReferencia(const QString& campo) const;
  // AsignarReferencia without the picker: the field takes the value; every editor of the
  // field shows the new text (through referenciaCambiada).
  void AsignarReferencia(const QString& campo, int valor);
  // Re-runs every related dataset with the record's values published again.
  void ActualizarTodosLosConjuntosDeDatos();

  // What the window provides; all optional (headless leaves them empty).
  std::function<void(const QString& titulo)> cambiarTitulo;       // vdCambiarTitulo
  std::function<void()> registroCambiado;                         // a script or a reference changed fields
  std::function<void(const QString& campo)> referenciaCambiada;   // its description text changed
  std::function<void(int conjunto)> conjuntoActualizado;          // a related dataset re-ran
  std::function<void(const QString& mensaje)> callBackPrincipal;  // command messages of the script
  // Reads a secret of the session's secret store ("Notificaciones/Clave", the password of
  // the notifications' mail account); nullopt when the store cannot answer.
  std::function<std::optional<QString>(const QString& clave)> leerSecreto;
  // Hears every event the form fires (never in design), with whether the script has its
  // routine: the script designer's trace.
  std::function<void(const QString& rutina, bool conRutina)> trazaEventos;

 private:
  void registrarNombresDelScript();
  void crearComponentes();
  void abrirConjunto(ConjuntoRelacionado& c, int idConjunto);
  void ejecutarRutina(const QString& rutina);
  QString textoDeCampo(const char* campo) const;
  QString notificarCompaniaNueva();
  void asignarCampo(const char* campo, const QString& valor);

  vd::data::Process& FProcess;
  SharedFormRecords& FCompartidos;
  PermisoOtorgado FPermiso;
  RegistroFormulario FRegistro;
  std::unique_ptr<vd::script::ScriptHost> FScript;
  bool FDisenando = false;
  bool FCambioEnDatos = false;
  bool FScriptCancelarGrabacion = false;
  bool FGrabarConServicioPivotal = false;
  QString FBotSIIRazonSocial;
  QString FBotSIIEmpresaActiva;
  QList<Componente> FComponentes;
  QStringList FComponentesObligatorios;
  QStringList FDeshacer, FRehacer;  // layout texts before and after each design change
  void recordarDiseno();
  FormLayoutModel FDisposicion;
  std::vector<std::unique_ptr<vd::data::TMemDataSet>> FListas;
  std::vector<ConjuntoRelacionado> FConjuntos;
  QHash<QString, QString> FTextosReferencia;  // field in lower case -> description
};

}  // namespace vd::viewers
