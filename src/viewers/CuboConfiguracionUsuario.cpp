/*
 * Turns a pivot's field settings and chart choice into the user's XML configuration document and
 * back, and stores that document per user. Escribir writes one Dimension per field, last field
 * first, then the Grafico element. Aplicar parses such a document and updates the fields whose
 * names match, carrying values from one Dimension into the next through Leido. LeerDocumento and
 * GrabarDocumento use the user configuration row keyed by user, object type, cube id and the
 * "Cubo" component.
 */
#include "CuboConfiguracionUsuario.h"

#include "app/UserConfigurationRow.h"
#include "data/Process.h"
#include "data/XmlLatin1Text.h"

#include <QDomDocument>
#include <stdexcept>

namespace vd::viewers {

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

// Three blanks per level, as the document has always been indented.
QString elemento(int nivel, const char* nombre, const QString& texto) {
  const QString sangria(nivel * 3, QLatin1Char(' '));
  const QLatin1String n(nombre);
  // An empty text is written as a self-closing element, which Aplicar reads back as empty text.
  if (texto.isEmpty()) return sangria + QLatin1Char('<') + n + QStringLiteral("/>") + kFinLinea;
  return sangria + QLatin1Char('<') + n + QLatin1Char('>') + vd::data::xmlLatin1Text(texto) + QStringLiteral("</") + n +
         QLatin1Char('>') + kFinLinea;
}
QString abrir(int nivel, const char* nombre) {
  return QString(nivel * 3, QLatin1Char(' ')) + QLatin1Char('<') + QLatin1String(nombre) + QLatin1Char('>') + kFinLinea;
}
QString cerrar(int nivel, const char* nombre) {
  return QString(nivel * 3, QLatin1Char(' ')) + QStringLiteral("</") + QLatin1String(nombre) + QLatin1Char('>') +
         kFinLinea;
}

QString nombreOrigen(CuboConfiguracionUsuario::Grafico::Origen origen) {
  // Any origin other than Filas is written as Columnas.
  return origen == CuboConfiguracionUsuario::Grafico::Origen::Filas ? QStringLiteral("Filas")
                                                                    : QStringLiteral("Columnas");
}

// What the Dimensions read so far say: each Dimension starts from the values of the one
// before, and a value nothing has given yet leaves the field's own.
struct Leido {
  std::optional<QString> titulo;
  std::optional<bool> visible;
  std::optional<PivotArea> area;
  std::optional<int> posicion;
  std::optional<PivotOrden> orden;
  std::optional<PivotTotales> totales;
  std::optional<PivotResumen> resumen;
  std::optional<QString> formato;

  // Only values some Dimension has given are copied; the rest of the field keeps its own settings.
  void aplicarA(PivotField& campo) const {
    if (titulo) campo.titulo = *titulo;
    if (visible) campo.visible = *visible;
    if (area) campo.area = *area;
    if (posicion) campo.posicion = *posicion;
    if (orden) campo.orden = *orden;
    if (totales) campo.totales = *totales;
    if (resumen) campo.resumen = *resumen;
    if (formato) campo.formato = *formato;
  }
};

std::optional<int> entero(const QString& texto) {
  bool ok = false;
  // Surrounding blanks are allowed; anything else that is not a whole integer gives no value.
  const int valor = texto.trimmed().toInt(&ok);
  return ok ? std::optional<int>(valor) : std::nullopt;
}

// One element of a Dimension; a value that cannot be read leaves the one before.
void leerElemento(const QString& nombre, const QString& texto, Leido& leido) {
  // When the parser gives no value, the earlier one stays.
  const auto tomar = [](auto& destino, const auto& valor) {
    if (valor) destino = valor;
  };
  // Element names not handled here change nothing. A title is taken as written, and only non-empty
  // texts reach this function.
  if (nombre == QLatin1String("Titulo")) {
    leido.titulo = texto;
  } else if (nombre == QLatin1String("Visible")) {
    // Any non-zero integer means visible; a text that is not an integer changes nothing.
    if (const auto v = entero(texto)) leido.visible = *v != 0;
  } else if (nombre == QLatin1String("Ubicacion")) {
    tomar(leido.area, areaDesdeNombre(texto));
  } else if (nombre == QLatin1String("PosicionEnUbicacion")) {
    tomar(leido.posicion, entero(texto));
  } else if (nombre == QLatin1String("Orden")) {
    tomar(leido.orden, ordenDesdeNombre(texto));
  } else if (nombre == QLatin1String("VisibilidadDeTotales")) {
    tomar(leido.totales, totalesDesdeNombre(texto));
  } else if (nombre == QLatin1String("TipoDeTotal")) {
    tomar(leido.resumen, resumenDesdeNombre(texto));
  }
}

}  // namespace

const QString& CuboConfiguracionUsuario::componente() {
  static const QString nombre = QStringLiteral("Cubo");
  return nombre;
}

