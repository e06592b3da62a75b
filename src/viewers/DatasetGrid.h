#pragma once

#include "ConjuntoDeDatos.h"
#include "GridModel.h"

#include <functional>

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
  bool EjecutarConsulta(const QString& buscar, const vd::app::LanguageTable* idioma = nullptr);
  // Saves the view, only while a result is open. Answers false (see errorVista()) on an error.
  bool GrabarConfiguracionVista();
  const QString& errorVista() const { return FErrorVista; }

  // Runs the dataset's statement: the viewer runs it on a worker thread with a Cancel in
  // the status bar; unset (the command line, tests) it runs here. An error of the
  // statement reaches EjecutarConsulta's caller either way.
  std::function<void(const std::function<void()>& sentencia)> ejecutorSentencia;

 private:
  vd::data::Process& FProcess;
  ConjuntoDeDatos FConjunto;
  GridModel FModel;
  QString FErrorVista;
  int FFormatosDe = -1;  // the dataset whose column formats the model holds
};

}  // namespace vd::viewers
