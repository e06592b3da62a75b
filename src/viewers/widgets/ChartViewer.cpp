/*
 * Shows a Grafico's result as a Qt chart or, when nothing can be drawn, as a message on the other
 * page of the same stacked widget. SetActualId and Actualizar load or run the dataset under a busy
 * cursor, show a database error in the tab and rethrow it. Otherwise they call dibujar, which
 * builds a fresh QChart each time through armarTorta or armarCartesiano and replaces the view's
 * old one. Values written on the chart are kept in etiquetas_ with their data coordinates.
 * colocarEtiquetas turns them into pixel positions after each draw and whenever the plot area
 * changes. Hover signals go to mostrarValor, which reads the current result by series and category
 * index.
 */
#include "ChartViewer.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/ErrorReport.h"
#include "data/EClientError.h"
#include "data/SecretMask.h"
#include "viewers/NumberFormat.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QShortcut>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace vd::viewers {

namespace {

using Tipo = DefinicionGrafico::Tipo;

// Ten fixed colours are cycled by place, so place 12 takes the third entry (12 % 10 = 2).
QColor color(qsizetype i) {
  static const char* const colores[] = {"#2f6db5", "#e8872b", "#3a9a5b", "#c8443a", "#7d5bb5",
                                        "#1e9c98", "#c9a227", "#5f6b78", "#d0669b", "#7b1e3a"};
  return QColor(QLatin1String(colores[i % qsizetype(std::size(colores))]));
}

// The colour of a place: the definition's own list first, then the palette.
QColor colorDe(const DefinicionGrafico& definicion, qsizetype i) {
  // A colour from the definition is used only when its string parses; an invalid or missing entry
  // falls back to the palette for the same place.
  if (i < definicion.colores().size())
    if (const QColor propio = QColor::fromString(definicion.colores()[i]); propio.isValid()) return propio;
  return color(i);
}

// The colour a series asks for, else that of its place.
QColor colorDe(const DefinicionGrafico& definicion, const Grafico::Serie& serie, qsizetype i) {
  const QColor propio = QColor::fromString(serie.color);
  return propio.isValid() ? propio : colorDe(definicion, i);
}

// The places after the point that write a step of the axis exactly (0.25 needs 2).
int decimalesDePaso(double paso) {
  // Tries 0 to 5 places. For 0.25, d=0 and d=1 give 0.25 and 2.5, which are not whole, and d=2
  // gives 25, so the result is 2. The tolerance grows with the value, so rounding noise in large
  // products still counts as whole. A step that needs more than five places gets 6.
  for (int d = 0; d < 6; ++d) {
    const double v = paso * std::pow(10.0, d);
    if (std::fabs(v - std::round(v)) < 1e-6 * std::max(1.0, std::fabs(v))) return d;
  }
  return 6;
}

// A value axis over [minimo, maximo] with round ticks, written with the places its step
// needs; holgura leaves room for the values written beyond the bars and points.
QValueAxis* ejeDeValores(double minimo, double maximo, const QString& titulo, bool holgura) {
  // A flat range, such as all values 0, would leave an empty axis, so it is widened by one: [0, 0]
  // becomes [0, 1].
  if (maximo <= minimo) maximo = minimo + 1;
  if (holgura) {
    // The 10% margin is added only on the sides that reach beyond zero. For [0, 200] the maximum
    // becomes 220, and applyNiceNumbers then rounds it.
    const double margen = (maximo - minimo) * 0.1;
    if (maximo > 0) maximo += margen;
    if (minimo < 0) minimo -= margen;
  }
  auto* eje = new QValueAxis;
  eje->setRange(minimo, maximo);
  eje->applyNiceNumbers();
  // The step is taken from the range after applyNiceNumbers has rounded it. max(1, …) avoids a
  // division by zero when there is a single tick. For example, 0 to 250 with 6 ticks gives 50,
  // written with 0 places.
  const double paso = (eje->max() - eje->min()) / std::max(1, eje->tickCount() - 1);
  eje->setLabelFormat(QStringLiteral("%.%1f").arg(decimalesDePaso(paso)));
  eje->setTitleText(titulo);
  eje->setGridLineColor(QColor(0xe3, 0xe6, 0xea));
  eje->setLinePenColor(QColor(0xb8, 0xbe, 0xc6));
  return eje;
}

QFont fuente(const QFont& base, qreal puntos, bool negrita = false) {
  QFont f = base;
  f.setPointSizeF(puntos);
  f.setBold(negrita);
  return f;
}

}  // namespace

