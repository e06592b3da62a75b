/*
 * Implements form show and form save. It parses the form id, an optional record key and, for save,
 * the Campo=valor assignments, then logs in and checks rights. A FormRuntime is built with a
 * console script UI that reads stdin and writes stderr. The record key reaches the form as
 * IdRegistro in the process parameters before SetActualId, and the load events run next. show
 * prints every field of the record's dataset. save applies each assignment, notifies every editor
 * bound to that field, and turns GrabarRegistro's outcome into an exit code.
 */
#include "CommandRights.h"
#include "ToolContext.h"

#include "data/EClientError.h"
#include "data/SecretMask.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/tools/ConsoleScriptUi.h"
#include "viewers/FormRuntime.h"
#include "viewers/FormValueText.h"

#include <cstdio>

namespace vd::tool {

namespace {

QString usage() {
  return QStringLiteral(
             "vdtool form show --workspace W --user U --id N [--record K]\n"
             "vdtool form save --workspace W --user U --id N [--record K] --set Campo=valor ...\n"
             "Loads a form as the client does, without windows: its record (K, or a new one), its\n"
             "script's events, its related datasets. show prints the record as Campo=valor lines;\n"
             "save assigns the values as if typed (each field's Cambio event runs), saves with the\n"
             "form's rules (AntesDeGrabarFormulario, the mandatory fields, the audit columns) and\n"
             "prints the saved key. A refused save prints why on stderr, writes nothing and exits 1;\n"
             "show needs the form's right 1 (Visualizar) and save also right 2 (Grabar): a refusal\n"
             "exits 77. Script messages go to stderr.\n"
             "  --id N            the form (formulario.Id)\n"
             "  --record K        the key of the record to open; without it a new record\n"
             "  --set Campo=valor a value; dates as 2024-03-05, logical values 1 or 0, a reference\n"
             "                    field takes the key of the referenced row\n") +
         loginUsage();
}

// One --set option split at its first '='; the field name is trimmed and the value is kept exactly
// as given.
struct Asignacion {
  QString campo;
  QString valor;
};

}  // namespace

int runForm(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args)) {
    ctx.out << usage();
    return 0;
  }
  if (args.isEmpty() || (args.first() != QLatin1String("show") && args.first() != QLatin1String("save")))
    throw UsageError{QStringLiteral("the subcommands are \"show\" and \"save\"")};
  const bool grabar = args.takeFirst() == QLatin1String("save");
  bool ok = false;
  const int id = takeOption(args, QStringLiteral("--id")).toInt(&ok);
  if (!ok || id <= 0) throw UsageError{QStringLiteral("--id needs a form number")};
  // Zero stands for a new record; a given key must be a positive integer.
  int registro = 0;
  const QString record = takeOption(args, QStringLiteral("--record"));
  if (!record.isEmpty()) {
    registro = record.toInt(&ok);
    if (!ok || registro <= 0) throw UsageError{QStringLiteral("--record needs a record key")};
  }
  QList<Asignacion> asignaciones;
  // Each takeOption call removes the first remaining --set, so assignments are consumed in
  // command-line order; an empty returned string ends the loop.
  for (QString set = takeOption(args, QStringLiteral("--set")); !set.isEmpty();
       set = takeOption(args, QStringLiteral("--set"))) {
    const qsizetype eq = set.indexOf(QLatin1Char('='));
    // An eq of 0 (as in "=5") means an empty field name and -1 means no '=', and both are
    // rejected; "Precio=10=2" gives campo Precio and valor "10=2".
    if (eq <= 0) throw UsageError{QStringLiteral("--set needs Campo=valor, not '%1'").arg(set)};
    asignaciones.append({set.left(eq).trimmed(), set.mid(eq + 1)});
  }
  if (!grabar && !asignaciones.isEmpty()) throw UsageError{QStringLiteral("--set belongs to save")};

  vd::data::Process process;
  if (!loginFromOptions(ctx, args, process)) return 1;
  if (!args.isEmpty()) throw UsageError{QStringLiteral("unexpected argument '%1'").arg(args.first())};

  QTextStream in(stdin);
  vd::script::ConsoleScriptUi ui(ctx.err, in);
  try {
    CommandRights rights(process);
    const QString negativa = rights.negativaFormulario(id, grabar);
    if (!negativa.isEmpty()) {
      ctx.err << negativa << "\n";
      return kExitSinPermiso;
    }
    vd::viewers::SharedFormRecords compartidos;  // no other form is open on the command line
    vd::viewers::FormRuntime form(process, compartidos, rights.permisos());
    form.setScriptUi(&ui);
    // The record key travels to the form through the process parameters, so it must be in place
    // before SetActualId loads the form.
    process.parametros.setText(QStringLiteral("IdRegistro=%1").arg(registro));
    form.SetActualId(id);
    auto& r = form.registro();
    if (r.TablaRegistros().isEmpty()) {
      ctx.err << QStringLiteral("El formulario %1 no existe o no tiene tabla\n").arg(id);
      return 1;
    }
    // A key was given but the loaded record is not an existing one, so that key is not in the
    // table.
    if (registro != 0 && r.TipoDeRegistro() != vd::viewers::RegistroFormulario::Existente) {
      ctx.err << QStringLiteral("No existe el registro %1 en %2\n").arg(registro).arg(r.TablaRegistros());
      return 1;
    }
    // Load events run only after the form and record checks, so a missing form or record exits
    // before any script code runs.
    form.ejecutarEventosDeCarga();
    vd::data::TMemDataSet& datos = r.ConjuntoDeDatos();
    if (!grabar) {
      for (int i = 0; i < datos.FieldCount(); ++i)
        ctx.out << datos.Field(i).FieldName() << "=" << vd::viewers::form_value_text::texto(datos.Field(i)) << "\n";
      return 0;
    }
    for (const Asignacion& a : asignaciones) {
      vd::data::TField* field = datos.FindField(a.campo);
      if (!field) {
        ctx.err << QStringLiteral("El formulario no tiene el campo %1\n").arg(a.campo);
        return 1;
      }
      const vd::data::CampoDefinicion* def = form.definicionDeCampo(a.campo);
      // A reference field takes the referenced row's key; a blank value passes the check and
      // assigns 0, because toInt returns 0 when it fails.
      if (def && def->referencia.tipo == 1) {
        bool numero = false;
        const int valor = a.valor.trimmed().toInt(&numero);
        if (!numero && !a.valor.trimmed().isEmpty()) {
          ctx.err << QStringLiteral("%1 espera la clave del registro referido, no «%2»\n").arg(a.campo, a.valor);
          return 1;
        }
        form.AsignarReferencia(field->FieldName(), valor);
      } else {
        // The dataset is put in edit mode before asignar converts and stores the text; a non-empty
        // result is the reason the text does not fit the field.
        datos.Edit();
        const QString error = vd::viewers::form_value_text::asignar(*field, a.valor);
        if (!error.isEmpty()) {
          ctx.err << error << "\n";
          return 1;
        }
      }
      // As typing into the field's editors would.
      for (const auto& c : form.componentes())
        if (c.layout.tipo == QLatin1String("campo") && c.layout.campo.compare(a.campo, Qt::CaseInsensitive) == 0)
          form.campoCambiado(c.layout.nombre);
    }
    QString mensaje;
    // Saved prints the key and exits 0; a refusal exits kExitSinPermiso; missing fields and a
    // script cancellation exit 1. The return after the switch covers any other value.
    switch (form.GrabarRegistro(&mensaje)) {
      case vd::viewers::RegistroFormulario::Grabacion::Grabado: ctx.out << r.IdRegistro() << "\n"; return 0;
      case vd::viewers::RegistroFormulario::Grabacion::SinPermiso: ctx.err << mensaje << "\n"; return kExitSinPermiso;
      case vd::viewers::RegistroFormulario::Grabacion::FaltanCampos: ctx.err << mensaje << "\n"; return 1;
      case vd::viewers::RegistroFormulario::Grabacion::Cancelado:
        ctx.err << QStringLiteral("El script del formulario canceló la grabación\n");
        return 1;
    }
    return 1;
  } catch (const vd::data::EClientError& e) {
    ctx.err << vd::data::enmascararSecretos(e.message()) << "\n";
    return 1;
  } catch (const vd::script::ScriptError& e) {
    ctx.err << e.toString() << "\n";
    return 1;
  } catch (const vd::script::ScriptException& e) {
    ctx.err << e.message() << "\n";
    return 1;
  }
}

}  // namespace vd::tool
