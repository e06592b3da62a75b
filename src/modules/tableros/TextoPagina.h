#pragma once

#include <QString>

namespace vd::modules::tableros {

// How a text read from a database is written into a dashboard page, one function per place
// it lands in. Nothing from the data reaches the page without passing through one of them,
// so a name with "<", quotes, a backslash or "</script>" stays a name.
class TextoPagina {
 public:
  // Element content and attribute values: & < > " ' as character references.
  static QString html(const QString& texto);
  // The inside of a double-quoted string of the charts' data sources, which sit in a script
  // element: the JSON escapes, and < > & as \u escapes so that no "</script>" or "<!--" can
  // end the element, U+2028 and U+2029 escaped for older script parsers.
  static QString json(const QString& texto);

  // Contractor names of the billing dashboard as element content: escaped, then á é í ó ú ñ
  // (either case) written as the entities of the small letters.
  static QString contratistaHtml(const QString& nombre);
  // Executive names of the opportunities dashboard: á é í ó ú (either case) lose their accent
  // as small letters and ñ (either case) becomes the small ñ; as element content the ñ is the
  // entity "&ntilde;".
  static QString ejecutivoHtml(const QString& nombre);
  static QString ejecutivo(const QString& nombre);
  // Sales stage names: á and ó (either case) as a and o.
  static QString etapa(const QString& nombre);
};

}  // namespace vd::modules::tableros
