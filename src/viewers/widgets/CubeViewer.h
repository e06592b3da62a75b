#pragma once

#include "app/DocumentOperations.h"
#include "app/InterfaceTexts.h"
#include "app/ObjectKind.h"
#include "viewers/CuboRuntime.h"
#include "viewers/widgets/ExportFileChooser.h"

#include <QWidget>
#include <functional>
#include <memory>

class QDateEdit;
class QPushButton;
class QSplitter;

namespace vd::app {
class ProgressReporter;
}
namespace vd::data {
class CargaPorPartes;
}

namespace vd::viewers {

class CubeChart;
class CubeDetailView;
class PivotFieldAreas;
class PivotView;

// TFrmMostrarCubo: a cube in a tab. The field list above, the pivot grid, and the chart
// below it behind a splitter; "Exportar" writes the pivot as a workbook, a double click on a
// cell shows the rows behind it ("Detalle de Datos"), from where they open in a tab of their
// own. The user's arrangement of the fields is kept when the tab closes.
class CubeViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  CubeViewer(vd::data::Process& process, QWidget* parent = nullptr);
  ~CubeViewer() override;

  std::function<void(const QString&)> EjecutaCallBack;
  vd::app::PermisoOtorgado PermisoOtorgado;
  // Where a run shows the rows coming, with a Cancel; none reads them without showing it.
  vd::app::ProgressReporter* Progreso = nullptr;
  // The session's interface texts, for what the status bar says (none: the Spanish ones).
  const vd::app::InterfaceTexts* Textos = nullptr;
  // Opens the rows of a cell in a tab; none leaves only the dialog.
  std::function<void(QWidget* documento, const QString& titulo)> AbrirPestana;
  // Shows an error; a message box unless a caller (a test) takes it.
  std::function<void(const QString&)> Informar;
  // "Detalle de Datos" is shown modally unless a caller (a test) takes it.
  std::function<void(CubeDetailView&)> MostrarDialogoDetalle;
  ExportFileChooser Archivo;

  // Loading under the hourglass: the cube, its run when it loads at once, the user's
  // arrangement, and the response time in the status bar.
  void SetActualId(int id);
  int ActualId() const { return FRuntime.ActualId(); }
  QString Nombre() const { return FRuntime.Nombre(); }
  CuboRuntime& runtime() { return FRuntime; }

  void Actualizar();
  void Exportar();
  void Configurar();
  bool GraficoVisible() const { return FGraficoVisible; }
  void SetGraficoVisible(bool visible);
  // The rows behind a cell of the grid (its line and column).
  void MostrarDetalle(int fila, int columna);
  void AbrirDetalleEnPestana(int fila, int columna);

  PivotView* vista() const { return FVista; }
  PivotFieldAreas* areas() const { return FAreas; }
  CubeChart* grafico() const { return FGrafico; }
  QPushButton* botonGrafico() const { return FBotonGrafico; }

  // DocumentOperations
  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  int objectId() const override { return ActualId(); }
  vd::app::ObjectKind ribbonKind() const override { return vd::app::ObjectKind::Cube; }
  void refreshOnActivation() override;

 private:
  void leerFilas(const std::function<void()>& lectura, vd::data::CargaPorPartes& carga,
                 const std::function<void()>& recibir);
  QString filasLeidas() const;
  QString frase(vd::app::InterfaceTexts::Frase f) const;
  bool permitido(int funcionalidad) const;
  void pivotCambio();
  void mostrarPivot();
  void informar(const QString& mensaje);
  std::unique_ptr<CubeDetailView> detalle(int fila, int columna);

  CuboRuntime FRuntime;
  PivotFieldAreas* FAreas;
  PivotView* FVista;
  CubeChart* FGrafico;
  QSplitter* FDivisor;
  QPushButton* FBotonExportar;
  QPushButton* FBotonGrafico;
  QWidget* FPanelPeriodo;
  QDateEdit* FDesde;
  QDateEdit* FHasta;
  bool FGraficoVisible = false;
  int FAltoGrilla = 300;  // the pivot's height while the chart shows
};

}  // namespace vd::viewers
