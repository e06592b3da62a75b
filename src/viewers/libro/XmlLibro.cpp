#include "viewers/libro/XmlLibro.h"

#include <QXmlStreamReader>

namespace vd::viewers::xmlLibro {

QString atributo(const QXmlStreamReader& xml, QLatin1String nombre) {
  for (const auto& a : xml.attributes())
    if (a.name() == nombre) return a.value().toString();
  return QString();
}

QString textoDeItem(QXmlStreamReader& xml) {
  QString texto;
  int profundidad = 1;
  while (!xml.atEnd() && profundidad > 0) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++profundidad;
      if (xml.name() == QLatin1String("rPh")) {
        xml.skipCurrentElement();
        --profundidad;
      } else if (xml.name() == QLatin1String("t")) {
        texto += xml.readElementText();
        --profundidad;
      }
    } else if (xml.isEndElement()) {
      --profundidad;
    }
  }
  return texto;
}

}  // namespace vd::viewers::xmlLibro
