/*
 * Draws a pivot as a scrolling grid: a corner with the fields' captions, column headers along the
 * top, row headers down the left and the value cells, all read from a PivotLayout that setEngine
 * builds over the engine. medir computes the row height, the width of each row-header level and
 * the column edges (xColumnas); actualizarBarras turns them into scroll ranges. Painting, hit
 * tests and keyboard moves all go through these same measures, so refrescar must run after the
 * engine, its expansion or the font changes. The selection is the rectangle between the current
 * cell and an anchor, and clicks on expandable headers open or close members.
 */
#include "PivotView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vd::viewers {

using Eje = PivotEngine::Eje;
using Tipo = PivotEngine::Linea::Tipo;

namespace {

constexpr int kMargen = 6;     // text inside a cell
constexpr int kHolgura = 4;    // measured texts never quite fill their width
constexpr int kCaja = 11;      // the open/close box of a member
constexpr int kMuestra = 400;  // lines and columns measured for the widths

QColor colorEncabezado(const QPalette& p) { return p.color(QPalette::Button); }
// Total cells take a faint tint of the highlight colour (alpha 28); grand totals take nearly twice
// as much (alpha 52), so they stand out more.
QColor colorTotal(const QPalette& p) {
  QColor c = p.color(QPalette::Highlight);
  c.setAlpha(28);
  return c;
}
QColor colorGranTotal(const QPalette& p) {
  QColor c = p.color(QPalette::Highlight);
  c.setAlpha(52);
  return c;
}

}  // namespace

PivotView::PivotView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without mouse tracking, moves arrive only while a button is held, and mouseMoveEvent treats
  // each one as a drag selection.
  viewport()->setMouseTracking(false);
  // The vertical single step is set to the row height in actualizarBarras.
  horizontalScrollBar()->setSingleStep(20);
}

PivotView::~PivotView() = default;

void PivotView::setEngine(PivotEngine* engine, const QLocale& locale) {
  FEngine = engine;
  // A new layout for each engine; with a null engine there is no layout and the view paints blank.
  // The current cell and the anchor go back to the first cell.
  FLayout = engine ? std::make_unique<PivotLayout>(*engine, locale) : nullptr;
  FFila = FColumna = FAnclaFila = FAnclaColumna = 0;
  refrescar();
}

void PivotView::refrescar() {
  medir();
  actualizarBarras();
  // Counts can shrink after a refresh, so the current cell is pulled back into range; with no rows
  // or columns it becomes 0.
  FFila = std::clamp(FFila, 0, std::max(0, FLayout ? FLayout->filas() - 1 : 0));
  FColumna = std::clamp(FColumna, 0, std::max(0, FLayout ? FLayout->columnas() - 1 : 0));
  // The anchor is kept no further than the current cell, so it also stays in range.
  FAnclaFila = std::min(FAnclaFila, FFila);
  FAnclaColumna = std::min(FAnclaColumna, FColumna);
  viewport()->update();
}

