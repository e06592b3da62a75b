#include "LocalAddress.h"

#include <QRegularExpression>

namespace vd::tunnel {

bool esDireccionLocal(const QString& direccion) {
  static const QRegularExpression ipv4Local(
      QStringLiteral(
          R"(^(::ffff:)?127\.(25[0-5]|2[0-4]\d|1?\d?\d)\.(25[0-5]|2[0-4]\d|1?\d?\d)\.(25[0-5]|2[0-4]\d|1?\d?\d)$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QString d = direccion.trimmed();
  return d.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || d == QLatin1String("::1") ||
         ipv4Local.match(d).hasMatch();
}

}  // namespace vd::tunnel
