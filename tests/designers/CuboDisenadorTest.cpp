// The cube designer without its window: the field list over the columns of a cube's dataset
// on the demo workspace, the stored definition it applies and saves, and its on-screen mode
// over the fields of a pivot.
#include "CuboDePrueba.h"
#include "data/EDatabaseError.h"
#include "designers/CuboDisenador.h"

#include <gtest/gtest.h>

using vd::designers::CuboDefinicion;
using vd::designers::CuboDisenador;
using vd::test::crearCuboDePrueba;
using vd::test::kCuboDePrueba;
using vd::viewers::PivotArea;
using vd::viewers::PivotField;
using vd::viewers::PivotResumen;
using vd::viewers::PivotTotales;
using Fila = CuboDisenador::Fila;

namespace {

const QString kProductos =
    QStringLiteral("select Categoria, Nombre as Producto, Precio from <Prefijo_tablas>producto where vd_Estado = 1");

// Builds the stored definition text with the same writer the designer uses when saving, so a test
// can start from any definition without writing the text by hand.
QString definicion(bool filas, bool columnas, const std::vector<Fila>& dimensiones) {
  return CuboDefinicion::escribirXml(filas, columnas, dimensiones);
}

// Each test gets a fresh SQLite demo workspace logged in as user 1. disenador_ is declared after
// process_, so it is built with a process that already exists; reordering the fields would hand it
// an unconstructed object.
class CuboDisenadorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = vd::test::DemoFixture::sqlite();
    demo_->login(process_, 1);
  }
  // The cube row must exist before SetActualId, because loading runs the cube's statement to learn
  // its columns; the returned rows follow the statement's column order.
  std::vector<Fila> cargar(const QString& sentencia, const QString& datos) {
    crearCuboDePrueba(*demo_, sentencia, datos);
    disenador_.SetActualId(kCuboDePrueba);
    return disenador_.filas();
  }

  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
  CuboDisenador disenador_{process_};
};

}  // namespace

// With no stored definition, every column defaults to visible, in Filtro, with totals and a Suma
// summary, and both grand totals are on.
TEST_F(CuboDisenadorTest, AnEmptyDefinitionShowsEveryColumnWithTotalsAndSums) {
  const auto filas = cargar(kProductos, QString());
  EXPECT_EQ(filas, (std::vector<Fila>{
                       {QStringLiteral("Categoria"), true, QStringLiteral("Filtro"), true, {}, QStringLiteral("Suma")},
                       {QStringLiteral("Producto"), true, QStringLiteral("Filtro"), true, {}, QStringLiteral("Suma")},
                       {QStringLiteral("Precio"), true, QStringLiteral("Filtro"), true, {}, QStringLiteral("Suma")},
                   }));
  EXPECT_TRUE(disenador_.TotalGeneralFilas());
  EXPECT_TRUE(disenador_.TotalGeneralColumnas());
  EXPECT_TRUE(disenador_.PuedeAceptar());
  // The statement is shown as stored: the table-prefix placeholder is not substituted.
  EXPECT_TRUE(disenador_.SentenciaSQL().contains(QLatin1String("<Prefijo_tablas>"))) << "kept as stored";
}

// The stored definition names a column the dataset no longer returns and lacks one it now
// returns; "fila" and "suma" are read as the lists write them.
TEST_F(CuboDisenadorTest, TheDefinitionFollowsTheColumnsOfTheDataset) {
  // Categoria is stored with lowercase "fila" and "suma", Stock has no column, Producto has no
  // entry, and Precio has a format but an empty summary.
  const auto filas =
      cargar(kProductos,
             definicion(false, true,
                        {{QStringLiteral("Categoria"), true, QStringLiteral("fila"), false, {}, QStringLiteral("suma")},
                         {QStringLiteral("Stock"), true, QStringLiteral("Dato"), true, {}, QStringLiteral("Suma")},
                         {QStringLiteral("Precio"), true, QStringLiteral("Dato"), true, QStringLiteral("#,##0"), {}}}));
  // The expected rows trace that input: Categoria keeps its place and totals but is spelled "Fila"
  // and "Suma". Stock is dropped. Producto is added hidden, in Filtro, with no summary, unlike the
  // empty-definition default. Precio keeps "#,##0" and gets Suma.
  EXPECT_EQ(filas, (std::vector<Fila>{
                       {QStringLiteral("Categoria"), true, QStringLiteral("Fila"), false, {}, QStringLiteral("Suma")},
                       {QStringLiteral("Producto"), false, QStringLiteral("Filtro"), true, {}, {}},
                       {QStringLiteral("Precio"), true, QStringLiteral("Dato"), true, QStringLiteral("#,##0"),
                        QStringLiteral("Suma")},
                   }));
  // The grand totals come from the first two arguments given to definicion, false and true.
  EXPECT_FALSE(disenador_.TotalGeneralFilas());
  EXPECT_TRUE(disenador_.TotalGeneralColumnas());

  // Saving writes the reconciled list, not the stored one, and stamps the logged-in user as the
  // modifier.
  ASSERT_TRUE(disenador_.Grabar());
  const auto guardada = CuboDefinicion::leerXml(vd::test::filaDelCubo(process_).datos);
  EXPECT_EQ(guardada.dimensiones, filas) << "Stock is gone, the new column Producto is there";
  EXPECT_EQ(vd::test::filaDelCubo(process_).usuarioModificacion, 1);
}

