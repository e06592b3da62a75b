// The cube definition: the XML form the designer writes and both readers of it, and the
// older key=value form the viewer still reads.
#include "designers/CuboDefinicion.h"

#include <gtest/gtest.h>
#include <stdexcept>

using vd::designers::camposDelCubo;
using vd::designers::CuboDefinicion;
using vd::viewers::PivotArea;
using vd::viewers::PivotField;
using vd::viewers::PivotResumen;
using vd::viewers::PivotTotales;

namespace {

// Each Dimension lists field name, visible flag, area name, totals flag, number format and total
// kind. The third holds "&" and "<" to check escaping, and an empty format and total kind to check
// empty elements.
const std::vector<CuboDefinicion::Dimension> kDimensiones{
    {QStringLiteral("Año"), true, QStringLiteral("Fila"), false, QString(), QStringLiteral("Contar")},
    {QStringLiteral("Monto"), true, QStringLiteral("Dato"), true, QStringLiteral("#,##0.00"), QStringLiteral("Suma")},
    {QStringLiteral("R&D <x>"), false, QStringLiteral("Filtro"), true, QString(), QString()},
};

}  // namespace

TEST(CuboDefinicion, WritesTheStoredFormAndReadsItBack) {
  // Flags are written as 1 and 0. MostrarGrafico and OrientacionGrafico come out as 1 although no
  // argument sets them. Empty values become self-closing elements, and in text "&" and "<" are
  // escaped while ">" is left as is.
  const QString texto = CuboDefinicion::escribirXml(true, false, kDimensiones);
  EXPECT_EQ(texto, QStringLiteral("<?xml version=\"1.0\" standalone=\"no\"?>\n"
                                  "<Datos>\n"
                                  " <Cubo>\n"
                                  "  <TotalGeneralFilas>1</TotalGeneralFilas>\n"
                                  "  <TotalGeneralColumnas>0</TotalGeneralColumnas>\n"
                                  "  <MostrarGrafico>1</MostrarGrafico>\n"
                                  "  <OrientacionGrafico>1</OrientacionGrafico>\n"
                                  " </Cubo>\n"
                                  " <Dimension>\n"
                                  "  <Campo>Año</Campo>\n"
                                  "  <Visible>1</Visible>\n"
                                  "  <Ubicacion>Fila</Ubicacion>\n"
                                  "  <Totales>0</Totales>\n"
                                  "  <Formato/>\n"
                                  "  <TIPO_TOTAL>Contar</TIPO_TOTAL>\n"
                                  " </Dimension>\n"
                                  " <Dimension>\n"
                                  "  <Campo>Monto</Campo>\n"
                                  "  <Visible>1</Visible>\n"
                                  "  <Ubicacion>Dato</Ubicacion>\n"
                                  "  <Totales>1</Totales>\n"
                                  "  <Formato>#,##0.00</Formato>\n"
                                  "  <TIPO_TOTAL>Suma</TIPO_TOTAL>\n"
                                  " </Dimension>\n"
                                  " <Dimension>\n"
                                  "  <Campo>R&amp;D &lt;x></Campo>\n"
                                  "  <Visible>0</Visible>\n"
                                  "  <Ubicacion>Filtro</Ubicacion>\n"
                                  "  <Totales>1</Totales>\n"
                                  "  <Formato/>\n"
                                  "  <TIPO_TOTAL/>\n"
                                  " </Dimension>\n"
                                  "</Datos>\n"));

  // Reading the written text gives back both totals and every dimension in order, so writer and
  // reader stay in step.
  const CuboDefinicion leida = CuboDefinicion::leerXml(texto);
  EXPECT_EQ(leida.totalGeneralFilas, true);
  EXPECT_EQ(leida.totalGeneralColumnas, false);
  EXPECT_TRUE(leida.dimensiones == kDimensiones);
}