ChartViewer::ChartViewer(vd::data::Process& process, const SharedFormRecords& compartidos, QWidget* parent)
    : QWidget(parent), grafico_(process, compartidos) {
  setObjectName(QStringLiteral("TFrmMostrarGrafico"));
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(6, 6, 6, 6);
  columna->setSpacing(4);

  auto* barra = new QHBoxLayout;
  avisos_ = new QLabel(this);
  avisos_->setWordWrap(true);
  avisos_->setStyleSheet(QStringLiteral(
      "QLabel { background: #fff6d6; border: 1px solid #ecd68c; border-radius: 3px; padding: 3px 6px; }"));
  avisos_->hide();
  barra->addWidget(avisos_, 1);
  barra->addStretch();
  botonActualizar_ = new QPushButton(QStringLiteral("&Actualizar"), this);
  botonActualizar_->setObjectName(QStringLiteral("btnActualizar"));
  botonActualizar_->setToolTip(QStringLiteral("Ejecuta de nuevo el conjunto de datos del gráfico (F5)"));
  barra->addWidget(botonActualizar_);
  columna->addLayout(barra);

  // The chart view is one page and the message label the other; muestraGrafico tells which one is
  // current.
  paginas_ = new QStackedWidget(this);
  vista_ = new QChartView(paginas_);
  vista_->setRenderHint(QPainter::Antialiasing);
  vista_->setFrameShape(QFrame::NoFrame);
  paginas_->addWidget(vista_);
  mensaje_ = new QLabel(paginas_);
  mensaje_->setObjectName(QStringLiteral("mensajeGrafico"));
  mensaje_->setAlignment(Qt::AlignCenter);
  mensaje_->setWordWrap(true);
  mensaje_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  mensaje_->setMargin(40);
  mensaje_->setFont(fuente(font(), font().pointSizeF() + 1));
  mensaje_->setStyleSheet(QStringLiteral("QLabel { color: #4a5561; }"));
  paginas_->addWidget(mensaje_);
  columna->addWidget(paginas_, 1);

  // The button and F5 share the right check and the error report. WidgetWithChildrenShortcut makes
  // F5 fire only while focus is inside this viewer.
  const auto actualizar = [this] {
    if (permitido(kActualizar)) vd::app::reportErrors(this, [this] { Actualizar(); });
  };
  connect(botonActualizar_, &QPushButton::clicked, this, actualizar);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  f5->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QShortcut::activated, this, actualizar);
}

ChartViewer::~ChartViewer() = default;

bool ChartViewer::muestraGrafico() const { return paginas_->currentWidget() == vista_; }

QStringList ChartViewer::etiquetas() const {
  QStringList textos;
  for (const Etiqueta& e : etiquetas_) textos << e.item->text();
  return textos;
}

bool ChartViewer::permitido(int codigo) const {
  // When PermisoOtorgado is unset, every right is refused, so the button stays disabled and offers
  // returns false.
  return PermisoOtorgado && PermisoOtorgado(vd::app::ObjectKind::Chart, objectId(), codigo);
}

QString ChartViewer::Nombre() const {
  // A blank or whitespace-only name falls back to the id caption.
  return grafico_.Nombre().trimmed().isEmpty() ? QStringLiteral("Gráfico %1").arg(grafico_.ActualId())
                                               : grafico_.Nombre();
}

