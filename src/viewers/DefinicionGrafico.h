#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vd::viewers {

// The definition of a chart, the text of its row's Datos column (docs/graficos.md): a
// "Clave=Valor;" record like the other records of the platform, where a line break also
// ends an entry and "\;" stands for a ";" inside a value. Keys are compared without regard
// to case and to accents, blanks around keys and values do not count, unknown keys are
// ignored.
//
//   Tipo=Columnas            Columnas, ColumnasApiladas, Barras, BarrasApiladas, Lineas,
//                            Area, Torta, Dona (Columnas when left out)
//   Titulo=...               the chart's title (the chart's Nombre when left out)
//   Categoria=Mes            the result column that names the categories (the first text
//                            column when left out)
//   Serie1=Total             a value column; Serie1 .. Serie20 (when no series is named,
//                            every numeric column but the categories, Id and RecId)
//   TituloSerie1=...         its caption in the legend (the column's name, "_" read as a
//                            blank, when left out)
//   TipoSerie1=Lineas        its own kind in a mixed chart: Columnas, Lineas or Area
//   EjeSerie1=Secundario     a line or area drawn against a value axis on the right
//   FormatoSerie1=#,##0      its number format (the chart's Formato when left out)
//   ColorSerie1=#3a9a5b      its colour, a name or #rrggbb (the palette's when left out)
//   Colores=#3a9a5b,orange   the colours of the series, or of a pie's slices, in order
//                            (the palette's after them)
//   TituloEjeX=..., TituloEjeY=..., TituloEjeY2=...   the axis titles
//   Formato=#,##0.0          the number format of values, as the grids write them
//   Leyenda=Abajo            Abajo, Arriba, Derecha, Izquierda or Ninguna
//   Etiquetas=1              values written on the chart (1) or only on hover (0); when
//                            left out, on pies and on charts of up to 36 points
//   MaximoCategorias=50      categories drawn (10 on pies); a pie sums the rest as "Otros"
//
// An empty text or one without a single "Clave=Valor" entry whose key is one word (the
// definition another program wrote, say) is no definition, and a Tipo this client does not
// draw makes the definition invalid: either way Error() says why.
class DefinicionGrafico {
 public:
  enum class Tipo { Columnas, ColumnasApiladas, Barras, BarrasApiladas, Lineas, Area, Torta, Dona };
  enum class Leyenda { Abajo, Arriba, Derecha, Izquierda, Ninguna };
  enum class Etiquetas { Siempre, Nunca, SegunCantidad };

  static constexpr int kMaximoSeries = 20;
  static constexpr int kMaximoCategoriasPorOmision = 50;
  static constexpr int kMaximoCategoriasTortaPorOmision = 10;
  static constexpr int kLimiteCategorias = 500;

  struct Serie {
    QString columna;
    QString titulo;
    Tipo tipo = Tipo::Columnas;  // Columnas, Lineas or Area
    bool tipoPropio = false;     // TipoSerie given
    bool ejeSecundario = false;
    QString formato;
    QString color;
  };

  // definicion -> [ entrada ] { separador [ entrada ] }
  // entrada    -> clave "=" valor
  // separador  -> ";" | line break
  static DefinicionGrafico Leer(const QString& texto);

  // Why the text cannot be drawn; empty for a usable definition.
  const QString& Error() const { return error_; }
  bool Valida() const { return error_.isEmpty(); }

  Tipo tipo() const { return tipo_; }
  const QString& titulo() const { return titulo_; }
  const QString& categoria() const { return categoria_; }
  const QList<Serie>& series() const { return series_; }
  const QString& tituloEjeX() const { return tituloEjeX_; }
  const QString& tituloEjeY() const { return tituloEjeY_; }
  const QString& tituloEjeY2() const { return tituloEjeY2_; }
  const QString& formato() const { return formato_; }
  Leyenda leyenda() const { return leyenda_; }
  Etiquetas etiquetas() const { return etiquetas_; }
  const QStringList& colores() const { return colores_; }
  // Whether values are written on a chart of so many points (categories times series):
  // always on a pie, and elsewhere up to kMaximoPuntosConEtiqueta unless Etiquetas says.
  bool conEtiquetas(qsizetype puntos) const;
  static constexpr int kMaximoPuntosConEtiqueta = 36;
  // The categories drawn at most: MaximoCategorias, or the default of the chart's type.
  int maximoCategorias() const;

  bool esTorta() const { return tipo_ == Tipo::Torta || tipo_ == Tipo::Dona; }
  bool esHorizontal() const { return tipo_ == Tipo::Barras || tipo_ == Tipo::BarrasApiladas; }
  bool esApilado() const { return tipo_ == Tipo::ColumnasApiladas || tipo_ == Tipo::BarrasApiladas; }

  // The kind a series is drawn as: its own in a chart of columns, lines or areas, the
  // chart's otherwise.
  Tipo tipoDe(const Serie& serie) const;

  // The stable name of a type ("ColumnasApiladas") and its reading; false for a name that
  // is none.
  static QString nombreTipo(Tipo tipo);
  static bool leerTipo(const QString& nombre, Tipo& tipo);
  // The default number format of values.
  static QString formatoPorOmision() { return QStringLiteral("#,##0.##"); }

 private:
  QString error_;
  Tipo tipo_ = Tipo::Columnas;
  QString titulo_;
  QString categoria_;
  QList<Serie> series_;
  QString tituloEjeX_, tituloEjeY_, tituloEjeY2_;
  QString formato_;
  Leyenda leyenda_ = Leyenda::Abajo;
  Etiquetas etiquetas_ = Etiquetas::SegunCantidad;
  QStringList colores_;
  int maximoCategorias_ = 0;  // 0: the default of the type
};

}  // namespace vd::viewers