TEST_F(CuboDisenadorTest, SavingWritesTheWholeListAndTheChartSettings) {
  cargar(kProductos, QString());
  // Edits go through the model's setData, one cell per column constant; visibility is a check
  // state, not a string.
  disenador_.setData(disenador_.index(0, CuboDisenador::Visible), Qt::Unchecked, Qt::CheckStateRole);
  disenador_.setData(disenador_.index(1, CuboDisenador::Ubicacion), QStringLiteral("Fila"));
  disenador_.setData(disenador_.index(2, CuboDisenador::Formato), QStringLiteral("$ #,##0"));
  disenador_.setData(disenador_.index(2, CuboDisenador::TipoTotal), QStringLiteral("Promedio"));
  disenador_.SetTotalGeneralColumnas(false);
  ASSERT_TRUE(disenador_.Grabar());
  const QString guardada = vd::test::filaDelCubo(process_).datos;
  // The text in the table equals Datos(), so Datos() is exactly what Grabar writes.
  EXPECT_EQ(guardada, disenador_.Datos());
  // Both chart elements are written with value 1 although this test never sets them.
  EXPECT_TRUE(guardada.contains(QLatin1String("<MostrarGrafico>1</MostrarGrafico>")));
  EXPECT_TRUE(guardada.contains(QLatin1String("<OrientacionGrafico>1</OrientacionGrafico>")));

  // What was saved comes back as it was left.
  CuboDisenador otra(process_);
  // A second designer on the same process reloads the record by id and must rebuild the same rows
  // and grand totals.
  otra.SetActualId(kCuboDePrueba);
  EXPECT_EQ(otra.filas(), disenador_.filas());
  EXPECT_TRUE(otra.TotalGeneralFilas());
  EXPECT_FALSE(otra.TotalGeneralColumnas());
}

TEST_F(CuboDisenadorTest, WhatTheDefinitionCannotSayIsSwallowedAndAGoneRowIsNotWritten) {
  // A definition that breaks off keeps the rows as the columns gave them.
  const auto filas = cargar(kProductos, QStringLiteral("<?xml version=\"1.0\"?><Datos><Dimension><Campo>Precio"));
  // Each row is compared with a copy of itself that differs only outside campo, so only the
  // fallback values are checked: hidden, Filtro, totals on, no format and no summary.
  for (const Fila& f : filas) EXPECT_EQ(f, (Fila{f.campo, false, QStringLiteral("Filtro"), true, {}, {}}));

  // The older record reads as the viewer reads it, so the first save keeps the layout.
  const auto antiguas = cargar(kProductos, QStringLiteral("FilaItems=1;Fila1=Categoria;ValorItems=1;Valor1=Precio;"));
  EXPECT_EQ(antiguas[0],
            (Fila{QStringLiteral("Categoria"), true, QStringLiteral("Fila"), true, {}, QStringLiteral("Suma")}));
  EXPECT_EQ(antiguas[2], (Fila{QStringLiteral("Precio"), true, QStringLiteral("Dato"), true, QStringLiteral("#,#.00"),
                               QStringLiteral("Suma")}));

  // The cube row is deleted behind the designer's back, so Grabar reports false and no row comes
  // back with data.
  demo_->onMetadata({QStringLiteral("delete from mn_cubo where Id = %1").arg(kCuboDePrueba)});
  EXPECT_FALSE(disenador_.Grabar());
  EXPECT_TRUE(vd::test::filaDelCubo(process_).datos.isEmpty());
}

