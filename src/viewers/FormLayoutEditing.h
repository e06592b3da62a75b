#pragma once

#include "viewers/FormLayoutModel.h"

#include <QList>
#include <QString>
#include <optional>

namespace vd::viewers {

// What the layout area's customization window does to an arrangement: nodes moved (by
// drag and drop or by the keyboard), grouped and ungrouped, hidden and shown again, their
// captions, sizes and alignment changed. A node is addressed by its path: the indexes of
// the children from the root down (the root's own path is empty). Every operation answers
// false, and leaves the arrangement untouched, when it makes no sense (a path that names
// nothing, an item asked to hold children, a group moved into itself).
class FormLayoutEditing {
 public:
  using Ruta = QList<int>;
  // Where a dragged node falls relative to the node under the pointer.
  enum class Posicion { Antes, Despues, Dentro };

  explicit FormLayoutEditing(FormLayoutModel model) : model_(std::move(model)) {}
  const FormLayoutModel& model() const { return model_; }

  LayoutNode* nodo(const Ruta& ruta);
  const LayoutNode* nodo(const Ruta& ruta) const;
  // Groups and page controls hold children; items and labels do not.
  static bool contieneHijos(const LayoutNode& nodo) {
    return nodo.kind == LayoutNode::Kind::Grupo || nodo.kind == LayoutNode::Kind::Pestanas;
  }

  // Moves a node under a group at an index (counted before the move); answers the node's
  // new path in *nueva when given.
  bool mover(const Ruta& desde, const Ruta& padre, int indice, Ruta* nueva = nullptr);
  // A drop on a node: before or after it among its siblings, or inside it at the end.
  bool soltar(const Ruta& desde, const Ruta& sobre, Posicion posicion, Ruta* nueva = nullptr);
  // One place up or down among the siblings; out of its group, right after it.
  bool subir(const Ruta& ruta, Ruta* nueva = nullptr);
  bool bajar(const Ruta& ruta, Ruta* nueva = nullptr);
  bool sacarDelGrupo(const Ruta& ruta, Ruta* nueva = nullptr);

  // Puts sibling nodes into a new group where the first of them stood; answers its path.
  bool agrupar(const QList<Ruta>& rutas, Ruta* grupo = nullptr);
  // A new empty group at the end of a group (a new page when the parent is a page control).
  bool nuevoGrupo(const Ruta& padre, Ruta* grupo = nullptr);
  // The children of a group take its place; the group goes.
  bool desagrupar(const Ruta& ruta);
  // Removes an empty group or a label (components are hidden, never removed here).
  bool eliminar(const Ruta& ruta);

  bool ocultar(const Ruta& ruta, bool oculto);
  bool setTitulo(const Ruta& ruta, const QString& titulo);
  bool setMostrarTitulo(const Ruta& ruta, bool mostrar);
  bool setHorizontal(const Ruta& ruta, bool horizontal);
  bool setTamano(const Ruta& ruta, int ancho, int alto);
  bool setAlineacion(const Ruta& ruta, LayoutNode::Alineacion alineacion);
  bool setColor(const Ruta& ruta, const QString& color);

  // The path of the node of a name (items "Item" + component).
  std::optional<Ruta> rutaDe(const QString& nombre) const;

 private:
  QString nombreLibre(const QString& base) const;
  FormLayoutModel model_;
};

}  // namespace vd::viewers
