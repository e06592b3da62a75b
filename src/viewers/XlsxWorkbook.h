#pragma once

#include "ExportFile.h"

#include <xlsxwriter.h>

#include <QHash>
#include <QString>
#include <string_view>

namespace vd::viewers {

// The workbook of one sheet an export writes: libxlsxwriter streaming rows (constant
// memory) into an ExportFile, so the target is replaced only by a complete book. Only the
// .cpp files of the exports include this header; they also include XlsxWriterLibrary.h.
class XlsxWorkbook {
 public:
  static constexpr qint64 kMaxColumnas = 16384;  // columns a sheet can hold (rows: XlsxExport::kMaxFilas)

  // Raises EFileError when the target cannot be written.
  XlsxWorkbook(const QString& archivo, const QString& nombreHoja);
  // A book that was not committed is closed and its temporary file removed.
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  lxw_workbook* book() const { return book_; }
  lxw_worksheet* sheet() const { return sheet_; }

  // EFileError for a failed call of the library.
  static void check(lxw_error e);
  // A text longer than a cell holds is cut to what it holds.
  void writeText(lxw_row_t row, lxw_col_t column, std::string_view text, lxw_format* format);
  lxw_format* bold();
  // A number format written as the workbook reads it, made once per pattern and weight.
  lxw_format* numberFormat(const QString& workbookPattern, bool negrita);

  // Closes the book and puts it in the target's place; EFileError on failure.
  void commit();
  // The same for any book written into destino's temporary file.
  static void cerrar(lxw_workbook* book, const QString& archivo, ExportFile& destino);

  // The sheet name a workbook accepts: without []:*?/\, at most 31 characters, "Hoja1" when empty.
  static QString nombreDeHoja(const QString& nombre);
  // A workbook written as .xlsx under a name ending in ".xls" is refused by spreadsheet
  // programs: such a name gets the "x" it lacks. Other names are kept.
  static QString archivoDeLibro(const QString& archivo);

 private:
  QString archivo_;
  ExportFile target_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  QHash<QString, lxw_format*> formats_;
};

}  // namespace vd::viewers
