/*
 * Writes the engine's pivot, as PivotLayout lays it out, either to one workbook sheet or to a CSV
 * stream. Both entry points first expand every member, build a layout, then write the column
 * header rows followed by one output line per row line. Paso counts the row lines, reports
 * progress and asks for cancellation every 100 lines and at the end, and throws Cancelled, which
 * each entry point catches. Hoja keeps the sheet, the per-field number formats and the
 * merged-header format, while escribirCsv builds text in one buffer that is flushed in blocks.
 */
#include "PivotExport.h"

#include "CellText.h"
#include "PivotLayout.h"
#include "XlsxExport.h"
#include "XlsxWorkbook.h"
#include "XlsxWriterLibrary.h"
#include "data/EFileError.h"

#include <QIODevice>
#include <cmath>
#include <vector>

namespace vd::viewers {

namespace {

using Eje = PivotEngine::Eje;
using Tipo = PivotEngine::Linea::Tipo;

// Thrown only by Paso; Xlsx catches it before book.commit, so a cancelled workbook is never
// committed.
struct Cancelled {};  // the user stopped the export part way

// The CSV buffer is flushed to the device once it holds at least 1 << 20 = 1048576 bytes; the
// extra 4096 reserved leave room for the line that crosses that size.
constexpr size_t kBloque = 1 << 20;

// Two headers of neighbouring lines or columns name the same member (or the same total).
bool mismo(const PivotLayout::Encabezado& a, const PivotLayout::Encabezado& b) {
  // A covered header never matches anything, so it never joins a merge or hides a repetition; the
  // type must match as well, so a member line and the total line of the same node stay distinct.
  return !a.cubierto && !b.cubierto && a.nodo == b.nodo && a.tipo == b.tipo;
}

// Empty cells and infinite or NaN values both come back as no value, and both writers leave such
// cells blank.
std::optional<double> valorEscribible(PivotLayout& layout, int fila, int columna) {
  const auto v = layout.valor(fila, columna);
  if (!v || !std::isfinite(*v)) return std::nullopt;  // a workbook or a reader has no NaN
  return v;
}

// Progress counter over the row lines: with 250 lines, progress receives (250,100), then
// (250,200), then (250,250) from fin, and cancel is asked only at those same points. It keeps
// references to the callbacks, which are the entry points' own parameters.
class Paso {
 public:
  Paso(qint64 maximo, const PivotExport::Progress& progress, const PivotExport::Cancel& cancel)
      : maximo_(maximo), progress_(progress), cancel_(cancel) {}
  void linea() {
    if (++escritas_ % 100 != 0) return;
    if (progress_) progress_(maximo_, escritas_);
    if (cancel_ && cancel_()) throw Cancelled{};
  }
  void fin() {
    if (progress_) progress_(maximo_, maximo_);
    if (cancel_ && cancel_()) throw Cancelled{};
  }

 private:
  qint64 maximo_;
  qint64 escritas_ = 0;
  const PivotExport::Progress& progress_;
  const PivotExport::Cancel& cancel_;
};

class Hoja {
 public:
  // niveles is the number of row-header columns on the left and cabecera the number of
  // column-header rows on top; totalColumna marks each column line that is a total or grand total
  // so its cells are written in bold.
  Hoja(PivotLayout& layout, XlsxWorkbook& book)
      : layout(layout), book(book), ws(book.sheet()), niveles(layout.nivelesFila()), cabecera(layout.nivelesColumna()) {
    const auto& lineas = layout.engine().lineas(Eje::Columnas);
    for (int c = 0; c < layout.columnas(); ++c)
      totalColumna.push_back(lineas[size_t(layout.lineaDeColumna(c))].tipo != Tipo::Miembro);
    for (int d = 0; d < layout.datos(); ++d) {
      // Spreadsheet programs end a whole number with the point in "#,##0.##": without a
      // format of its own a field shows two decimals there.
      const NumberFormat formato = layout.formato(d);
      // A field left on the layout's default format gets "#,##0.00" in the workbook; any other
      // field uses its format's workbook form.
      const QString patron =
          formato.pattern() == PivotLayout::formatoPorOmision() ? QStringLiteral("#,##0.00") : formato.workbookFormat();
      formatos.push_back(book.numberFormat(patron, false));
      formatosNegrita.push_back(book.numberFormat(patron, true));
    }
  }

  // Called before anything is written: rows count the header rows plus the row lines, and columns
  // count the row levels plus the column lines. Either limit exceeded raises EFileError.
  void comprobarTamano() {
    const qint64 filas = qint64(cabecera) + layout.filas();
    if (filas > XlsxExport::kMaxFilas)
      throw vd::data::EFileError(
          QStringLiteral("El cubo tiene %1 líneas y una hoja admite %2: filtre antes de exportar")
              .arg(filas)
              .arg(XlsxExport::kMaxFilas));
    const qint64 columnas = qint64(niveles) + layout.columnas();
    if (columnas > XlsxWorkbook::kMaxColumnas)
      throw vd::data::EFileError(
          QStringLiteral("El cubo tiene %1 columnas y una hoja admite %2: filtre antes de exportar")
              .arg(columnas)
              .arg(XlsxWorkbook::kMaxColumnas));
  }

