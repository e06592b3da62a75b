#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QIODevice;

namespace vd::viewers {

class GridModel;

// How a CSV export writes its file.
struct CsvOpciones {
  bool bom = false;  // the UTF-8 byte-order mark spreadsheet programs look for
  // A text beginning with "=", "+", "-" or "@" that is not a number gets a leading
  // apostrophe, so a spreadsheet shows it instead of running it as a formula.
  bool protegerFormulas = false;
  // Exportar/BOM and Exportar/ProtegerFormulas of the settings, both on unless set off.
  static CsvOpciones configuradas();
};

// ExportarCSV: the result behind the grid, whatever the grid shows of it: the display
// names of all its fields as the first line, then every row in the result's order with
// the text of every field (binary fields empty), values joined by ";" and lines ended by
// CR LF, UTF-8. Numbers, dates and logical values are written as the grid writes them in
// the session's language. Values are trimmed; a value holding ";", a double quote or a
// line break is written between double quotes with its quotes doubled, so the file reads
// back into the same cells (the workbook export is the one that follows the grid).
class CsvExport {
 public:
  // maximo: the rows to write; progreso: the row about to be written (every 100th row),
  // then maximo once more when the last row is written.
  using Progress = std::function<void(qint64 maximo, qint64 progreso)>;

  // Asked at every progress step: true stops the export.
  using Cancel = std::function<bool()>;

  using Opciones = CsvOpciones;
  // Whether a text would be taken for a formula by a spreadsheet.
  static bool pareceFormula(std::string_view value);

  // Replaces the file once it is complete (see ExportFile). Answers false when cancelled,
  // the previous file untouched; raises EFileError when it cannot be written.
  static bool ExportarCSV(const GridModel& model, const QString& archivo, const Progress& progress = {},
                          const Cancel& cancel = {}, const Opciones& opciones = {});
  // Answers false when cancelled part way.
  static bool escribir(const GridModel& model, QIODevice& out, const Progress& progress = {}, const Cancel& cancel = {},
                       bool protegerFormulas = false);

  // Appends one value, trimmed and quoted when it must be.
  static void appendValue(std::string& line, std::string_view value);
  // Appends a text value; with protegerFormulas one a spreadsheet would run gets its apostrophe.
  static void appendText(std::string& line, std::string_view value, bool protegerFormulas);

  // The file of a CSV export: the temporary file of an ExportFile, the byte-order mark when
  // asked for, what `contenido` writes (false: cancelled, nothing replaced), then the target
  // replaced. Raises EFileError when it cannot be written.
  static bool escribirArchivo(const QString& archivo, const Opciones& opciones,
                              const std::function<bool(QIODevice&)>& contenido);
  // Writes the buffer out and empties it; EFileError when the device refuses it.
  static void vaciar(QIODevice& out, std::string& buffer);
};

}  // namespace vd::viewers
