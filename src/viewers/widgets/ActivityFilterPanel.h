#pragma once

#include "viewers/FiltroActividades.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace vd::viewers {

// The activity filter above the grid of some customer datasets: an employee picked by name,
// the first and last date and, for one of them, the activity type. Enter in any of its
// fields asks for a new run.
class ActivityFilterPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ActivityFilterPanel(QWidget* parent = nullptr);

  // Fills the employee picker and picks the one whose name is nombreActual, if any.
  void setEmpleados(const QList<Empleado>& empleados, const QString& nombreActual);
  void setFiltro(const FiltroActividades& filtro);
  void setTipoVisible(bool visible);
  // The values as they stand; the employee is 0 unless the picker's text is one of its names.
  FiltroActividades filtro() const;

  QComboBox* empleado() const { return empleado_; }
  QDateEdit* fechaInicial() const { return fechaInicial_; }
  QDateEdit* fechaFinal() const { return fechaFinal_; }
  QLineEdit* tipoActividad() const { return tipo_; }

 Q_SIGNALS:
  void ejecutar();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* empleado_;
  QDateEdit* fechaInicial_;
  QDateEdit* fechaFinal_;
  QLabel* tipoLabel_;
  QLineEdit* tipo_;
};

}  // namespace vd::viewers
