// The user's cube configuration: the document written from the pivot's fields, the rules
// of reading it back, and its row in the users database of the demo workspace.
#include "app/DemoFixture.h"
#include "data/TvdQuery.h"
#include "viewers/CuboConfiguracionUsuario.h"

#include <gtest/gtest.h>
#include <stdexcept>

using vd::viewers::CuboConfiguracionUsuario;
using vd::viewers::PivotArea;
using vd::viewers::PivotField;
using vd::viewers::PivotOrden;
using vd::viewers::PivotResumen;
using vd::viewers::PivotTotales;
using Grafico = CuboConfiguracionUsuario::Grafico;

namespace {

// Only the name is set; every other member keeps its default, which the tests below count on for
// untouched fields.
PivotField campo(const char* nombre) {
  PivotField c;
  c.campo = QLatin1String(nombre);
  return c;
}

// Each field sets values that differ from the defaults: an accented title, column area, descending
// order, no totals, data area at position 1, a population standard deviation, a format with a euro
// sign, and a hidden field.
std::vector<PivotField> camposDeEjemplo() {
  PivotField anio = campo("Anio");
  anio.titulo = QStringLiteral("Año");
  anio.area = PivotArea::Columna;
  anio.orden = PivotOrden::Descendente;
  PivotField categoria = campo("Categoria");
  categoria.titulo = QStringLiteral("Categoría");
  categoria.area = PivotArea::Fila;
  categoria.totales = PivotTotales::Ninguno;
  PivotField monto = campo("Monto");
  monto.area = PivotArea::Dato;
  monto.posicion = 1;
  monto.resumen = PivotResumen::DesviacionEstandardP;
  monto.formato = QStringLiteral("#,##0.00 €");
  monto.visible = false;
  return {anio, categoria, monto};
}

// Fields are compared position by position, and titles are compared through rotulo() rather than
// titulo.
bool mismosCampos(const std::vector<PivotField>& a, const std::vector<PivotField>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].campo != b[i].campo || a[i].rotulo() != b[i].rotulo() || a[i].visible != b[i].visible ||
        a[i].area != b[i].area || a[i].posicion != b[i].posicion || a[i].orden != b[i].orden ||
        a[i].totales != b[i].totales || a[i].resumen != b[i].resumen || a[i].formato != b[i].formato)
      return false;
  return true;
}

}  // namespace

TEST(CuboConfiguracionUsuario, WritesTheFieldsFromTheLastToTheFirst) {
  std::vector<PivotField> campos = camposDeEjemplo();
  // Removing Categoria leaves Anio and Monto, and the expected document lists Monto first, so the
  // fields are written last to first.
  campos.erase(campos.begin() + 1);
  // The expected text uses CRLF line ends and three-space indents. The euro sign is written as
  // &#8364; because ISO-8859-1 has no euro, while the ñ in Año is written as is. Default values
  // appear by name (Ascendente, Automatico, Suma), and an empty format is written as a
  // self-closing element.
  const QString texto =
      CuboConfiguracionUsuario::Escribir(campos, {QStringLiteral("XYDiagram"), Grafico::Origen::Filas});
  EXPECT_EQ(texto, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                  "<Configuracion>\r\n"
                                  "   <Dimensiones>\r\n"
                                  "      <Dimension>\r\n"
                                  "         <Campo>Monto</Campo>\r\n"
                                  "         <Titulo>Monto</Titulo>\r\n"
                                  "         <Visible>0</Visible>\r\n"
                                  "         <Ubicacion>Dato</Ubicacion>\r\n"
                                  "         <PosicionEnUbicacion>1</PosicionEnUbicacion>\r\n"
                                  "         <Orden>Ascendente</Orden>\r\n"
                                  "         <VisibilidadDeTotales>Automatico</VisibilidadDeTotales>\r\n"
                                  "         <TipoDeTotal>Desviacion Estandard P</TipoDeTotal>\r\n"
                                  "         <FormatoDeDespliegue>#,##0.00 &#8364;</FormatoDeDespliegue>\r\n"
                                  "      </Dimension>\r\n"
                                  "      <Dimension>\r\n"
                                  "         <Campo>Anio</Campo>\r\n"
                                  "         <Titulo>Año</Titulo>\r\n"
                                  "         <Visible>1</Visible>\r\n"
                                  "         <Ubicacion>Columna</Ubicacion>\r\n"
                                  "         <PosicionEnUbicacion>0</PosicionEnUbicacion>\r\n"
                                  "         <Orden>Descendente</Orden>\r\n"
                                  "         <VisibilidadDeTotales>Automatico</VisibilidadDeTotales>\r\n"
                                  "         <TipoDeTotal>Suma</TipoDeTotal>\r\n"
                                  "         <FormatoDeDespliegue/>\r\n"
                                  "      </Dimension>\r\n"
                                  "   </Dimensiones>\r\n"
                                  "   <Grafico>\r\n"
                                  "      <Visible/>\r\n"
                                  "      <DiagramaActivo>XYDiagram</DiagramaActivo>\r\n"
                                  "      <OrigenParaCategorias>Filas</OrigenParaCategorias>\r\n"
                                  "   </Grafico>\r\n"
                                  "</Configuracion>\r\n"));
}