// Element names match in any case, and flags are read as whole numbers where any non-zero value
// counts as true: " 2 " is trimmed to 2 and "-1" is true, while "si" is not a number and reads as
// 0. Unknown children such as Color are skipped, and a Dimension inside another element is not
// read.
TEST(CuboDefinicion, ReadsNamesInAnyCaseFlagsAsNumbersAndSkipsWhatItDoesNotKnow) {
  const CuboDefinicion d = CuboDefinicion::leerXml(QStringLiteral(
      "<?xml version=\"1.0\"?><DATOS><Otro><Dimension><Campo>Oculto</Campo></Dimension></Otro>"
      "<cubo><totalgeneralfilas> 2 </totalgeneralfilas><TOTALGENERALCOLUMNAS>si</TOTALGENERALCOLUMNAS></cubo>"
      "<DIMENSION><campo>Region</campo><VISIBLE>-1</VISIBLE><ubicacion>fila</ubicacion><totales>no</totales>"
      "<Tipo_Total>suma</Tipo_Total><Color>rojo</Color></DIMENSION>"
      "<Dimension><Campo>Monto</Campo></Dimension></DATOS>"));
  EXPECT_EQ(d.totalGeneralFilas, true);
  EXPECT_EQ(d.totalGeneralColumnas, false) << "not a number reads as 0";
  ASSERT_EQ(d.dimensiones.size(), 2u) << "only the Dimensions directly under the root";
  EXPECT_TRUE(d.dimensiones[0] == (CuboDefinicion::Dimension{QStringLiteral("Region"), true, QStringLiteral("fila"),
                                                             false, QString(), QStringLiteral("suma")}));
  EXPECT_TRUE(d.dimensiones[1] ==
              (CuboDefinicion::Dimension{QStringLiteral("Monto"), false, QString(), false, QString(), QString()}))
      << "what a Dimension lacks reads as empty";

  // Without a Cubo element both totals are left unset rather than false. Text that is not
  // well-formed XML throws std::runtime_error.
  const CuboDefinicion sinCubo = CuboDefinicion::leerXml(QStringLiteral("<?xml version=\"1.0\"?><Datos/>"));
  EXPECT_FALSE(sinCubo.totalGeneralFilas.has_value());
  EXPECT_FALSE(sinCubo.totalGeneralColumnas.has_value());
  EXPECT_THROW(CuboDefinicion::leerXml(QStringLiteral("<?xml version=\"1.0\"?><Datos><Cubo></Datos>")),
               std::runtime_error);
}

