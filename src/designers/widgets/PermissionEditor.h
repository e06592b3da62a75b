#pragma once

#include "designers/PermisoEditor.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vd::data {
class Process;
}

namespace vd::designers {

// TFrmManPermiso01, "Permiso": one permission of a group in a tab. The group, the object
// type, an object of that type and one of its functionalities are chosen from lists; the two
// boxes grant it in the desktop and in the web client. "Grabar" stores it (PermisoEditor);
// "Sincronizar" copies the activity log and counts the rows in the status line.
class PermissionEditor : public QWidget {
 public:
  explicit PermissionEditor(vd::data::Process& process, QWidget* parent = nullptr);

  // Tests answer the message boxes instead of a person.
  std::function<void(const QString&)> Informar;

  // Reads the row named by "IdRegistro" of the shared parameter record and shows it;
  // errors reach the caller.
  void Abrir();
  void Grabar();
  void Sincronizar();

  PermisoEditor& editor() { return editor_; }
  QComboBox* grupos() const { return grupos_; }
  QComboBox* tipos() const { return tipos_; }
  QComboBox* objetos() const { return objetos_; }
  QComboBox* funcionalidades() const { return funcionalidades_; }
  QCheckBox* habilitado() const { return habilitado_; }
  QCheckBox* habilitadoWeb() const { return habilitadoWeb_; }
  QLabel* estado() const { return estado_; }

 private:
  static void llenar(QComboBox* combo, const QList<PermisoEditor::Opcion>& opciones, int elegida);
  void mostrarTipo();
  void mostrar();
  void informar(const QString& mensaje);
  bool conErrores(const std::function<void()>& accion);

  PermisoEditor editor_;
  QComboBox* grupos_;
  QComboBox* tipos_;
  QComboBox* objetos_;
  QComboBox* funcionalidades_;
  QCheckBox* habilitado_;
  QCheckBox* habilitadoWeb_;
  QPushButton* grabar_;
  QPushButton* sincronizar_;
  QLabel* estado_;
  bool mostrando_ = false;  // the lists are being filled from the editor, not chosen by the user
};

}  // namespace vd::designers
