/*
 * Implements the query command. It parses the source and the output format, logs in, checks the
 * right to run direct statements and connects to the chosen data source. Session variables and the
 * table prefix are substituted into the single SQL argument. The final statement is checked
 * against the prefixes of that source and of data source 2 before it runs. printDelimited writes
 * the rows as quoted CSV or TSV; printTable buffers every row to size the columns first.
 */
#include "CommandRights.h"
#include "ToolContext.h"

#include "data/EClientError.h"
#include "data/EDatabaseError.h"
#include "data/SecretMask.h"
#include "data/TvdQuery.h"
#include "data/VariableSubstitution.h"

namespace vd::tool {

namespace {

// Quotes a value only when it holds the separator, a quote or a line break, doubling the inner
// quotes: say "hi" becomes "say ""hi""".
QString csvField(const QString& value, QChar separator) {
  if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
      !value.contains(QLatin1Char('\r')))
    return value;
  return QLatin1Char('"') + QString(value).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

void printDelimited(ToolContext& ctx, vd::data::TMemDataSet& data, QChar separator) {
  QStringList header;
  for (int c = 0; c < data.FieldCount(); ++c) header << csvField(data.Field(c).FieldName(), separator);
  ctx.out << header.join(separator) << "\n";
  // Walks the dataset from First to Eof, so the cursor is left at the end.
  for (data.First(); !data.Eof(); data.Next()) {
    QStringList row;
    for (int c = 0; c < data.FieldCount(); ++c) row << csvField(data.Field(c).AsString(), separator);
    ctx.out << row.join(separator) << "\n";
  }
}

// Two passes: widths start at the header lengths and grow with each value, so every row is held in
// memory before anything is printed.
void printTable(ToolContext& ctx, vd::data::TMemDataSet& data) {
  QList<qsizetype> widths;
  for (int c = 0; c < data.FieldCount(); ++c) widths << data.Field(c).FieldName().size();
  QList<QStringList> rows;
  for (data.First(); !data.Eof(); data.Next()) {
    QStringList row;
    for (int c = 0; c < data.FieldCount(); ++c) {
      // Only \n is turned into a space so a record stays on one line; a \r is kept.
      QString value = data.Field(c).AsString().replace(QLatin1Char('\n'), QLatin1Char(' '));
      widths[c] = std::max(widths[c], value.size());
      row << value;
    }
    rows << row;
  }
  auto line = [&](const QStringList& cells) {
    QStringList padded;
    // Each cell is padded to its column width and the joined line is trimmed, so only the last
    // column loses its padding; a width-5 column holding "ab" prints "ab   " unless it is last.
    for (int c = 0; c < cells.size(); ++c) padded << cells[c].leftJustified(widths[c]);
    ctx.out << padded.join(QStringLiteral(" | ")).trimmed() << "\n";
  };
  line(data.FieldNames());
  QStringList rule;
  for (qsizetype w : widths) rule << QString(w, QLatin1Char('-'));
  ctx.out << rule.join(QStringLiteral("-+-")) << "\n";
  for (const auto& row : rows) line(row);
}

}  // namespace

int runQuery(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args)) {
    ctx.out << "vdtool query --workspace W --user U --source N [--format csv|tsv|table] [--separator C] \"SQL\"\n"
               "Logs in, puts the table prefix of data source N in place of <Prefijo_tablas>, applies the\n"
               "session variables (@IdUsuario ...) and prints the rows (CSV quoted as RFC 4180, \";\" by default).\n"
               "Only the administrator and the groups granted functionality 100 of the main window may run\n"
               "statements; only the administrator may reach the users' password digests. A refusal exits 77.\n"
            << loginUsage();
    return 0;
  }
  const QString sourceText = takeOption(args, QStringLiteral("--source"));
  QString format = takeOption(args, QStringLiteral("--format"));
  QString separator = takeOption(args, QStringLiteral("--separator"));
  // The defaults are csv and ';'; tsv forces a tab whatever --separator says.
  if (format.isEmpty()) format = QStringLiteral("csv");
  if (format != QLatin1String("csv") && format != QLatin1String("tsv") && format != QLatin1String("table"))
    throw UsageError{QStringLiteral("--format must be csv, tsv or table")};
  if (format == QLatin1String("tsv")) separator = QStringLiteral("\t");
  if (separator.isEmpty()) separator = QStringLiteral(";");
  if (separator.size() != 1) throw UsageError{QStringLiteral("--separator must be one character")};
  bool ok = false;
  const int source = sourceText.toInt(&ok);
  if (!ok) throw UsageError{QStringLiteral("--source needs a data source number")};

  vd::data::Process process;
  if (!loginFromOptions(ctx, args, process)) return 1;
  // The login has already removed its options, so the only argument left must be the statement.
  if (args.size() != 1) throw UsageError{QStringLiteral("give exactly one SQL statement")};
  try {
    CommandRights derechos(process);
    const QString negativa = derechos.negativaConsultaDirecta(QStringLiteral("ejecutar consultas SQL directas"));
    if (!negativa.isEmpty()) {
      ctx.err << negativa << "\n";
      return kExitSinPermiso;
    }
    vd::data::TvdQuery query(process);
    query.EstablecerConexion(source);
    // No connection type and no parameters after EstablecerConexion are taken to mean the source
    // does not exist.
    if (query.TipoConexion().isEmpty() && query.ParametrosConexion().isEmpty()) {
      ctx.err << QStringLiteral("El origen de datos %1 no existe\n").arg(source);
      return 1;
    }
    // Variables are substituted first, using the source's database type, and the source's table
    // prefix is applied to the result.
    const QString sql = vd::data::ponerPrefijoTablas(
        vd::data::sustituirVariables(args.first(), process.parametros, process.session, query.TipoBaseDatos()),
        query.PrefijoTablas());
    // The user table lives in data source 2, whatever prefix the chosen source has.
    vd::data::TvdQuery usuarios(process);
    usuarios.EstablecerConexion(2);
    const QString negativaSentencia =
        derechos.negativaSentencia(sql, {query.PrefijoTablas(), usuarios.PrefijoTablas()});
    if (!negativaSentencia.isEmpty()) {
      ctx.err << negativaSentencia << "\n";
      return kExitSinPermiso;
    }
    // The statement runs only after both rights checks have passed.
    query.SetSQL(sql);
    query.Open();
    if (format == QLatin1String("table"))
      printTable(ctx, query.DataSet());
    else
      printDelimited(ctx, query.DataSet(), separator[0]);
  } catch (const vd::data::EClientError& e) {
    ctx.err << vd::data::enmascararSecretos(e.message()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vd::tool
