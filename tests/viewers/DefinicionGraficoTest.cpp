// The definition of a chart read from its Datos: types, series and their own kinds and
// axes, the defaults of the keys left out, and texts that are no definition at all.
#include "viewers/DefinicionGrafico.h"

#include <gtest/gtest.h>

using vd::viewers::DefinicionGrafico;

namespace {

// What a reading gave, in one line: "!" and the error, or the type, the categories, the
// series (column:caption:kind, ":2" on the second axis) and the categories drawn at most.
QString describir(const DefinicionGrafico& d) {
  if (!d.Valida()) return QStringLiteral("!") + d.Error();
  QStringList series;
  for (const DefinicionGrafico::Serie& s : d.series())
    series << QStringLiteral("%1:%2:%3%4")
                  .arg(s.columna, s.titulo, DefinicionGrafico::nombreTipo(d.tipoDe(s)),
                       s.ejeSecundario ? QStringLiteral(":2") : QString());
  return QStringLiteral("%1 cat=%2 [%3] max=%4")
      .arg(DefinicionGrafico::nombreTipo(d.tipo()), d.categoria(), series.join(QLatin1Char(',')))
      .arg(d.maximoCategorias());
}

}  // namespace

TEST(DefinicionGrafico, ReadsTypesSeriesAndTheDefaultsOfWhatIsLeftOut) {
  struct Caso {
    const char* texto;
    const char* esperado;  // a leading "!" only asks the error to start so
  } casos[] = {
      // What is no definition, or names a type this client does not draw.
      {"", "!El gráfico no tiene definición."},
      {"  \n ", "!El gráfico no tiene definición."},
      {"<Chart><Series Name=\"Total\"/></Chart>", "!La definición del gráfico no se puede leer"},
      {"ventas por mes en columnas", "!La definición del gráfico no se puede leer"},
      {"=Columnas;", "!La definición del gráfico no se puede leer"},
      {"Tipo=Radar;Serie1=Total", "!El tipo de gráfico «Radar» no existe; los tipos son Columnas, ColumnasApiladas"},
      // Keys left out take their defaults; a pie draws 10 categories at most.
      {"Tipo=Columnas;", "Columnas cat= [] max=50"},
      {"Desconocida=1", "Columnas cat= [] max=50"},
      {"Tipo=Torta", "Torta cat= [] max=10"},
      {"TIPO = dona ; MaximoCategorias=abc", "Dona cat= [] max=10"},
      {"tipo= Columnas apiladas;categoría=Mes;MaximoCategorias=9999", "ColumnasApiladas cat=Mes [] max=500"},
      {"Tipo=Líneas;Categoria=Mes;MaximoCategorias=12", "Lineas cat=Mes [] max=12"},
      // Series: numbered up to 20 with gaps skipped, captions from the column, own kinds in
      // mixed charts only, the second axis for what asks for it.
      {"Tipo=Lineas\nCategoria=Mes\nSerie1=Total\nTituloSerie1=Monto\nSerie2=Facturas\nTipoSerie2=Columnas\n"
       "EjeSerie2=secundario\nSerie4=Credito_total\r\nSerie21=Fuera",
       "Lineas cat=Mes [Total:Monto:Lineas,Facturas:Facturas:Columnas:2,Credito_total:Credito total:Lineas] max=50"},
      {"Serie1=Millones;Serie2=Facturas;TipoSerie2=Lineas;EjeSerie2=Secundario",
       "Columnas cat= [Millones:Millones:Columnas,Facturas:Facturas:Lineas:2] max=50"},
      {"Tipo=Area;Serie1=A;TipoSerie1=Torta;Serie2=B;TipoSerie2=Columnas", "Area cat= [A:A:Area,B:B:Columnas] max=50"},
      {"Tipo=Barras;Serie1=A;TipoSerie1=Lineas", "Barras cat= [A:A:Columnas] max=50"},
      {"Tipo=Torta;Serie1=Clientes;Serie2=Activos",
       "Torta cat= [Clientes:Clientes:Columnas,Activos:Activos:Columnas] max=10"},
      {"Serie1=;Serie2=  Total  ;TituloSerie2=", "Columnas cat= [Total:Total:Columnas] max=50"},
  };
  for (const Caso& c : casos) {
    const QString obtenido = describir(DefinicionGrafico::Leer(QString::fromUtf8(c.texto)));
    const QString esperado = QString::fromUtf8(c.esperado);
    if (esperado.startsWith(QLatin1Char('!')))
      EXPECT_TRUE(obtenido.startsWith(esperado)) << c.texto << "\n  gave " << obtenido.toStdString();
    else
      EXPECT_EQ(obtenido, esperado) << c.texto;
  }
}

