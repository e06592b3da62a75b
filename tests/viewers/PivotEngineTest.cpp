// The pivot engine over small results whose cells are worked out by hand.
#include "GridTestData.h"
#include "viewers/PivotEngine.h"

#include <gtest/gtest.h>

#include <QDate>
#include <cmath>

using vd::data::TFieldType;
using vd::viewers::PivotArea;
using vd::viewers::PivotEngine;
using vd::viewers::PivotField;
using vd::viewers::PivotOrden;
using vd::viewers::PivotResumen;
using vd::viewers::PivotTotales;
using Eje = PivotEngine::Eje;
using Tipo = PivotEngine::Linea::Tipo;

namespace {

PivotField campo(const char* nombre, PivotArea area, int posicion = 0, PivotResumen resumen = PivotResumen::Suma) {
  return PivotField::en(QLatin1String(nombre), area, posicion, resumen);
}

// Sales by region and year: Norte 2023 10+20, Norte 2024 5, Sur 2023 7, Sur 2024 null and 3.
std::unique_ptr<vd::data::TMemDataSet> ventas() {
  return vd::test::makeDataSet(
      {{"Region", TFieldType::ftString}, {"Anio", TFieldType::ftInteger}, {"Monto", TFieldType::ftFloat}},
      {{"Norte", 2023, 10.0},
       {"Sur", 2023, 7.0},
       {"Norte", 2024, 5.0},
       {"Norte", 2023, 20.0},
       {"Sur", 2024, QVariant()},
       {"Sur", 2024, 3.0}});
}

// The text of the lines of an axis: members by value, "T:" for a member's total, "GT".
QStringList textoLineas(PivotEngine& p, Eje eje) {
  QStringList t;
  for (const auto& l : p.lineas(eje)) {
    if (l.tipo == Tipo::GranTotal)
      t << QStringLiteral("GT");
    else
      t << (l.tipo == Tipo::Total ? QStringLiteral("T:") : QString()) + p.miembro(eje, l.nodo).toString();
  }
  return t;
}

double celda(PivotEngine& p, int linFila, int linColumna, int dato = 0) {
  const auto v =
      p.valor(p.lineas(Eje::Filas)[size_t(linFila)].nodo, p.lineas(Eje::Columnas)[size_t(linColumna)].nodo, dato);
  return v ? *v : NAN;
}

}  // namespace

TEST(PivotEngine, EverySummaryTypeMatchesTheValuesWorkedOutByHand) {
  // 2 4 4 4 5 5 7 9 and a null: mean 5, squared deviations 32.
  std::vector<QVariantList> filas;
  for (double v : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}) filas.push_back({"A", v + 1e9});
  filas.push_back({"A", QVariant()});
  auto datos = vd::test::makeDataSet({{"G", TFieldType::ftString}, {"V", TFieldType::ftFloat}}, filas);
  // Large values shifted by 1e9 keep the variance's digits.
  const struct {
    PivotResumen resumen;
    double esperado;
  } casos[] = {
      {PivotResumen::Contar, 8},
      {PivotResumen::Suma, 40 + 8e9},
      {PivotResumen::Minimo, 2 + 1e9},
      {PivotResumen::Maximo, 9 + 1e9},
      {PivotResumen::Promedio, 5 + 1e9},
      {PivotResumen::Varianza, 32.0 / 7},
      {PivotResumen::VarianzaP, 4},
      {PivotResumen::DesviacionEstandard, std::sqrt(32.0 / 7)},
      {PivotResumen::DesviacionEstandardP, 2},
  };
  for (const auto& c : casos) {
    PivotEngine p;
    p.setDatos(datos.get());
    p.setCampos({campo("G", PivotArea::Fila), campo("V", PivotArea::Dato, 0, c.resumen)});
    EXPECT_NEAR(celda(p, 0, 0), c.esperado, 1e-6) << vd::viewers::nombreResumen(c.resumen).toStdString();
  }

  // One value: the sample forms have nothing to say, the population forms say 0; a cell of
  // nulls only counts 0 and has no sum.
  auto uno =
      vd::test::makeDataSet({{"G", TFieldType::ftString}, {"V", TFieldType::ftFloat}}, {{"A", 3.0}, {"B", QVariant()}});
  for (auto [resumen, esperado] :
       {std::pair{PivotResumen::Varianza, double(NAN)}, std::pair{PivotResumen::VarianzaP, 0.0},
        std::pair{PivotResumen::DesviacionEstandard, double(NAN)}}) {
    PivotEngine p;
    p.setDatos(uno.get());
    p.setCampos({campo("G", PivotArea::Fila), campo("V", PivotArea::Dato, 0, resumen)});
    if (std::isnan(esperado))
      EXPECT_TRUE(std::isnan(celda(p, 0, 0)));
    else
      EXPECT_EQ(celda(p, 0, 0), esperado);
  }
  PivotEngine p;
  p.setDatos(uno.get());
  p.setCampos({campo("G", PivotArea::Fila), campo("V", PivotArea::Dato, 0, PivotResumen::Contar),
               campo("V", PivotArea::Filtro)});
  EXPECT_EQ(celda(p, 1, 0), 0);
  p.setResumen(1, PivotResumen::Suma);
  EXPECT_TRUE(std::isnan(celda(p, 1, 0)));
}