QString CuboConfiguracionUsuario::Escribir(const std::vector<PivotField>& campos, const Grafico& grafico) {
  QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>") + kFinLinea;
  doc += abrir(0, "Configuracion");
  doc += abrir(1, "Dimensiones");
  // Fields go out in reverse order, so the last field becomes the first Dimension of the document.
  for (auto c = campos.rbegin(); c != campos.rend(); ++c) {
    doc += abrir(2, "Dimension");
    doc += elemento(3, "Campo", c->campo);
    doc += elemento(3, "Titulo", c->rotulo());
    // Visible is written as 1 or 0, the integer form that leerElemento reads back.
    doc += elemento(3, "Visible", c->visible ? QStringLiteral("1") : QStringLiteral("0"));
    doc += elemento(3, "Ubicacion", nombreArea(c->area));
    doc += elemento(3, "PosicionEnUbicacion", QString::number(c->posicion));
    doc += elemento(3, "Orden", nombreOrden(c->orden));
    doc += elemento(3, "VisibilidadDeTotales", nombreTotales(c->totales));
    doc += elemento(3, "TipoDeTotal", nombreResumen(c->resumen));
    doc += elemento(3, "FormatoDeDespliegue", c->formato);
    doc += cerrar(2, "Dimension");
  }
  doc += cerrar(1, "Dimensiones");
  doc += abrir(1, "Grafico");
  // The chart's Visible element is always written empty.
  doc += elemento(2, "Visible", QString());
  doc += elemento(2, "DiagramaActivo", grafico.diagramaActivo);
  doc += elemento(2, "OrigenParaCategorias", nombreOrigen(grafico.origenParaCategorias));
  doc += cerrar(1, "Grafico");
  doc += cerrar(0, "Configuracion");
  return doc;
}

std::optional<CuboConfiguracionUsuario::Grafico> CuboConfiguracionUsuario::Aplicar(const QString& documento,
                                                                                   std::vector<PivotField>& campos) {
  QDomDocument doc;
  QString mensaje;
  int linea = 0;
  // A document that is not well-formed XML raises runtime_error with the parser's message and
  // line.
  if (!doc.setContent(documento, &mensaje, &linea))
    throw std::runtime_error(
        QStringLiteral("Configuración del cubo: %1 (línea %2)").arg(mensaje).arg(linea).toStdString());
  const QDomElement configuracion = doc.documentElement();
  // Another root element changes no field and gives no chart.
  if (configuracion.tagName() != QLatin1String("Configuracion")) return std::nullopt;

  Leido leido;
  const QDomElement dimensiones = configuracion.firstChildElement(QStringLiteral("Dimensiones"));
  for (QDomElement d = dimensiones.firstChildElement(QStringLiteral("Dimension")); !d.isNull();
       d = d.nextSiblingElement(QStringLiteral("Dimension"))) {
    // Campo can come anywhere inside its Dimension, since the field is matched only after all its
    // elements are read.
    QString campo;
    for (QDomElement e = d.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      const QString texto = e.text();
      if (e.tagName() == QLatin1String("Campo"))
        campo = texto;
      else if (e.tagName() == QLatin1String("FormatoDeDespliegue"))
        // An empty format is a field without one (the document writes it so), not a gap.
        leido.formato = texto;
      else if (!texto.isEmpty())
        leerElemento(e.tagName(), texto, leido);
    }
    if (campo.isEmpty()) continue;  // names no field: its values reach none
    // Every field with that name gets the values. A Dimension without Campo has still added its
    // values to leido, so they carry into the Dimensions after it.
    for (PivotField& c : campos)
      if (c.campo == campo) leido.aplicarA(c);
  }

  const QDomElement grafico = configuracion.firstChildElement(QStringLiteral("Grafico"));
  // Without a Grafico element, the fields have already been changed but no chart is returned.
  if (grafico.isNull()) return std::nullopt;
  Grafico g;
  // A missing DiagramaActivo gives an empty text.
  g.diagramaActivo = grafico.firstChildElement(QStringLiteral("DiagramaActivo")).text();
  // Only the exact text Filas chooses rows; anything else keeps the default of Grafico.
  if (grafico.firstChildElement(QStringLiteral("OrigenParaCategorias")).text() == QLatin1String("Filas"))
    g.origenParaCategorias = Grafico::Origen::Filas;
  return g;
}

QString CuboConfiguracionUsuario::LeerDocumento() {
  // No stored row gives an empty document.
  return vd::app::UserConfigurationRow(FProcess, kOrigenDato,
                                       {FProcess.session.userId, kTipoObjeto, FIdCubo, componente()})
      .leer()
      .value_or(QString());
}

void CuboConfiguracionUsuario::GrabarDocumento(const QString& documento) {
  // The document is written under the same key LeerDocumento reads.
  vd::app::UserConfigurationRow(FProcess, kOrigenDato, {FProcess.session.userId, kTipoObjeto, FIdCubo, componente()})
      .grabar(documento);
}

}  // namespace vd::viewers
