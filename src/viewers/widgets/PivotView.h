#pragma once

#include "viewers/PivotLayout.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <memory>
#include <vector>

namespace vd::viewers {

// The pivot's grid: row and column headers that stay in place while the cells scroll,
// members that open and close with a click on their box (or "+" and "-" on the keyboard),
// totals shaded, a current cell moved with the keyboard, a selection copied with Ctrl+C.
// It paints only what is on screen, straight from the engine.
class PivotView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PivotView(QWidget* parent = nullptr);
  ~PivotView() override;

  void setEngine(PivotEngine* engine, const QLocale& locale = QLocale());
  PivotLayout* disposicion() { return FLayout.get(); }
  // After the engine changed (fields, filters, expansion): lines, widths and scroll ranges.
  void refrescar();

  int filaActual() const { return FFila; }
  int columnaActual() const { return FColumna; }
  void setCeldaActual(int fila, int columna, bool extender = false);
  QRect seleccion() const;  // columns as x, rows as y
  QString textoSeleccion();

 Q_SIGNALS:
  void celdaDobleClic(int fila, int columna);
  void expansionCambiada();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Medidas {
    int alto = 20;                // a line
    std::vector<int> anchosFila;  // each row level's header column
    std::vector<int> xColumnas;   // left edge of each data column, and the end
    int anchoEncabezadoFila = 0;
    int altoEncabezadoColumna = 0;
  };
  void medir();
  void actualizarBarras();
  int primeraFilaVisible() const;
  int primeraColumnaVisible() const;
  int columnaEn(int x) const;  // x in the viewport; -1 outside the cells
  int filaEn(int y) const;
  void asegurarVisible(int fila, int columna);
  void alternar(PivotEngine::Eje eje, int nodo);
  bool clicEnEncabezado(const QPoint& p);

  void pintarEsquina(QPainter& p);
  void pintarEncabezadoColumnas(QPainter& p, int c0, int c1);
  void pintarEncabezadoFilas(QPainter& p, int f0, int f1);
  void pintarCeldas(QPainter& p, int f0, int f1, int c0, int c1);
  void pintarEncabezado(QPainter& p, const QRect& r, const PivotLayout::Encabezado& e, bool horizontal);

  PivotEngine* FEngine = nullptr;
  std::unique_ptr<PivotLayout> FLayout;
  Medidas FMedidas;
  int FFila = 0, FColumna = 0;
  int FAnclaFila = 0, FAnclaColumna = 0;  // the other corner of the selection
};

}  // namespace vd::viewers