void ChartViewer::SetActualId(int id) {
  // The button's enabled state is refreshed on every load.
  botonActualizar_->setEnabled(permitido(kActualizar));
  try {
    vd::app::BusyCursor ocupado;
    grafico_.SetActualId(id);
  } catch (const vd::data::EClientError& e) {
    mostrarMensaje(
        QStringLiteral("No se pudo leer el gráfico %1: %2").arg(id).arg(vd::data::enmascararSecretos(e.message())));
    throw;
  }
  // The dataset runs only after the load succeeded, and its errors take the same show-then-rethrow
  // path.
  Actualizar();
}

void ChartViewer::Actualizar() {
  try {
    vd::app::BusyCursor ocupado;
    grafico_.Actualizar();
  } catch (const vd::data::EClientError& e) {
    mostrarMensaje(QStringLiteral("No se pudo ejecutar el conjunto de datos del gráfico: %1")
                       .arg(vd::data::enmascararSecretos(e.message())));
    throw;
  }
  dibujar();
}

void ChartViewer::mostrarMensaje(const QString& texto) {
  // The notes bar is hidden whenever the message page shows; dibujar shows it again only for a
  // drawn chart that has notes.
  avisos_->hide();
  mensaje_->setText(texto);
  paginas_->setCurrentWidget(mensaje_);
}

bool ChartViewer::offers(vd::app::DocumentOperation operation) const {
  return operation == vd::app::DocumentOperation::Actualizar && permitido(kActualizar);
}

void ChartViewer::perform(vd::app::DocumentOperation operation) {
  if (operation == vd::app::DocumentOperation::Actualizar) Actualizar();
}

QString ChartViewer::formatear(double valor, const QString& formato) const {
  // Only the first character of the locale's decimal point and group separator is passed on; empty
  // ones fall back to '.' and ','.
  const QString punto = locale_.decimalPoint();
  const QString grupo = locale_.groupSeparator();
  return NumberFormat(formato).format(valor, punto.isEmpty() ? QLatin1Char('.') : punto.at(0),
                                      grupo.isEmpty() ? QLatin1Char(',') : grupo.at(0));
}

void ChartViewer::dibujar() {
  const Grafico::Datos& datos = grafico_.Resultado();
  // Both the labels and the category axis point into the chart that is about to be replaced, so
  // they are dropped first. On the message path the old chart stays in the view, but its
  // plotAreaChanged then finds nothing to move.
  etiquetas_.clear();
  ejeCategorias_ = nullptr;
  if (!datos.dibujable()) {
    mostrarMensaje(datos.mensaje);
    return;
  }
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setLocalizeNumbers(true);
  chart->setLocale(locale_);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(10, 6, 10, 6));
  chart->setTitle(grafico_.Titulo());
  chart->setTitleFont(fuente(font(), font().pointSizeF() + 5, true));
  chart->setTitleBrush(QColor(0x26, 0x32, 0x3f));

  const DefinicionGrafico& definicion = grafico_.Definicion();
  // A pie uses only the first series. Every other type goes to the cartesian builder, which also
  // mixes bars with lines and areas.
  if (definicion.esTorta())
    armarTorta(chart, datos);
  else
    armarCartesiano(chart, datos);

  QLegend* leyenda = chart->legend();
  leyenda->setFont(fuente(font(), font().pointSizeF()));
  switch (definicion.leyenda()) {
    case DefinicionGrafico::Leyenda::Ninguna: leyenda->setVisible(false); break;
    case DefinicionGrafico::Leyenda::Arriba: leyenda->setAlignment(Qt::AlignTop); break;
    case DefinicionGrafico::Leyenda::Derecha: leyenda->setAlignment(Qt::AlignRight); break;
    case DefinicionGrafico::Leyenda::Izquierda: leyenda->setAlignment(Qt::AlignLeft); break;
    // Abajo and any other value put the legend at the bottom.
    default: leyenda->setAlignment(Qt::AlignBottom); break;
  }

  // The new chart is set before the old one is deleted, so the view never holds a deleted chart.
  // Deleting the chart also takes the label items parented to it.
  QChart* anterior = vista_->chart();
  vista_->setChart(chart);
  delete anterior;
  // Labels are placed again whenever the plot area moves (a resize, the legend, turned axis
  // names), and once now for the first layout.
  connect(chart, &QChart::plotAreaChanged, this, [this] { colocarEtiquetas(); });
  colocarEtiquetas();

  // All notes are joined with spaces into one line.
  avisos_->setText(datos.avisos.join(QLatin1Char(' ')));
  avisos_->setVisible(!datos.avisos.isEmpty());
  paginas_->setCurrentWidget(vista_);
}

