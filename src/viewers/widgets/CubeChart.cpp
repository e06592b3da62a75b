/*
 * Draws the pivot's first data field as a bar, line or pie chart in a chart view, with two combo
 * boxes that choose the kind of chart and which pivot axis gives the categories. The setters
 * change state with signals blocked and leave redrawing to refrescar, while the combo boxes change
 * state and redraw at once. refrescar reads the members of both axes from the PivotLayout given by
 * setLayout, builds a fresh QChart each time and swaps it into the view.
 */
#include "CubeChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vd::viewers {

namespace {

using Eje = PivotEngine::Eje;
using Tipo = PivotEngine::Linea::Tipo;

// Beyond these the chart would be unreadable: the first ones are drawn.
constexpr int kMaxCategorias = 60;
constexpr int kMaxSeries = 8;

struct Serie {
  QString nombre;
  int nodo;
};

// The members of an axis as the pivot shows them, totals left out (the grand total stands
// for the whole axis when it has no fields).
std::vector<Serie> miembros(PivotLayout& l, Eje eje, int maximo) {
  std::vector<Serie> lista;
  for (const auto& linea : l.engine().lineas(eje)) {
    if (int(lista.size()) == maximo) break;
    // A member line gives its shown text and node; the grand total enters only when the axis has
    // depth 0, as node 0 titled with the first data field.
    if (linea.tipo == Tipo::Miembro)
      lista.push_back({l.textoMiembro(eje, linea.nodo), linea.nodo});
    else if (linea.tipo == Tipo::GranTotal && l.engine().profundidad(eje) == 0)
      lista.push_back({l.tituloDato(0), 0});
  }
  return lista;
}

}  // namespace

CubeChart::CubeChart(QWidget* parent) : QWidget(parent) {
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  auto* barra = new QHBoxLayout;
  barra->addWidget(new QLabel(QStringLiteral("Gráfico:"), this));
  FElegirTipo = new QComboBox(this);
  FElegirTipo->addItems({QStringLiteral("Barras"), QStringLiteral("Líneas"), QStringLiteral("Torta")});
  barra->addWidget(FElegirTipo);
  barra->addWidget(new QLabel(QStringLiteral("Categorías de:"), this));
  FElegirOrigen = new QComboBox(this);
  FElegirOrigen->addItems({QStringLiteral("Columnas"), QStringLiteral("Filas")});
  barra->addWidget(FElegirOrigen);
  barra->addStretch(1);
  columna->addLayout(barra);
  FVista = new QChartView(this);
  FVista->setRenderHint(QPainter::Antialiasing);
  columna->addWidget(FVista, 1);
  connect(FElegirTipo, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Tipo(i) relies on the combo items being added in the enum's order: Barras, Lineas, Torta.
    FTipo = Tipo(i);
    refrescar();
  });
  connect(FElegirOrigen, &QComboBox::currentIndexChanged, this, [this](int i) {
    FDeColumnas = i == 0;
    refrescar();
  });
}

void CubeChart::setCategoriasDeColumnas(bool columnas) {
  FDeColumnas = columnas;
  // Blocked so the setter does not redraw; the caller decides when to call refrescar.
  const QSignalBlocker b(FElegirOrigen);
  FElegirOrigen->setCurrentIndex(columnas ? 0 : 1);
}

void CubeChart::setTipo(Tipo tipo) {
  FTipo = tipo;
  const QSignalBlocker b(FElegirTipo);
  FElegirTipo->setCurrentIndex(int(tipo));
}

QString CubeChart::nombreTipo() const {
  switch (FTipo) {
    case Tipo::Lineas: return QStringLiteral("Lineas");
    case Tipo::Torta: return QStringLiteral("Torta");
    default: return QStringLiteral("Barras");
  }
}

