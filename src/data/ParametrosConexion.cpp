/*
 * Writes the four connection settings as XML text built by concatenation and reads them back with
 * QDomDocument.
 */
#include "ParametrosConexion.h"

#include <QDomDocument>

namespace vd::data {

QString ParametrosConexion::toXml(bool withDeclaration) const {
  auto element = [](const char* name, const QString& value) {
    // Values are escaped, so "&", "<", ">" and quotes survive the round trip through fromXml.
    return QStringLiteral("   <%1>%2</%1>\n").arg(QLatin1String(name), value.toHtmlEscaped());
  };
  QString text;
  if (withDeclaration) text += QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
  text += QStringLiteral("<Parametros_conexion>\n");
  text += element("Tipo_conexion", tipoConexion);
  text += element("Tipo_base_datos", tipoBaseDatos);
  text += element("Cadena_conexion", cadenaConexion);
  text += element("Prefijo_tablas", prefijoTablas);
  text += QStringLiteral("</Parametros_conexion>\n");
  return text;
}

bool ParametrosConexion::fromXml(const QString& text, ParametrosConexion& out) {
  QDomDocument doc;
  // Malformed text returns false with out unchanged.
  if (!doc.setContent(text)) return false;
  const QDomElement root = doc.documentElement();
  // A document with another root also returns false before out is touched.
  if (root.tagName() != QLatin1String("Parametros_conexion")) return false;
  // Each field is overwritten; a missing element leaves it empty, not at its old value.
  out.tipoConexion = root.firstChildElement(QStringLiteral("Tipo_conexion")).text();
  out.tipoBaseDatos = root.firstChildElement(QStringLiteral("Tipo_base_datos")).text();
  out.cadenaConexion = root.firstChildElement(QStringLiteral("Cadena_conexion")).text();
  out.prefijoTablas = root.firstChildElement(QStringLiteral("Prefijo_tablas")).text();
  return true;
}

}  // namespace vd::data
