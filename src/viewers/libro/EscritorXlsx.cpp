/*
 * Writes a Libro to an .xlsx file with libxlsxwriter. Escritor opens a workbook at the temporary
 * path of an ExportFile; escribir adds one worksheet per sheet in order, fills each through
 * escribirHoja (widths, heights, frozen panes, merged ranges, then cells) and hands the workbook
 * to XlsxWorkbook::cerrar with archivo_ and destino_. Formats are created on demand and shared
 * through formatos_, keyed by a text of all their fields. Until the hand-over Escritor owns the
 * workbook handle and its destructor closes it.
 */
#include "viewers/libro/EscritorXlsx.h"

#include "data/EFileError.h"
#include "viewers/ExportFile.h"
#include "viewers/XlsxWorkbook.h"
#include "viewers/XlsxWriterLibrary.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <cerrno>

namespace vd::viewers {

namespace {

// Cell texts, plain or as a formula's cached result, are cut to their first 32767 QChars, the cell
// text limit of the format.
constexpr int kMaxTexto = 32767;

// Every status a library call returns passes through XlsxWorkbook::check.
void comprobar(lxw_error e) { XlsxWorkbook::check(e); }

class Escritor {
 public:
  // The workbook is built at destino_'s temporary path, not at archivo; zip64 is switched on for
  // large archives.
  Escritor(const Libro& libro, const QString& archivo) : libro_(libro), archivo_(archivo), destino_(archivo) {
    lxw_workbook_options opciones{};
    opciones.use_zip64 = LXW_TRUE;
    const QByteArray ruta = QFile::encodeName(destino_.temporaryPath());
    // errno is cleared first, so a failure that sets no errno is reported as EIO rather than an
    // old value.
    errno = 0;
    book_ = workbook_new_opt(ruta.constData(), &opciones);
    if (!book_) ExportFile::fail(archivo, errno ? errno : EIO);
  }
  // book_ is still set only when escribir did not reach the hand-over, as when an exception leaves
  // it; closing here releases the workbook.
  ~Escritor() {
    if (book_) workbook_close(book_);
  }
  // Copying would leave two owners of book_.
  Escritor(const Escritor&) = delete;
  Escritor& operator=(const Escritor&) = delete;

  void escribir() {
    // Names are kept lower-cased, so "Datos" and "DATOS" clash.
    QSet<QString> usados;
    for (int i = 0; i < libro_.hojas.size(); ++i) {
      const QString nombre = nombreUnico(libro_.hojas[i].nombre, usados, i);
      lxw_worksheet* ws = workbook_add_worksheet(book_, nombre.toUtf8().constData());
      if (!ws) throw vd::data::EFileError(QStringLiteral("No se pudo agregar la hoja %1 al libro").arg(nombre));
      escribirHoja(libro_.hojas[i], ws);
      if (i == libro_.hojaActiva) worksheet_activate(ws);
    }
    // A workbook with no sheets still gets one; a null name leaves its name to the library.
    if (libro_.hojas.isEmpty()) workbook_add_worksheet(book_, nullptr);
    // book_ is cleared before cerrar so the destructor never closes the workbook a second time,
    // whether cerrar returns or throws.
    lxw_workbook* book = book_;
    book_ = nullptr;
    XlsxWorkbook::cerrar(book, archivo_, destino_);
  }

 private:
  static QString nombreUnico(const QString& nombre, QSet<QString>& usados, int indice) {
    QString base = XlsxWorkbook::nombreDeHoja(nombre.isEmpty() ? QStringLiteral("Hoja%1").arg(indice + 1) : nombre);
    QString candidato = base;
    // Each clash tries the next suffix, and the base is cut so the name stays within 31
    // characters: a second "Datos" becomes "Datos (2)", and a 31-character name keeps its first 27
    // before " (2)".
    for (int n = 2; usados.contains(candidato.toLower()); ++n) {
      const QString sufijo = QStringLiteral(" (%1)").arg(n);
      candidato = base.left(31 - int(sufijo.size())) + sufijo;
    }
    usados.insert(candidato.toLower());
    return candidato;
  }

  static QString claveDeFormato(const FormatoCelda& f) {
    // Every field goes into the key, so cells with equal formats share one lxw_format; bold and
    // italic alone give "110" in the middle field. The two-argument arg fills %5 and %6 at once.
    return QStringLiteral("%1|%2%3%4|%5|%6|%7|%8")
        .arg(f.numero)
        .arg(int(f.negrita))
        .arg(int(f.cursiva))
        .arg(int(f.subrayado))
        .arg(f.colorTexto, f.colorFondo)
        .arg(int(f.alineacion))
        .arg(int(f.ajustarTexto));
  }

