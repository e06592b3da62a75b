/*
 * Turns the text of a chart definition into a DefinicionGrafico and answers the drawing choices
 * that follow from it. Leer splits the text with entradas into a map keyed by normal(key). It then
 * reads the type, the lesser keys and the numbered series. On the first error it stores the
 * message and returns at once. kTipos is the single table of types and their stable names, used
 * both to write a name and to read one.
 */
#include "DefinicionGrafico.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace vd::viewers {

namespace {

using Tipo = DefinicionGrafico::Tipo;

// A key or a word as it is compared: lower case, without accents and blanks around it.
QString normal(const QString& texto) {
  // Decomposing splits an accented letter into its base and a nonspacing mark, and the loop drops
  // the mark: " Categoría " becomes "categoria".
  const QString descompuesto = texto.trimmed().normalized(QString::NormalizationForm_D);
  QString limpio;
  limpio.reserve(descompuesto.size());
  for (const QChar c : descompuesto)
    if (c.category() != QChar::Mark_NonSpacing) limpio += c.toLower();
  return limpio;
}

struct NombreDeTipo {
  Tipo tipo;
  const char* nombre;
};
// The order of this table is the order in which listaDeTipos lists the types in the error for an
// unknown Tipo.
constexpr NombreDeTipo kTipos[] = {
    {Tipo::Columnas, "Columnas"}, {Tipo::ColumnasApiladas, "ColumnasApiladas"},
    {Tipo::Barras, "Barras"},     {Tipo::BarrasApiladas, "BarrasApiladas"},
    {Tipo::Lineas, "Lineas"},     {Tipo::Area, "Area"},
    {Tipo::Torta, "Torta"},       {Tipo::Dona, "Dona"},
};

QString listaDeTipos() {
  QStringList nombres;
  for (const auto& t : kTipos) nombres << QLatin1String(t.nombre);
  return nombres.join(QStringLiteral(", "));
}

// The entries of the text: key (normalised) -> value, the first of a repeated key winning.
// Answers how many entries had the "Clave=Valor" shape.
int entradas(const QString& texto, QHash<QString, QString>& valores) {
  int leidas = 0;
  QString actual;
  // Ends the entry gathered so far. Text with no "=", or with "=" first, is dropped without being
  // counted. So is a key that is not one word after normalising, such as "serie 1".
  const auto cerrar = [&] {
    const qsizetype igual = actual.indexOf(QLatin1Char('='));
    if (igual > 0) {
      // A key is one word: the text of another program ("<Chart Name=...") holds none.
      static const QRegularExpression palabra(QStringLiteral("^[a-z0-9_]+$"));
      const QString clave = normal(actual.left(igual));
      if (palabra.match(clave).hasMatch()) {
        ++leidas;
        // Only the first value of a repeated key is kept, but every well-formed repeat still
        // counts toward leidas.
        if (!valores.contains(clave)) valores.insert(clave, actual.mid(igual + 1).trimmed());
      }
    }
    actual.clear();
  };
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    // "\;" adds a literal ";" to the entry. A backslash before any other character is kept as it
    // is.
    if (c == QLatin1Char('\\') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char(';')) {
      actual += QLatin1Char(';');
      ++i;
    } else if (c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      cerrar();
    } else {
      actual += c;
    }
  }
  // Closes the last entry, which needs no separator after it.
  cerrar();
  return leidas;
}

// Answers false for a word it does not know and then leaves resultado untouched, so callers keep
// their default.
bool esVerdad(const QString& valor, bool& resultado) {
  const QString v = normal(valor);
  if (v == QLatin1String("1") || v == QLatin1String("si") || v == QLatin1String("true")) {
    resultado = true;
    return true;
  }
  if (v == QLatin1String("0") || v == QLatin1String("no") || v == QLatin1String("false")) {
    resultado = false;
    return true;
  }
  return false;
}

}  // namespace

QString DefinicionGrafico::nombreTipo(Tipo tipo) {
  for (const auto& t : kTipos)
    if (t.tipo == tipo) return QLatin1String(t.nombre);
  return QString();
}

bool DefinicionGrafico::leerTipo(const QString& nombre, Tipo& tipo) {
  // "Columnas apiladas" names the same type as "ColumnasApiladas".
  const QString buscado = normal(nombre).remove(QLatin1Char(' '));
  for (const auto& t : kTipos)
    if (buscado == normal(QLatin1String(t.nombre))) {
      tipo = t.tipo;
      return true;
    }
  return false;
}

int DefinicionGrafico::maximoCategorias() const {
  if (maximoCategorias_ > 0) return maximoCategorias_;
  // With no MaximoCategorias, a Torta or Dona draws 10 categories and every other type draws 50.
  return esTorta() ? kMaximoCategoriasTortaPorOmision : kMaximoCategoriasPorOmision;
}

bool DefinicionGrafico::conEtiquetas(qsizetype puntos) const {
  switch (etiquetas_) {
    case Etiquetas::Siempre: return true;
    case Etiquetas::Nunca: return false;
    // With SegunCantidad, 36 points get labels and 37 do not, but a pie is always labelled.
    default: return esTorta() || puntos <= kMaximoPuntosConEtiqueta;
  }
}

