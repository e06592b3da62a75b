/*
 * Converts each pivot setting enum to the name stored documents use and back, through one table of
 * value and name pairs per enum that is searched in order.
 */
#include "PivotField.h"

#include <array>
#include <utility>

namespace vd::viewers {

namespace {

// Lookups search by value, so the entries need not follow the order of the enumerators.
constexpr std::array<std::pair<PivotArea, const char*>, 4> kAreas{{
    {PivotArea::Columna, "Columna"},
    {PivotArea::Fila, "Fila"},
    {PivotArea::Filtro, "Filtro"},
    {PivotArea::Dato, "Dato"},
}};
constexpr std::array<std::pair<PivotOrden, const char*>, 3> kOrdenes{{
    {PivotOrden::Ninguno, "Ninguno"},
    {PivotOrden::Ascendente, "Ascendente"},
    {PivotOrden::Descendente, "Descendente"},
}};
constexpr std::array<std::pair<PivotTotales, const char*>, 3> kTotales{{
    {PivotTotales::Automatico, "Automatico"},
    {PivotTotales::Personalizado, "Personalizado"},
    {PivotTotales::Ninguno, "Ninguno"},
}};
// Two stored names contain a space ("Desviacion Estandard", "Desviacion Estandard P"), so they do
// not match the enumerator spellings.
constexpr std::array<std::pair<PivotResumen, const char*>, 10> kResumenes{{
    {PivotResumen::Contar, "Contar"},
    {PivotResumen::Suma, "Suma"},
    {PivotResumen::Minimo, "Minimo"},
    {PivotResumen::Maximo, "Maximo"},
    {PivotResumen::Promedio, "Promedio"},
    {PivotResumen::DesviacionEstandard, "Desviacion Estandard"},
    {PivotResumen::DesviacionEstandardP, "Desviacion Estandard P"},
    {PivotResumen::Varianza, "Varianza"},
    {PivotResumen::VarianzaP, "Varianza P"},
    {PivotResumen::Personalizado, "Personalizado"},
}};

// A value missing from the table yields an empty QString.
template <typename E, size_t N>
QString nombre(const std::array<std::pair<E, const char*>, N>& tabla, E valor) {
  for (const auto& [e, texto] : tabla)
    if (e == valor) return QLatin1String(texto);
  return QString();
}

// The comparison is exact and case-sensitive; unknown or empty text yields nullopt, and callers
// that ignore case must upper-case first.
template <typename E, size_t N>
std::optional<E> desdeNombre(const std::array<std::pair<E, const char*>, N>& tabla, const QString& texto) {
  for (const auto& [e, n] : tabla)
    if (texto == QLatin1String(n)) return e;
  return std::nullopt;
}

}  // namespace

QString nombreArea(PivotArea area) { return nombre(kAreas, area); }
QString nombreOrden(PivotOrden orden) { return nombre(kOrdenes, orden); }
QString nombreTotales(PivotTotales totales) { return nombre(kTotales, totales); }
QString nombreResumen(PivotResumen resumen) { return nombre(kResumenes, resumen); }
std::optional<PivotArea> areaDesdeNombre(const QString& texto) { return desdeNombre(kAreas, texto); }
std::optional<PivotOrden> ordenDesdeNombre(const QString& texto) { return desdeNombre(kOrdenes, texto); }
std::optional<PivotTotales> totalesDesdeNombre(const QString& texto) { return desdeNombre(kTotales, texto); }
std::optional<PivotResumen> resumenDesdeNombre(const QString& texto) { return desdeNombre(kResumenes, texto); }

}  // namespace vd::viewers
