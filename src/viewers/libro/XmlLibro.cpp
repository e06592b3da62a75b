/*
 * Helpers for reading workbook XML with QXmlStreamReader: an attribute looked up by name, the text
 * of a string item built from its "t" elements, and the format code for a numeric format id.
 */
#include "viewers/libro/XmlLibro.h"

#include <QXmlStreamReader>

namespace vd::viewers::xmlLibro {

// Empty when the attribute is absent, which callers cannot tell apart from an empty value.
QString atributo(const QXmlStreamReader& xml, QLatin1String nombre) {
  for (const auto& a : xml.attributes())
    if (a.name() == nombre) return a.value().toString();
  return QString();
}

// Call it with the reader on the item's start element; it reads up to the matching end, joining
// every "t" element, including those nested in runs, and skipping "rPh" subtrees. readElementText
// and skipCurrentElement consume their own end tags, hence the decrement after each.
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

// Any id not listed gives "General".
QString formatoIncorporado(int id) {
  switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 14: return QStringLiteral("mm-dd-yy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("General");
  }
}

}  // namespace vd::viewers::xmlLibro
