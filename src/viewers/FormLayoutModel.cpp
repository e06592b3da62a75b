/*
 * Stores a form's layout tree as numbered keys in one INI-style section and reads it back. write
 * numbers the nodes depth-first, parents before children, and each node names its parent's number.
 * readStored rebuilds the tree in that order and copes with bad entries by skipping them or
 * hanging them under the root. componentOrder and dropItemsNotIn walk the same tree, one to list
 * the visible components and the other to remove items whose component is no longer listed.
 */
#include "FormLayoutModel.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace vd::viewers {

const QString FormLayoutModel::kSeccion = QStringLiteral("Disposicion del Formulario");

namespace {

const char* kindWord(LayoutNode::Kind kind) {
  switch (kind) {
    case LayoutNode::Kind::Grupo: return "grupo";
    case LayoutNode::Kind::Pestanas: return "pestanas";
    case LayoutNode::Kind::Item: return "item";
    case LayoutNode::Kind::Etiqueta: return "etiqueta";
  }
  // Reached only for a value outside the enumeration.
  return "grupo";
}

// Matching ignores case. A word that names no kind answers false and leaves kind unchanged.
bool kindOfWord(const QString& word, LayoutNode::Kind& kind) {
  for (LayoutNode::Kind k :
       {LayoutNode::Kind::Grupo, LayoutNode::Kind::Pestanas, LayoutNode::Kind::Item, LayoutNode::Kind::Etiqueta}) {
    if (word.compare(QLatin1String(kindWord(k)), Qt::CaseInsensitive) == 0) {
      kind = k;
      return true;
    }
  }
  return false;
}

const char* alignmentWord(LayoutNode::Alineacion a) {
  switch (a) {
    case LayoutNode::Alineacion::Izquierda: return "izquierda";
    case LayoutNode::Alineacion::Cliente: return "cliente";
    case LayoutNode::Alineacion::Derecha: return "derecha";
  }
  return "izquierda";
}

LayoutNode::Alineacion alignmentOfWord(const QString& word) {
  if (word.compare(QLatin1String("cliente"), Qt::CaseInsensitive) == 0) return LayoutNode::Alineacion::Cliente;
  if (word.compare(QLatin1String("derecha"), Qt::CaseInsensitive) == 0) return LayoutNode::Alineacion::Derecha;
  // Any other word, the empty one included, reads as left alignment.
  return LayoutNode::Alineacion::Izquierda;
}

// A template so that one body serves both the const and the non-const find.
template <class Node>
Node* findNode(Node& node, const QString& name) {
  // Searches in pre-order and ignores case. The first match wins, and an empty name never matches.
  if (!name.isEmpty() && node.name.compare(name, Qt::CaseInsensitive) == 0) return &node;
  for (auto& child : node.children)
    if (Node* found = findNode(child, name)) return found;
  return nullptr;
}

}  // namespace

QString LayoutNode::componentName() const {
  // Drops the four letters of "Item", so "ItemCampo1" gives "Campo1". Other kinds and other names
  // answer empty.
  return kind == Kind::Item && name.startsWith(QLatin1String("Item"), Qt::CaseInsensitive) ? name.mid(4) : QString();
}

LayoutNode FormLayoutModel::newItem(const ComponenteLayout& component, const QString& caption) {
  LayoutNode item;
  item.kind = LayoutNode::Kind::Item;
  item.name = itemName(component.nombre);
  item.caption = caption;
  item.captionVisible = !caption.isEmpty();
  // Grids and memos take the width of the form; the others keep their own size.
  item.alineacion = component.tipo == QLatin1String("conjunto-datos") ? LayoutNode::Alineacion::Cliente
                                                                      : LayoutNode::Alineacion::Izquierda;
  item.width = component.ancho;
  item.height = component.alto;
  return item;
}

