/*
 * Wraps one libxlsxwriter workbook of a single sheet, written in constant-memory mode into the
 * temporary file of an ExportFile. Callers write cells through sheet() and writeText, take formats
 * from bold() and numberFormat(), then call commit(), which closes the book and only then replaces
 * the target. If commit() is never reached, the destructor still closes the book.
 */
#include "XlsxWorkbook.h"

#include "XlsxWriterLibrary.h"
#include "data/EFileError.h"

#include <QFile>
#include <cerrno>

namespace vd::viewers {

namespace {
constexpr int kMaxTexto = 32767;
}

XlsxWorkbook::XlsxWorkbook(const QString& archivo, const QString& nombreHoja) : archivo_(archivo), target_(archivo) {
  lxw_workbook_options options{};
  // Constant memory streams each row to disk as it is finished, so rows must be written in
  // increasing order; zip64 allows books past the plain zip size limits.
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;
  const QByteArray path = QFile::encodeName(target_.temporaryPath());
  errno = 0;
  book_ = workbook_new_opt(path.constData(), &options);
  // errno is cleared first so a failure without an OS error still reports one, EIO.
  if (!book_) ExportFile::fail(archivo, errno ? errno : EIO);
  const QByteArray hoja = nombreDeHoja(nombreHoja).toUtf8();
  sheet_ = workbook_add_worksheet(book_, hoja.constData());
}

XlsxWorkbook::~XlsxWorkbook() {
  if (book_) workbook_close(book_);
}

void XlsxWorkbook::check(lxw_error e) {
  if (e != LXW_NO_ERROR)
    throw vd::data::EFileError(
        QStringLiteral("No se pudo escribir el libro: %1").arg(QString::fromUtf8(lxw_strerror(e))));
}

void XlsxWorkbook::writeText(lxw_row_t row, lxw_col_t column, std::string_view text, lxw_format* format) {
  const std::string value(text);
  lxw_error e = worksheet_write_string(sheet_, row, column, value.c_str(), format);
  // Only an over-long text is retried, cut to kMaxTexto characters; any other error goes to check.
  if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
    const QByteArray cut = QString::fromUtf8(text.data(), qsizetype(text.size())).left(kMaxTexto).toUtf8();
    e = worksheet_write_string(sheet_, row, column, cut.constData(), format);
  }
  check(e);
}

lxw_format* XlsxWorkbook::bold() {
  if (!bold_) {
    // Made on first use and reused for every bold cell.
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
  }
  return bold_;
}

lxw_format* XlsxWorkbook::numberFormat(const QString& workbookPattern, bool negrita) {
  // The weight is part of the key: "0.00" yields "n:0.00" and "b:0.00", two formats.
  const QString key = (negrita ? QStringLiteral("b:") : QStringLiteral("n:")) + workbookPattern;
  auto it = formats_.constFind(key);
  if (it != formats_.constEnd()) return *it;
  lxw_format* f = workbook_add_format(book_);
  format_set_num_format(f, workbookPattern.toUtf8().constData());
  if (negrita) format_set_bold(f);
  formats_.insert(key, f);
  return f;
}

void XlsxWorkbook::commit() {
  lxw_workbook* book = book_;
  // Cleared before closing so the destructor does not close the book a second time, even when
  // cerrar throws.
  book_ = nullptr;
  cerrar(book, archivo_, target_);
}

void XlsxWorkbook::cerrar(lxw_workbook* book, const QString& archivo, ExportFile& destino) {
  // Cleared so that an errno left by the close tells an OS error apart from one the library
  // reports alone.
  errno = 0;
  const lxw_error e = workbook_close(book);
  if (e != LXW_NO_ERROR) {
    if (errno != 0) ExportFile::fail(archivo, errno);
    throw vd::data::EFileError(
        QStringLiteral("No se pudo escribir %1: %2").arg(archivo, QString::fromUtf8(lxw_strerror(e))));
  }
  // The target is replaced only after the book closed without error.
  destino.commit();
}

QString XlsxWorkbook::nombreDeHoja(const QString& nombre) {
  QString out;
  for (const QChar c : nombre)
    if (!QStringLiteral("[]:*?/\\").contains(c)) out += c;
  // Trimmed after removing the characters, then cut to 31: "Ventas: enero/marzo" becomes "Ventas
  // eneromarzo".
  out = out.trimmed().left(31);
  return out.isEmpty() ? QStringLiteral("Hoja1") : out;
}

QString XlsxWorkbook::archivoDeLibro(const QString& archivo) {
  if (!archivo.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return archivo;
  // The added letter matches the case of the last one: "datos.XLS" becomes "datos.XLSX",
  // "datos.xls" becomes "datos.xlsx".
  return archivo + (archivo.endsWith(QLatin1Char('S')) ? QLatin1Char('X') : QLatin1Char('x'));
}

}  // namespace vd::viewers