// camposDelCubo builds one PivotField per Dimension, hidden ones included. Area and summary names
// match in any case; an unknown area goes to Filtro and a summary outside the five known names to
// Suma. Totals of 0 gives Ninguno and other values Automatico. A Visible of 2 counts as visible,
// and the title stays empty.
TEST(CuboDefinicion, TheViewerMakesOneFieldPerDimension) {
  const auto cubo = camposDelCubo(QStringLiteral(
      "<?xml version=\"1.0\"?><Datos><Cubo><TotalGeneralFilas>0</TotalGeneralFilas>"
      "<TotalGeneralColumnas>1</TotalGeneralColumnas></Cubo>"
      "<Dimension><Campo>Region</Campo><Visible>1</Visible><Ubicacion>FILA</Ubicacion><Totales>0</Totales>"
      "<Formato/><TIPO_TOTAL>contar</TIPO_TOTAL></Dimension>"
      "<Dimension><Campo>Monto</Campo><Visible>1</Visible><Ubicacion>Dato</Ubicacion><Totales>1</Totales>"
      "<Formato>#,##0</Formato><TIPO_TOTAL>PROMEDIO</TIPO_TOTAL></Dimension>"
      "<Dimension><Campo>Ciudad</Campo><Visible>0</Visible><Ubicacion>fila</Ubicacion><Totales>1</Totales>"
      "<Formato/><TIPO_TOTAL>Varianza</TIPO_TOTAL></Dimension>"
      "<Dimension><Campo>Nota</Campo><Visible>2</Visible><Ubicacion>Arriba</Ubicacion><Totales>1</Totales>"
      "</Dimension></Datos>"));
  EXPECT_EQ(cubo.totalGeneralFilas, false);
  EXPECT_EQ(cubo.totalGeneralColumnas, true);
  const struct {
    const char* campo;
    bool visible;
    PivotArea area;
    int posicion;
    PivotTotales totales;
    PivotResumen resumen;
    const char* formato;
  } esperados[] = {
      {"Region", true, PivotArea::Fila, 0, PivotTotales::Ninguno, PivotResumen::Contar, ""},
      {"Monto", true, PivotArea::Dato, 0, PivotTotales::Automatico, PivotResumen::Promedio, "#,##0"},
      {"Ciudad", false, PivotArea::Fila, 1, PivotTotales::Automatico, PivotResumen::Suma, ""},  // not one of the five
      {"Nota", true, PivotArea::Filtro, 0, PivotTotales::Automatico, PivotResumen::Suma, ""},   // unknown area
  };
  ASSERT_EQ(cubo.campos.size(), std::size(esperados));
  // Positions count within each area in order, so Region is row 0 and Ciudad row 1 although Ciudad
  // is hidden.
  for (size_t i = 0; i < cubo.campos.size(); ++i) {
    const PivotField& c = cubo.campos[i];
    const auto& e = esperados[i];
    EXPECT_EQ(c.campo, QLatin1String(e.campo));
    EXPECT_EQ(c.visible, e.visible) << e.campo;
    EXPECT_EQ(c.area, e.area) << e.campo;
    EXPECT_EQ(c.posicion, e.posicion) << e.campo;
    EXPECT_EQ(c.totales, e.totales) << e.campo;
    EXPECT_EQ(c.resumen, e.resumen) << e.campo;
    EXPECT_EQ(c.formato, QLatin1String(e.formato)) << e.campo;
    EXPECT_TRUE(c.titulo.isEmpty()) << e.campo;
  }
}

// The older form lists each area with an Items count and numbered entries. Fields come out filters
// first, then columns, rows and data, each numbered from 0 within its area. Data fields get the
// format "#,#.00" and every field is visible. Both totals stay unset since this form has none.
TEST(CuboDefinicion, TheViewerReadsTheOlderRecordByArea) {
  const auto cubo =
      camposDelCubo(QStringLiteral("ValorItems=3;Valor1=Monto;Valor2=Dias;Valor3=Unidades;FilaItems=1;Fila1=Region;"
                                   "ColumnaItems=1;Columna1=Anio;FiltroItems=2;Filtro1=Vendedor;Filtro2=Canal;"));
  EXPECT_FALSE(cubo.totalGeneralFilas.has_value());
  EXPECT_FALSE(cubo.totalGeneralColumnas.has_value());
  const struct {
    const char* campo;
    PivotArea area;
    int posicion;
    const char* formato;
  } esperados[] = {
      {"Vendedor", PivotArea::Filtro, 0, ""},  {"Canal", PivotArea::Filtro, 1, ""},
      {"Anio", PivotArea::Columna, 0, ""},     {"Region", PivotArea::Fila, 0, ""},
      {"Monto", PivotArea::Dato, 0, "#,#.00"}, {"Unidades", PivotArea::Dato, 1, "#,#.00"},
  };
  // With Dias gone the data positions close up, so Unidades, third in the text, sits at position
  // 1.
  ASSERT_EQ(cubo.campos.size(), std::size(esperados)) << "the data entry Dias is skipped";
  for (size_t i = 0; i < cubo.campos.size(); ++i) {
    const PivotField& c = cubo.campos[i];
    EXPECT_EQ(c.campo, QLatin1String(esperados[i].campo));
    EXPECT_EQ(c.area, esperados[i].area) << esperados[i].campo;
    EXPECT_EQ(c.posicion, esperados[i].posicion) << esperados[i].campo;
    EXPECT_EQ(c.formato, QLatin1String(esperados[i].formato)) << esperados[i].campo;
    EXPECT_TRUE(c.visible) << esperados[i].campo;
  }
}