DefinicionGrafico::Tipo DefinicionGrafico::tipoDe(const Serie& serie) const {
  // Only columns, stacked columns, lines and areas honour a series' own type. In Barras, Torta or
  // Dona each series is drawn as Columnas.
  const bool mixto =
      tipo_ == Tipo::Columnas || tipo_ == Tipo::ColumnasApiladas || tipo_ == Tipo::Lineas || tipo_ == Tipo::Area;
  if (mixto && serie.tipoPropio) return serie.tipo;
  switch (tipo_) {
    case Tipo::Lineas: return Tipo::Lineas;
    case Tipo::Area: return Tipo::Area;
    default: return Tipo::Columnas;
  }
}

DefinicionGrafico DefinicionGrafico::Leer(const QString& texto) {
  DefinicionGrafico d;
  if (texto.trimmed().isEmpty()) {
    d.error_ = QStringLiteral("El gráfico no tiene definición.");
    return d;
  }
  QHash<QString, QString> v;
  if (entradas(texto, v) == 0) {
    d.error_ = QStringLiteral(
        "La definición del gráfico no se puede leer: se esperan entradas Clave=Valor; como "
        "Tipo=Columnas; Categoria=Mes; Serie1=Total;");
    return d;
  }
  // The lookup key goes through normal just as the stored keys did, so "TituloEjeX" finds an entry
  // written "tituloejex".
  const auto valor = [&v](const QString& clave) { return v.value(normal(clave)); };

  // An absent or empty Tipo leaves Columnas. A Tipo that is given but unknown ends the parse with
  // an error.
  if (const QString tipo = valor(QStringLiteral("Tipo")); !tipo.isEmpty() && !leerTipo(tipo, d.tipo_)) {
    d.error_ = QStringLiteral("El tipo de gráfico «%1» no existe; los tipos son %2.").arg(tipo, listaDeTipos());
    return d;
  }
  d.titulo_ = valor(QStringLiteral("Titulo"));
  d.categoria_ = valor(QStringLiteral("Categoria"));
  d.tituloEjeX_ = valor(QStringLiteral("TituloEjeX"));
  d.tituloEjeY_ = valor(QStringLiteral("TituloEjeY"));
  d.tituloEjeY2_ = valor(QStringLiteral("TituloEjeY2"));
  d.formato_ = valor(QStringLiteral("Formato"));
  if (d.formato_.isEmpty()) d.formato_ = formatoPorOmision();
  // Empty pieces are skipped: "red,,blue" gives two colours.
  for (const QString& color : valor(QStringLiteral("Colores")).split(QLatin1Char(','), Qt::SkipEmptyParts))
    d.colores_ << color.trimmed();

  // Values of the lesser keys that are not understood keep their defaults.
  const QString leyenda = normal(valor(QStringLiteral("Leyenda")));
  const struct {
    const char* nombre;
    Leyenda leyenda;
  } leyendas[] = {{"abajo", Leyenda::Abajo},
                  {"arriba", Leyenda::Arriba},
                  {"derecha", Leyenda::Derecha},
                  {"izquierda", Leyenda::Izquierda},
                  {"ninguna", Leyenda::Ninguna}};
  // A Leyenda value that matches none of these keeps Abajo.
  for (const auto& l : leyendas)
    if (leyenda == QLatin1String(l.nombre)) d.leyenda_ = l.leyenda;
  bool etiquetas = false;
  if (esVerdad(valor(QStringLiteral("Etiquetas")), etiquetas))
    d.etiquetas_ = etiquetas ? Etiquetas::Siempre : Etiquetas::Nunca;
  bool ok = false;
  const int maximo = valor(QStringLiteral("MaximoCategorias")).toInt(&ok);
  // A value that is zero, negative or not a number leaves 0, which means the type's default. 900
  // is capped to 500.
  if (ok && maximo > 0) d.maximoCategorias_ = std::min(maximo, kLimiteCategorias);

  // Gaps are allowed. Serie1 and Serie3 give two series, in key order, and a key beyond Serie20 is
  // never read.
  for (int k = 1; k <= kMaximoSeries; ++k) {
    const QString columna = valor(QStringLiteral("Serie%1").arg(k));
    if (columna.isEmpty()) continue;
    Serie s;
    s.columna = columna;
    s.titulo = valor(QStringLiteral("TituloSerie%1").arg(k));
    // "Total_Neto" is captioned "Total Neto".
    if (s.titulo.isEmpty()) s.titulo = QString(columna).replace(QLatin1Char('_'), QLatin1Char(' '));
    Tipo tipo = Tipo::Columnas;
    // A TipoSerie other than Columnas, Lineas or Area is ignored, leaving tipoPropio false.
    if (leerTipo(valor(QStringLiteral("TipoSerie%1").arg(k)), tipo) &&
        (tipo == Tipo::Columnas || tipo == Tipo::Lineas || tipo == Tipo::Area)) {
      s.tipo = tipo;
      s.tipoPropio = true;
    }
    s.ejeSecundario = normal(valor(QStringLiteral("EjeSerie%1").arg(k))) == QLatin1String("secundario");
    s.formato = valor(QStringLiteral("FormatoSerie%1").arg(k));
    // d.formato_ already holds the default when Formato is missing, so every series ends up with a
    // format.
    if (s.formato.isEmpty()) s.formato = d.formato_;
    s.color = valor(QStringLiteral("ColorSerie%1").arg(k));
    d.series_ << s;
  }
  return d;
}

}  // namespace vd::viewers