// Widths from the captions and a sample of the texts: the first lines, and some spread
// through the rest, so that a long member further down still fits.
void PivotView::medir() {
  FMedidas = Medidas{};
  const QFontMetrics fm(font());
  // Every row is one line of the font plus 8 pixels.
  FMedidas.alto = fm.height() + 8;
  if (!FLayout) return;
  PivotLayout& l = *FLayout;
  const int filas = l.filas();
  const int columnas = l.columnas();
  // The first kMuestra indices, then every paso-th one, at most 2·kMuestra entries. Example: 1000
  // lines give paso 2, so indices 0–399 and then 400, 402, … 998, 700 in all.
  const auto muestra = [](int total) {
    std::vector<int> m;
    const int paso = std::max(1, total / kMuestra);
    for (int i = 0; i < total && int(m.size()) < kMuestra * 2; i += (i < kMuestra ? 1 : paso)) m.push_back(i);
    return m;
  };
  const std::vector<int> filasMuestra = muestra(filas);
  const std::vector<int> columnasMuestra = muestra(columnas);

  const int niveles = l.nivelesFila();
  // Each row level is at least 60 pixels and at least as wide as its caption.
  FMedidas.anchosFila.assign(size_t(niveles), 60);
  for (int n = 0; n < niveles; ++n)
    FMedidas.anchosFila[size_t(n)] =
        std::max(FMedidas.anchosFila[size_t(n)], fm.horizontalAdvance(l.tituloNivel(Eje::Filas, n)) + 2 * kMargen);
  for (int f : filasMuestra)
    for (int n = 0; n < niveles; ++n) {
      const PivotLayout::Encabezado e = l.encabezadoFila(f, n);
      // Covered headers and headers spanning several levels do not widen a single level.
      if (e.cubierto || e.alcance > 1) continue;
      const int ancho = fm.horizontalAdvance(e.texto) + 2 * kMargen + kHolgura + (e.expandible ? kCaja + 5 : 0);
      // Values widen a row level up to 320 pixels, no further.
      FMedidas.anchosFila[size_t(n)] = std::max(FMedidas.anchosFila[size_t(n)], std::min(ancho, 320));
    }
  for (int w : FMedidas.anchosFila) FMedidas.anchoEncabezadoFila += w;
  FMedidas.altoEncabezadoColumna = l.nivelesColumna() * FMedidas.alto;

  // Each column as wide as its deepest caption and its values; unmeasured ones as the widest.
  std::vector<int> anchos(size_t(columnas), 0);
  int masAncho = 70;
  const int ultimo = l.nivelesColumna() - 1;
  // Each sampled column is at least 70 pixels wide, and at most 260.
  for (int c : columnasMuestra) {
    int ancho = 70;
    // From the deepest level up, only the first uncovered header is measured; it is the one that
    // belongs to this column alone.
    for (int n = ultimo; n >= 0; --n) {
      const PivotLayout::Encabezado e = l.encabezadoColumna(c, n);
      if (e.cubierto) continue;
      ancho = std::max(ancho, fm.horizontalAdvance(e.texto) + 2 * kMargen + kHolgura + (e.expandible ? kCaja + 5 : 0));
      break;
    }
    for (int f : filasMuestra) {
      // The sample is in ascending order, so values are measured only in the rows up to kMuestra.
      if (f > kMuestra) break;
      ancho = std::max(ancho, fm.horizontalAdvance(l.texto(f, c)) + 2 * kMargen + kHolgura);
    }
    anchos[size_t(c)] = std::min(ancho, 260);
    masAncho = std::max(masAncho, anchos[size_t(c)]);
  }
  FMedidas.xColumnas.resize(size_t(columnas) + 1);
  int x = 0;
  // Columns outside the sample keep width 0 and get the widest measured width instead. Example:
  // widths 80, 100 and 70 give edges 0, 80, 180, 250.
  for (int c = 0; c < columnas; ++c) {
    FMedidas.xColumnas[size_t(c)] = x;
    x += anchos[size_t(c)] > 0 ? anchos[size_t(c)] : masAncho;
  }
  FMedidas.xColumnas[size_t(columnas)] = x;
}

void PivotView::actualizarBarras() {
  // The cell area is the viewport minus the headers. Horizontal scrolling runs over the columns'
  // total width, vertical over rows times row height, both in pixels.
  const int anchoCeldas = viewport()->width() - FMedidas.anchoEncabezadoFila;
  const int altoCeldas = viewport()->height() - FMedidas.altoEncabezadoColumna;
  const int total = FMedidas.xColumnas.empty() ? 0 : FMedidas.xColumnas.back();
  const int filas = FLayout ? FLayout->filas() : 0;
  horizontalScrollBar()->setRange(0, std::max(0, total - anchoCeldas));
  horizontalScrollBar()->setPageStep(std::max(1, anchoCeldas));
  verticalScrollBar()->setRange(0, std::max(0, filas * FMedidas.alto - altoCeldas));
  verticalScrollBar()->setPageStep(std::max(1, altoCeldas));
  verticalScrollBar()->setSingleStep(FMedidas.alto);
}

void PivotView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  actualizarBarras();
}

// Nothing is moved pixel by pixel; painting reads the scroll bars' values, so a full repaint shows
// the new position.
void PivotView::scrollContentsBy(int, int) { viewport()->update(); }

void PivotView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A new font changes every width and the row height, so everything is measured again.
  if (event->type() == QEvent::FontChange) refrescar();
}

