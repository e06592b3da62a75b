#pragma once

#include "viewers/PivotField.h"

#include <QString>
#include <optional>
#include <vector>

namespace vd::designers {

// The cube definition kept in cubo.Datos: which columns of the dataset's result the cube's
// pivot shows, and where. The designer writes the XML form,
//   <Datos> <Cubo> TotalGeneralFilas TotalGeneralColumnas MostrarGrafico OrientacionGrafico </Cubo>
//           <Dimension> Campo Visible Ubicacion Totales Formato TIPO_TOTAL </Dimension> ... </Datos>
// older cubes keep a key=value record listing the columns by area instead ("FiltroItems=1;
// Filtro1=Region;ColumnaItems=...;FilaItems=...;ValorItems=...;").
class CuboDefinicion {
 public:
  struct Dimension {
    QString campo;
    bool visible = false;
    QString ubicacion;  // "Columna", "Dato", "Fila" or "Filtro" as written, in any letter case
    bool totales = false;
    QString formato;
    QString tipoTotal;  // "Contar", "Maximo", "Minimo", "Promedio" or "Suma" as written; may be empty

    bool operator==(const Dimension&) const = default;
  };

  // The Cubo element's switches; none when the text has no Cubo element.
  std::optional<bool> totalGeneralFilas;
  std::optional<bool> totalGeneralColumnas;
  std::vector<Dimension> dimensiones;

  // A text holding "?xml" is the XML form; any other one the key=value record.
  static bool esXml(const QString& texto);

  // Reads the XML form: the children of the root element, names compared without regard
  // to letter case, elements it does not know skipped. An element a Dimension (or Cubo)
  // lacks reads as an empty one, and a flag that is not a number reads as 0. Raises
  // std::runtime_error for a text that is not well-formed XML.
  static CuboDefinicion leerXml(const QString& texto);

  // The XML form as the designer stores it: every element of Cubo and of each Dimension,
  // TIPO_TOTAL in capitals (older readers look for it so), indented as QDomDocument does.
  static QString escribirXml(bool totalGeneralFilas, bool totalGeneralColumnas,
                             const std::vector<Dimension>& dimensiones);
};

// What the cube viewer makes of a definition: one pivot field per Dimension (or per entry
// of the key=value record), in the text's order, and the grand-total switches the text
// sets (none leaves the pivot's switch as it is).
struct CamposDelCubo {
  std::vector<vd::viewers::PivotField> campos;
  std::optional<bool> totalGeneralFilas;
  std::optional<bool> totalGeneralColumnas;
};

// The viewer's reading of a definition. XML: each Dimension becomes a field bound to Campo,
// in the area Ubicacion names (the filter area for a name it does not know), visible unless
// Visible is 0, automatic totals unless Totales is 0, with Formato and the summary TIPO_TOTAL
// names (sum for a name it does not know). Key=value: visible fields in the filter, column,
// row and data areas in that order; a data entry "Dias" is skipped and the other data fields
// show "#,#.00". Each field's place in its area follows the order of creation. Raises
// std::runtime_error for an XML text that is not well-formed.
CamposDelCubo camposDelCubo(const QString& datos);

// The area and summary names of the definition, read without regard to letter case.
std::optional<vd::viewers::PivotArea> areaDeUbicacion(const QString& ubicacion);
std::optional<vd::viewers::PivotResumen> resumenDeTipoTotal(const QString& tipoTotal);

}  // namespace vd::designers
