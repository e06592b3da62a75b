#pragma once

#include <QString>

namespace vd::data {
class Process;
}
namespace vd::app {
class UserConfigurationRow;
}

namespace vd::viewers {

class GridModel;

// The grid view configuration: the CONFIGURACION_VISTA document that keeps how a user
// arranged a dataset's grid (column order, widths and grouping, the filter, the
// totalizers), and its row in configuracion_usuario (one per user and dataset: object type
// 6, component "Grilla"). Columns are named by field, totalizers by column caption.
class GridViewDocument {
 public:
  static constexpr int kTipoObjeto = 6;
  static const QString& componente();  // "Grilla"

  GridViewDocument(vd::data::Process& process, int idConjunto) : FProcess(process), FIdConjunto(idConjunto) {}

  // The document of the grid as it stands.
  static QString Escribir(const GridModel& model);
  // Applies a document: totalizers are replaced by those it lists, the columns it names
  // get their width and grouping level and move to the listed positions, its filter is
  // loaded when it still fits the columns (else dropped without a word). Names not found
  // are skipped. A document that is not well-formed XML raises std::runtime_error with the
  // parser's message, after what was read before the fault has been applied.
  static void Aplicar(const QString& documento, GridModel& model);

  // Stores the document of the grid, inserting the row the first time. The document is
  // bound as a statement parameter. Raises EDatabaseError.
  void GrabarConfiguracionVista(const GridModel& model);
  // Reads and applies the stored document. Answers false when there is none (or it is
  // blank): the view then sizes every column to its content. Raises EDatabaseError, or
  // std::runtime_error for a document that cannot be parsed.
  bool LeerConfiguracionVista(GridModel& model);
  // The stored document, empty when there is none or it is blank.
  QString LeerVista();

  QString LeerDocumento();
  void GrabarDocumento(const QString& documento);
  // The grid views live with the user's configuration: in the local model cache while
  // the session works on it (data source 1 is then the cache), otherwise in the users
  // database (data source 2), so a user without a cache still keeps his views.
  int origenDato() const;

 private:
  vd::app::UserConfigurationRow fila() const;
  vd::data::Process& FProcess;
  int FIdConjunto;
};

}  // namespace vd::viewers