int PivotView::primeraFilaVisible() const { return verticalScrollBar()->value() / std::max(1, FMedidas.alto); }

int PivotView::primeraColumnaVisible() const {
  const auto& xs = FMedidas.xColumnas;
  if (xs.size() < 2) return 0;
  const int x = horizontalScrollBar()->value();
  // The last left edge at or before the scroll value, leaving out the closing edge. Example: edges
  // 0, 80, 180, 250 and value 100 give column 1.
  return std::max(0, int(std::upper_bound(xs.begin(), xs.end() - 1, x) - xs.begin()) - 1);
}

int PivotView::columnaEn(int x) const {
  // -1 over the row headers, when there are no columns, and past the right edge of the last
  // column.
  if (x < FMedidas.anchoEncabezadoFila || FMedidas.xColumnas.size() < 2) return -1;
  const int absoluto = x - FMedidas.anchoEncabezadoFila + horizontalScrollBar()->value();
  const auto& xs = FMedidas.xColumnas;
  if (absoluto >= xs.back()) return -1;
  return int(std::upper_bound(xs.begin(), xs.end(), absoluto) - xs.begin()) - 1;
}

int PivotView::filaEn(int y) const {
  if (y < FMedidas.altoEncabezadoColumna || !FLayout) return -1;
  // -1 over the column headers and below the last row.
  const int f = (y - FMedidas.altoEncabezadoColumna + verticalScrollBar()->value()) / std::max(1, FMedidas.alto);
  return f < FLayout->filas() ? f : -1;
}

// --- painting ------------------------------------------------------------------------------

void PivotView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  if (!FLayout) return;
  const int filas = FLayout->filas();
  const int columnas = FLayout->columnas();
  const int f0 = primeraFilaVisible();
  // One more row than fits, for the partly shown row at the bottom, kept within the last row.
  const int f1 = std::min(filas - 1, f0 + (viewport()->height() - FMedidas.altoEncabezadoColumna) / FMedidas.alto + 1);
  const int c0 = primeraColumnaVisible();
  int c1 = c0;
  const int derecha = horizontalScrollBar()->value() + viewport()->width() - FMedidas.anchoEncabezadoFila;
  while (c1 + 1 < columnas && FMedidas.xColumnas[size_t(c1 + 1)] < derecha) ++c1;
  // Cells first, then column headers, row headers and the corner, each part clipped to its own
  // region.
  if (columnas > 0 && filas > 0) pintarCeldas(p, f0, f1, c0, std::min(c1, columnas - 1));
  if (columnas > 0) pintarEncabezadoColumnas(p, c0, std::min(c1, columnas - 1));
  if (filas > 0) pintarEncabezadoFilas(p, f0, f1);
  pintarEsquina(p);
}

void PivotView::pintarEncabezado(QPainter& p, const QRect& r, const PivotLayout::Encabezado& e, bool horizontal) {
  const QPalette& pal = palette();
  QColor fondo = colorEncabezado(pal);
  // A grand total's header is darker than a total's, and a total's darker than a member's.
  if (e.tipo == Tipo::GranTotal) fondo = fondo.darker(112);
  if (e.tipo == Tipo::Total) fondo = fondo.darker(106);
  p.fillRect(r, fondo);
  p.setPen(pal.color(QPalette::Mid));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  QRect texto = r.adjusted(kMargen, 0, -kMargen, 0);
  // The text stays in sight while a long span scrolls.
  const QRect visible = r.intersected(viewport()->rect());
  if (horizontal && visible.width() > 0) texto.setLeft(std::max(texto.left(), visible.left() + kMargen));
  if (!horizontal && visible.height() > 0) texto.setTop(std::max(texto.top(), visible.top()));
  // At most one row high, so the caption of a tall row span sits on its first visible row instead
  // of the middle of the span.
  texto.setHeight(std::min(texto.height(), FMedidas.alto));
  if (e.expandible) {
    // The box is centred in one row; it always has a horizontal stroke, and a vertical one only
    // while the member is closed.
    const QRect caja(texto.left(), texto.top() + (FMedidas.alto - kCaja) / 2, kCaja, kCaja);
    p.setPen(pal.color(QPalette::Dark));
    p.fillRect(caja, pal.color(QPalette::Base));
    p.drawRect(caja.adjusted(0, 0, -1, -1));
    p.drawLine(caja.left() + 2, caja.center().y(), caja.right() - 2, caja.center().y());
    if (!e.expandido) p.drawLine(caja.center().x(), caja.top() + 2, caja.center().x(), caja.bottom() - 2);
    texto.setLeft(caja.right() + 5);
  }
  QFont f = font();
  // Totals and grand totals are in bold.
  f.setBold(e.tipo != Tipo::Miembro);
  p.setFont(f);
  p.setPen(pal.color(QPalette::ButtonText));
  p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(f).elidedText(e.texto, Qt::ElideRight, std::max(0, texto.width())));
  p.setFont(font());
}

