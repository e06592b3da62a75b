#pragma once

#include "app/DocumentOperations.h"
#include "viewers/Planilla.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace vd::viewers {

class SheetView;

// TFrmMostrarPlanilla: the stored workbook, its sheets as tabs along the bottom, a formula
// bar above them (the current cell's name and what it holds, editable). The viewer has
// no buttons of its own: the ribbon's "Grabar", "Importar" and "Exportar" call its
// operations. Closing it with unsaved changes asks first.
class SpreadsheetViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  explicit SpreadsheetViewer(vd::data::Process& process, QWidget* parent = nullptr);
  ~SpreadsheetViewer() override;

  void SetActualId(int id);
  int ActualId() const { return planilla_.ActualId(); }
  static QString Funcionalidades() { return Planilla::Funcionalidades(); }

  void Grabar();
  void Importar();
  void Exportar();

  Planilla& planilla() { return planilla_; }
  QTabWidget* hojas() const { return hojas_; }
  SheetView* hojaActual() const;
  QLineEdit* barraFormula() const { return formula_; }

  // Where to read and write workbooks ("" cancels) and the questions: dialogs unless a
  // test answers.
  std::function<QString()> ElegirArchivoParaAbrir;
  std::function<QString()> ElegirArchivoParaGuardar;
  std::function<bool(const QString& pregunta)> Confirmar;

  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  int objectId() const override { return planilla_.ActualId(); }
  vd::app::ObjectKind ribbonKind() const override { return vd::app::ObjectKind::Dataset; }
  bool canClose() override;

 private:
  void mostrarLibro();
  void quitarHojas();
  void mostrarCeldaActual();
  void escribirDesdeBarra();
  void cambiado();
  bool confirmar(const QString& pregunta);

  Planilla planilla_;
  QLabel* nombreCelda_;
  QLineEdit* formula_;
  QTabWidget* hojas_;
};

}  // namespace vd::viewers
