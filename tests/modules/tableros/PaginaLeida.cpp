/*
 * Parses a dashboard page with libxml2's HTML parser and, in the constructor, reads each inline
 * script's chart configuration back as a JSON object. For every script without src, the
 * constructor finds the text after the chart constructor call and uses finDeObjeto to cut out the
 * balanced object. Scripts whose object cannot be cut or parsed go to errores_ instead of
 * graficos_. textos runs XPath queries over the document the constructor keeps, and the destructor
 * frees that document. grafico and campo only read the collected objects.
 */
#include "PaginaLeida.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

namespace vd::test {

namespace {

// The header stores documento_ as void* and includes no libxml2 header, so this cast restores the
// type for each libxml2 call.
htmlDocPtr doc(void* p) { return static_cast<htmlDocPtr>(p); }

// Where the object that opens at `desde` ends (after its closing brace), skipping the insides
// of strings; -1 when it does not close.
qsizetype finDeObjeto(const QString& texto, qsizetype desde) {
  if (desde >= texto.size() || texto[desde] != QLatin1Char('{')) return -1;
  int profundidad = 0;
  bool enCadena = false;
  for (qsizetype i = desde; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (enCadena) {
      // A backslash skips the next character, so an escaped quote inside a string does not end the
      // string.
      if (c == QLatin1Char('\\'))
        ++i;
      else if (c == QLatin1Char('"'))
        enCadena = false;
    } else if (c == QLatin1Char('"')) {
      enCadena = true;
    } else if (c == QLatin1Char('{')) {
      ++profundidad;
    } else if (c == QLatin1Char('}') && --profundidad == 0) {
      return i + 1;
    }
  }
  return -1;
}

}  // namespace

PaginaLeida::PaginaLeida(const QByteArray& html) {
  // HTML_PARSE_NONET keeps libxml2 off the network. Errors and warnings are not printed, so tests
  // see only the tree.
  documento_ = htmlReadMemory(html.constData(), int(html.size()), "tablero.html", "UTF-8",
                              HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!documento_) return;
  for (const QString& script : textos(QStringLiteral("//script[not(@src)]"))) {
    const qsizetype inicio = script.indexOf(QLatin1String("new FusionCharts("));
    // desde is computed even when inicio is -1. The next line then sets fin to -1, so that desde
    // is never used to cut.
    const qsizetype desde = inicio + qsizetype(sizeof("new FusionCharts(") - 1);
    const qsizetype fin = inicio < 0 ? -1 : finDeObjeto(script, desde);
    // A script without the constructor call, or with an object that never closes, is recorded
    // whole as an error.
    if (fin < 0) {
      errores_ << script;
      continue;
    }
    QJsonParseError error{};
    // Only the cut object is parsed, so the closing ");" and any code after it do not affect the
    // result.
    const QJsonDocument json = QJsonDocument::fromJson(script.mid(desde, fin - desde).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
      errores_ << error.errorString() + QStringLiteral(": ") + script;
    else
      graficos_ << json.object();
  }
}

PaginaLeida::~PaginaLeida() {
  if (documento_) xmlFreeDoc(doc(documento_));
}

QStringList PaginaLeida::textos(const QString& xpath) const {
  QStringList salida;
  if (!documento_) return salida;
  xmlXPathContextPtr contexto = xmlXPathNewContext(doc(documento_));
  const QByteArray expresion = xpath.toUtf8();
  xmlXPathObjectPtr resultado =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expresion.constData()), contexto);
  // resultado is null for an expression that does not evaluate, and nodesetval is null for a
  // result that is not a node set. Both cases give an empty list.
  if (resultado && resultado->nodesetval) {
    for (int i = 0; i < resultado->nodesetval->nodeNr; ++i) {
      // For an attribute node, xmlNodeGetContent gives the attribute's value. That is how queries
      // ending in @src or @charset return text.
      xmlChar* texto = xmlNodeGetContent(resultado->nodesetval->nodeTab[i]);
      salida << QString::fromUtf8(reinterpret_cast<const char*>(texto));
      xmlFree(texto);
    }
  }
  xmlXPathFreeObject(resultado);
  xmlXPathFreeContext(contexto);
  return salida;
}

QJsonObject PaginaLeida::grafico(const QString& renderAt) const {
  for (const QJsonObject& g : graficos_)
    if (g.value(QLatin1String("renderAt")).toString() == renderAt) return g;
  return {};
}

QStringList PaginaLeida::campo(const QJsonArray& items, const QString& clave) {
  QStringList salida;
  // An item that is not an object, or that lacks the key, adds an empty string, so the result
  // keeps one entry per item.
  for (const QJsonValue& item : items) salida << item.toObject().value(clave).toString();
  return salida;
}

}  // namespace vd::test