void PivotView::pintarEsquina(QPainter& p) {
  const QRect r(0, 0, FMedidas.anchoEncabezadoFila, FMedidas.altoEncabezadoColumna);
  p.fillRect(r, colorEncabezado(palette()).darker(104));
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  QFont f = font();
  f.setItalic(true);
  p.setFont(f);
  p.setPen(palette().color(QPalette::PlaceholderText));
  // The column fields' captions on their header rows, the row fields' on the last one.
  const int nc = FEngine->profundidad(Eje::Columnas);
  const int ultima = FLayout->nivelesColumna() - 1;
  for (int n = 0; n < nc && n < ultima; ++n)
    p.drawText(QRect(kMargen, n * FMedidas.alto, r.width() - 2 * kMargen, FMedidas.alto),
               Qt::AlignRight | Qt::AlignVCenter, FLayout->tituloNivel(Eje::Columnas, n));
  int x = 0;
  for (int n = 0; n < int(FMedidas.anchosFila.size()); ++n) {
    const QRect celda(x, ultima * FMedidas.alto, FMedidas.anchosFila[size_t(n)], FMedidas.alto);
    p.drawText(celda.adjusted(kMargen, 0, -kMargen, 0), Qt::AlignLeft | Qt::AlignVCenter,
               FLayout->tituloNivel(Eje::Filas, n));
    x += FMedidas.anchosFila[size_t(n)];
  }
  p.setFont(font());
}

void PivotView::pintarEncabezadoColumnas(QPainter& p, int c0, int c1) {
  p.save();
  // Kept clear of the corner, so headers scrolled left disappear under nothing.
  p.setClipRect(FMedidas.anchoEncabezadoFila, 0, viewport()->width(), FMedidas.altoEncabezadoColumna);
  const int dx = FMedidas.anchoEncabezadoFila - horizontalScrollBar()->value();
  const int niveles = FLayout->nivelesColumna();
  for (int n = 0; n < niveles; ++n) {
    // Spans are found only within the visible columns, so a span reaching in from the left starts
    // at c0.
    int c = c0;
    while (c <= c1) {
      const PivotLayout::Encabezado e = FLayout->encabezadoColumna(c, n);
      // Neighbours showing the same header make one span.
      int fin = c;
      while (fin + 1 <= c1) {
        const PivotLayout::Encabezado s = FLayout->encabezadoColumna(fin + 1, n);
        if (s.nodo != e.nodo || s.tipo != e.tipo || s.cubierto != e.cubierto) break;
        ++fin;
      }
      if (!e.cubierto) {
        // A header can reach down over several levels, as far as the levels left below it, one
        // fewer when the layout has a data row. Example: 3 levels, level 0, alcance 5 with a data
        // row give 2 rows.
        const int alcance = e.nodo < 0 ? 1 : std::min(e.alcance, niveles - n - (FLayout->filaDeDatos() ? 1 : 0));
        const QRect r(dx + FMedidas.xColumnas[size_t(c)], n * FMedidas.alto,
                      FMedidas.xColumnas[size_t(fin) + 1] - FMedidas.xColumnas[size_t(c)],
                      std::max(1, alcance) * FMedidas.alto);
        pintarEncabezado(p, r, e, true);
      }
      c = fin + 1;
    }
  }
  p.restore();
}

