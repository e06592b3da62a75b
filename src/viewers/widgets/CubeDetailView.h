#pragma once

#include "viewers/GridModel.h"
#include "viewers/widgets/ExportFileChooser.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace vd::data {
class TMemDataSet;
}

namespace vd::viewers {

class GridView;

// The rows behind a cell of a cube, in the client's grid (grouping, column filters, totals)
// with their own exports: inside "Detalle de Datos" and in a tab of their own.
class CubeDetailView : public QWidget {
  Q_OBJECT
 public:
  CubeDetailView(std::unique_ptr<vd::data::TMemDataSet> filas, const QString& nombre, const QLocale& locale,
                 QWidget* parent = nullptr);
  ~CubeDetailView() override;

  GridModel& model() { return FModel; }
  GridView* grid() const { return FGrid; }
  const QString& nombre() const { return FNombre; }
  ExportFileChooser Archivo;

  void exportarXlsx();
  void exportarCsv();
  // What the last export said, for the viewer's status bar or a test.
  const QString& mensaje() const { return FMensaje; }

 private:
  void exportar(const QString& titulo, const QString& filtro, const QString& extension,
                const std::function<void(const QString&)>& escribir);

  std::unique_ptr<vd::data::TMemDataSet> FFilas;
  GridModel FModel;
  GridView* FGrid;
  QString FNombre;
  QString FMensaje;
};

}  // namespace vd::viewers
