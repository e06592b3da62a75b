// A chart without widgets: the demo's charts drawing the rows of their datasets on SQLite,
// and what a definition draws of a result (categories, values, limits, what is missing).
#include "GridTestData.h"
#include "app/DemoFixture.h"
#include "support/QueryValue.h"
#include "support/TestEnv.h"
#include "viewers/Grafico.h"

#include <gtest/gtest.h>

#include <numeric>

using vd::data::TFieldType;
using vd::viewers::DefinicionGrafico;
using vd::viewers::Grafico;

namespace {

double suma(const QList<double>& valores) { return std::accumulate(valores.begin(), valores.end(), 0.0); }

// The demo's charts on one of its back-ends: the same seed runs on SQLite and MariaDB.
void graficosDeLaDemo(vd::test::DemoFixture* demo) {
  vd::data::Process process;
  demo->login(process, 1);
  vd::viewers::SharedFormRecords compartidos;
  Grafico grafico(process, compartidos);
  const auto valor = [&process](const char* sql) {
    return vd::test::valorEn(process, 5, QLatin1String(sql)).toDouble();
  };

  // Monthly sales of 2024: columns of millions and the invoices as a line on the right.
  grafico.SetActualId(1);
  ASSERT_TRUE(grafico.Existe());
  EXPECT_EQ(grafico.Nombre(), QStringLiteral("Ventas mensuales 2024"));
  EXPECT_EQ(grafico.IdConjuntoDato(), 119);
  grafico.Actualizar();
  const Grafico::Datos& ventas = grafico.Resultado();
  ASSERT_TRUE(ventas.dibujable()) << ventas.mensaje.toStdString();
  EXPECT_TRUE(ventas.avisos.isEmpty());
  ASSERT_EQ(ventas.categorias.size(), 12);
  EXPECT_EQ(ventas.categorias.first(), QStringLiteral("2024-01"));
  EXPECT_EQ(ventas.categorias.last(), QStringLiteral("2024-12"));
  ASSERT_EQ(ventas.series.size(), 2);
  EXPECT_EQ(ventas.series[0].titulo, QStringLiteral("Monto vendido (millones de pesos)"));
  EXPECT_EQ(ventas.series[0].tipo, DefinicionGrafico::Tipo::Columnas);
  EXPECT_FALSE(ventas.series[0].ejeSecundario);
  EXPECT_EQ(ventas.series[1].tipo, DefinicionGrafico::Tipo::Lineas);
  EXPECT_TRUE(ventas.series[1].ejeSecundario);
  EXPECT_EQ(suma(ventas.series[1].valores),
            valor("select count(*) from factura where vd_Estado = 1 and substr(Fecha, 1, 4) = '2024'"));
  EXPECT_NEAR(ventas.series[0].valores[2],
              valor("select sum(Total) / 1000000.0 from factura where vd_Estado = 1 and substr(Fecha, 1, 7) = "
                    "'2024-03'"),
              0.05);
  EXPECT_TRUE(process.parametros.Text().startsWith(QStringLiteral("Buscar=;"))) << "run as the dataset viewer runs it";

  // Invoices by payment state: a doughnut of the first series only.
  grafico.SetActualId(2);
  grafico.Actualizar();
  const Grafico::Datos& estados = grafico.Resultado();
  ASSERT_TRUE(estados.dibujable()) << estados.mensaje.toStdString();
  EXPECT_EQ(estados.categorias,
            (QStringList{QStringLiteral("Pagada"), QStringLiteral("Pendiente"), QStringLiteral("Vencida")}));
  ASSERT_EQ(estados.series.size(), 1);
  EXPECT_EQ(estados.series[0].columna, QStringLiteral("Facturas"));
  EXPECT_EQ(suma(estados.series[0].valores), valor("select count(*) from factura where vd_Estado = 1"));

  // Customers per city: every city, the one with most customers first.
  grafico.SetActualId(4);
  grafico.Actualizar();
  const Grafico::Datos& ciudades = grafico.Resultado();
  ASSERT_TRUE(ciudades.dibujable()) << ciudades.mensaje.toStdString();
  EXPECT_EQ(ciudades.categorias.size(), valor("select count(*) from ciudad"));
  EXPECT_TRUE(ciudades.avisos.isEmpty());
  EXPECT_EQ(suma(ciudades.series[0].valores), valor("select count(*) from cliente where vd_Estado = 1"));
  EXPECT_EQ(ciudades.series[0].valores[0],
            valor("select count(*) as n from cliente where vd_Estado = 1 group by Ciudad order by n desc limit 1"));

  // Units per category stacked by payment state: every unit sold in one of the three.
  grafico.SetActualId(3);
  grafico.Actualizar();
  const Grafico::Datos& unidades = grafico.Resultado();
  ASSERT_TRUE(unidades.dibujable()) << unidades.mensaje.toStdString();
  EXPECT_EQ(unidades.categorias.size(), valor("select count(distinct Categoria) from producto"));
  ASSERT_EQ(unidades.series.size(), 3);
  EXPECT_EQ(unidades.series[2].color, QStringLiteral("#c8443a"));
  EXPECT_EQ(suma(unidades.series[0].valores) + suma(unidades.series[1].valores) + suma(unidades.series[2].valores),
            valor("select sum(l.Cantidad) from factura_linea l join factura f on f.Id = l.Id_factura "
                  "where l.vd_Estado = 1 and f.vd_Estado = 1"));

  // A deleted chart, a chart without definition, a dataset that is gone, parameters.
  demo->onMetadata(
      {QStringLiteral("update mn_grafico set vd_Estado = 0 where Id = 3"),
       QStringLiteral("insert into mn_grafico (Id, vd_Estado, Id_conjunto_dato, Nombre, Datos, Parametros) "
                      "values (40, 1, 101, 'Sin definicion', '', ''), "
                      "(41, 1, 9999, 'Sin conjunto', 'Tipo=Torta', ''), "
                      "(42, 1, 101, 'Con parametros', 'Tipo=Barras', 'Ciudad=texto')")});
  struct Caso {
    int id;
    const char* mensaje;  // empty: drawn
    const char* aviso;
  } casos[] = {
      {3, "El gráfico 3 no existe o fue eliminado.", ""},
      {40, "El gráfico no tiene definición.", ""},
      {41, "El conjunto de datos 9999 del gráfico no existe o no tiene sentencia.", ""},
      {42, "", "Este cliente no pide los parámetros del gráfico"},
  };
  for (const Caso& c : casos) {
    grafico.SetActualId(c.id);
    grafico.Actualizar();
    const Grafico::Datos& d = grafico.Resultado();
    const QString mensaje = QString::fromUtf8(c.mensaje), aviso = QString::fromUtf8(c.aviso);
    EXPECT_EQ(d.mensaje.left(mensaje.size()), mensaje) << c.id;
    EXPECT_EQ(d.dibujable(), mensaje.isEmpty()) << c.id;
    EXPECT_EQ(d.avisos.join(QLatin1Char(' ')).left(aviso.size()), aviso) << c.id;
  }
}

}  // namespace

