#pragma once

#include "app/ObjectKind.h"

namespace vd::app {

// What the ribbon can ask of the document in the active tab. Each viewer says which
// operations it offers; the ribbon never looks at a document's class.
enum class DocumentOperation {
  Agregar,     // add a record / a component
  Actualizar,  // re-run, refresh
  Grabar,      // save
  Importar,
  Exportar,  // workbook export
  ExportarCSV,
  Grafico,     // toggle the chart of a cube
  Configurar,  // "Configuracion"
  FormularioParametros,
  Parametros,
  EditarScript,
};

class DocumentOperations {
 public:
  virtual ~DocumentOperations() = default;
  virtual bool offers(DocumentOperation operation) const = 0;
  virtual void perform(DocumentOperation operation) = 0;
  // The object the document shows (dataset, form, cube ... Id); 0 for none.
  virtual int objectId() const { return 0; }
  // The ribbon kind of the document: none, cube, dataset, chart or form.
  virtual ObjectKind ribbonKind() const { return ObjectKind::None; }
  // A form runtime in design mode may add and save whatever its rights say.
  virtual bool inDesignMode() const { return false; }
  // Run when the document's tab becomes active again (a dataset re-runs its query).
  virtual void refreshOnActivation() {}
  // Asked before the tab closes: a form with unsaved changes asks the user; false keeps
  // the tab open.
  virtual bool canClose() { return true; }
};

}  // namespace vd::app