TEST(PivotEngine, RowsAndColumnsGiveEveryLevelsTotalsAsTheMembersAreExpanded) {
  auto datos = ventas();
  PivotEngine p;
  p.setDatos(datos.get());
  p.setCampos({campo("Region", PivotArea::Fila), campo("Anio", PivotArea::Columna), campo("Monto", PivotArea::Dato)});
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"Norte", "Sur", "GT"}));
  EXPECT_EQ(textoLineas(p, Eje::Columnas), (QStringList{"2023", "2024", "GT"}));
  const double esperado[3][3] = {{30, 5, 35}, {7, 3, 10}, {37, 8, 45}};
  for (int f = 0; f < 3; ++f)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(celda(p, f, c), esperado[f][c]) << f << "," << c;

  // A second row level: collapsed members show their totals; expanded ones their children
  // and a total line; a field without totals drops its total line.
  p.mover(1, PivotArea::Fila, 1);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"Norte", "Sur", "GT"}));
  EXPECT_EQ(textoLineas(p, Eje::Columnas), (QStringList{"GT"}));
  p.expandir(Eje::Filas, p.lineas(Eje::Filas)[0].nodo, true);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"2023", "2024", "T:Norte", "Sur", "GT"}));
  EXPECT_EQ(celda(p, 1, 0), 5);
  EXPECT_EQ(celda(p, 2, 0), 35);
  p.expandirNivel(Eje::Filas, 1, true);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"2023", "2024", "T:Norte", "2023", "2024", "T:Sur", "GT"}));
  p.expandirNivel(Eje::Filas, 1, false);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"Norte", "Sur", "GT"}));
  p.expandirTodo(true);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"2023", "2024", "T:Norte", "2023", "2024", "T:Sur", "GT"}));
  p.setTotales(0, PivotTotales::Ninguno);
  p.setTotalesGenerales(false, true);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"2023", "2024", "2023", "2024"}));
  EXPECT_EQ(celda(p, 2, 0), 7);

  // Moving the year back to the columns keeps the members expanded as they were.
  p.mover(1, PivotArea::Columna, 0);
  p.setTotalesGenerales(true, false);
  EXPECT_EQ(textoLineas(p, Eje::Columnas), (QStringList{"2023", "2024"}));
  EXPECT_EQ(celda(p, 2, 1), 8);
  p.mover(1, PivotArea::Fila, 1);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"2023", "2024", "2023", "2024", "GT"}));
}

TEST(PivotEngine, FiltersSortingAndTheRowsBehindACell) {
  auto datos = ventas();
  PivotEngine p;
  p.setDatos(datos.get());
  p.setCampos({campo("Region", PivotArea::Fila), campo("Anio", PivotArea::Filtro), campo("Monto", PivotArea::Dato)});

  // Sorted by the total of the amounts, the larger first; then by value, descending.
  p.setOrden(0, PivotOrden::Descendente, QStringLiteral("Monto"));
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"Norte", "Sur", "GT"}));
  p.setOrden(0, PivotOrden::Ascendente, QStringLiteral("Monto"));
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"Sur", "Norte", "GT"}));
  p.setOrden(0, PivotOrden::Descendente);
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"Sur", "Norte", "GT"}));

  // A filter on a field of the filter area.
  p.setFiltro(1, {2023});
  EXPECT_EQ(celda(p, 0, 0), 3);
  EXPECT_EQ(celda(p, 2, 0), 8);
  const auto miembros = p.miembros(1);
  ASSERT_EQ(miembros.size(), 2u);
  EXPECT_TRUE(miembros[0].excluido);
  EXPECT_FALSE(miembros[1].excluido);

  // The rows behind Sur under that filter: the null amount counts as a row of the cell.
  EXPECT_EQ(p.filasDe(p.lineas(Eje::Filas)[0].nodo, 0), (std::vector<qsizetype>{4, 5}));
  EXPECT_EQ(p.filasDe(0, 0), (std::vector<qsizetype>{2, 4, 5}));

  // A filter that hides every member leaves only an empty grand total.
  p.setFiltro(1, {2023, 2024});
  EXPECT_EQ(textoLineas(p, Eje::Filas), (QStringList{"GT"}));
  EXPECT_TRUE(std::isnan(celda(p, 0, 0)));
  EXPECT_TRUE(p.filasDe(0, 0).empty());
  p.setTotalesGenerales(false, false);
  EXPECT_TRUE(p.lineas(Eje::Filas).empty());
}

TEST(PivotEngine, MembersAreOrderedByTheirTypedValues) {
  auto datos = vd::test::makeDataSet({{"N", TFieldType::ftInteger},
                                      {"T", TFieldType::ftString},
                                      {"F", TFieldType::ftDate},
                                      {"V", TFieldType::ftInteger}},
                                     {{10, "beta", QDate(2024, 3, 1), 1},
                                      {9, "Árbol", QDate(2023, 12, 31), 1},
                                      {QVariant(), "arbol", QDate(2024, 1, 15), 1},
                                      {100, QVariant(), QVariant(), 1},
                                      {9, "alfa", QDate(2024, 3, 1), 1}});
  const struct {
    const char* campo;
    PivotOrden orden;
    QStringList esperado;
  } casos[] = {
      {"N", PivotOrden::Ascendente, {"", "9", "10", "100"}},
      {"N", PivotOrden::Ninguno, {"10", "9", "", "100"}},
      {"T", PivotOrden::Ascendente, {"", "alfa", "arbol", "Árbol", "beta"}},
      {"F",
       PivotOrden::Descendente,
       {"2024-03-01T00:00:00.000", "2024-01-15T00:00:00.000", "2023-12-31T00:00:00.000", ""}},
  };
  for (const auto& c : casos) {
    PivotEngine p;
    p.setLocale(QLocale(QLocale::Spanish, QLocale::Chile));
    p.setDatos(datos.get());
    p.setCampos({campo(c.campo, PivotArea::Fila), campo("V", PivotArea::Dato)});
    p.setTotalesGenerales(false, false);
    p.setOrden(0, c.orden);
    EXPECT_EQ(textoLineas(p, Eje::Filas), c.esperado) << c.campo;
  }
}
