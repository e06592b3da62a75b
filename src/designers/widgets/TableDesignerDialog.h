#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTableWidget;

namespace vd::data {
class Process;
}

namespace vd::designers {

class TablaDisenador;

// TFrmManTabla02, "Tabla": a table definition (or the parameters of a dataset or chart) as a
// grid of fields with the reference of each, the two descriptive expressions, the automatic
// assignments, and for table definitions the maintenance buttons "Sincronizar", "Transformar
// a Formato Nuevo" and "Crear Triggers al Modelo de Negocios". "Aceptar" stores the definition
// with the audit columns; "Cancelar" writes nothing.
class TableDesignerDialog : public QDialog {
  Q_OBJECT
 public:
  TableDesignerDialog(vd::data::Process& process, const QString& tabla, QWidget* parent = nullptr);

  // Loads the row's definition; errors reach the caller, who shows them instead of the dialog.
  void SetActualId(int id);
  TablaDisenador& disenador() { return *disenador_; }
  QTableView* grid() const { return grid_; }
  QTableWidget* asignaciones() const { return asignaciones_; }
  QLabel* estado() const { return estado_; }

  // The reference of the current row: its kind from the menu, its detail from the dialog.
  void elegirTipoReferencia(int tipo);
  void editarDetalleReferencia();

 private:
  void aceptar();
  void mostrarAsignaciones();
  void sincronizar();
  void transformar();
  void crearTriggers();
  int filaActual() const;

  vd::data::Process& process_;
  TablaDisenador* disenador_;
  QTableView* grid_;
  QLineEdit* descriptivo_;
  QLineEdit* descriptivoLargo_;
  QTableWidget* asignaciones_;
  QLabel* estado_;
  QPlainTextEdit* registro_;
};

}  // namespace vd::designers
