/*
 * Loads a form's record, turns its layout's component list into editors, option lists, cached
 * reference descriptions and related-dataset queries, and binds the form's script to all of them.
 * The constructor points the script host at the record's in-memory dataset, routes the record's
 * events and save-cancel check back through this class, and registers the script's variables and
 * procedures. SetActualId has to run before ejecutarEventosDeCarga: it empties every per-form
 * collection, loads the record and its script source, and then builds the components. Script
 * routines are named event plus component and never run while designing. Every window callback is
 * an optional std::function that is tested before each call.
 */
#include "FormRuntime.h"

#include "ConsultaRelacionada.h"
#include "FormButtonActions.h"
#include "ReferenciaTabla.h"
#include "data/EFileError.h"
#include "data/Process.h"
#include "data/Rut.h"
#include "data/SqlDialect.h"
#include "data/TOParser.h"
#include "data/TempFiles.h"
#include "data/TvdQuery.h"
#include "modules/WorkspaceProfile.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/host/ComponentObject.h"
#include "scripting/host/MailMessage.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/host/SmtpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

namespace vd::viewers {

using vd::script::CallArgs;
using vd::script::Value;

namespace {

// Functionality numbers asked of the permission callback for a related dataset: add, modify and
// delete, in that order in abrirConjunto.
constexpr int kAgregar = 3;
constexpr int kModificar = 4;
constexpr int kEliminar = 5;
// The customer workspace's forms that keep an attached file.
constexpr int kFormularioAdjunto = 34;
constexpr int kFormularioAdjuntoCrm = 35;

}  // namespace

// Members are initialised in declaration order, so FRegistro exists before FScript is built, and
// the body can bind the script to FRegistro's dataset.
FormRuntime::FormRuntime(vd::data::Process& process, SharedFormRecords& compartidos, PermisoOtorgado permiso)
    : FProcess(process),
      FCompartidos(compartidos),
      FPermiso(std::move(permiso)),
      FRegistro(process, compartidos),
      FScript(std::make_unique<vd::script::ScriptHost>(process)) {
  // The script reads and writes the same in-memory record the editors show.
  FScript->SetConjuntoDeDatos(FRegistro.ConjuntoDeDatos());
  // Script messages reach callBackPrincipal only when the window set one; headless runs drop them.
  FScript->SetCallBack([this](const QString& mensaje) {
    if (callBackPrincipal) callBackPrincipal(mensaje);
  });
  // The record fires its events without a component, so the routine name is the event name alone.
  FRegistro.EjecutarEvento = [this](const QString& rutina) { EjecutarEvento(QString(), rutina); };
  // The record asks this while saving; it reads the flag a script sets through
  // vdCancelarGrabacion, which GrabarRegistro resets to false before each save.
  FRegistro.GrabacionCancelada = [this] { return FScriptCancelarGrabacion; };
  registrarNombresDelScript();
}

// Compares addresses, so the shared form record is cleared only when it refers to this runtime's
// dataset; a record another form published stays.
FormRuntime::~FormRuntime() {
  // The session's form record must not point at a record that is gone.
  if (FCompartidos.formRecord.data == &FRegistro.ConjuntoDeDatos()) FCompartidos.formRecord = {};
}

void FormRuntime::setScriptUi(vd::script::ScriptUi* ui) { FScript->setUi(ui); }

void FormRuntime::registrarNombresDelScript() {
  auto& engine = FScript->Scripter();
  // Each variable gets a declaration text, a getter and optionally a setter; vdIdUsuario is
  // registered with a getter only.
  engine.registerVariable(
      QStringLiteral("vdCancelarGrabacion: Boolean"), [this] { return Value::fromBool(FScriptCancelarGrabacion); },
      [this](const Value& v) { FScriptCancelarGrabacion = vd::script::Convert::toBool(v); });
  engine.registerVariable(QStringLiteral("vdIdUsuario: Integer"),
                          [this] { return Value::fromInt(FProcess.session.userId); });
  engine.registerVariable(
      QStringLiteral("vdGrabarConServicioPivotal: Boolean"),
      [this] { return Value::fromBool(FGrabarConServicioPivotal); },
      [this](const Value& v) { FGrabarConServicioPivotal = vd::script::Convert::toBool(v); });
  engine.registerVariable(
      QStringLiteral("vdBotSIIRazonSocial: string"), [this] { return Value::fromString(FBotSIIRazonSocial); },
      [this](const Value& v) { FBotSIIRazonSocial = vd::script::Convert::toString(v); });
  engine.registerVariable(
      QStringLiteral("vdBotSIIEmpresaActiva: string"), [this] { return Value::fromString(FBotSIIEmpresaActiva); },
      [this](const Value& v) { FBotSIIEmpresaActiva = vd::script::Convert::toString(v); });

  // A field already in the list is not added again; the check uses exact case, unlike
  // esObligatorio.
  engine.registerFunction(QStringLiteral("procedure vdAgregarCampoObligatorio(Campo: string)"), [this](CallArgs& a) {
    const QString campo = a.string(0);
    if (!FRegistro.CamposObligatorios.contains(campo)) FRegistro.CamposObligatorios.append(campo);
    return Value();
  });
  // Surrounding spaces are trimmed before the RUT check.
  engine.registerFunction(QStringLiteral("function vdEsRUT(Texto: string): Boolean"),
                          [](CallArgs& a) { return Value::fromBool(vd::data::rutIsValid(a.string(0).trimmed())); });
  engine.registerFunction(QStringLiteral("procedure vdCambiarTitulo(Titulo: string)"), [this](CallArgs& a) {
    if (cambiarTitulo) cambiarTitulo(a.string(0));
    return Value();
  });
  engine.registerFunction(QStringLiteral("procedure vdActualizarConjuntosDeDatos"), [this](CallArgs&) {
    ActualizarTodosLosConjuntosDeDatos();
    return Value();
  });
  engine.registerFunction(QStringLiteral("procedure vdCampoReferenciaAsignarValor(Campo: string; Valor: Integer)"),
                          [this](CallArgs& a) {
                            AsignarReferencia(a.string(0), int(a.integer(1)));
                            return Value();
                          });
  // Every call throws an EScriptError with this message, so a script that calls it stops there.
  engine.registerFunction(QStringLiteral("procedure vdBotSII(Texto: string)"), [](CallArgs&) -> Value {
    throw vd::script::ScriptException(
        QStringLiteral("EScriptError"),
        QStringLiteral("La consulta al registro tributario no está disponible en este cliente"));
  });
}

// Clearing comes first so nothing from the previous form survives, and the mandatory list is
// emptied before the record loads so only this form's layout and script add to it; the change flag
// is reset after building so loading leaves the form unchanged.
void FormRuntime::SetActualId(int id) {
  FComponentes.clear();
  FDeshacer.clear();  // the changes of another form are not undone here
  FRehacer.clear();
  FComponentesObligatorios.clear();
  FListas.clear();
  FConjuntos.clear();
  FTextosReferencia.clear();
  FRegistro.CamposObligatorios.clear();
  FGrabarConServicioPivotal = false;
  FRegistro.SetActualId(id);
  // The source is named after the form id: form 12 gives "FormularioMN12".
  FScript->setSource(FRegistro.CodigoScript(), QStringLiteral("FormularioMN%1").arg(id));
  crearComponentes();
  FCambioEnDatos = false;
}

const vd::data::CampoDefinicion* FormRuntime::definicionDeCampo(const QString& campo) const {
  return FRegistro.Definicion().campo(campo);
}

QString FormRuntime::tituloDeCampo(const QString& campo) const {
  const vd::data::TField* f = FRegistro.ConjuntoDeDatos().FindField(campo);
  // Falls back to the field name when the dataset has no such field.
  return f ? f->DisplayLabel() : campo;
}

// Components are built in layout order. A field entry needs a definition, a dataset field and an
// editor kind; lookups get an option list, and references get their description cached under the
// lower-case field name. Each created component is exposed to the script as a TComponent object
// when that class is registered.
void FormRuntime::crearComponentes() {
  const QList<ComponenteLayout> listados = FormLayoutText::leerComponentes(FRegistro.TextoLayout());
  vd::data::TMemDataSet& registro = FRegistro.ConjuntoDeDatos();
  QSet<QString> nombres;
  // When the class is absent, components are still created but not exposed to the script.
  const vd::script::ClassInfo* clase = FScript->Scripter().registry().findClass(QStringLiteral("TComponent"));
  for (const ComponenteLayout& c : listados) {
    // A name twice would leave scripts and the arrangement guessing: the first one counts.
    if (nombres.contains(c.nombre.toLower())) continue;
    Componente componente;
    componente.layout = c;
    if (c.tipo == QLatin1String("campo")) {
      const vd::data::CampoDefinicion* def = definicionDeCampo(c.campo);
      if (!def || !registro.FindField(c.campo)) continue;  // a field gone from the definition
      componente.editor = form_components::editorDeCampo(def->tipo, def->referencia.tipo);
      if (componente.editor == Editor::Ninguno) continue;
      if (componente.editor == Editor::ListaTexto || componente.editor == Editor::ListaEntero) {
        // The index is the size before push_back, so it equals the position of the list pushed
        // next.
        componente.lista = int(FListas.size());
        FListas.push_back(form_components::listaOpciones(def->referencia));
      }
      if (componente.editor == Editor::Referencia) {
        const ReferenciaTabla referida(FProcess, def->referencia.tabla);
        // The description query casts the key only when the workspace has this trait and the
        // records use connection 1.
        const bool castKey =
            FProcess.perfil().tiene(vd::modules::WorkspaceProfile::Rasgo::DescripcionConClaveDeTexto) &&
            FRegistro.ConexionRegistros() == 1;
        FTextosReferencia.insert(c.campo.toLower(),
                                 referida.Descripcion(registro.FieldByName(c.campo).AsInteger(), castKey));
      }
      if (c.obligatorio) {
        FComponentesObligatorios.append(c.nombre);
        // A field the designer marked mandatory is checked on saving like one the script adds.
        if (!FRegistro.CamposObligatorios.contains(c.campo)) FRegistro.CamposObligatorios.append(c.campo);
      }
    } else if (c.tipo == QLatin1String("conjunto-datos")) {
      // Same pattern as the option lists: the index is taken before emplace_back, so it names the
      // new entry.
      componente.conjunto = int(FConjuntos.size());
      FConjuntos.emplace_back();
      abrirConjunto(FConjuntos.back(), c.idConjuntoDeDatos);
    }
    // The name is recorded only after every skip, so a skipped field entry does not block a later
    // component with the same name.
    nombres.insert(c.nombre.toLower());
    FComponentes.append(componente);
    if (clase)
      FScript->registerComponent(c.nombre, Value::fromObject(new vd::script::ComponentObject(clase, c.nombre)));
  }
  QList<ComponenteLayout> creados;
  for (const Componente& c : FComponentes) creados.append(c.layout);
  // Only created components are passed, so the arrangement never places a skipped entry; field
  // items without a caption get the field's label.
  FDisposicion = FormLayoutModel::read(vd::app::IniText::parse(FRegistro.TextoLayout()), creados,
                                       [this](const ComponenteLayout& c) {
                                         return c.tipo == QLatin1String("campo") ? tituloDeCampo(c.campo) : QString();
                                       });
}

// A consulta is created for every entry, while query stays null for dataset 0 or an empty
// statement; all three rights stay false when no permission callback was given.
void FormRuntime::abrirConjunto(ConjuntoRelacionado& c, int idConjunto) {
  c.consulta = std::make_unique<ConsultaRelacionada>(FProcess, idConjunto);
  if (FPermiso) {
    c.agregar = FPermiso(vd::app::ObjectKind::Dataset, idConjunto, kAgregar);
    c.modificar = FPermiso(vd::app::ObjectKind::Dataset, idConjunto, kModificar);
    c.eliminar = FPermiso(vd::app::ObjectKind::Dataset, idConjunto, kEliminar);
  }
  if (idConjunto == 0 || c.consulta->SentenciaOriginal().trimmed().isEmpty()) return;
  c.query = std::make_unique<vd::data::TvdQuery>(FProcess);
  c.query->EstablecerConexion(c.consulta->IdOrigenDato());
  // The statement is built from the form id and the record id, so the grid shows the rows tied to
  // this record.
  c.query->SetSQL(c.consulta->sentencia(FRegistro.ActualId(), FRegistro.IdRegistro()));
  try {
    c.query->Open();
  } catch (const std::exception& e) {
    // The form still opens; the grid says why it has no rows.
    c.error = QString::fromUtf8(e.what());
  }
}

// Linear, case-insensitive search that answers null for an unknown name; the pointer refers into
// FComponentes, which SetActualId clears.
const FormRuntime::Componente* FormRuntime::componente(const QString& nombre) const {
  for (const Componente& c : FComponentes)
    if (c.layout.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

bool FormRuntime::esObligatorio(const QString& campo) const {
  return FRegistro.CamposObligatorios.contains(campo, Qt::CaseInsensitive);
}

// The change flag is cleared at the end, so fields the load routines set do not count as user
// changes.
void FormRuntime::ejecutarEventosDeCarga() {
  EjecutarEvento(QString(), QStringLiteral("DespuesDeLeerRegistro"));
  // A record of any other type runs neither CrearRegistro nor ModificarRegistro.
  if (FRegistro.TipoDeRegistro() == RegistroFormulario::Nuevo)
    EjecutarEvento(QString(), QStringLiteral("CrearRegistro"));
  else if (FRegistro.TipoDeRegistro() == RegistroFormulario::Existente)
    EjecutarEvento(QString(), QStringLiteral("ModificarRegistro"));
  EjecutarEvento(QString(), QStringLiteral("LeerDatosFormulario"));
  FCambioEnDatos = false;
}

bool FormRuntime::ExisteMetodo(const QString& componente, const QString& evento) const {
  // A form without script source has no routines, so the host is not asked.
  return !FScript->source().isEmpty() && FScript->ExisteMetodo(componente, evento);
}

// The event comes first in the routine name: event "Click" on component "Boton1" runs
// "ClickBoton1". The trace hears every event outside design, including those without a routine.
void FormRuntime::EjecutarEvento(const QString& componente, const QString& evento) {
  if (FDisenando) return;
  const bool conRutina = ExisteMetodo(componente, evento);
  if (trazaEventos) trazaEventos(evento + componente, conRutina);
  if (!conRutina) return;
  ejecutarRutina(evento + componente);
}

void FormRuntime::ejecutarRutina(const QString& rutina) {
  vd::data::TMemDataSet& registro = FRegistro.ConjuntoDeDatos();
  // A browsing record with rows is put into edit so the routine's assignments land in it; an
  // inactive or empty record is left as it is.
  if (registro.Active() && !registro.IsEmpty() && registro.GetState() == vd::data::TMemDataSet::State::Browse)
    registro.Edit();
  // Whatever the routine did to the record, the editors show it afterwards.
  struct Refresh {
    FormRuntime& self;
    ~Refresh() {
      if (self.registroCambiado) self.registroCambiado();
    }
  } refresh{*this};
  FScript->runRoutine(rutina);
}

void FormRuntime::campoCambiado(const QString& componente) {
  FCambioEnDatos = true;
  EjecutarEvento(componente, QStringLiteral("Cambio"));
}

QString FormRuntime::textoDeCampo(const char* campo) const {
  const vd::data::TField* f = FRegistro.ConjuntoDeDatos().FindField(QLatin1String(campo));
  // A missing field reads as empty; values come trimmed.
  return f ? f->AsString().trimmed() : QString();
}

void FormRuntime::asignarCampo(const char* campo, const QString& valor) {
  vd::data::TMemDataSet& registro = FRegistro.ConjuntoDeDatos();
  vd::data::TField* f = registro.FindField(QLatin1String(campo));
  // A missing field is ignored, and the change flag is left as it was.
  if (!f) return;
  if (registro.GetState() == vd::data::TMemDataSet::State::Browse) registro.Edit();
  f->SetAsString(valor);
  FCambioEnDatos = true;
  if (registroCambiado) registroCambiado();
}

QString FormRuntime::ClickBoton(const QString& componente, const QString& caption) {
  const auto perfil = FProcess.perfil();
  // The built-in action depends on the caption and the session's workspace profile; only Ninguna
  // hands the click to the script.
  const BotonIncorporado boton = botonIncorporado(perfil, caption);
  const bool chile = perfil.tiene(vd::modules::WorkspaceProfile::Rasgo::BotonesChile);
  // The RUT's number: the check digit and its separator left out.
  const QString rutCompleto = textoDeCampo("RUT");
  // For "12345678-9", chopping 2 characters gives "12345678"; a text shorter than 2 characters
  // gives "".
  const QString numeroRut = rutCompleto.chopped(qMin<qsizetype>(2, rutCompleto.size()));
  switch (boton.accion) {
    case AccionDeBoton::Ninguna: EjecutarEvento(componente, QStringLiteral("Click")); return QString();
    case AccionDeBoton::ObjetoRelacionado:
      // The related object is looked up by the RUT number when the workspace has the Chile trait
      // and by Codigo_unico otherwise, each value escaped for the parameter text; the parameters
      // are set before the message is sent.
      FProcess.parametros.setText(
          chile ? QStringLiteral("RUT=%1").arg(vd::data::TOParser::EscapeValue(numeroRut))
                : QStringLiteral("Codigo_unico=%1").arg(vd::data::TOParser::EscapeValue(textoDeCampo("Codigo_unico"))));
      if (callBackPrincipal)
        callBackPrincipal(
            QStringLiteral("Accion=MostrarObjeto;TipoObjeto=6;CodigoNavegacion=%1").arg(boton.codigoNavegacion));
      return QString();
    case AccionDeBoton::CodigoS85: {
      vd::data::TvdQuery query(FProcess);
      query.EstablecerConexion(2);
      if (chile) {
        // The number goes into the statement as it is: it must be one.
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (!digits.match(numeroRut).hasMatch()) return QStringLiteral("El RUT ingresado no es valido");
        query.SetSQL(QStringLiteral("SELECT CCSTCD FROM OTS85_MCPCSTM WHERE CRUT#=%1").arg(numeroRut));
      } else {
        query.SetSQL(QStringLiteral("select CCSTCD from OTS85_MCPCSTM where `CRFC#`='%1'")
                         .arg(vd::data::dialect::escapeText(query.TipoBaseDatos(), textoDeCampo("Codigo_unico"))));
      }
      query.Open();
      // Only the first row's code is used; when no row matches, nothing is assigned and the change
      // flag stays as it was.
      if (!query.Eof())
        asignarCampo(chile ? "Codigo" : "Codigo_sistema85", query.FieldByName(QStringLiteral("CCSTCD")).AsString());
      return QString();
    }
    case AccionDeBoton::RutDisponible: {
      const QString rut = textoDeCampo("RUT");
      if (!vd::data::rutIsValid(rut)) return QStringLiteral("El RUT ingresado no es valido");
      vd::data::TvdQuery query(FProcess);
      query.EstablecerConexion(FRegistro.ConexionRegistros());
      // Other companies with the same RUT are counted, leaving out this record's own Company_Id,
      // so an existing company is not reported against itself.
      query.SetSQL(QStringLiteral("select count(*) as Total from Company where RUT='%1' and Company_Id<>%2")
                       .arg(vd::data::dialect::escapeText(query.TipoBaseDatos(), rut))
                       .arg(FRegistro.ConjuntoDeDatos().FieldByName(QStringLiteral("Company_Id")).AsInteger()));
      query.Open();
      if (!query.Eof() && query.FieldByName(QStringLiteral("Total")).AsInteger() > 0)
        return QStringLiteral("Este RUT ya se encuentra ingresado para otra Compañia");
      return QString();
    }
    case AccionDeBoton::CargarArchivo:
    case AccionDeBoton::VerArchivo: return QString();  // the window asks for the file or opens it
    case AccionDeBoton::NotificarCompania: return notificarCompaniaNueva();
  }
  // Reached only when boton.accion holds a value outside the enumerators.
  return QString();
}

// "Notificar Compañia Nueva": mails the new company to the employee the record names, through
// the mail account of the notifications (settings Notificaciones/Servidor, Puerto, Usuario,
// Remitente, Tls; the password in the session's secret store). Nothing is sent when the
// employee has no address.
QString FormRuntime::notificarCompaniaNueva() {
  vd::data::TvdQuery empleado(FProcess);
  empleado.EstablecerConexion(2);
  empleado.SetSQL(QStringLiteral("select Correo from empleado where Id_empleado_pivotal = %1")
                      .arg(textoDeCampo("Empleado_Notificado").toInt()));
  empleado.Open();
  const QString correo =
      empleado.Eof() ? QString() : empleado.FieldByName(QStringLiteral("Correo")).AsString().trimmed();
  // A missing employee row or a blank address ends quietly with "" and sends nothing.
  if (correo.isEmpty()) return QString();
  const QSettings settings(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"));
  vd::script::SmtpClient smtp;
  smtp.host = settings.value(QStringLiteral("Notificaciones/Servidor")).toString().trimmed();
  if (smtp.host.isEmpty())
    return QStringLiteral("Falta configurar el servidor de correo de las notificaciones (Notificaciones/Servidor)");
  // The port is 25 when the setting is missing.
  smtp.port = settings.value(QStringLiteral("Notificaciones/Puerto"), 25).toInt();
  smtp.username = settings.value(QStringLiteral("Notificaciones/Usuario")).toString();
  // The TLS setting is compared in lower case: "ssl" or "SSL" gives implicit TLS, "starttls" gives
  // required STARTTLS, and anything else or nothing gives none.
  const QString tls = settings.value(QStringLiteral("Notificaciones/Tls")).toString().toLower();
  smtp.tls = tls == QLatin1String("ssl")        ? vd::script::SmtpClient::Tls::Implicit
             : tls == QLatin1String("starttls") ? vd::script::SmtpClient::Tls::Required
                                                : vd::script::SmtpClient::Tls::None;
  // A password is read only when a user name is configured; a missing leerSecreto callback is
  // treated like a store that cannot answer.
  if (!smtp.username.isEmpty()) {
    const std::optional<QString> clave =
        leerSecreto ? leerSecreto(QStringLiteral("Notificaciones/Clave")) : std::optional<QString>();
    if (!clave) return QStringLiteral("No se pudo leer la clave de la cuenta de correo de las notificaciones");
    smtp.password = *clave;
  }
  vd::script::MailMessage mensaje;
  mensaje.from = vd::script::MailAddress::parse(settings.value(QStringLiteral("Notificaciones/Remitente")).toString());
  mensaje.recipients = {vd::script::MailAddress::parse(correo)};
  mensaje.subject = QStringLiteral("Compañia Nueva");
  // Empty strings become blank lines of the body.
  mensaje.body = {QString(),
                  QStringLiteral("Se ha creado una nueva Compañia en el sistema CRM con la siguiente informacion:"),
                  QString(),
                  QStringLiteral("RUT:%1").arg(textoDeCampo("RUT")),
                  QStringLiteral("Razon Social:%1").arg(textoDeCampo("Company_Name")),
                  QStringLiteral("Direccion:%1").arg(textoDeCampo("Address_1")),
                  QStringLiteral("Telefono:%1").arg(textoDeCampo("Phone")),
                  QString(),
                  QString(),
                  QString(),
                  QStringLiteral("Esta Compañia fue creada por %1").arg(FProcess.session.userName)};
  // The success text is answered once send returns.
  smtp.send(mensaje);
  return QStringLiteral("Notificacion Enviada");
}

// The whole file is read before the record is touched, so a failed open leaves the record
// unchanged; absent fields are skipped by poner, and a form other than 34 or 35 stores nothing but
// still posts.
void FormRuntime::CargarArchivo(const QString& archivo) {
  QFile file(archivo);
  if (!file.open(QIODevice::ReadOnly))
    throw vd::data::EFileError(QStringLiteral("No se pudo leer el archivo %1: %2").arg(archivo, file.errorString()));
  const QByteArray datos = file.readAll();
  const QFileInfo info(archivo);
  vd::data::TMemDataSet& registro = FRegistro.ConjuntoDeDatos();
  if (registro.GetState() == vd::data::TMemDataSet::State::Browse) registro.Edit();
  const auto poner = [&registro](const char* campo, const QVariant& valor) {
    if (vd::data::TField* f = registro.FindField(QLatin1String(campo))) f->SetValue(valor);
  };
  if (FRegistro.ActualId() == kFormularioAdjuntoCrm) {
    poner("Attachment_Binary", datos);
    poner("RN_Attachment_Binary_EX", info.suffix());
    poner("RN_Attachment_Binary_FN", info.fileName());
    // The description takes the file name as well; the size goes in as a 64-bit count of bytes.
    poner("RN_Attachment_Binary_DE", info.fileName());
    poner("RN_Attachment_Binary_FZ", qint64(datos.size()));
  } else if (FRegistro.ActualId() == kFormularioAdjunto) {
    poner("Datos", datos);
    poner("Nombre_archivo", info.fileName());
  }
  // Post stores the values in the in-memory record, and Edit puts it back in edit for further
  // changes before the next save.
  registro.Post();
  registro.Edit();
  FCambioEnDatos = true;
  if (registroCambiado) registroCambiado();
}

QString FormRuntime::ArchivoAdjunto() const {
  const vd::data::TMemDataSet& registro = FRegistro.ConjuntoDeDatos();
  const bool crm = FRegistro.ActualId() == kFormularioAdjuntoCrm;
  const vd::data::TField* datos =
      registro.FindField(crm ? QStringLiteral("Attachment_Binary") : QStringLiteral("Datos"));
  // A file is written only when the data field exists, is not null and holds bytes.
  if (!datos || datos->IsNull() || datos->AsBytes().isEmpty()) return QString();
  // The extension comes from the stored field on form 35 and from the stored file name otherwise:
  // "informe.pdf" gives "pdf", so the temporary name ends in ".pdf".
  const QString extension =
      crm ? textoDeCampo("RN_Attachment_Binary_EX") : QFileInfo(textoDeCampo("Nombre_archivo")).suffix();
  const QString ruta = vd::data::temporaryFileName(extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
  QFile file(ruta);
  // A short write fails like a failed open.
  if (!file.open(QIODevice::WriteOnly) || file.write(datos->AsBytes()) != datos->AsBytes().size())
    throw vd::data::EFileError(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(ruta, file.errorString()));
  return ruta;
}

RegistroFormulario::Grabacion FormRuntime::GrabarRegistro(QString* mensaje) {
  // The message is cleared first, so a save that goes through leaves it empty.
  if (mensaje) mensaje->clear();
  if (!puedeGrabar()) {
    if (mensaje)
      *mensaje =
          QStringLiteral("No tiene permiso para grabar en el formulario «%1».").arg(FRegistro.NombreFormulario());
    return RegistroFormulario::Grabacion::SinPermiso;
  }
  FScriptCancelarGrabacion = false;
  const RegistroFormulario::Grabacion resultado = FRegistro.GrabarRegistro();
  switch (resultado) {
    case RegistroFormulario::Grabacion::FaltanCampos:
      if (mensaje) *mensaje = FRegistro.mensajeCamposFaltantes();
      break;
    case RegistroFormulario::Grabacion::Cancelado:
    case RegistroFormulario::Grabacion::SinPermiso: break;
    case RegistroFormulario::Grabacion::Grabado:
      FCambioEnDatos = false;
      // The key of a new record is published for the related datasets and new children.
      FRegistro.ActualizarVariables();
      break;
  }
  return resultado;
}

bool FormRuntime::puedeGrabar() const {
  // Saving needs a records table, a permission callback and right kFormularioGrabar on the form;
  // without a callback nothing can be saved.
  return !FRegistro.TablaRegistros().isEmpty() && FPermiso &&
         FPermiso(vd::app::ObjectKind::Form, FRegistro.ActualId(), kFormularioGrabar);
}

// Keys are lower case, so any capitalisation of the field name finds the text; an unknown field
// gives "".
QString FormRuntime::textoReferencia(const QString& campo) const { return FTextosReferencia.value(campo.toLower()); }

void FormRuntime::AsignarReferencia(const QString& campo, int valor) {
  // The record assigns the value and answers the description, which replaces the cached text
  // before the window is told.
  const QString texto = FRegistro.AsignarReferencia(campo, valor);
  FTextosReferencia.insert(campo.toLower(), texto);
  FCambioEnDatos = true;
  if (referenciaCambiada) referenciaCambiada(campo);
  if (registroCambiado) registroCambiado();
}

void FormRuntime::ActualizarTodosLosConjuntosDeDatos() {
  // Values are published first, so every statement is built from the current key.
  FRegistro.ActualizarVariables();
  for (size_t i = 0; i < FConjuntos.size(); ++i) {
    ConjuntoRelacionado& c = FConjuntos[i];
    // Entries without a query (dataset 0 or an empty statement) are skipped, and
    // conjuntoActualizado is not called for them.
    if (!c.query) continue;
    c.error.clear();
    c.query->Close();
    c.query->SetSQL(c.consulta->sentencia(FRegistro.ActualId(), FRegistro.IdRegistro()));
    // An error stays in that dataset's error field and the loop goes on with the next dataset.
    try {
      c.query->Open();
    } catch (const std::exception& e) {
      c.error = QString::fromUtf8(e.what());
    }
    // The index passed is the entry's position in conjuntos().
    if (conjuntoActualizado) conjuntoActualizado(int(i));
  }
}

}  // namespace vd::viewers
