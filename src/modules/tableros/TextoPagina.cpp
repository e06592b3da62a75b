/*
 * Escapes database text for the places a dashboard page puts it, and folds accents in names. html
 * and json work character by character into a new string. The name helpers combine html with
 * reemplazar, a case-insensitive letter-for-text substitution, and the order of the two steps
 * decides whether the added entities survive.
 */
#include "modules/tableros/TextoPagina.h"

namespace vd::modules::tableros {

namespace {

// Every occurrence of each letter, in either case, replaced by its text.
QString reemplazar(QString texto, std::initializer_list<std::pair<QChar, QLatin1StringView>> cambios) {
  // The pairs are applied in the given order, each over the whole text, and every match is
  // case-insensitive, so a capital accented letter gets the same replacement as the small one.
  for (const auto& [letra, por] : cambios) texto.replace(letra, por, Qt::CaseInsensitive);
  return texto;
}

}  // namespace

QString TextoPagina::html(const QString& texto) {
  QString salida;
  // The input size is only a lower bound; each escaped character adds four to five characters.
  salida.reserve(texto.size());
  for (const QChar c : texto) {
    switch (c.unicode()) {
      case '&': salida += QLatin1String("&amp;"); break;
      case '<': salida += QLatin1String("&lt;"); break;
      case '>': salida += QLatin1String("&gt;"); break;
      case '"': salida += QLatin1String("&quot;"); break;
      case '\'': salida += QLatin1String("&#39;"); break;
      default: salida += c;
    }
  }
  return salida;
}

QString TextoPagina::json(const QString& texto) {
  QString salida;
  salida.reserve(texto.size());
  for (const QChar c : texto) {
    const char16_t u = c.unicode();
    switch (u) {
      case '"': salida += QLatin1String("\\\""); break;
      case '\\': salida += QLatin1String("\\\\"); break;
      case '\n': salida += QLatin1String("\\n"); break;
      case '\r': salida += QLatin1String("\\r"); break;
      case '\t': salida += QLatin1String("\\t"); break;
      case '<':
      case '>':
      case '&':
      case 0x2028:
      case 0x2029: salida += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')); break;
      default:
        if (u < 0x20)
          salida += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
          salida += c;
    }
  }
  return salida;
}

QString TextoPagina::contratistaHtml(const QString& nombre) {
  // Escaping comes first: adding the entities first would turn their "&" into "&amp;" and show the
  // entity text on the page.
  return reemplazar(html(nombre), {{QChar(0xE1), QLatin1String("&aacute;")},
                                   {QChar(0xE9), QLatin1String("&eacute;")},
                                   {QChar(0xED), QLatin1String("&iacute;")},
                                   {QChar(0xF3), QLatin1String("&oacute;")},
                                   {QChar(0xFA), QLatin1String("&uacute;")},
                                   {QChar(0xF1), QLatin1String("&ntilde;")}});
}

QString TextoPagina::ejecutivo(const QString& nombre) {
  QString texto = reemplazar(nombre, {{QChar(0xE1), QLatin1String("a")},
                                      {QChar(0xE9), QLatin1String("e")},
                                      {QChar(0xED), QLatin1String("i")},
                                      {QChar(0xF3), QLatin1String("o")},
                                      {QChar(0xFA), QLatin1String("u")}});
  // This replacement is case-sensitive and only turns the capital ñ into the small one; the
  // earlier pairs leave ñ alone.
  return texto.replace(QChar(0xD1), QChar(0xF1));
}

QString TextoPagina::ejecutivoHtml(const QString& nombre) {
  // The ñ entity is added after html for the same reason as in contratistaHtml, so its "&" is not
  // escaped again.
  return html(ejecutivo(nombre)).replace(QChar(0xF1), QLatin1String("&ntilde;"));
}

QString TextoPagina::etapa(const QString& nombre) {
  return reemplazar(nombre, {{QChar(0xE1), QLatin1String("a")}, {QChar(0xF3), QLatin1String("o")}});
}

}  // namespace vd::modules::tableros
