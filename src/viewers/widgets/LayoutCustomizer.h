#pragma once

#include "viewers/FormLayoutEditing.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace vd::app {
class ColorButton;
}

namespace vd::viewers {

// The layout area's customization window: the form's arrangement as a tree, where groups,
// page controls, items and labels are moved by drag and drop (or Alt+arrows), grouped and
// ungrouped, hidden (unticked) and shown again, and their captions, sizes, alignment and
// colours changed. Every change goes to the form at once, so the form shows it and its
// undo (Ctrl+Z, Ctrl+Y) takes it back.
class LayoutCustomizer : public QDialog {
  Q_OBJECT
 public:
  using Ruta = FormLayoutEditing::Ruta;

  explicit LayoutCustomizer(QWidget* parent = nullptr);

  // The arrangement as the form has it, and where a changed one goes.
  std::function<FormLayoutModel()> disposicion;
  std::function<void(const FormLayoutModel&)> aplicar;
  std::function<void(bool rehacer)> deshacer;

  // Shows the form's arrangement again, keeping the selected node.
  void refrescar();
  QTreeWidget* arbol() const { return arbol_; }
  // A drop of the node at `desde` on the node at `sobre` (what the tree's drag and drop does).
  bool soltar(const Ruta& desde, const Ruta& sobre, FormLayoutEditing::Posicion posicion);
  // The node of a tree entry.
  static Ruta rutaDe(const QTreeWidgetItem* item);
  QTreeWidgetItem* entradaDe(const Ruta& ruta) const;
  void seleccionar(const Ruta& ruta);

 private:
  // Runs an edit on the form's arrangement; when it changes something the form gets it and
  // the node at *seleccion (when given) stays selected.
  bool editar(const std::function<bool(FormLayoutEditing&, Ruta*)>& edicion);
  void llenar(QTreeWidgetItem* parent, const LayoutNode& node, const Ruta& ruta);
  void mostrarPropiedades();
  void entradaCambiada(QTreeWidgetItem* item, int column);
  QList<Ruta> seleccionadas() const;
  Ruta actual() const;
  void agrupar();
  void nuevoGrupo();

  QTreeWidget* arbol_;
  QLineEdit* titulo_;
  QCheckBox* mostrarTitulo_;
  QCheckBox* horizontal_;
  QSpinBox* ancho_;
  QSpinBox* alto_;
  QComboBox* alineacion_;
  vd::app::ColorButton* color_;
  QLabel* tipo_;
  QPushButton* agrupar_;
  QPushButton* desagrupar_;
  QPushButton* eliminar_;
  bool llenando_ = false;
};

}  // namespace vd::viewers
