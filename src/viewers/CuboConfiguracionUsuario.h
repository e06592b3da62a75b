#pragma once

#include "viewers/PivotField.h"

#include <QString>
#include <optional>
#include <vector>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// How a user left a cube's pivot: the Configuracion document (one Dimension per field with
// its caption, visibility, area and place, order, totals, summary and format, then the chart)
// and its row in configuracion_usuario of the users database (data source 2): object type 1,
// the cube's Id, component "Cubo".
class CuboConfiguracionUsuario {
 public:
  static constexpr int kTipoObjeto = 1;
  static constexpr int kOrigenDato = 2;
  static const QString& componente();  // "Cubo"

  // The chart beside the pivot: its active diagram and where its categories come from.
  struct Grafico {
    enum class Origen { Filas, Columnas };
    QString diagramaActivo;
    Origen origenParaCategorias = Origen::Columnas;
  };

  CuboConfiguracionUsuario(vd::data::Process& process, int idCubo) : FProcess(process), FIdCubo(idCubo) {}

  // The document: the fields from the last to the first, then the chart.
  static QString Escribir(const std::vector<PivotField>& campos, const Grafico& grafico);

  // Applies a document to the fields bound to each Dimension's Campo (a Campo no field is
  // bound to, or a Dimension without one, is skipped). An element that is missing or empty,
  // or whose value cannot be read, keeps the value of the Dimension before; an empty
  // FormatoDeDespliegue is no format. Answers the chart's settings when the document has
  // them (the viewer may use them; they do not change the fields). Raises
  // std::runtime_error for a document that is not well-formed XML, having changed nothing.
  static std::optional<Grafico> Aplicar(const QString& documento, std::vector<PivotField>& campos);

  // The stored document of the session's user; empty when there is none. Raises
  // EDatabaseError.
  QString LeerDocumento();
  // Stores the document, inserting the row the first time. Raises EDatabaseError.
  void GrabarDocumento(const QString& documento);

 private:
  vd::data::Process& FProcess;
  int FIdCubo;
};

}  // namespace vd::viewers
