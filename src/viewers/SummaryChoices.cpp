/*
 * Supplies what the totals dialog offers. funciones builds its list once and hands back the same
 * vector on every call. formatos builds its list anew on each call, writing each pattern's sample
 * value through NumberFormat with the caller's decimal point and group separator, so the examples
 * match the reader's locale.
 */
#include "SummaryChoices.h"

#include "NumberFormat.h"

namespace vd::viewers {

const std::vector<SummaryChoices::Funcion>& SummaryChoices::funciones() {
  // Dialog order: sum, minimum, maximum, count, average.
  static const std::vector<Funcion> all = {
      {SummaryKind::Suma, QStringLiteral("Suma")},         {SummaryKind::Minimo, QStringLiteral("Mínimo")},
      {SummaryKind::Maximo, QStringLiteral("Máximo")},     {SummaryKind::Contar, QStringLiteral("Contar")},
      {SummaryKind::Promedio, QStringLiteral("Promedio")},
  };
  return all;
}

std::vector<SummaryChoices::Formato> SummaryChoices::formatos(QChar decimalPoint, QChar groupSeparator) {
  const auto ejemplo = [&](const QString& patron, double value) {
    return NumberFormat(patron).format(value, decimalPoint, groupSeparator);
  };
  return {
      {QStringLiteral("#,#"), ejemplo(QStringLiteral("#,#"), 1234)},
      {QStringLiteral("#,#.00"), ejemplo(QStringLiteral("#,#.00"), 1234.56)},
      {QStringLiteral("0.0 %"), ejemplo(QStringLiteral("0.0 %"), 12.3)},
      // Dates, and anything else a minimum or maximum finds, as the column writes them.
      {QString(), QStringLiteral("dd-mm-aaaa")},
  };
}

}  // namespace vd::viewers