void ChartViewer::armarTorta(QChart* chart, const Grafico::Datos& datos) {
  const DefinicionGrafico& definicion = grafico_.Definicion();
  const Grafico::Serie& serie = datos.series.first();
  auto* torta = new QPieSeries;
  torta->setName(serie.titulo);
  torta->setPieSize(0.62);
  if (definicion.tipo() == Tipo::Dona) torta->setHoleSize(0.42);
  // Negative values count as zero in both the total and the slices. For values 30, -5 and 10 the
  // total is 40, the slices read 75.0 % and 25.0 %, and the -5 slice gets no label. With a total
  // of 0 no percentage is written.
  double total = 0;
  for (const double v : serie.valores) total += std::max(0.0, v);
  // The definition decides whether values are written, given how many there would be.
  const bool conEtiquetas = definicion.conEtiquetas(datos.categorias.size());
  for (qsizetype i = 0; i < datos.categorias.size(); ++i) {
    const double valor = std::max(0.0, serie.valores[i]);
    const QString porcentaje =
        total > 0 ? locale_.toString(100.0 * valor / total, 'f', 1) + QStringLiteral(" %") : QString();
    // The slice label holds the category, the formatted value and the percentage. The hover
    // tooltip reuses it, while the legend entries are reset below to the category alone.
    auto* tajada = torta->append(
        QStringLiteral("%1: %2 (%3)").arg(datos.categorias[i], formatear(valor, serie.formato), porcentaje), valor);
    tajada->setColor(colorDe(definicion, i));
    tajada->setBorderColor(Qt::white);
    tajada->setLabelVisible(conEtiquetas && valor > 0);
    tajada->setLabelFont(fuente(font(), font().pointSizeF() - 0.5));
    tajada->setLabelArmLengthFactor(0.12);
    connect(tajada, &QPieSlice::hovered, this, [this, tajada](bool dentro) {
      tajada->setExploded(dentro);
      if (dentro)
        QToolTip::showText(QCursor::pos(), tajada->label(), vista_);
      else
        QToolTip::hideText();
    });
  }
  chart->addSeries(torta);
  // The legend names the categories; the slices carry the values.
  const QList<QLegendMarker*> marcas = chart->legend()->markers(torta);
  for (qsizetype i = 0; i < marcas.size() && i < datos.categorias.size(); ++i) marcas[i]->setLabel(datos.categorias[i]);
}

