#pragma once

#include "PivotField.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vd::viewers {

// What a cell keeps of the values summarised in it: enough to give every summary type and
// to merge two cells into their total. The squares are taken around a shift (the column's
// first value) so that variances of large amounts keep their digits.
struct PivotAccumulator {
  qint64 n = 0;  // values that are not null
  double suma = 0;
  double cuadrados = 0;  // sum of (value - shift)^2
  double minimo = std::numeric_limits<double>::infinity();
  double maximo = -std::numeric_limits<double>::infinity();

  void agregar(double v, double desplazamiento, bool extremos, bool dispersion) {
    ++n;
    suma += v;
    if (extremos) {
      minimo = std::min(minimo, v);
      maximo = std::max(maximo, v);
    }
    if (dispersion) {
      const double d = v - desplazamiento;
      cuadrados += d * d;
    }
  }

  void unir(const PivotAccumulator& o) {
    n += o.n;
    suma += o.suma;
    cuadrados += o.cuadrados;
    minimo = std::min(minimo, o.minimo);
    maximo = std::max(maximo, o.maximo);
  }

  // The summary of the cell; none for a cell without values (Contar gives 0), and the sample
  // forms need two values.
  std::optional<double> valor(PivotResumen resumen, double desplazamiento) const {
    if (resumen == PivotResumen::Contar) return double(n);
    if (n == 0) return std::nullopt;
    const auto varianza = [&](bool muestra) -> std::optional<double> {
      if (muestra && n < 2) return std::nullopt;
      const double d = suma - double(n) * desplazamiento;
      const double v = (cuadrados - d * d / double(n)) / double(muestra ? n - 1 : n);
      return std::max(0.0, v);
    };
    switch (resumen) {
      case PivotResumen::Minimo: return minimo;
      case PivotResumen::Maximo: return maximo;
      case PivotResumen::Promedio: return suma / double(n);
      case PivotResumen::Varianza: return varianza(true);
      case PivotResumen::VarianzaP: return varianza(false);
      case PivotResumen::DesviacionEstandard: {
        const auto v = varianza(true);
        return v ? std::optional<double>(std::sqrt(*v)) : std::nullopt;
      }
      case PivotResumen::DesviacionEstandardP: {
        const auto v = varianza(false);
        return v ? std::optional<double>(std::sqrt(*v)) : std::nullopt;
      }
      default: return suma;
    }
  }
};

inline bool necesitaExtremos(PivotResumen r) { return r == PivotResumen::Minimo || r == PivotResumen::Maximo; }
inline bool necesitaDispersion(PivotResumen r) {
  return r == PivotResumen::Varianza || r == PivotResumen::VarianzaP || r == PivotResumen::DesviacionEstandard ||
         r == PivotResumen::DesviacionEstandardP;
}

}  // namespace vd::viewers
