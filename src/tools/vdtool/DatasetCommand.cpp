/*
 * Implements dataset rows and dataset export. After parsing and login it loads the dataset through
 * DatasetGrid and checks the user's rights with CommandRights. It then runs the query with the
 * search text and the session's language table. rows prints the grid model's data row count;
 * export writes the model to CSV or XLSX. During an export an InterrupcionDeExportacion guard
 * makes SIGINT and SIGTERM only raise a flag, which the exporters poll through a cancel callback;
 * an interrupted export exits 130.
 */
#include "CommandRights.h"
#include "ToolContext.h"

#include "app/LanguageTable.h"
#include "data/EClientError.h"
#include "data/EDatabaseError.h"
#include "data/SecretMask.h"
#include "viewers/CsvExport.h"
#include "viewers/DatasetGrid.h"
#include "viewers/XlsxExport.h"

#include <signal.h>
#include <QElapsedTimer>
#include <QSettings>
#include <csignal>
#include <stdexcept>

namespace vd::tool {

namespace {

QString usage() {
  return QStringLiteral(
             "vdtool dataset rows   --workspace W --user U --id N [--buscar TEXT] [options]\n"
             "vdtool dataset export --workspace W --user U --id N [--buscar TEXT] (--csv FILE | --xlsx FILE) "
             "[options]\n"
             "Runs a dataset as its viewer does (the search text in @Buscar, the table prefix, the user's\n"
             "saved view of the grid: filter, order, grouping, totalizers) and prints how many rows the\n"
             "grid shows, or writes the viewer's CSV or Excel export of them. As in the client, rows needs\n"
             "the dataset's right 1 (Visualizar) and export also right 6 (Exportar); a refusal exits 77.\n"
             "  --id N            the dataset (conjunto_dato.Id)\n"
             "  --buscar TEXT     the text of the filter box (trimmed, as the viewer does)\n"
             "  --csv FILE        values joined by \";\", CR LF lines, the captions first\n"
             "  --xlsx FILE       a workbook with the groups as outline levels and the totalizers\n") +
         loginUsage();
}

// SIGINT and SIGTERM during an export stop it between rows, like the client's Cancel: the
// previous file stays as it was and no part of the new one is left.
volatile std::sig_atomic_t interrumpido = 0;
// Only writes the sig_atomic_t flag; the export reads it later through pedida.
void alInterrumpir(int) { interrumpido = 1; }

// Scoped guard: the constructor installs alInterrumpir for SIGINT and SIGTERM and keeps the
// previous actions, and the destructor puts them back, so the flag handler is active only while
// the guard lives.
class InterrupcionDeExportacion {
 public:
  InterrupcionDeExportacion() {
    struct sigaction action {};
    action.sa_handler = alInterrumpir;
    // An empty mask blocks no extra signals while the handler runs; sa_flags stays zero from the
    // value initialisation.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &int_);
    sigaction(SIGTERM, &action, &term_);
  }
  ~InterrupcionDeExportacion() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGTERM, &term_, nullptr);
  }
  // The flag is never cleared, so once it is set every later check in this process reports
  // cancellation.
  static bool pedida() { return interrumpido != 0; }

 private:
  struct sigaction int_ {};
  struct sigaction term_ {};
};

}  // namespace

