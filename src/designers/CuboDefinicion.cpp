/*
 * Reads a pivot cube definition into CamposDelCubo fields for the pivot viewer, and writes the XML
 * form back. The definition is stored either as XML or in an older key=value form. leerXml fills a
 * CuboDefinicion with the Cubo totals and the Dimension entries in document order. camposDelCubo
 * then turns each Dimension into a PivotField, matching Ubicacion and TIPO_TOTAL by name and
 * numbering positions within each area. escribirXml produces the layout leerXml reads: Cubo and
 * every Dimension as siblings under one root.
 */
#include "CuboDefinicion.h"

#include "data/TOParser.h"

#include <QDomDocument>
#include <array>
#include <stdexcept>

namespace vd::designers {

using vd::viewers::PivotArea;
using vd::viewers::PivotField;
using vd::viewers::PivotResumen;
using vd::viewers::PivotTotales;

namespace {

// The five summaries a definition names; the pivot knows more, the definition does not.
constexpr std::array<PivotResumen, 5> kResumenes{PivotResumen::Contar, PivotResumen::Maximo, PivotResumen::Minimo,
                                                 PivotResumen::Promedio, PivotResumen::Suma};
// The areas a Ubicacion text can name, matched through nombreArea.
constexpr std::array<PivotArea, 4> kAreas{PivotArea::Columna, PivotArea::Dato, PivotArea::Fila, PivotArea::Filtro};

// Tags and names compare without regard to case, so "campo" matches "CAMPO".
bool mismoNombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Flags are integers: "1", "-1", " 2 " are true, "0", "", "si" false.
bool bandera(const QString& texto) { return texto.trimmed().toInt() != 0; }

// Calls f with the tag name and element of each direct child element only; deeper descendants are
// not visited.
template <typename F>
void forEachChild(const QDomElement& padre, F f) {
  for (QDomElement e = padre.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) f(e.tagName(), e);
}

// Unknown child tags are ignored, and a repeated tag overwrites the earlier value.
CuboDefinicion::Dimension leerDimension(const QDomElement& elemento) {
  CuboDefinicion::Dimension d;
  forEachChild(elemento, [&d](const QString& nombre, const QDomElement& e) {
    const QString texto = e.text();
    if (mismoNombre(nombre, QLatin1String("Campo")))
      d.campo = texto;
    else if (mismoNombre(nombre, QLatin1String("Visible")))
      d.visible = bandera(texto);
    else if (mismoNombre(nombre, QLatin1String("Ubicacion")))
      d.ubicacion = texto;
    else if (mismoNombre(nombre, QLatin1String("Totales")))
      d.totales = bandera(texto);
    else if (mismoNombre(nombre, QLatin1String("Formato")))
      d.formato = texto;
    else if (mismoNombre(nombre, QLatin1String("TIPO_TOTAL")))
      d.tipoTotal = texto;
  });
  return d;
}

// An empty text gives an element with no text node.
void agregar(QDomDocument& doc, QDomElement& padre, const char* nombre, const QString& texto) {
  QDomElement e = doc.createElement(QLatin1String(nombre));
  if (!texto.isEmpty()) e.appendChild(doc.createTextNode(texto));
  padre.appendChild(e);
}

QString unoCero(bool valor) { return valor ? QStringLiteral("1") : QStringLiteral("0"); }

// The older definition: "<Area>Items" entries, each "<Area><n>" naming a column.
void camposDeRegistro(const QString& datos, CamposDelCubo& cubo) {
  // Areas are read in the order Filtro, Columna, Fila, Valor, and the last one goes to the data
  // area.
  vd::data::TOParser registro(datos);
  const struct {
    const char* prefijo;
    PivotArea area;
  } areas[] = {{"Filtro", PivotArea::Filtro},
               {"Columna", PivotArea::Columna},
               {"Fila", PivotArea::Fila},
               {"Valor", PivotArea::Dato}};
  for (const auto& a : areas) {
    const QString prefijo = QLatin1String(a.prefijo);
    const int items = registro.FieldByName(prefijo + QStringLiteral("Items")).AsInteger();
    int posicion = 0;
    // Entries are numbered from 1 up to the area's Items count; for example, FilaItems=2 reads
    // Fila1 and Fila2.
    for (int i = 1; i <= items; ++i) {
      PivotField campo;
      campo.campo = registro.FieldByName(prefijo + QString::number(i)).AsString();
      if (a.area == PivotArea::Dato) {
        // A data column named "Dias" is skipped before it takes a position, so the remaining
        // positions stay consecutive. The other data columns get the "#,#.00" format.
        if (campo.campo == QLatin1String("Dias")) continue;
        campo.formato = QStringLiteral("#,#.00");
      }
      campo.visible = true;
      campo.area = a.area;
      campo.posicion = posicion++;
      cubo.campos.push_back(campo);
    }
  }
}

}  // namespace

// Any text containing "?xml" anywhere is taken as XML; all other text goes to the older reader.
bool CuboDefinicion::esXml(const QString& texto) { return texto.contains(QLatin1String("?xml")); }

CuboDefinicion CuboDefinicion::leerXml(const QString& texto) {
  QDomDocument doc;
  QString mensaje;
  int linea = 0;
  // A document that does not parse raises runtime_error carrying the parser's message and line.
  if (!doc.setContent(texto, &mensaje, &linea))
    throw std::runtime_error(
        QStringLiteral("Definición del cubo: %1 (línea %2)").arg(mensaje).arg(linea).toStdString());
  CuboDefinicion definicion;
  // Only the root's direct children are read, so Dimension elements nested anywhere else are
  // ignored.
  forEachChild(doc.documentElement(), [&definicion](const QString& nombre, const QDomElement& e) {
    if (mismoNombre(nombre, QLatin1String("Cubo"))) {
      // Once a Cubo element is present, a total it does not list is off. With no Cubo element,
      // both totals keep their defaults.
      definicion.totalGeneralFilas = definicion.totalGeneralColumnas = false;
      forEachChild(e, [&definicion](const QString& n, const QDomElement& total) {
        if (mismoNombre(n, QLatin1String("TotalGeneralFilas")))
          definicion.totalGeneralFilas = bandera(total.text());
        else if (mismoNombre(n, QLatin1String("TotalGeneralColumnas")))
          definicion.totalGeneralColumnas = bandera(total.text());
      });
    } else if (mismoNombre(nombre, QLatin1String("Dimension"))) {
      definicion.dimensiones.push_back(leerDimension(e));
    }
  });
  return definicion;
}

QString CuboDefinicion::escribirXml(bool totalGeneralFilas, bool totalGeneralColumnas,
                                    const std::vector<Dimension>& dimensiones) {
  QDomDocument doc;
  QDomElement datos = doc.createElement(QStringLiteral("Datos"));
  doc.appendChild(datos);
  QDomElement cubo = doc.createElement(QStringLiteral("Cubo"));
  datos.appendChild(cubo);
  agregar(doc, cubo, "TotalGeneralFilas", unoCero(totalGeneralFilas));
  agregar(doc, cubo, "TotalGeneralColumnas", unoCero(totalGeneralColumnas));
  // No reader uses the chart's two settings; they are written as the designer always has.
  agregar(doc, cubo, "MostrarGrafico", QStringLiteral("1"));
  agregar(doc, cubo, "OrientacionGrafico", QStringLiteral("1"));
  for (const Dimension& d : dimensiones) {
    // Each Dimension is appended to the root, beside Cubo rather than inside it, which is where
    // leerXml looks for it.
    QDomElement dimension = doc.createElement(QStringLiteral("Dimension"));
    datos.appendChild(dimension);
    agregar(doc, dimension, "Campo", d.campo);
    agregar(doc, dimension, "Visible", unoCero(d.visible));
    agregar(doc, dimension, "Ubicacion", d.ubicacion);
    agregar(doc, dimension, "Totales", unoCero(d.totales));
    agregar(doc, dimension, "Formato", d.formato);
    agregar(doc, dimension, "TIPO_TOTAL", d.tipoTotal);
  }
  // QDomDocument rewrites a declaration it was given (quotes, no "standalone"), so the
  // declaration goes in front of the serialised root as the stored definitions carry it.
  return QStringLiteral("<?xml version=\"1.0\" standalone=\"no\"?>\n") + doc.toString();
}

// Matches Ubicacion against each area's name without regard to case; returns nullopt when none
// matches.
std::optional<PivotArea> areaDeUbicacion(const QString& ubicacion) {
  for (const PivotArea area : kAreas)
    if (mismoNombre(ubicacion, vd::viewers::nombreArea(area))) return area;
  return std::nullopt;
}

// Only the five summaries in kResumenes are recognised.
std::optional<PivotResumen> resumenDeTipoTotal(const QString& tipoTotal) {
  for (const PivotResumen resumen : kResumenes)
    if (mismoNombre(tipoTotal, vd::viewers::nombreResumen(resumen))) return resumen;
  return std::nullopt;
}

CamposDelCubo camposDelCubo(const QString& datos) {
  CamposDelCubo cubo;
  if (!CuboDefinicion::esXml(datos)) {
    camposDeRegistro(datos, cubo);
    return cubo;
  }
  const CuboDefinicion definicion = CuboDefinicion::leerXml(datos);
  cubo.totalGeneralFilas = definicion.totalGeneralFilas;
  cubo.totalGeneralColumnas = definicion.totalGeneralColumnas;
  // Positions count separately in each area, indexed by the area's value. For example, two Fila
  // dimensions and one Dato dimension get Fila positions 0 and 1 and Dato position 0.
  std::array<int, 4> enArea{};  // fields placed so far in each area
  for (const CuboDefinicion::Dimension& d : definicion.dimensiones) {
    PivotField campo;
    campo.campo = d.campo;
    // An unknown or empty Ubicacion puts the field in the filter area.
    campo.area = areaDeUbicacion(d.ubicacion).value_or(PivotArea::Filtro);
    campo.posicion = enArea[size_t(campo.area)]++;
    campo.visible = d.visible;
    // Totales on means automatic subtotals; off means none.
    campo.totales = d.totales ? PivotTotales::Automatico : PivotTotales::Ninguno;
    campo.formato = d.formato;
    // An unknown or empty TIPO_TOTAL falls back to a sum.
    campo.resumen = resumenDeTipoTotal(d.tipoTotal).value_or(PivotResumen::Suma);
    cubo.campos.push_back(campo);
  }
  return cubo;
}

}  // namespace vd::designers