TEST_F(CuboDisenadorTest, AStatementThatFailsIsTheCallersErrorAndIdZeroLoadsNothing) {
  crearCuboDePrueba(*demo_, QStringLiteral("select Nada from <Prefijo_tablas>tabla_que_no_existe"), QString());
  // The database error propagates out of SetActualId and leaves the row list empty.
  EXPECT_THROW(disenador_.SetActualId(kCuboDePrueba), vd::data::EDatabaseError);
  EXPECT_TRUE(disenador_.filas().empty());

  // Id 0 clears the designer, and with no rows it cannot be accepted.
  disenador_.SetActualId(0);
  EXPECT_TRUE(disenador_.filas().empty());
  EXPECT_FALSE(disenador_.PuedeAceptar());
}

TEST_F(CuboDisenadorTest, OnScreenTheFieldsOfThePivotChange) {
  auto campo = [](const char* nombre, PivotArea area, int posicion, PivotResumen resumen) {
    PivotField c;
    c.campo = QLatin1String(nombre);
    c.area = area;
    c.posicion = posicion;
    c.resumen = resumen;
    return c;
  };
  std::vector<PivotField> pivot{campo("Region", PivotArea::Fila, 0, PivotResumen::Suma),
                                campo("Ciudad", PivotArea::Fila, 1, PivotResumen::Suma),
                                campo("Monto", PivotArea::Dato, 0, PivotResumen::Varianza),
                                campo("Costo", PivotArea::Dato, 1, PivotResumen::Maximo)};
  pivot[2].titulo = QStringLiteral("Monto total");
  pivot[3].totales = PivotTotales::Personalizado;
  // The two flags become TotalGeneralFilas and TotalGeneralColumnas, as the checks below show.
  disenador_.SetCubo(pivot, true, false);
  ASSERT_EQ(disenador_.filas().size(), 4u);
  // A field's caption, when set, names its row. Varianza is not one of the five summaries a row
  // can show, so tipoTotal stays empty.
  EXPECT_EQ(disenador_.filas()[2], (Fila{QStringLiteral("Monto total"), true, QStringLiteral("Dato"), true, {}, {}}))
      << "named by its caption; a summary not among the five shows none";
  EXPECT_EQ(disenador_.filas()[3].tipoTotal, QStringLiteral("Maximo"));
  // Personalizado totals read as totals off.
  EXPECT_FALSE(disenador_.filas()[3].totales);
  EXPECT_TRUE(disenador_.TotalGeneralFilas());
  EXPECT_FALSE(disenador_.TotalGeneralColumnas());
  EXPECT_TRUE(disenador_.PuedeAceptar());

  // Moving Region to Columna renumbers both areas: Region takes position 0 in the columns, and
  // Ciudad moves from 1 to 0 in the rows.
  disenador_.setData(disenador_.index(0, CuboDisenador::Ubicacion), QStringLiteral("Columna"));
  disenador_.setData(disenador_.index(1, CuboDisenador::Visible), Qt::Unchecked, Qt::CheckStateRole);
  disenador_.setData(disenador_.index(2, CuboDisenador::Formato), QStringLiteral("#,##0"));
  // The summary name is matched in lowercase too; "promedio" maps to PivotResumen::Promedio.
  disenador_.setData(disenador_.index(3, CuboDisenador::TipoTotal), QStringLiteral("promedio"));
  // CamposAceptados maps the edited rows back onto the pivot fields given to SetCubo, in the same
  // order. A row with an empty summary keeps the field's original summary, and totals turned off
  // come back as Ninguno.
  const auto campos = disenador_.CamposAceptados();
  ASSERT_EQ(campos.size(), 4u);
  EXPECT_EQ(campos[0].area, PivotArea::Columna);
  EXPECT_EQ(campos[0].posicion, 0);
  EXPECT_EQ(campos[1].posicion, 0) << "Ciudad moves up in the row area";
  EXPECT_FALSE(campos[1].visible);
  EXPECT_EQ(campos[2].formato, QStringLiteral("#,##0"));
  EXPECT_EQ(campos[2].resumen, PivotResumen::Varianza) << "kept: the row names none of the five";
  EXPECT_EQ(campos[2].titulo, QStringLiteral("Monto total"));
  EXPECT_EQ(campos[3].resumen, PivotResumen::Promedio);
  EXPECT_EQ(campos[3].totales, PivotTotales::Ninguno);
}