void CubeChart::setNombreTipo(const QString& nombre) {
  // Any other name, the empty one included, falls back to Barras.
  setTipo(nombre == QLatin1String("Lineas")  ? Tipo::Lineas
          : nombre == QLatin1String("Torta") ? Tipo::Torta
                                             : Tipo::Barras);
}

void CubeChart::refrescar() {
  auto* grafico = new QChart;
  grafico->legend()->setAlignment(Qt::AlignRight);
  // With no layout or no data field the view gets an empty chart.
  if (FLayout && !FLayout->engine().camposDato().empty()) {
    PivotEngine& e = FLayout->engine();
    const Eje ejeCategorias = FDeColumnas ? Eje::Columnas : Eje::Filas;
    const Eje ejeSeries = FDeColumnas ? Eje::Filas : Eje::Columnas;
    const std::vector<Serie> categorias = miembros(*FLayout, ejeCategorias, kMaxCategorias);
    const std::vector<Serie> series = miembros(*FLayout, ejeSeries, kMaxSeries);
    const auto valor = [&](int nodoCategoria, int nodoSerie) {
      // The engine takes the row node first, so the arguments swap with the orientation; a missing
      // value is drawn as 0.
      const auto v = FDeColumnas ? e.valor(nodoSerie, nodoCategoria, 0) : e.valor(nodoCategoria, nodoSerie, 0);
      return v.value_or(0.0);
    };
    grafico->setTitle(FLayout->tituloDato(0));
    if (FTipo == Tipo::Torta) {
      auto* torta = new QPieSeries;
      // One slice per category, read with the series axis at node 0, the node miembros uses for a
      // grand total, so the series list plays no part in a pie.
      for (const Serie& c : categorias) torta->append(c.nombre, valor(c.nodo, 0));
      grafico->addSeries(torta);
    } else {
      QStringList nombres;
      for (const Serie& c : categorias) nombres << c.nombre;
      auto* ejeX = new QBarCategoryAxis;
      ejeX->append(nombres);
      // More than 8 categories turn their labels vertical.
      if (nombres.size() > 8) ejeX->setLabelsAngle(-90);
      auto* ejeY = new QValueAxis;
      ejeY->setLabelFormat(QStringLiteral("%.0f"));
      grafico->addAxis(ejeX, Qt::AlignBottom);
      grafico->addAxis(ejeY, Qt::AlignLeft);
      if (FTipo == Tipo::Barras) {
        auto* barras = new QBarSeries;
        for (const Serie& s : series) {
          auto* conjunto = new QBarSet(s.nombre);
          for (const Serie& c : categorias) *conjunto << valor(c.nodo, s.nodo);
          barras->append(conjunto);
        }
        grafico->addSeries(barras);
        barras->attachAxis(ejeX);
        barras->attachAxis(ejeY);
      } else {
        for (const Serie& s : series) {
          auto* linea = new QLineSeries;
          linea->setName(s.nombre);
          // Lines use x positions 0 to n-1, one per category, on the same category axis as the
          // bars.
          for (size_t i = 0; i < categorias.size(); ++i) linea->append(double(i), valor(categorias[i].nodo, s.nodo));
          grafico->addSeries(linea);
          linea->attachAxis(ejeX);
          linea->attachAxis(ejeY);
        }
      }
      // The range always includes 0: values between 5 and 40 give 0 to 40, and all zeros give 0 to
      // 1 because maximo is not above minimo.
      double minimo = 0, maximo = 0;
      for (const Serie& s : series)
        for (const Serie& c : categorias) {
          minimo = std::min(minimo, valor(c.nodo, s.nodo));
          maximo = std::max(maximo, valor(c.nodo, s.nodo));
        }
      ejeY->setRange(minimo, maximo > minimo ? maximo : minimo + 1);
      ejeY->applyNiceNumbers();
    }
  }
  // The old chart is deleted only after the view holds the new one.
  QChart* anterior = FVista->chart();
  FVista->setChart(grafico);
  delete anterior;
}

}  // namespace vd::viewers