TEST(DefinicionGrafico, TitlesFormatsLegendAndLabelsAsWritten) {
  const DefinicionGrafico d = DefinicionGrafico::Leer(QStringLiteral(
      "Título=Ventas\\; 2024;Formato=#,##0.00\\;(#,##0.00);Leyenda=NINGUNA;Etiquetas=0;TituloEjeX=Mes;"
      "TituloEjeY=Pesos;TituloEjeY2=Facturas;Serie1=Total;FormatoSerie1=$ #,##0;ColorSerie1=#3a9a5b;Serie2=Otro;"
      "Titulo=Segundo;Colores= #3a9a5b , orange,,#c8443a"));
  ASSERT_TRUE(d.Valida()) << d.Error().toStdString();
  EXPECT_EQ(d.titulo(), QStringLiteral("Ventas; 2024")) << "the first of a repeated key counts";
  EXPECT_EQ(d.formato(), QStringLiteral("#,##0.00;(#,##0.00)"));
  EXPECT_EQ(d.leyenda(), DefinicionGrafico::Leyenda::Ninguna);
  EXPECT_FALSE(d.conEtiquetas(3));
  EXPECT_EQ(d.tituloEjeX(), QStringLiteral("Mes"));
  EXPECT_EQ(d.tituloEjeY(), QStringLiteral("Pesos"));
  EXPECT_EQ(d.tituloEjeY2(), QStringLiteral("Facturas"));
  ASSERT_EQ(d.series().size(), 2);
  EXPECT_EQ(d.series()[0].formato, QStringLiteral("$ #,##0"));
  EXPECT_EQ(d.series()[0].color, QStringLiteral("#3a9a5b"));
  EXPECT_EQ(d.series()[1].formato, d.formato()) << "a series without its own format takes the chart's";
  EXPECT_EQ(d.colores(), (QStringList{QStringLiteral("#3a9a5b"), QStringLiteral("orange"), QStringLiteral("#c8443a")}));

  // Values the lesser keys do not know keep their defaults.
  const DefinicionGrafico omision = DefinicionGrafico::Leer(QStringLiteral("Leyenda=Centro;Etiquetas=quizas"));
  EXPECT_EQ(omision.leyenda(), DefinicionGrafico::Leyenda::Abajo);
  EXPECT_EQ(omision.formato(), DefinicionGrafico::formatoPorOmision());
  EXPECT_TRUE(omision.titulo().isEmpty());

  // Values are written on pies, and elsewhere while the points are few, unless told.
  struct Etiquetas {
    const char* texto;
    qsizetype puntos;
    bool visibles;
  } etiquetas[] = {
      {"Tipo=Torta", 400, true},
      {"Tipo=Columnas", DefinicionGrafico::kMaximoPuntosConEtiqueta, true},
      {"Tipo=Columnas", 37, false},
      {"Tipo=Lineas;Etiquetas=1", 1000, true},
      {"Tipo=Dona;Etiquetas=No", 3, false},
      {"Tipo=Area;Etiquetas=si", 500, true},
  };
  for (const Etiquetas& e : etiquetas)
    EXPECT_EQ(DefinicionGrafico::Leer(QLatin1String(e.texto)).conEtiquetas(e.puntos), e.visibles)
        << e.texto << " " << e.puntos;
}