// Aplicar matches each Dimension to fields by name, sets their members, and returns the chart
// settings when the document has them.
TEST(CuboConfiguracionUsuario, ReadingBackGivesTheFieldsAsTheyWere) {
  const std::vector<PivotField> escritos = camposDeEjemplo();
  // Only names are set here, so every other value must come from the document for the comparison
  // to pass.
  std::vector<PivotField> leidos{campo("Anio"), campo("Categoria"), campo("Monto")};
  const auto grafico = CuboConfiguracionUsuario::Aplicar(
      CuboConfiguracionUsuario::Escribir(escritos, {QStringLiteral("XYDiagram"), Grafico::Origen::Filas}), leidos);
  EXPECT_TRUE(mismosCampos(leidos, escritos));
  ASSERT_TRUE(grafico.has_value());
  EXPECT_EQ(grafico->diagramaActivo, QStringLiteral("XYDiagram"));
  EXPECT_EQ(grafico->origenParaCategorias, Grafico::Origen::Filas);
}

// Each Dimension starts from what the one before it said; what names no field is skipped.
TEST(CuboConfiguracionUsuario, AMissingOrEmptyElementKeepsTheValueOfTheDimensionBefore) {
  // Two fields are both named Anio, so one Dimension must reach both. Mes appears in no Dimension
  // and has a format set beforehand.
  std::vector<PivotField> campos{campo("Monto"), campo("Anio"), campo("Anio"), campo("Mes")};
  campos[3].formato = QStringLiteral("00");
  // Borrado names no field, but its Orden carries forward. Monto sets every value. The Dimension
  // with no Campo sets the title and the area and applies to no field. The last Anio Dimension
  // keeps those earlier values, except its empty format, which clears the format.
  const auto grafico = CuboConfiguracionUsuario::Aplicar(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<Configuracion><Dimensiones>"
                     "<Dimension><Campo>Borrado</Campo><Titulo>Ya no está</Titulo><Orden>Ascendente</Orden>"
                     "</Dimension>"
                     "<Dimension><Campo>Monto</Campo><Titulo>Total</Titulo><Visible>0</Visible>"
                     "<Ubicacion>Dato</Ubicacion><PosicionEnUbicacion>2</PosicionEnUbicacion>"
                     "<VisibilidadDeTotales>Ninguno</VisibilidadDeTotales><TipoDeTotal>Promedio</TipoDeTotal>"
                     "<FormatoDeDespliegue>#,##0</FormatoDeDespliegue></Dimension>"
                     "<Dimension><Titulo>Sin campo</Titulo><Ubicacion>Filtro</Ubicacion></Dimension>"
                     "<Dimension><Campo>Anio</Campo><Titulo></Titulo><Visible>x</Visible><Ubicacion>fila</Ubicacion>"
                     "<PosicionEnUbicacion>uno</PosicionEnUbicacion><Orden>Descendente</Orden>"
                     "<FormatoDeDespliegue></FormatoDeDespliegue></Dimension>"
                     "</Dimensiones></Configuracion>"),
      campos);
  // The document has no Grafico element, so no chart settings are returned.
  EXPECT_FALSE(grafico.has_value());

  const struct {
    const char* titulo;
    bool visible;
    PivotArea area;
    int posicion;
    PivotOrden orden;
    PivotTotales totales;
    PivotResumen resumen;
    const char* formato;
  } esperados[] = {
      {"Total", false, PivotArea::Dato, 2, PivotOrden::Ascendente, PivotTotales::Ninguno, PivotResumen::Promedio,
       "#,##0"},
      // Titulo empty, Visible and PosicionEnUbicacion unreadable, "fila" not a name: the values
      // before; the Dimension without a Campo changed the area, and applies to no field.
      {"Sin campo", false, PivotArea::Filtro, 2, PivotOrden::Descendente, PivotTotales::Ninguno, PivotResumen::Promedio,
       ""},
      {"Sin campo", false, PivotArea::Filtro, 2, PivotOrden::Descendente, PivotTotales::Ninguno, PivotResumen::Promedio,
       ""},
      {"", true, PivotArea::Filtro, 0, PivotOrden::Ascendente, PivotTotales::Automatico, PivotResumen::Suma, "00"},
  };
  for (size_t i = 0; i < campos.size(); ++i) {
    const PivotField& c = campos[i];
    const auto& e = esperados[i];
    EXPECT_EQ(c.titulo, QString::fromUtf8(e.titulo)) << i;
    EXPECT_EQ(c.visible, e.visible) << i;
    EXPECT_EQ(c.area, e.area) << i;
    EXPECT_EQ(c.posicion, e.posicion) << i;
    EXPECT_EQ(c.orden, e.orden) << i;
    EXPECT_EQ(c.totales, e.totales) << i;
    EXPECT_EQ(c.resumen, e.resumen) << i;
    EXPECT_EQ(c.formato, QLatin1String(e.formato)) << i;
  }
  // A document that is cut off throws runtime_error instead of applying part of it.
  EXPECT_THROW(CuboConfiguracionUsuario::Aplicar(QStringLiteral("<Configuracion><Dimensiones>"), campos),
               std::runtime_error);
}

