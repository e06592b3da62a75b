#pragma once

#include <QString>
#include <optional>

namespace vd::viewers {

// The settings of one field of a cube's pivot: what the cube definition, the user's stored
// configuration and the designer read and write, and what the pivot engine computes from.
enum class PivotArea { Fila, Columna, Filtro, Dato };
enum class PivotOrden { Ninguno, Ascendente, Descendente };
enum class PivotTotales { Automatico, Personalizado, Ninguno };
enum class PivotResumen {
  Contar,
  Suma,
  Minimo,
  Maximo,
  Promedio,
  DesviacionEstandard,
  DesviacionEstandardP,
  Varianza,
  VarianzaP,
  Personalizado
};

struct PivotField {
  QString campo;   // the column of the cube's result the field is bound to
  QString titulo;  // the caption; the column's name when empty
  bool visible = true;
  PivotArea area = PivotArea::Filtro;
  int posicion = 0;                           // place within its area, from 0
  PivotOrden orden = PivotOrden::Ascendente;  // Ninguno: as the members come in the result
  PivotTotales totales = PivotTotales::Automatico;
  PivotResumen resumen = PivotResumen::Suma;
  QString formato;  // display format of the values ("#,##0.00", "dd-mm-yyyy"); empty: as they come

  QString rotulo() const { return titulo.isEmpty() ? campo : titulo; }

  // A visible field bound to a column, in an area at a place.
  static PivotField en(const QString& campo, PivotArea area, int posicion = 0,
                       PivotResumen resumen = PivotResumen::Suma) {
    PivotField f;
    f.campo = campo;
    f.area = area;
    f.posicion = posicion;
    f.resumen = resumen;
    return f;
  }
};

// The names the stored documents use ("Fila", "Ascendente", "Automatico", "Desviacion
// Estandard P"). Reading compares exactly; the readers that ignore case upper-case first.
QString nombreArea(PivotArea area);
QString nombreOrden(PivotOrden orden);
QString nombreTotales(PivotTotales totales);
QString nombreResumen(PivotResumen resumen);
std::optional<PivotArea> areaDesdeNombre(const QString& nombre);
std::optional<PivotOrden> ordenDesdeNombre(const QString& nombre);
std::optional<PivotTotales> totalesDesdeNombre(const QString& nombre);
std::optional<PivotResumen> resumenDesdeNombre(const QString& nombre);

}  // namespace vd::viewers