int runDataset(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args)) {
    ctx.out << usage();
    return 0;
  }
  if (args.isEmpty() || (args.first() != QLatin1String("rows") && args.first() != QLatin1String("export")))
    throw UsageError{QStringLiteral("the subcommands are \"rows\" and \"export\"")};
  // takeFirst removes the subcommand, leaving only options for takeOption and the login.
  const bool exportar = args.takeFirst() == QLatin1String("export");
  bool ok = false;
  const int id = takeOption(args, QStringLiteral("--id")).toInt(&ok);
  if (!ok || id <= 0) throw UsageError{QStringLiteral("--id needs a dataset number")};
  const QString buscar = takeOption(args, QStringLiteral("--buscar"));
  const QString csv = takeOption(args, QStringLiteral("--csv"));
  const QString xlsx = takeOption(args, QStringLiteral("--xlsx"));
  // export needs exactly one file, and rows accepts none.
  if (exportar && csv.isEmpty() == xlsx.isEmpty())
    throw UsageError{QStringLiteral("export needs one of --csv FILE or --xlsx FILE")};
  if (!exportar && !(csv.isEmpty() && xlsx.isEmpty()))
    throw UsageError{QStringLiteral("--csv and --xlsx belong to export")};

  vd::data::Process process;
  if (!loginFromOptions(ctx, args, process)) return 1;
  if (!args.isEmpty()) throw UsageError{QStringLiteral("unexpected argument '%1'").arg(args.first())};

  try {
    vd::viewers::SharedFormRecords compartidos;  // no form is open on the command line
    vd::viewers::DatasetGrid grid(process, compartidos);
    grid.SetActualId(id);
    // A blank statement after SetActualId counts as a missing dataset; this is checked before the
    // rights, so an unknown id reports that it does not exist rather than a refusal.
    if (grid.conjunto().SentenciaSQL().trimmed().isEmpty()) {
      ctx.err << QStringLiteral("El conjunto de datos %1 no existe o no tiene sentencia\n").arg(id);
      return 1;
    }
    // As the client, which lists every dataset but opens only those the user may see.
    const QString negativa = CommandRights(process).negativaConjunto(id, exportar);
    if (!negativa.isEmpty()) {
      ctx.err << negativa << "\n";
      return kExitSinPermiso;
    }
    // The language table is loaded from its default file and set to the session language before it
    // is handed to the query along with the search text.
    vd::app::LanguageTable idiomas(vd::app::LanguageTable::archivoPredeterminado());
    idiomas.SetIdioma(process.session.language);
    grid.EjecutarConsulta(buscar, &idiomas);
    // As in the viewer, a saved view that cannot be read is reported and the grid goes on.
    if (!grid.errorVista().isEmpty()) ctx.err << grid.errorVista() << "\n";
    const vd::viewers::GridModel& model = grid.model();
    if (!exportar) {
      ctx.out << model.dataRowCount() << "\n";
      return 0;
    }
    QElapsedTimer timer;
    timer.start();
    // The guard is created only after the query has run, so a signal during login or the query
    // keeps the process's previous behaviour.
    const InterrupcionDeExportacion interrupcion;
    // A lambda with no captures; the exporters call it to ask whether to stop.
    const auto cancel = [] { return InterrupcionDeExportacion::pedida(); };
    // Each exporter returns false when the export was cancelled; the CSV options come from
    // Opciones::configuradas.
    const bool completo = !csv.isEmpty()
                              ? vd::viewers::CsvExport::ExportarCSV(model, csv, {}, cancel,
                                                                    vd::viewers::CsvExport::Opciones::configuradas())
                              : vd::viewers::XlsxExport::Exportar(model, xlsx, grid.conjunto().Nombre(), {}, cancel);
    if (!completo) {
      ctx.err << QStringLiteral("Exportación interrumpida: %1 quedó como estaba\n").arg(csv.isEmpty() ? xlsx : csv);
      return 130;
    }
    // The CSV message counts the dataset query's records and the workbook message the model's data
    // rows. Nanoseconds are shown as seconds with three decimals, e.g. 1234567890 prints 1.235.
    ctx.out << QStringLiteral("%1: %2 filas en %3 s\n")
                   .arg(csv.isEmpty() ? xlsx : csv)
                   .arg(csv.isEmpty() ? model.dataRowCount() : grid.conjunto().Query().RecordCount())
                   .arg(timer.nsecsElapsed() / 1e9, 0, 'f', 3);
    return 0;
  } catch (const vd::data::EClientError& e) {
    ctx.err << vd::data::enmascararSecretos(e.message()) << "\n";
  } catch (const std::exception& e) {
    ctx.err << QString::fromUtf8(e.what()) << "\n";
  }
  // Reached only after one of the catch blocks has printed its message.
  return 1;
}

}  // namespace vd::tool
