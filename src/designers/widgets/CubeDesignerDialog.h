#pragma once

#include "viewers/PivotField.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableView;

namespace vd::data {
class Process;
}

namespace vd::designers {

class CuboDisenador;

// TFrmManCubo03, "Configurar Cubo": the field list of a cube's definition in a grid (the
// column's name, whether it shows, its totals, area, format and summary) and the two
// grand-total boxes. "Aceptar" stores the definition (stored mode) or leaves the changed
// fields to the caller (on-screen mode) and closes with OK; "Cancelar" changes nothing.
class CubeDesignerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CubeDesignerDialog(vd::data::Process& process, QWidget* parent = nullptr);

  // Stored mode: loads the cube's definition over its dataset's columns. An error opening
  // the statement reaches the caller, who shows it instead of the dialog.
  void SetActualId(int id);
  int ActualId() const;
  // On-screen mode: the fields of the pivot on the screen and its grand-total switches;
  // after "Aceptar" the caller takes disenador().CamposAceptados() and the two switches.
  void SetCubo(const std::vector<vd::viewers::PivotField>& campos, bool totalGeneralFilas, bool totalGeneralColumnas);
  QString Datos() const;
  void SetDatos(const QString& texto);

  CuboDisenador& disenador() { return *disenador_; }
  QTableView* grid() const { return grid_; }

 private:
  void aceptar();
  void mostrarTotalesGenerales();
  void ajustarColumnas();
  CuboDisenador* disenador_;
  QTableView* grid_;
  QCheckBox* totalFilas_;
  QCheckBox* totalColumnas_;
  QPushButton* aceptar_;
};

}  // namespace vd::designers
