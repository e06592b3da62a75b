#include "SecretMask.h"

#include <QRegularExpression>

namespace vd::data {

QString enmascararSecretos(const QString& text) {
  static const QRegularExpression connectionKeys(
      QStringLiteral(R"(\b(password|pwd|encryption key|clave)(\s*=\s*)(\{[^}]*\}|"[^"]*"|[^;<'\s][^;<\s]*))"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression recordElements(QStringLiteral(R"((<(Proxy_clave)>)[^<]*(</\2>))"),
                                                 QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression comparedSecrets(QStringLiteral(R"(\b(clave|password)(\s*(=|like)\s*)'(?:[^']|'')*')"),
                                                  QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  out.replace(comparedSecrets, QStringLiteral("\\1\\2'****'"));
  out.replace(connectionKeys, QStringLiteral("\\1\\2****"));
  out.replace(recordElements, QStringLiteral("\\1****\\3"));
  return out;
}

}  // namespace vd::data