FormLayoutModel FormLayoutModel::readStored(const vd::app::IniText& text) {
  FormLayoutModel model;
  // A missing or non-positive count gives an empty root group.
  const qint64 count = text.readInteger(kSeccion, QStringLiteral("Nodos"), 0);
  if (count <= 0) return model;
  // Nodes come parents first; each names its parent by number (0 for the root itself).
  std::vector<std::vector<size_t>> paths(size_t(count) + 1);  // node number -> child indexes from the root
  std::vector<bool> present(size_t(count) + 1, false);
  QSet<QString> names;
  for (qint64 k = 1; k <= count; ++k) {
    auto read = [&](const char* key) { return text.read(kSeccion, QLatin1String(key) + QString::number(k)); };
    auto number = [&](const char* key, qint64 fallback) {
      return text.readInteger(kSeccion, QLatin1String(key) + QString::number(k), fallback);
    };
    LayoutNode node;
    // Entries with an unknown or missing kind are skipped. Their number stays absent, so children
    // that name them go under the root.
    if (!kindOfWord(read("TipoNodo"), node.kind)) continue;
    node.name = read("NombreNodo");
    node.caption = read("TituloNodo");
    node.captionVisible = number("MostrarTitulo", 1) != 0;
    node.horizontal = number("Horizontal", 0) != 0;
    node.hidden = number("Oculto", 0) != 0;
    node.width = int(qBound(qint64(0), number("Ancho", 0), qint64(10000)));
    node.height = int(qBound(qint64(0), number("Alto", 0), qint64(10000)));
    node.alineacion = alignmentOfWord(read("Alineacion"));
    node.campo = read("CampoEtiqueta");
    // Any colour that is not "#" plus six characters is dropped, leaving the form's own
    // background.
    if (const QString color = read("ColorEtiqueta"); color.size() == 7 && color.startsWith(QLatin1Char('#')))
      node.color = color;
    const qint64 parent = number("PadreNodo", 0);
    // Only entry 1, when it is a group with parent 0, replaces the root. Otherwise entry 1 is
    // placed under the default root like any other node.
    if (k == 1 && parent == 0 && node.kind == LayoutNode::Kind::Grupo) {
      node.children.clear();
      model.root_ = node;
      present[1] = true;
      continue;
    }
    // Items with an empty name, or a name already seen ignoring case, are skipped, so each
    // component is placed at most once.
    if (node.isItem() && (node.name.isEmpty() || names.contains(node.name.toLower()))) continue;
    if (node.isItem()) names.insert(node.name.toLower());
    // A parent that is missing, later or an item puts the node under the root.
    LayoutNode* target = &model.root_;
    std::vector<size_t> path;
    // A parent of 1 always lands in the root, whether or not entry 1 became the root.
    if (parent > 1 && parent < k && present[size_t(parent)]) {
      LayoutNode* candidate = &model.root_;
      // Walking the stored indexes stays valid because nodes are only appended during the read,
      // never removed or reordered.
      for (size_t index : paths[size_t(parent)]) candidate = &candidate->children[index];
      // Items and labels cannot hold children, so their would-be children go under the root.
      if (!candidate->isItem() && candidate->kind != LayoutNode::Kind::Etiqueta) {
        target = candidate;
        path = paths[size_t(parent)];
      }
    }
    path.push_back(target->children.size());
    target->children.push_back(std::move(node));
    paths[size_t(k)] = std::move(path);
    present[size_t(k)] = true;
  }
  return model;
}

void FormLayoutModel::write(vd::app::IniText& text) const {
  int k = 0;
  std::function<void(const LayoutNode&, int)> put = [&](const LayoutNode& node, int parent) {
    // Numbering is pre-order from 1, so every parent has a smaller number than its children, which
    // readStored requires.
    const int self = ++k;
    const QString n = QString::number(self);
    text.write(kSeccion, QStringLiteral("TipoNodo") + n, QLatin1String(kindWord(node.kind)));
    text.write(kSeccion, QStringLiteral("NombreNodo") + n, node.name);
    text.writeInteger(kSeccion, QStringLiteral("PadreNodo") + n, parent);
    text.write(kSeccion, QStringLiteral("TituloNodo") + n, node.caption);
    text.writeInteger(kSeccion, QStringLiteral("MostrarTitulo") + n, node.captionVisible ? 1 : 0);
    text.writeInteger(kSeccion, QStringLiteral("Horizontal") + n, node.horizontal ? 1 : 0);
    text.writeInteger(kSeccion, QStringLiteral("Oculto") + n, node.hidden ? 1 : 0);
    text.writeInteger(kSeccion, QStringLiteral("Ancho") + n, node.width);
    text.writeInteger(kSeccion, QStringLiteral("Alto") + n, node.height);
    text.write(kSeccion, QStringLiteral("Alineacion") + n, QLatin1String(alignmentWord(node.alineacion)));
    // The label keys are written only for labels, and an empty colour is not written at all.
    if (node.kind == LayoutNode::Kind::Etiqueta) {
      text.write(kSeccion, QStringLiteral("CampoEtiqueta") + n, node.campo);
      if (!node.color.isEmpty()) text.write(kSeccion, QStringLiteral("ColorEtiqueta") + n, node.color);
    }
    for (const LayoutNode& child : node.children) put(child, self);
  };
  put(root_, 0);
  // The count is written last, once the walk has numbered every node.
  text.writeInteger(kSeccion, QStringLiteral("Nodos"), k);
}

LayoutNode* FormLayoutModel::find(const QString& name) { return findNode(root_, name); }
const LayoutNode* FormLayoutModel::find(const QString& name) const { return findNode(root_, name); }

QStringList FormLayoutModel::componentOrder() const {
  QStringList order;
  std::function<void(const LayoutNode&)> walk = [&](const LayoutNode& node) {
    // A hidden group hides its whole subtree. Labels add nothing, since they are not items and
    // have no children.
    if (node.hidden) return;
    if (node.isItem()) {
      order << node.componentName();
      return;
    }
    for (const LayoutNode& child : node.children) walk(child);
  };
  walk(root_);
  return order;
}

void FormLayoutModel::dropItemsNotIn(const QList<ComponenteLayout>& components) {
  QSet<QString> wanted;
  for (const ComponenteLayout& c : components) wanted.insert(itemName(c.nombre).toLower());
  std::function<void(LayoutNode&)> prune = [&](LayoutNode& node) {
    auto& children = node.children;
    // Only items are removed, and groups stay even when this leaves them empty. Names are compared
    // ignoring case, as find does.
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const LayoutNode& child) {
                                    return child.isItem() && !wanted.contains(child.name.toLower());
                                  }),
                   children.end());
    for (LayoutNode& child : children) prune(child);
  };
  prune(root_);
}

}  // namespace vd::viewers