  // Widths must be set before any cell is written. Outline settings are only needed with more than
  // one row level and put the group buttons above and to the right of their details. The frozen
  // panes keep the header rows and the row-header columns in view.
  void escribir(Paso& paso) {
    anchos();
    if (niveles > 1) worksheet_outline_settings(ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    worksheet_freeze_panes(ws, lxw_row_t(cabecera), lxw_col_t(niveles));
    for (int r = 0; r < cabecera; ++r) encabezados(r);
    // One remembered header per row level, default-constructed at first; lineaDeFilas does not
    // compare against it on the first line.
    std::vector<PivotLayout::Encabezado> anterior(static_cast<size_t>(niveles));
    for (int f = 0; f < layout.filas(); ++f) {
      paso.linea();
      lineaDeFilas(f, anterior);
    }
    paso.fin();
  }

 private:
  lxw_row_t fila(int r) const { return lxw_row_t(r); }
  // Data columns start after the niveles row-header columns; rows carry no offset here, so callers
  // add cabecera themselves.
  lxw_col_t columna(int c) const { return lxw_col_t(niveles + c); }

  void texto(lxw_row_t r, lxw_col_t c, const QString& t, lxw_format* format) {
    if (t.isEmpty()) return;
    const QByteArray utf8 = t.toUtf8();
    book.writeText(r, c, std::string_view(utf8.constData(), size_t(utf8.size())), format);
  }

  // Created on first use and then shared by every merged column header.
  lxw_format* encabezadoUnido() {
    if (!unido) {
      unido = workbook_add_format(book.book());
      format_set_bold(unido);
      format_set_align(unido, LXW_ALIGN_CENTER);
    }
    return unido;
  }

  // The captions take the width of their longest text; the cells a fixed one.
  void anchos() {
    std::vector<qsizetype> largo(size_t(niveles), 8);
    for (int k = 0; k < niveles; ++k)
      largo[size_t(k)] = std::max(largo[size_t(k)], layout.tituloNivel(Eje::Filas, k).size());
    for (int f = 0; f < layout.filas(); ++f)
      for (int k = 0; k < niveles; ++k) {
        const auto e = layout.encabezadoFila(f, k);
        if (!e.cubierto && e.alcance == 1) largo[size_t(k)] = std::max(largo[size_t(k)], e.texto.size());
      }
    for (int k = 0; k < niveles; ++k)
      XlsxWorkbook::check(worksheet_set_column(ws, lxw_col_t(k), lxw_col_t(k),
                                               double(std::min<qsizetype>(largo[size_t(k)] + 2, 60)), nullptr));
    if (layout.columnas() > 0)
      XlsxWorkbook::check(worksheet_set_column(ws, columna(0), columna(layout.columnas() - 1), 14, nullptr));
  }

  // Header row r: the row fields' captions in the corner's last row, then each column
  // header once, merged over the neighbouring columns it spans.
  void encabezados(int r) {
    // The row fields' captions go only in the last header row, so the corner above them stays
    // blank.
    if (r == cabecera - 1)
      for (int k = 0; k < niveles; ++k) texto(fila(r), lxw_col_t(k), layout.tituloNivel(Eje::Filas, k), book.bold());
    const int columnas = layout.columnas();
    // Walks runs of neighbouring columns with the same header: a covered run is skipped, a run of
    // several columns is merged with centred bold text, and a single column is written in bold.
    // The loop then jumps past the run.
    for (int c = 0; c < columnas;) {
      const auto e = layout.encabezadoColumna(c, r);
      int ultima = c;
      while (ultima + 1 < columnas && mismo(layout.encabezadoColumna(ultima + 1, r), e)) ++ultima;
      if (e.cubierto) {
        // covered by the header above: left empty
      } else if (ultima > c) {
        const QByteArray utf8 = e.texto.toUtf8();
        XlsxWorkbook::check(worksheet_merge_range(ws, fila(r), columna(c), fila(r), columna(ultima), utf8.constData(),
                                                  encabezadoUnido()));
      } else {
        texto(fila(r), columna(c), e.texto, book.bold());
      }
      c = ultima + 1;
    }
  }

  void lineaDeFilas(int f, std::vector<PivotLayout::Encabezado>& anterior) {
    const lxw_row_t r = fila(cabecera + f);
    const PivotEngine::Linea& linea = layout.engine().lineas(Eje::Filas)[size_t(f)];
    const bool total = linea.tipo != Tipo::Miembro;
    // A member's lines sit one outline level below the line of its total.
    const int nivel = std::min(std::max(linea.nivel - 1, 0), 7);
    if (nivel > 0) {
      lxw_row_col_options options{0, uint8_t(nivel), 0};
      XlsxWorkbook::check(worksheet_set_row_opt(ws, r, LXW_DEF_ROW_HEIGHT, nullptr, &options));
    }
    // Once one level differs from the previous line, every deeper level is written even if it
    // repeats. For lines (A,x) then (B,x), x is written again under B.
    bool cambio = false;  // a new upper member starts its lower levels again
    for (int k = 0; k < niveles; ++k) {
      const auto e = layout.encabezadoFila(f, k);
      const bool repetido = !cambio && f > 0 && mismo(e, anterior[size_t(k)]);
      if (!repetido && !e.cubierto) texto(r, lxw_col_t(k), e.texto, total ? book.bold() : nullptr);
      cambio = cambio || !repetido;
      anterior[size_t(k)] = e;
    }
    for (int c = 0; c < layout.columnas(); ++c) {
      const auto v = valorEscribible(layout, f, c);
      if (!v) continue;
      const int dato = layout.datoDeColumna(c);
      // A cell is bold when either its row line or its column line is a total, in the format of
      // the column's data field.
      lxw_format* format = total || totalColumna[size_t(c)] ? formatosNegrita[size_t(dato)] : formatos[size_t(dato)];
      XlsxWorkbook::check(worksheet_write_number(ws, r, columna(c), *v, format));
    }
  }

  PivotLayout& layout;
  XlsxWorkbook& book;
  lxw_worksheet* ws;
  const int niveles;
  const int cabecera;
  std::vector<bool> totalColumna;
  std::vector<lxw_format*> formatos, formatosNegrita;  // of each data field's values
  lxw_format* unido = nullptr;
};

// Quoting and formula protection are left to CsvExport::appendText, which receives the text as
// UTF-8.
void agregarTexto(std::string& linea, const QString& texto, bool protegerFormulas) {
  const QByteArray utf8 = texto.toUtf8();
  CsvExport::appendText(linea, std::string_view(utf8.constData(), size_t(utf8.size())), protegerFormulas);
}

// Unlike the sheet, every header is written on every line, and covered ones are left empty. Each
// data column is preceded by ';'. It returns true unless Paso throws.
bool escribirCsv(PivotLayout& layout, QIODevice& out, bool protegerFormulas, Paso& paso) {
  const int niveles = layout.nivelesFila();
  const int cabecera = layout.nivelesColumna();
  const int columnas = layout.columnas();
  const CellText numeros('.');
  std::string buffer;
  buffer.reserve(kBloque + 4096);
  for (int r = 0; r < cabecera; ++r) {
    for (int k = 0; k < niveles; ++k) {
      if (k > 0) buffer.push_back(';');
      if (r == cabecera - 1) agregarTexto(buffer, layout.tituloNivel(Eje::Filas, k), protegerFormulas);
    }
    for (int c = 0; c < columnas; ++c) {
      buffer.push_back(';');
      const auto e = layout.encabezadoColumna(c, r);
      if (!e.cubierto) agregarTexto(buffer, e.texto, protegerFormulas);
    }
    buffer.append("\r\n");
  }
  for (int f = 0; f < layout.filas(); ++f) {
    paso.linea();
    for (int k = 0; k < niveles; ++k) {
      if (k > 0) buffer.push_back(';');
      const auto e = layout.encabezadoFila(f, k);
      if (!e.cubierto) agregarTexto(buffer, e.texto, protegerFormulas);
    }
    for (int c = 0; c < columnas; ++c) {
      buffer.push_back(';');
      if (const auto v = valorEscribible(layout, f, c)) numeros.appendReal(buffer, *v);
    }
    buffer.append("\r\n");
    if (buffer.size() >= kBloque) CsvExport::vaciar(out, buffer);
  }
  CsvExport::vaciar(out, buffer);
  paso.fin();
  return true;
}

}  // namespace

QString PivotExport::Xlsx(PivotEngine& engine, const QLocale& locale, const QString& archivo, const QString& nombreHoja,
                          const Progress& progress, const Cancel& cancel) {
  // Expanding changes the engine's own state, and the layout is built only after it so that it
  // sees every member.
  engine.expandirTodo(true);
  PivotLayout layout(engine, locale);
  const QString destino = XlsxWorkbook::archivoDeLibro(archivo);
  XlsxWorkbook book(destino, nombreHoja);
  try {
    Hoja hoja(layout, book);
    hoja.comprobarTamano();
    Paso paso(layout.filas(), progress, cancel);
    hoja.escribir(paso);
  } catch (const Cancelled&) {
    return QString();
  }
  book.commit();
  return destino;
}

bool PivotExport::Csv(PivotEngine& engine, const QLocale& locale, const QString& archivo, const CsvOpciones& opciones,
                      const Progress& progress, const Cancel& cancel) {
  engine.expandirTodo(true);
  PivotLayout layout(engine, locale);
  try {
    // The Paso lives inside the writer callback, so a Cancelled thrown while writing passes out
    // through escribirArchivo to the catch below.
    return CsvExport::escribirArchivo(archivo, opciones, [&](QIODevice& out) {
      Paso paso(layout.filas(), progress, cancel);
      return escribirCsv(layout, out, opciones.protegerFormulas, paso);
    });
  } catch (const Cancelled&) {
    return false;
  }
}

}  // namespace vd::viewers
