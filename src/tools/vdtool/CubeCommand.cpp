/*
 * Implements the cube export subcommand. It parses the cube id and exactly one output file, logs
 * in, and checks the cube's view and export rights. It then loads the cube through CuboRuntime,
 * runs it and applies the user's saved arrangement. The resulting PivotEngine goes to PivotExport
 * as CSV or as a workbook. Options are taken before the login, which consumes its own options, so
 * anything still left afterwards is rejected as unexpected.
 */
#include "CommandRights.h"
#include "ToolContext.h"

#include "data/EClientError.h"
#include "data/SecretMask.h"
#include "viewers/CuboRuntime.h"
#include "viewers/PivotExport.h"

namespace vd::tool {

namespace {

QString usage() {
  return QStringLiteral(
             "vdtool cube export --workspace W --user U --id N (--csv FILE | --xlsx FILE)\n"
             "Runs a cube as the client does and writes its pivot as the viewer would show it with\n"
             "the user's saved arrangement, every level expanded and the totals as configured. The\n"
             "CSV has one header row per column level, the row members repeated on every line and\n"
             "numbers written with \".\"; the workbook has typed cells, outline levels and the totals\n"
             "in bold (a name ending in .xls is written as .xlsx). Needs the cube's rights 1\n"
             "(Visualizar) and 3 (Exportar): a refusal exits 77.\n"
             "  --id N       the cube (cubo.Id)\n"
             "  --csv FILE   write CSV\n"
             "  --xlsx FILE  write an Excel workbook\n") +
         loginUsage();
}

// Right numbers checked on the cube object; both must be granted, and a refusal exits with
// kExitSinPermiso.
constexpr int kCuboVisualizar = 1;
constexpr int kCuboExportar = 3;

}  // namespace

int runCube(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args)) {
    ctx.out << usage();
    return 0;
  }
  if (args.isEmpty() || args.first() != QLatin1String("export"))
    throw UsageError{QStringLiteral("the subcommand is \"export\"")};
  args.removeFirst();
  bool ok = false;
  // toInt fails on an empty string, so a missing --id also ends in the usage error, as does an id
  // of zero or below.
  const int id = takeOption(args, QStringLiteral("--id")).toInt(&ok);
  if (!ok || id <= 0) throw UsageError{QStringLiteral("--id needs a cube number")};
  const QString csv = takeOption(args, QStringLiteral("--csv"));
  const QString xlsx = takeOption(args, QStringLiteral("--xlsx"));
  // Equal emptiness means both files or neither were given, e.g. --csv a.csv --xlsx b.xlsx, or no
  // file at all; exactly one must be set.
  if (csv.isEmpty() == xlsx.isEmpty()) throw UsageError{QStringLiteral("give one of --csv FILE and --xlsx FILE")};

  vd::data::Process process;
  if (!loginFromOptions(ctx, args, process)) return 1;
  if (!args.isEmpty()) throw UsageError{QStringLiteral("unexpected argument '%1'").arg(args.first())};
  try {
    CommandRights rights(process);
    const auto permiso = rights.permisos();
    if (!permiso(vd::app::ObjectKind::Cube, id, kCuboVisualizar) ||
        !permiso(vd::app::ObjectKind::Cube, id, kCuboExportar)) {
      ctx.err << QStringLiteral("No tiene permiso para exportar el cubo %1.\n").arg(id);
      return kExitSinPermiso;
    }
    vd::viewers::CuboRuntime cubo(process);
    cubo.SetActualId(id);
    // An empty name after SetActualId is taken to mean the cube does not exist.
    if (cubo.Nombre().isEmpty()) {
      ctx.err << QStringLiteral("El cubo %1 no existe\n").arg(id);
      return 1;
    }
    // The cube is run before the user's configuration is read, so the saved arrangement applies to
    // the current results.
    cubo.Actualizar();
    const QString error = cubo.LeerConfiguracionDeUsuario();
    // A configuration error is only reported; the export goes on with the arrangement the pivot
    // has.
    if (!error.isEmpty()) ctx.err << error << "\n";
    vd::viewers::PivotEngine& pivot = cubo.Pivot();
    // For CSV the reported path is the one given; Xlsx returns the name it wrote, which can differ
    // from the requested one.
    QString escrito = csv;
    if (csv.isEmpty())
      escrito = vd::viewers::PivotExport::Xlsx(pivot, pivot.locale(), xlsx, cubo.Nombre());
    else
      vd::viewers::PivotExport::Csv(pivot, pivot.locale(), csv);
    ctx.err << QStringLiteral("%1: %2 filas del resultado%3, escrito en %4\n")
                   .arg(cubo.Nombre())
                   .arg(cubo.FilasDelResultado())
                   .arg(cubo.AgrupadoEnServidor() ? QStringLiteral(" (agrupadas en la base de datos)") : QString())
                   .arg(escrito);
    return 0;
  } catch (const vd::data::EClientError& e) {
    ctx.err << vd::data::enmascararSecretos(e.message()) << "\n";
    return 1;
  }
}

}  // namespace vd::tool