  lxw_format* formato(const FormatoCelda& f) {
    // A default format maps to nullptr, so those cells take the library's default.
    if (f.esPredeterminado()) return nullptr;
    const QString clave = claveDeFormato(f);
    if (auto it = formatos_.constFind(clave); it != formatos_.constEnd()) return *it;
    lxw_format* x = workbook_add_format(book_);
    if (f.numero != QLatin1String("General")) format_set_num_format(x, f.numero.toUtf8().constData());
    if (f.negrita) format_set_bold(x);
    if (f.cursiva) format_set_italic(x);
    if (f.subrayado) format_set_underline(x, LXW_UNDERLINE_SINGLE);
    bool ok = false;
    // Colours are hexadecimal text, "FF0000" giving 0xFF0000; a text that does not parse sets no
    // colour. A background becomes a solid fill.
    if (const uint color = f.colorTexto.toUInt(&ok, 16); ok) format_set_font_color(x, color);
    if (const uint color = f.colorFondo.toUInt(&ok, 16); ok) {
      format_set_pattern(x, LXW_PATTERN_SOLID);
      format_set_bg_color(x, color);
    }
    switch (f.alineacion) {
      case FormatoCelda::Alineacion::General: break;
      case FormatoCelda::Alineacion::Izquierda: format_set_align(x, LXW_ALIGN_LEFT); break;
      case FormatoCelda::Alineacion::Centro: format_set_align(x, LXW_ALIGN_CENTER); break;
      case FormatoCelda::Alineacion::Derecha: format_set_align(x, LXW_ALIGN_RIGHT); break;
    }
    if (f.ajustarTexto) format_set_text_wrap(x);
    formatos_.insert(clave, x);
    return x;
  }

  void escribirHoja(const Hoja& hoja, lxw_worksheet* ws) {
    for (auto it = hoja.anchoColumnas.cbegin(); it != hoja.anchoColumnas.cend(); ++it)
      comprobar(worksheet_set_column(ws, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr));
    for (auto it = hoja.altoFilas.cbegin(); it != hoja.altoFilas.cend(); ++it)
      comprobar(worksheet_set_row(ws, lxw_row_t(it.key()), it.value(), nullptr));
    if (hoja.filasFijas > 0 || hoja.columnasFijas > 0)
      worksheet_freeze_panes(ws, lxw_row_t(hoja.filasFijas), lxw_col_t(hoja.columnasFijas));
    // A merged range is written first; its first cell's value follows with the cells.
    for (const RangoCeldas& r : hoja.combinadas) {
      // The merged range takes its first cell's format; with no first cell it gets none.
      const Celda* primera = hoja.celda(r.fila1, r.columna1);
      comprobar(worksheet_merge_range(ws, lxw_row_t(r.fila1), lxw_col_t(r.columna1), lxw_row_t(r.fila2),
                                      lxw_col_t(r.columna2), "", primera ? formato(primera->formato) : nullptr));
    }
    // Cells come after the merges, so the first cell's value replaces the "" written with the
    // merge.
    for (const auto& [posicion, celda] : hoja.celdas()) escribirCelda(ws, posicion.first, posicion.second, celda);
  }

  void escribirCelda(lxw_worksheet* ws, int fila, int columna, const Celda& celda) {
    const auto r = lxw_row_t(fila);
    const auto c = lxw_col_t(columna);
    lxw_format* f = formato(celda.formato);
    const ValorCelda& v = celda.valor;
    // A formula is written with its last value as cached result: a logical value as 1 or 0, an
    // empty one as 0, texts and errors as string results.
    if (celda.tieneFormula()) {
      const QByteArray formula = celda.formula.toUtf8();
      switch (v.tipo) {
        case ValorCelda::Tipo::Numero:
          comprobar(worksheet_write_formula_num(ws, r, c, formula.constData(), f, v.numero));
          break;
        case ValorCelda::Tipo::Logico:
          comprobar(worksheet_write_formula_num(ws, r, c, formula.constData(), f, v.logico ? 1 : 0));
          break;
        case ValorCelda::Tipo::Vacio:
          comprobar(worksheet_write_formula_num(ws, r, c, formula.constData(), f, 0));
          break;
        case ValorCelda::Tipo::Texto:
        case ValorCelda::Tipo::Error:
          comprobar(worksheet_write_formula_str(ws, r, c, formula.constData(), f,
                                                v.texto.left(kMaxTexto).toUtf8().constData()));
          break;
      }
      return;
    }
    switch (v.tipo) {
      case ValorCelda::Tipo::Vacio:
        // An empty cell is written only when it has a format to show; otherwise nothing is
        // written.
        if (f) comprobar(worksheet_write_blank(ws, r, c, f));
        break;
      case ValorCelda::Tipo::Numero: comprobar(worksheet_write_number(ws, r, c, v.numero, f)); break;
      case ValorCelda::Tipo::Logico: comprobar(worksheet_write_boolean(ws, r, c, v.logico ? 1 : 0, f)); break;
      case ValorCelda::Tipo::Texto:
        comprobar(worksheet_write_string(ws, r, c, v.texto.left(kMaxTexto).toUtf8().constData(), f));
        break;
      case ValorCelda::Tipo::Error: {
        // A constant error is kept as the formula that gives it.
        const QByteArray codigo = v.texto.toUtf8();
        comprobar(worksheet_write_formula_str(ws, r, c, codigo.constData(), f, codigo.constData()));
        break;
      }
    }
  }

  // libro_ is a reference and must outlive the Escritor.
  const Libro& libro_;
  QString archivo_;
  ExportFile destino_;
  lxw_workbook* book_ = nullptr;
  QHash<QString, lxw_format*> formatos_;
};

}  // namespace

// The temporary Escritor lives to the end of the statement, so its destructor runs after escribir
// returns or throws.
void escribirLibroXlsx(const Libro& libro, const QString& archivo) { Escritor(libro, archivo).escribir(); }

}  // namespace vd::viewers
