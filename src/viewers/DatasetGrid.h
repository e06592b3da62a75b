#pragma once

#include "ConjuntoDeDatos.h"
#include "GridModel.h"

#include <functional>
#include <optional>

namespace vd::data {
class CargaPorPartes;
}

namespace vd::app {
class LanguageTable;
}

namespace vd::viewers {

// A dataset run into its grid with the user's saved view: what the dataset viewer shows,
// without a window. The viewer and the command line go through the same steps: the view
// is saved before a re-run while a result is open, the grid is rebuilt on the new result,
// captions are translated and the saved view is read back.
class DatasetGrid {
 public:
  DatasetGrid(vd::data::Process& process, const SharedFormRecords& compartidos);

  void SetActualId(int id) { FConjunto.SetActualId(id); }
  ConjuntoDeDatos& conjunto() { return FConjunto; }
  GridModel& model() { return FModel; }
  const GridModel& model() const { return FModel; }
  bool abierto() const { return FModel.dataSet() != nullptr; }

  // Runs the dataset with the search text. Answers whether a saved view was applied
  // (false: the view sizes every column to its content). An error of the statement
  // reaches the caller and leaves the grid detached; an error of saving or reading the
  // view does not stop the run: it is kept in errorVista() for the viewer to show.
  //
  // The rows reach the grid in parts as they come (see recibirFilas): the first part binds
  // the model, with the captions translated and the saved view applied; sorting, filtering,
  // grouping and totalizers, the saved view's included, take effect when the load ends.
  bool EjecutarConsulta(const QString& buscar, const vd::app::LanguageTable* idioma = nullptr);
  // While a run loads on a worker thread: takes the rows that came since the last call into
  // the grid. Called on this thread (the executor calls it when it is told that rows came).
  void recibirFilas();
  // Told on this thread after rows reached the grid; `primeras` the first time of a run.
  std::function<void(bool primeras)> alRecibirFilas;
  // Saves the view, only while a result is open. Answers false (see errorVista()) on an error.
  bool GrabarConfiguracionVista();
  const QString& errorVista() const { return FErrorVista; }

  // Runs the dataset's statement: the viewer runs it on a worker thread with a Cancel in
  // the status bar, calling recibirFilas whenever the load says rows came; unset (the
  // command line, tests) it runs here. An error of the statement reaches EjecutarConsulta's
  // caller either way.
  std::function<void(const std::function<void()>& sentencia, vd::data::CargaPorPartes& carga)> ejecutorSentencia;

 private:
  vd::data::Process& FProcess;
  ConjuntoDeDatos FConjunto;
  GridModel FModel;
  QString FErrorVista;
  int FFormatosDe = -1;  // the dataset whose column formats the model holds
  // The run loading now, and what its first part applies.
  struct Carga {
    vd::data::CargaPorPartes* partes = nullptr;
    const vd::app::LanguageTable* idioma = nullptr;
    QString vista;  // the saved view's document, read before the load
    bool aplicada = false;
    std::optional<GridModel::EstadoVista> estado;
  };
  std::optional<Carga> FCarga;
};

}  // namespace vd::viewers
