#pragma once

#include "app/DocumentOperations.h"
#include "viewers/Grafico.h"

#include <QColor>
#include <QLocale>
#include <QPointF>
#include <QWidget>
#include <vector>

class QAbstractSeries;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace vd::viewers {

// A chart (object type 7) in a tab: the Grafico's categories and series drawn with Qt
// Charts as its definition says (docs/graficos.md), with its title, legend, axis titles,
// the values written in the definition's number format and a tooltip over every bar, point
// and slice. When there is nothing to draw (no definition, a column the result does not
// have, no rows, an error of the database) the tab says why instead; notes (categories
// left out) show above the chart.
//
// "Actualizar" (the ribbon's, the button's or F5) runs the dataset again. The ribbon asks
// the chart tab's right on object 0, as the platform grants it (7, 0, 2); the viewer asks
// the same.
class ChartViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  ChartViewer(vd::data::Process& process, const SharedFormRecords& compartidos, QWidget* parent = nullptr);
  ~ChartViewer() override;

  // The session's rights (object type, object, functionality).
  vd::app::PermisoOtorgado PermisoOtorgado;
  // Numbers are written with the decimal point and grouping of the session's language.
  void setLocaleNumeros(const QLocale& locale) { locale_ = locale; }

  // Loads the chart and draws it. Errors of the database show in the tab and reach the
  // caller.
  void SetActualId(int id);
  int ActualId() const { return grafico_.ActualId(); }
  // The tab's caption: the chart's name ("Gráfico <Id>" for a chart without one).
  QString Nombre() const;
  static QString Funcionalidades() { return Grafico::Funcionalidades(); }
  // Runs the dataset again and draws the new result; errors as SetActualId.
  void Actualizar();

  Grafico& grafico() { return grafico_; }
  QChartView* vista() const { return vista_; }
  // The text shown instead of the chart, and the notes above it.
  QLabel* mensaje() const { return mensaje_; }
  QLabel* avisos() const { return avisos_; }
  bool muestraGrafico() const;
  // The values written on the chart, in the order they were placed.
  QStringList etiquetas() const;

  // DocumentOperations
  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  // The ribbon asks for the chart tab's rights on object 0.
  int objectId() const override { return 0; }
  vd::app::ObjectKind ribbonKind() const override { return vd::app::ObjectKind::Chart; }

 private:
  static constexpr int kActualizar = 2;
  // A value written on the chart: its text, where it points and on which side of it, and
  // how it looks (white on a stacked segment, bold for a stack's total, in a box of the
  // series' colour beside a line).
  struct Etiqueta {
    enum Lugar { Arriba, Abajo, Derecha, Izquierda, Centro };
    enum Estilo { Normal, SobreBarra, Total, Recuadro };
    QGraphicsSimpleTextItem* item = nullptr;
    QGraphicsRectItem* fondo = nullptr;  // the box of Recuadro
    QAbstractSeries* serie = nullptr;
    QPointF valor;  // where it points, in the series' values
    QPointF base;   // the other end of a stacked segment (Centro only)
    Lugar lugar = Arriba;
  };

  bool permitido(int codigo) const;
  void dibujar();
  void mostrarMensaje(const QString& texto);
  void armarCartesiano(QChart* chart, const Grafico::Datos& datos);
  void armarTorta(QChart* chart, const Grafico::Datos& datos);
  void agregarEtiqueta(QChart* chart, QAbstractSeries* serie, const QString& texto, QPointF valor,
                       Etiqueta::Lugar lugar, Etiqueta::Estilo estilo, const QColor& color = QColor(),
                       QPointF base = QPointF());
  void colocarEtiquetas();
  void mostrarValor(qsizetype serie, qsizetype categoria);
  QString formatear(double valor, const QString& formato) const;

  Grafico grafico_;
  QLocale locale_;
  QLabel* avisos_;
  QPushButton* botonActualizar_;
  QStackedWidget* paginas_;
  QChartView* vista_;
  QLabel* mensaje_;
  std::vector<Etiqueta> etiquetas_;
  QBarCategoryAxis* ejeCategorias_ = nullptr;  // columns and lines: turned when names do not fit
};

}  // namespace vd::viewers