TEST(Grafico, TheDemoChartsDrawTheRowsOfTheirDatasetsOnSqlite) {
  graficosDeLaDemo(vd::test::DemoFixture::sqlite().get());
}

TEST(Grafico, TheDemoChartsDrawTheRowsOfTheirDatasetsOnMariaDb) {
  VD_REQUIRE_MARIADB();
  graficosDeLaDemo(vd::test::DemoFixture::mariaDb().get());
}

TEST(Grafico, WhatADefinitionDrawsOfAResult) {
  const auto filas = vd::test::makeDataSet({{QStringLiteral("Id"), TFieldType::ftInteger},
                                            {QStringLiteral("Anio"), TFieldType::ftInteger},
                                            {QStringLiteral("Ciudad"), TFieldType::ftString},
                                            {QStringLiteral("Monto"), TFieldType::ftFloat},
                                            {QStringLiteral("Unidades"), TFieldType::ftLargeint},
                                            {QStringLiteral("Nota"), TFieldType::ftString}},
                                           {{1, 2023, QStringLiteral("Arica"), 10.5, 3, QStringLiteral("7,5")},
                                            {2, 2023, QVariant(), QVariant(), 4, QStringLiteral("2.5")},
                                            {3, 2024, QStringLiteral("Arica"), 7.0, QVariant(), QStringLiteral("x")},
                                            {4, 2024, QStringLiteral("  "), -2.0, 1, QString()},
                                            {5, 2024, QStringLiteral("Arica"), 1.0, 2, QStringLiteral("1e3")}});

  // Categories and series in one line each: "categories | caption=values; ..." or "!" and
  // the message.
  const auto dibujo = [&filas](const char* texto) {
    const Grafico::Datos d = Grafico::construir(DefinicionGrafico::Leer(QString::fromUtf8(texto)), *filas);
    if (!d.dibujable()) return QStringLiteral("!") + d.mensaje;
    QStringList series;
    for (const Grafico::Serie& s : d.series) {
      QStringList valores;
      for (const double v : s.valores) valores << QString::number(v);
      series << s.titulo + QLatin1Char('=') + valores.join(QLatin1Char(' '));
    }
    return d.categorias.join(QLatin1Char(',')) + QStringLiteral(" | ") + series.join(QStringLiteral("; "));
  };
  struct Caso {
    const char* definicion;
    const char* dibujo;
  } casos[] = {
      // The first text column names the categories; every numeric column but Id is a series;
      // a null or blank name reads "(sin valor)", a repeated one is numbered, null values 0.
      {"Tipo=Columnas",
       "Arica,(sin valor),Arica (2),(sin valor) (2),Arica (3) | Anio=2023 2023 2024 2024 2024; "
       "Monto=10.5 0 7 -2 1; Unidades=3 4 0 1 2"},
      // Named columns, any letter case; a text that is no number counts 0.
      {"Categoria=anio;Serie1=NOTA;TituloSerie1=Nota leida",
       "2023,2023 (2),2024,2024 (2),2024 (3) | Nota leida=0 2.5 0 0 1000"},
      // Beyond the maximum: the first ones, or a pie's rest summed as "Otros".
      {"Categoria=Id;Serie1=Monto;MaximoCategorias=2", "1,2 | Monto=10.5 0"},
      {"Tipo=Torta;Categoria=Id;Serie1=Unidades;Serie2=Monto;MaximoCategorias=3", "1,2,Otros | Unidades=3 4 3"},
      {"Tipo=Dona;Categoria=Id;Serie1=Unidades;MaximoCategorias=1", "Otros | Unidades=10"},
      // Columns the result does not have.
      {"Categoria=Region",
       "!La columna «Region» de Categoria no está en el resultado del conjunto de datos; sus "
       "columnas son: Id, Anio, Ciudad, Monto, Unidades, Nota."},
      {"Serie1=Monto;Serie2=Ventas", "!La columna «Ventas» de una serie no está en el resultado"},
      {"Categoria=Ciudad;Serie1=Nota;Serie2=Id",
       "Arica,(sin valor),Arica (2),(sin valor) (2),Arica (3) | Nota=0 2.5 0 "
       "0 1000; Id=1 2 3 4 5"},
  };
  for (const Caso& c : casos) {
    const QString obtenido = dibujo(c.definicion);
    const QString esperado = QString::fromUtf8(c.dibujo);
    if (esperado.startsWith(QLatin1Char('!')))
      EXPECT_TRUE(obtenido.startsWith(esperado)) << c.definicion << "\n  gave " << obtenido.toStdString();
    else
      EXPECT_EQ(obtenido, esperado) << c.definicion;
  }

  // The note says how many categories were left out.
  const Grafico::Datos limitado =
      Grafico::construir(DefinicionGrafico::Leer(QStringLiteral("Serie1=Monto;MaximoCategorias=2")), *filas);
  EXPECT_EQ(limitado.avisos,
            QStringList{QStringLiteral("Se muestran las primeras 2 de 5 categorías (MaximoCategorias).")});

  // Nothing to draw: no numeric column, no rows.
  const auto textos = vd::test::makeDataSet({{QStringLiteral("A"), TFieldType::ftString}}, {{QStringLiteral("x")}});
  EXPECT_TRUE(Grafico::construir(DefinicionGrafico::Leer(QStringLiteral("Tipo=Area")), *textos)
                  .mensaje.startsWith(QStringLiteral("El conjunto de datos no tiene columnas numéricas")));
  const auto vacio = vd::test::makeDataSet(
      {{QStringLiteral("A"), TFieldType::ftString}, {QStringLiteral("B"), TFieldType::ftInteger}}, {});
  EXPECT_EQ(Grafico::construir(DefinicionGrafico::Leer(QStringLiteral("Tipo=Area")), *vacio).mensaje,
            QStringLiteral("El conjunto de datos no devolvió filas."));
}