void PivotView::pintarEncabezadoFilas(QPainter& p, int f0, int f1) {
  p.save();
  p.setClipRect(0, FMedidas.altoEncabezadoColumna, FMedidas.anchoEncabezadoFila, viewport()->height());
  const int dy = FMedidas.altoEncabezadoColumna - verticalScrollBar()->value();
  int x = 0;
  for (int n = 0; n < int(FMedidas.anchosFila.size()); ++n) {
    int f = f0;
    while (f <= f1) {
      const PivotLayout::Encabezado e = FLayout->encabezadoFila(f, n);
      int fin = f;
      while (fin + 1 <= f1) {
        const PivotLayout::Encabezado s = FLayout->encabezadoFila(fin + 1, n);
        if (s.nodo != e.nodo || s.tipo != e.tipo || s.cubierto != e.cubierto) break;
        ++fin;
      }
      if (!e.cubierto) {
        // The width adds up the levels the header spans, and the height covers the run of equal
        // rows below it.
        int ancho = 0;
        for (int k = n; k < n + e.alcance && k < int(FMedidas.anchosFila.size()); ++k)
          ancho += FMedidas.anchosFila[size_t(k)];
        const QRect r(x, dy + f * FMedidas.alto, ancho, (fin - f + 1) * FMedidas.alto);
        pintarEncabezado(p, r, e, false);
      }
      f = fin + 1;
    }
    x += FMedidas.anchosFila[size_t(n)];
  }
  p.restore();
}

void PivotView::pintarCeldas(QPainter& p, int f0, int f1, int c0, int c1) {
  p.save();
  p.setClipRect(FMedidas.anchoEncabezadoFila, FMedidas.altoEncabezadoColumna, viewport()->width(),
                viewport()->height());
  const QPalette& pal = palette();
  const int dx = FMedidas.anchoEncabezadoFila - horizontalScrollBar()->value();
  const int dy = FMedidas.altoEncabezadoColumna - verticalScrollBar()->value();
  const auto& lineasFila = FEngine->lineas(Eje::Filas);
  const auto& lineasColumna = FEngine->lineas(Eje::Columnas);
  const QRect sel = seleccion();
  const QColor total = colorTotal(pal), granTotal = colorGranTotal(pal);
  QColor seleccionada = pal.color(QPalette::Highlight);
  seleccionada.setAlpha(90);
  // An axis without fields has only its grand total: nothing there to set apart.
  const bool filasConCampos = FEngine->profundidad(Eje::Filas) > 0;
  const bool columnasConCampos = FEngine->profundidad(Eje::Columnas) > 0;
  for (int f = f0; f <= f1; ++f) {
    // A layout column maps to its engine line through lineaDeColumna.
    const Tipo tf = filasConCampos ? lineasFila[size_t(f)].tipo : Tipo::Miembro;
    for (int c = c0; c <= c1; ++c) {
      const Tipo tc = columnasConCampos ? lineasColumna[size_t(FLayout->lineaDeColumna(c))].tipo : Tipo::Miembro;
      const QRect r(dx + FMedidas.xColumnas[size_t(c)], dy + f * FMedidas.alto,
                    FMedidas.xColumnas[size_t(c) + 1] - FMedidas.xColumnas[size_t(c)], FMedidas.alto);
      // A grand total on either axis wins over a total; the selection tint is laid over both.
      if (tf == Tipo::GranTotal || tc == Tipo::GranTotal)
        p.fillRect(r, granTotal);
      else if (tf == Tipo::Total || tc == Tipo::Total)
        p.fillRect(r, total);
      // The selection rectangle's x runs over columns and its y over rows.
      if (sel.contains(c, f)) p.fillRect(r, seleccionada);
      p.setPen(pal.color(QPalette::Midlight));
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      p.setPen(pal.color(QPalette::Text));
      p.drawText(r.adjusted(kMargen, 0, -kMargen, 0), Qt::AlignRight | Qt::AlignVCenter, FLayout->texto(f, c));
      // The current cell is framed only while the view has focus.
      if (f == FFila && c == FColumna && hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Highlight), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
      }
    }
  }
  p.restore();
}

// --- the user ------------------------------------------------------------------------------

QRect PivotView::seleccion() const {
  // Corners are inclusive: x is the column and y the row.
  return QRect(QPoint(std::min(FColumna, FAnclaColumna), std::min(FFila, FAnclaFila)),
               QPoint(std::max(FColumna, FAnclaColumna), std::max(FFila, FAnclaFila)));
}