TEST(CuboConfiguracionUsuario, AFirstTimeUserGetsARowAndCaptionsKeepTheirAccents) {
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 2);
  // Configuration for cube 7 of the user logged in as 2; the query below reads that row by
  // Id_objeto = 7 and Id_empleado = 2.
  CuboConfiguracionUsuario configuracion(process, 7);
  // A user with no stored row reads an empty document.
  EXPECT_TRUE(configuracion.LeerDocumento().isEmpty());

  const QString documento = CuboConfiguracionUsuario::Escribir(camposDeEjemplo(), {});
  configuracion.GrabarDocumento(QStringLiteral("<Configuracion/>"));
  // Saving twice under the same key must replace the row, as the RecordCount check below shows.
  configuracion.GrabarDocumento(documento);
  EXPECT_EQ(configuracion.LeerDocumento(), documento);

  vd::data::TvdQuery filas(process);
  filas.EstablecerConexion(2);
  filas.SetSQL(QStringLiteral("select Datos from %1configuracion_usuario where Id_empleado = 2 and Tipo_objeto = 1 "
                              "and Id_objeto = 7 and Componente = 'Cubo'")
                   .arg(filas.PrefijoTablas()));
  filas.Open();
  // The stored text must keep the í in Categoría.
  EXPECT_EQ(filas.RecordCount(), 1) << "one row per key";
  EXPECT_TRUE(
      filas.FieldByName(QStringLiteral("Datos")).AsString().contains(QStringLiteral("<Titulo>Categoría</Titulo>")));
  // Cube 8 reads from its own row, which does not exist yet.
  EXPECT_TRUE(CuboConfiguracionUsuario(process, 8).LeerDocumento().isEmpty()) << "another cube, another row";

  std::vector<PivotField> leidos{campo("Anio"), campo("Categoria"), campo("Monto")};
  // The document read back from the database, applied to name-only fields, must restore the
  // accented title and the euro format.
  CuboConfiguracionUsuario::Aplicar(configuracion.LeerDocumento(), leidos);
  EXPECT_EQ(leidos[0].titulo, QStringLiteral("Año"));
  EXPECT_EQ(leidos[1].titulo, QStringLiteral("Categoría"));
  EXPECT_EQ(leidos[2].formato, QStringLiteral("#,##0.00 €"));
}
