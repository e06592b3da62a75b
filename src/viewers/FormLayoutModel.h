#pragma once

#include "app/IniText.h"
#include "viewers/FormLayoutText.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vd::viewers {

// One place of a form's layout area: a group that stacks its children (vertically, or
// side by side in a row), a group whose children show as tabs, the item of one component
// with its caption, or a label of the area itself (its text, and the field it stands for
// when it is linked to one).
struct LayoutNode {
  enum class Kind { Grupo, Pestanas, Item, Etiqueta };
  enum class Alineacion { Izquierda, Cliente, Derecha };  // items: natural width left, stretched, right

  Kind kind = Kind::Grupo;
  QString name;     // items: "Item" + component name
  QString caption;  // groups: frame title or tab caption; items: the caption left of the editor
  bool captionVisible = true;
  bool horizontal = false;  // groups: children side by side
  bool hidden = false;      // kept in the text, not shown
  int width = 0;            // items: 0 keeps the component's own size
  int height = 0;
  Alineacion alineacion = Alineacion::Izquierda;
  QString campo;  // labels: the linked field, shown blue and underlined
  QString color;  // labels: the background as "#rrggbb"; empty for the form's own
  std::vector<LayoutNode> children;

  bool isItem() const { return kind == Kind::Item; }
  // The component an item places ("ItemCampo1" places "Campo1").
  QString componentName() const;
};

// Where the components of a form go: a tree of groups and items under one root group,
// read from and written to the layout text's own section, so that a stored arrangement
// comes back by item name. The component list stays in its own section (FormLayoutText).
class FormLayoutModel {
 public:
  static const QString kSeccion;  // "Disposicion del Formulario"

  // The arrangement stored in the text, with every listed component that the stored
  // arrangement does not place added at the end of the root; without a stored arrangement
  // one column of the components in layout order. Captions of new items come from
  // captionOf (a field's label, nothing for grids and buttons).
  template <class CaptionOf>
  static FormLayoutModel read(const vd::app::IniText& text, const QList<ComponenteLayout>& components,
                              CaptionOf captionOf) {
    FormLayoutModel model = readStored(text);
    for (const ComponenteLayout& c : components) {
      const QString item = itemName(c.nombre);
      if (!model.find(item)) model.root_.children.push_back(newItem(c, captionOf(c)));
    }
    model.dropItemsNotIn(components);
    return model;
  }
  // The stored arrangement alone (an empty root when the text has none).
  static FormLayoutModel readStored(const vd::app::IniText& text);
  // Writes the arrangement into the text's own section.
  void write(vd::app::IniText& text) const;

  static QString itemName(const QString& component) { return QStringLiteral("Item") + component; }
  static LayoutNode newItem(const ComponenteLayout& component, const QString& caption);

  LayoutNode& root() { return root_; }
  const LayoutNode& root() const { return root_; }
  LayoutNode* find(const QString& name);
  const LayoutNode* find(const QString& name) const;
  // The components of the visible items in reading order (the keyboard's order).
  QStringList componentOrder() const;

 private:
  void dropItemsNotIn(const QList<ComponenteLayout>& components);
  LayoutNode root_;
};

}  // namespace vd::viewers