void PivotView::setCeldaActual(int fila, int columna, bool extender) {
  // Does nothing on an empty pivot. Targets past an edge stop at the edge; without extender the
  // anchor follows, leaving one cell selected.
  if (!FLayout || FLayout->filas() == 0 || FLayout->columnas() == 0) return;
  FFila = std::clamp(fila, 0, FLayout->filas() - 1);
  FColumna = std::clamp(columna, 0, FLayout->columnas() - 1);
  if (!extender) {
    FAnclaFila = FFila;
    FAnclaColumna = FColumna;
  }
  asegurarVisible(FFila, FColumna);
  viewport()->update();
}

void PivotView::asegurarVisible(int fila, int columna) {
  const int altoCeldas = viewport()->height() - FMedidas.altoEncabezadoColumna;
  const int y = fila * FMedidas.alto;
  QScrollBar* v = verticalScrollBar();
  // Scrolls up when the row starts above the view, and down when it ends below. Example: row
  // height 24, cell area 240 high, row 20 at value 0: 504 > 240, so the value becomes 264.
  if (y < v->value()) v->setValue(y);
  if (y + FMedidas.alto > v->value() + altoCeldas) v->setValue(y + FMedidas.alto - altoCeldas);
  const int anchoCeldas = viewport()->width() - FMedidas.anchoEncabezadoFila;
  QScrollBar* h = horizontalScrollBar();
  const int x0 = FMedidas.xColumnas[size_t(columna)], x1 = FMedidas.xColumnas[size_t(columna) + 1];
  if (x0 < h->value()) h->setValue(x0);
  if (x1 > h->value() + anchoCeldas) h->setValue(x1 - anchoCeldas);
}

QString PivotView::textoSeleccion() {
  if (!FLayout || FLayout->filas() == 0) return QString();
  const QRect s = seleccion();
  QStringList lineas;
  // Selected cells as text, tab between cells and newline between rows.
  for (int f = s.top(); f <= s.bottom(); ++f) {
    QStringList celdas;
    for (int c = s.left(); c <= s.right(); ++c) celdas << FLayout->texto(f, c);
    lineas << celdas.join(QLatin1Char('\t'));
  }
  return lineas.join(QLatin1Char('\n'));
}

void PivotView::alternar(Eje eje, int nodo) {
  // Toggles the member, then measures again because lines come and go, and tells listeners.
  FEngine->expandir(eje, nodo, !FEngine->expandido(eje, nodo));
  refrescar();
  Q_EMIT expansionCambiada();
}

// A click on a member's header opens or closes it.
bool PivotView::clicEnEncabezado(const QPoint& pos) {
  if (pos.y() < FMedidas.altoEncabezadoColumna && pos.x() >= FMedidas.anchoEncabezadoFila) {
    const int c = columnaEn(pos.x());
    // The header level comes from y; the loop walks up to the first uncovered header and toggles
    // it when it can be opened.
    const int n = pos.y() / FMedidas.alto;
    if (c < 0) return true;
    for (int k = n; k >= 0; --k) {
      const PivotLayout::Encabezado e = FLayout->encabezadoColumna(c, k);
      if (e.cubierto) continue;
      if (e.expandible) alternar(Eje::Columnas, e.nodo);
      break;
    }
    return true;
  }
  if (pos.x() < FMedidas.anchoEncabezadoFila && pos.y() >= FMedidas.altoEncabezadoColumna) {
    const int f = filaEn(pos.y());
    if (f < 0) return true;
    int x = 0, n = 0;
    // Finds the row level under x by adding the levels' widths; a point past the last level stays
    // on the last one.
    while (n + 1 < int(FMedidas.anchosFila.size()) && pos.x() >= x + FMedidas.anchosFila[size_t(n)])
      x += FMedidas.anchosFila[size_t(n++)];
    for (int k = n; k >= 0; --k) {
      const PivotLayout::Encabezado e = FLayout->encabezadoFila(f, k);
      if (e.cubierto) continue;
      if (e.expandible) alternar(Eje::Filas, e.nodo);
      break;
    }
    return true;
  }
  // Any other click in the header strips or the corner still counts as a header click, so it never
  // moves the selection.
  return pos.y() < FMedidas.altoEncabezadoColumna || pos.x() < FMedidas.anchoEncabezadoFila;
}