void ChartViewer::armarCartesiano(QChart* chart, const Grafico::Datos& datos) {
  const DefinicionGrafico& definicion = grafico_.Definicion();
  const bool horizontal = definicion.esHorizontal();
  const bool apilado = definicion.esApilado();
  const qsizetype n = datos.categorias.size();

  QList<qsizetype> barras, otras;  // the series drawn as bars, and as lines or areas
  // Series of type Columnas become bars; every other type goes to otras and is drawn as a line or
  // area.
  for (qsizetype s = 0; s < datos.series.size(); ++s) (datos.series[s].tipo == Tipo::Columnas ? barras : otras) << s;
  const bool conEtiquetas = definicion.conEtiquetas(n * datos.series.size());

  // Lines and areas may go against a second axis on the right, when others use the first.
  bool hayPrimario = !barras.isEmpty(), haySecundario = false;
  // A line or area without ejeSecundario marks the first axis as used. A second axis exists only
  // when both sides are used; if all lines ask for it and there are no bars, they stay on the
  // first axis.
  for (const qsizetype s : otras) (datos.series[s].ejeSecundario ? haySecundario : hayPrimario) = true;
  const bool conSecundario = haySecundario && hayPrimario;
  const auto enSecundario = [&datos, conSecundario](qsizetype s) {
    return conSecundario && datos.series[s].ejeSecundario;
  };

  // The ranges of the two value axes; bars start at 0, and so do lines for a true picture.
  double minimo = 0, maximo = 0, minimo2 = 0, maximo2 = 0;
  // The ranges start at 0, so the axis always includes zero. When stacked, positive and negative
  // values are summed apart per category: 5, -2 and 3 give a top of 8 and a bottom of -2.
  for (qsizetype i = 0; i < n; ++i) {
    double arriba = 0, abajo = 0;
    for (const qsizetype s : barras) {
      const double v = datos.series[s].valores[i];
      if (apilado) {
        (v >= 0 ? arriba : abajo) += v;
      } else {
        maximo = std::max(maximo, v);
        minimo = std::min(minimo, v);
      }
    }
    // Without stacking, arriba and abajo stay 0, so these two lines change nothing.
    maximo = std::max(maximo, arriba);
    minimo = std::min(minimo, abajo);
    for (const qsizetype s : otras) {
      const double v = datos.series[s].valores[i];
      double& alto = enSecundario(s) ? maximo2 : maximo;
      double& bajo = enSecundario(s) ? minimo2 : minimo;
      alto = std::max(alto, v);
      bajo = std::min(bajo, v);
    }
  }

  // Horizontal bars list the first category on top, as the rows read: the axis counts from
  // the bottom, so they go in from the last.
  const auto lugar = [horizontal, n](qsizetype i) { return horizontal ? n - 1 - i : i; };
  auto* ejeCategorias = new QBarCategoryAxis;
  for (qsizetype i = 0; i < n; ++i) ejeCategorias->append(datos.categorias[lugar(i)]);
  ejeCategorias->setTitleText(definicion.tituloEjeX());
  ejeCategorias->setGridLineVisible(false);
  ejeCategorias->setLinePenColor(QColor(0xb8, 0xbe, 0xc6));
  // Only the bottom category axis is kept for turning names; beside horizontal bars the names sit
  // on the left axis.
  if (!horizontal) ejeCategorias_ = ejeCategorias;
  QValueAxis* ejeValores = ejeDeValores(minimo, maximo, definicion.tituloEjeY(), conEtiquetas);
  chart->addAxis(ejeCategorias, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(ejeValores, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  QValueAxis* ejeSecundario = nullptr;
  if (conSecundario) {
    // Beside bars a line keeps to the lower part of the plot, clear of the bars' values.
    if (!barras.isEmpty() && maximo2 > 0) maximo2 /= 0.6;
    ejeSecundario = ejeDeValores(minimo2, maximo2, definicion.tituloEjeY2(), conEtiquetas);
    ejeSecundario->setGridLineVisible(false);
    chart->addAxis(ejeSecundario, Qt::AlignRight);
  }
  const QFont fuenteEtiquetas = fuente(font(), font().pointSizeF() - 1);
  ejeCategorias->setLabelsFont(fuenteEtiquetas);
  // Names take the room they need: beside horizontal bars the axis widens, under columns
  // they turn when they do not fit (colocarEtiquetas).
  ejeCategorias->setTruncateLabels(false);
  ejeValores->setLabelsFont(fuenteEtiquetas);
  if (ejeSecundario) ejeSecundario->setLabelsFont(fuenteEtiquetas);

  if (!barras.isEmpty()) {
    QAbstractBarSeries* serieBarras = nullptr;
    if (horizontal)
      serieBarras = apilado ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                            : static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries);
    else
      serieBarras = apilado ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    // The width is 0.6 for stacked bars or a single series and 0.8 for grouped bars, of each
    // category's slot.
    serieBarras->setBarWidth(apilado || barras.size() == 1 ? 0.6 : 0.8);
    for (const qsizetype s : barras) {
      const Grafico::Serie& serie = datos.series[s];
      auto* conjunto = new QBarSet(serie.titulo);
      conjunto->setColor(colorDe(definicion, serie, s));
      conjunto->setBorderColor(colorDe(definicion, serie, s).darker(115));
      // Values go in lugar order, so the bar at place i on the axis shows the category the axis
      // writes there.
      for (qsizetype i = 0; i < n; ++i) *conjunto << serie.valores[lugar(i)];
      serieBarras->append(conjunto);
    }
    chart->addSeries(serieBarras);
    serieBarras->attachAxis(ejeCategorias);
    serieBarras->attachAxis(ejeValores);
    connect(serieBarras, &QAbstractBarSeries::hovered, this,
            [this, serieBarras, barras, lugar](bool dentro, int indice, QBarSet* conjunto) {
              // The hovered set's position in serieBarras is mapped back to its series through
              // barras, and the axis place back to a category through lugar. Leaving gives -1,
              // which hides the tooltip.
              const qsizetype cual = serieBarras->barSets().indexOf(conjunto);
              mostrarValor(dentro && cual >= 0 && cual < barras.size() ? barras[cual] : -1, lugar(indice));
            });
    if (conEtiquetas) {
      const double ancho = serieBarras->barWidth();
      const double cuantas = double(barras.size());
      const auto punto = [horizontal](double valor, double categoria) {
        return horizontal ? QPointF(valor, categoria) : QPointF(categoria, valor);
      };
      for (qsizetype i = 0; i < n; ++i) {
        double arriba = 0, abajo = 0;
        for (qsizetype b = 0; b < barras.size(); ++b) {
          const Grafico::Serie& serie = datos.series[barras[b]];
          const double v = serie.valores[i];
          const QString texto = formatear(v, serie.formato);
          if (apilado) {
            // Zero segments get no label. base is the running end of the positive or the negative
            // stack, and the label sits between the old and new ends, hidden later if the segment
            // is too short.
            if (v == 0) continue;
            double& base = v > 0 ? arriba : abajo;
            const QPointF desde = punto(base, double(lugar(i)));
            base += v;
            agregarEtiqueta(chart, serieBarras, texto, punto(base, double(lugar(i))), Etiqueta::Centro,
                            Etiqueta::SobreBarra, QColor(), desde);
          } else {
            // Grouped bars split the slot from c - ancho/2 to c + ancho/2 evenly. With width 0.8
            // and two series, category 1 has centres at 1 - 0.4 + 0.25 × 0.8 = 0.8 and at 1.2.
            const double centro = double(lugar(i)) - ancho / 2 + (double(b) + 0.5) / cuantas * ancho;
            const Etiqueta::Lugar lugar = horizontal ? (v < 0 ? Etiqueta::Izquierda : Etiqueta::Derecha)
                                                     : (v < 0 ? Etiqueta::Abajo : Etiqueta::Arriba);
            agregarEtiqueta(chart, serieBarras, texto, punto(v, centro), lugar, Etiqueta::Normal);
          }
        }
        // A stack of several series carries its total at its end.
        if (apilado && barras.size() > 1 && arriba > 0)
          agregarEtiqueta(chart, serieBarras, formatear(arriba, definicion.formato()), punto(arriba, double(lugar(i))),
                          horizontal ? Etiqueta::Derecha : Etiqueta::Arriba, Etiqueta::Total);
      }
    }
  }

  for (const qsizetype s : otras) {
    const Grafico::Serie& serie = datos.series[s];
    auto* linea = new QLineSeries;
    // x is the category index, which the category axis places at the centre of that category.
    for (qsizetype i = 0; i < n; ++i) linea->append(double(i), serie.valores[i]);
    QAbstractSeries* dibujada = linea;
    const QColor tinta = colorDe(definicion, serie, s);
    QPen pluma(tinta);
    pluma.setWidthF(2.5);
    if (serie.tipo == Tipo::Area) {
      // The area takes the line as its upper edge; only the area is added to the chart, so its
      // name and pen are set on it.
      auto* area = new QAreaSeries(linea);
      QColor relleno = tinta;
      relleno.setAlpha(90);
      area->setBrush(relleno);
      area->setPen(pluma);
      area->setName(serie.titulo);
      dibujada = area;
      connect(area, &QAreaSeries::hovered, this,
              [this, s](const QPointF& punto, bool dentro) { mostrarValor(dentro ? s : -1, std::lround(punto.x())); });
    } else {
      linea->setName(serie.titulo);
      linea->setPen(pluma);
      linea->setPointsVisible(true);
      linea->setMarkerSize(7);
      connect(linea, &QLineSeries::hovered, this,
              [this, s](const QPointF& punto, bool dentro) { mostrarValor(dentro ? s : -1, std::lround(punto.x())); });
    }
    chart->addSeries(dibujada);
    dibujada->attachAxis(ejeCategorias);
    // enSecundario is false whenever there is no second axis, so a null ejeSecundario is never
    // attached.
    dibujada->attachAxis(enSecundario(s) ? ejeSecundario : ejeValores);
    // Beside bars the values of a line go in boxes of its colour, to be told apart.
    if (conEtiquetas)
      for (qsizetype i = 0; i < n; ++i)
        agregarEtiqueta(chart, dibujada, formatear(serie.valores[i], serie.formato),
                        QPointF(double(i), serie.valores[i]), serie.valores[i] < 0 ? Etiqueta::Abajo : Etiqueta::Arriba,
                        barras.isEmpty() ? Etiqueta::Normal : Etiqueta::Recuadro, tinta);
  }
}

// The tooltip over a bar or point: the series, the category and the value; -1 hides it.
void ChartViewer::mostrarValor(qsizetype serie, qsizetype categoria) {
  const Grafico::Datos& d = grafico_.Resultado();
  // Hover-out passes -1, and indices outside the current result also just hide the tooltip.
  if (serie < 0 || serie >= d.series.size() || categoria < 0 || categoria >= d.categorias.size()) {
    QToolTip::hideText();
    return;
  }
  const Grafico::Serie& s = d.series[serie];
  QToolTip::showText(
      QCursor::pos(),
      QStringLiteral("%1\n%2: %3").arg(s.titulo, d.categorias[categoria], formatear(s.valores[categoria], s.formato)),
      vista_);
}

void ChartViewer::agregarEtiqueta(QChart* chart, QAbstractSeries* serie, const QString& texto, QPointF valor,
                                  Etiqueta::Lugar lugar, Etiqueta::Estilo estilo, const QColor& color, QPointF base) {
  Etiqueta e;
  // Only Recuadro gets a background rect, at Z 20, under the text at Z 21.
  if (estilo == Etiqueta::Recuadro) {
    e.fondo = new QGraphicsRectItem(chart);
    e.fondo->setBrush(QColor(255, 255, 255, 235));
    e.fondo->setPen(QPen(color, 1));
    e.fondo->setZValue(20);
  }
  e.item = new QGraphicsSimpleTextItem(texto, chart);
  e.item->setFont(fuente(font(), font().pointSizeF() - 1, estilo == Etiqueta::SobreBarra || estilo == Etiqueta::Total));
  // Text is white on stacked segments, the series colour darkened inside boxes and dark grey
  // otherwise; SobreBarra and Total are bold.
  e.item->setBrush(estilo == Etiqueta::SobreBarra ? QColor(Qt::white)
                   : estilo == Etiqueta::Recuadro ? color.darker(130)
                                                  : QColor(0x33, 0x3d, 0x48));
  e.item->setZValue(21);
  e.serie = serie;
  e.valor = valor;
  e.base = base;
  e.lugar = lugar;
  // The items belong to the chart; etiquetas_ holds only pointers, which dibujar clears before
  // that chart is deleted.
  etiquetas_.push_back(e);
}

// The values written on the chart follow its plot area: each is placed beside the point or
// bar end it belongs to, and one that does not fit (a thin stacked segment) is hidden.
void ChartViewer::colocarEtiquetas() {
  QChart* chart = vista_->chart();
  if (!chart) return;
  const QRectF area = chart->plotArea();
  // Category names that do not fit under their columns are turned.
  if (ejeCategorias_ && ejeCategorias_->count() > 0 && area.width() > 0) {
    const QFontMetricsF medida(ejeCategorias_->labelsFont());
    qreal ancho = 0;
    for (const QString& c : ejeCategorias_->categories()) ancho = std::max(ancho, medida.horizontalAdvance(c));
    // A 600 px plot with 10 categories gives 60 px each. A longest name of 55 px plus 10 exceeds
    // that, so every name turns to -45 degrees.
    const int angulo = ancho + 10 > area.width() / ejeCategorias_->count() ? -45 : 0;
    // Setting the angle changes the plot area, which calls this method again; setting it only when
    // it changes ends that loop.
    if (ejeCategorias_->labelsAngle() != angulo) ejeCategorias_->setLabelsAngle(angulo);
  }
  for (const Etiqueta& e : etiquetas_) {
    // mapToPosition turns the data coordinates into chart pixels through the axes the series is
    // attached to.
    const QPointF p = chart->mapToPosition(e.valor, e.serie);
    const QRectF caja = e.item->boundingRect();
    QPointF esquina;
    bool cabe = true;
    switch (e.lugar) {
      case Etiqueta::Arriba: esquina = QPointF(p.x() - caja.width() / 2, p.y() - caja.height() - 3); break;
      case Etiqueta::Abajo: esquina = QPointF(p.x() - caja.width() / 2, p.y() + 3); break;
      case Etiqueta::Derecha: esquina = QPointF(p.x() + 4, p.y() - caja.height() / 2); break;
      case Etiqueta::Izquierda: esquina = QPointF(p.x() - caja.width() - 4, p.y() - caja.height() / 2); break;
      case Etiqueta::Centro: {
        const QPointF q = chart->mapToPosition(e.base, e.serie);
        const QPointF medio = (p + q) / 2;
        esquina = QPointF(medio.x() - caja.width() / 2, medio.y() - caja.height() / 2);
        // A segment of a horizontal bar is measured across, one of a column up.
        const bool horizontal = std::fabs(p.y() - q.y()) < 0.5 && std::fabs(p.x() - q.x()) >= 0.5;
        cabe =
            horizontal ? std::fabs(p.x() - q.x()) >= caja.width() + 4 : std::fabs(p.y() - q.y()) >= caja.height() + 2;
        break;
      }
    }
    if (e.fondo) esquina.ry() -= 2;  // the box's border clears the point
    e.item->setPos(esquina);
    // The point must also lie in the plot area grown by 40 px sideways and by the label height
    // plus 6 up and down, so values of points beyond the axes are hidden.
    const bool visible = cabe && area.adjusted(-40, -caja.height() - 6, 40, caja.height() + 6).contains(p);
    e.item->setVisible(visible);
    if (e.fondo) {
      e.fondo->setRect(QRectF(esquina, caja.size()).adjusted(-3, -1, 3, 1));
      e.fondo->setVisible(visible);
    }
  }
}

}  // namespace vd::viewers