void PivotView::mousePressEvent(QMouseEvent* event) {
  if (!FLayout || event->button() != Qt::LeftButton) return;
  if (clicEnEncabezado(event->position().toPoint())) return;
  const int f = filaEn(event->position().toPoint().y());
  const int c = columnaEn(event->position().toPoint().x());
  // Shift extends the selection from the anchor.
  if (f >= 0 && c >= 0) setCeldaActual(f, c, event->modifiers() & Qt::ShiftModifier);
}

void PivotView::mouseMoveEvent(QMouseEvent* event) {
  if (!FLayout || !(event->buttons() & Qt::LeftButton)) return;
  const int f = filaEn(event->position().toPoint().y());
  const int c = columnaEn(event->position().toPoint().x());
  // A drag extends the selection from the anchor set on the press.
  if (f >= 0 && c >= 0) setCeldaActual(f, c, true);
}

void PivotView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!FLayout) return;
  const int f = filaEn(event->position().toPoint().y());
  const int c = columnaEn(event->position().toPoint().x());
  if (f >= 0 && c >= 0) Q_EMIT celdaDobleClic(f, c);
}

void PivotView::keyPressEvent(QKeyEvent* event) {
  // With no rows every key goes to the base class.
  if (!FLayout || FLayout->filas() == 0) return QAbstractScrollArea::keyPressEvent(event);
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(textoSeleccion());
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    // Select all puts the anchor at the first cell and the current cell at the last one, without
    // scrolling.
    FAnclaFila = 0;
    FAnclaColumna = 0;
    FFila = FLayout->filas() - 1;
    FColumna = FLayout->columnas() - 1;
    viewport()->update();
    return;
  }
  const bool extender = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  // A page is the rows that fit, less one, so one row stays in sight; at least 1.
  const int pagina = std::max(1, (viewport()->height() - FMedidas.altoEncabezadoColumna) / FMedidas.alto - 1);
  switch (event->key()) {
    case Qt::Key_Up: return setCeldaActual(FFila - 1, FColumna, extender);
    case Qt::Key_Down: return setCeldaActual(FFila + 1, FColumna, extender);
    case Qt::Key_Left: return setCeldaActual(FFila, FColumna - 1, extender);
    case Qt::Key_Right: return setCeldaActual(FFila, FColumna + 1, extender);
    case Qt::Key_PageUp: return setCeldaActual(FFila - pagina, FColumna, extender);
    case Qt::Key_PageDown: return setCeldaActual(FFila + pagina, FColumna, extender);
    // Home goes to the first column, with Ctrl to the first row too; End goes to the last column,
    // with Ctrl to the last row.
    case Qt::Key_Home: return setCeldaActual(control ? 0 : FFila, 0, extender);
    case Qt::Key_End: return setCeldaActual(control ? FLayout->filas() - 1 : FFila, FLayout->columnas() - 1, extender);
    case Qt::Key_Return:
    // Enter acts as a double click on the current cell.
    case Qt::Key_Enter: Q_EMIT celdaDobleClic(FFila, FColumna); return;
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
      // "+" opens the current line's member (Ctrl: the column's), "-" closes the one it is in.
      const bool abrir = event->key() == Qt::Key_Plus;
      const Eje eje = control ? Eje::Columnas : Eje::Filas;
      const auto& lineas = FEngine->lineas(eje);
      const int indice = control ? FLayout->lineaDeColumna(FColumna) : FFila;
      const PivotEngine::Linea linea = lineas[size_t(indice)];
      int nodo = linea.nodo;
      // "-" on a closed member goes up to its parent, so it closes the member the line is in.
      if (!abrir && linea.tipo == Tipo::Miembro && !FEngine->expandido(eje, nodo)) nodo = FEngine->padre(eje, nodo);
      // Nodes numbered 0 or less are not toggled. The node toggles only when its state differs
      // from the one asked for, so "+" on an open member does nothing.
      if (nodo > 0 && FEngine->tieneHijos(eje, nodo) && FEngine->expandido(eje, nodo) != abrir) alternar(eje, nodo);
      return;
    }
    default: QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace vd::viewers
