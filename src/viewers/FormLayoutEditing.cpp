/*
 * Edits a FormLayoutModel that it owns, addressing nodes by index paths that nodo resolves from
 * the root. mover is the core operation: soltar, subir, bajar and sacarDelGrupo only turn a
 * request into a parent path and an index counted before the move. mover then corrects that index
 * and the target path for the removal. Grouping, ungrouping and deleting rearrange a parent's
 * children vector directly, and the setters change one field of one node after checking its kind.
 * Paths held elsewhere go stale after any structural change, so the new path is handed back
 * through the optional out-parameter.
 */
#include "FormLayoutEditing.h"

#include <algorithm>
#include <functional>

namespace vd::viewers {

namespace {

// Whether `ruta` is `ancestro` or lies below it.
bool dentroDe(const FormLayoutEditing::Ruta& ruta, const FormLayoutEditing::Ruta& ancestro) {
  // Only the ancestor's length is compared, so the empty path is an ancestor of every path.
  return ruta.size() >= ancestro.size() && std::equal(ancestro.begin(), ancestro.end(), ruta.begin());
}

bool mismosPadres(const QList<FormLayoutEditing::Ruta>& rutas) {
  for (const auto& r : rutas)
    if (r.isEmpty() || r.size() != rutas.first().size() || !std::equal(r.begin(), r.end() - 1, rutas.first().begin()))
      return false;
  return true;
}

}  // namespace

LayoutNode* FormLayoutEditing::nodo(const Ruta& ruta) {
  LayoutNode* n = &model_.root();
  for (int i : ruta) {
    // Any index out of range, negatives included, yields null rather than a node.
    if (i < 0 || size_t(i) >= n->children.size()) return nullptr;
    n = &n->children[size_t(i)];
  }
  return n;
}

const LayoutNode* FormLayoutEditing::nodo(const Ruta& ruta) const {
  // Reuses the non-const walk, which reads the tree and changes nothing.
  return const_cast<FormLayoutEditing*>(this)->nodo(ruta);
}

bool FormLayoutEditing::mover(const Ruta& desde, const Ruta& padre, int indice, Ruta* nueva) {
  // Refuses to move the root, and refuses to move a node into itself or its own subtree, which
  // would make it its own ancestor.
  if (desde.isEmpty() || dentroDe(padre, desde)) return false;
  const LayoutNode* origen = nodo(desde);
  LayoutNode* destino = nodo(padre);
  if (!origen || !destino || !contieneHijos(*destino)) return false;
  // Out-of-range indexes land at the ends: -3 becomes 0, and a large index becomes the children
  // count.
  indice = std::clamp(indice, 0, int(destino->children.size()));
  const Ruta padreOrigen = desde.mid(0, desde.size() - 1);
  // Taking the node out shifts the later siblings and, when the target lies after it
  // under the same parent, the target's own path.
  Ruta padreFinal = padre;
  // Example: moving {1} into {3,0} removes root child 1, so the target becomes {2,0}. A target
  // before the node, or in another branch, keeps its path.
  if (padreFinal.size() > padreOrigen.size() && dentroDe(padreFinal, padreOrigen) &&
      padreFinal[padreOrigen.size()] > desde.last())
    --padreFinal[padreOrigen.size()];
  // Under the same parent, moving index 1 to index 3 becomes index 2 once the node is removed. An
  // index equal to the node's own place means no move, and it is answered as success with the old
  // path.
  if (padre == padreOrigen && indice > desde.last()) --indice;
  if (padre == padreOrigen && indice == desde.last()) {
    if (nueva) *nueva = desde;
    return true;
  }
  // The node is copied before the erase, because origen points into the vector that the erase
  // shifts.
  LayoutNode movido = *origen;
  auto& hermanos = nodo(padreOrigen)->children;
  hermanos.erase(hermanos.begin() + desde.last());
  // The target is looked up again by the corrected path, since the erase shifts elements and
  // destino may no longer point at the intended node.
  LayoutNode* final = nodo(padreFinal);
  final->children.insert(final->children.begin() + std::min(indice, int(final->children.size())), std::move(movido));
  if (nueva) *nueva = padreFinal << std::min(indice, int(final->children.size()) - 1);
  return true;
}

bool FormLayoutEditing::soltar(const Ruta& desde, const Ruta& sobre, Posicion posicion, Ruta* nueva) {
  const LayoutNode* objetivo = nodo(sobre);
  if (!objetivo) return false;
  // A drop on the root always goes inside it, at the end. A drop inside an item or a label is
  // refused.
  if (posicion == Posicion::Dentro || sobre.isEmpty()) {
    if (!contieneHijos(*objetivo)) return false;
    return mover(desde, sobre, int(objetivo->children.size()), nueva);
  }
  const Ruta padre = sobre.mid(0, sobre.size() - 1);
  // Antes takes the target's own index and Despues the next one; mover then adjusts for the
  // removal.
  return mover(desde, padre, sobre.last() + (posicion == Posicion::Despues ? 1 : 0), nueva);
}

bool FormLayoutEditing::subir(const Ruta& ruta, Ruta* nueva) {
  if (ruta.isEmpty() || ruta.last() == 0 || !nodo(ruta)) return false;
  // The index last-1 lies below the node's own index, so mover needs no correction.
  return mover(ruta, ruta.mid(0, ruta.size() - 1), ruta.last() - 1, nueva);
}

bool FormLayoutEditing::bajar(const Ruta& ruta, Ruta* nueva) {
  if (ruta.isEmpty() || !nodo(ruta)) return false;
  const Ruta padre = ruta.mid(0, ruta.size() - 1);
  if (size_t(ruta.last()) + 1 >= nodo(padre)->children.size()) return false;
  // The index is two ahead because it counts before the move: from 1, index 3 becomes 2 after the
  // removal, which is just after the next sibling. The last child was already refused above.
  return mover(ruta, padre, ruta.last() + 2, nueva);
}

bool FormLayoutEditing::sacarDelGrupo(const Ruta& ruta, Ruta* nueva) {
  if (ruta.size() < 2 || !nodo(ruta)) return false;
  const Ruta grupo = ruta.mid(0, ruta.size() - 1);
  // Example: {0,2,1} goes to parent {0} at index 3, right after its group {0,2}.
  return mover(ruta, grupo.mid(0, grupo.size() - 1), grupo.last() + 1, nueva);
}

QString FormLayoutEditing::nombreLibre(const QString& base) const {
  // Counts up from 1 until no node anywhere in the tree has the name, as in "Grupo1" then
  // "Grupo2". The lookup ignores case.
  for (int n = 1;; ++n)
    if (const QString nombre = base + QString::number(n); !model_.find(nombre)) return nombre;
}

bool FormLayoutEditing::agrupar(const QList<Ruta>& rutas, Ruta* grupo) {
  if (rutas.isEmpty() || !mismosPadres(rutas)) return false;
  QList<Ruta> ordenadas = rutas;
  std::sort(ordenadas.begin(), ordenadas.end());
  // Sorted and deduplicated so the children keep their order inside the group and none is taken
  // twice.
  ordenadas.erase(std::unique(ordenadas.begin(), ordenadas.end()), ordenadas.end());
  const Ruta padre = ordenadas.first().mid(0, ordenadas.first().size() - 1);
  LayoutNode* contenedor = nodo(padre);
  if (!contenedor) return false;
  for (const Ruta& r : ordenadas)
    if (!nodo(r)) return false;
  LayoutNode nuevo;
  nuevo.kind = LayoutNode::Kind::Grupo;
  nuevo.name = nombreLibre(QStringLiteral("Grupo"));
  nuevo.caption = nuevo.name;
  nuevo.captionVisible = false;
  for (const Ruta& r : ordenadas) nuevo.children.push_back(contenedor->children[size_t(r.last())]);
  // Erasing from the highest index down keeps the lower indexes valid. The group then goes at the
  // smallest index, which no erase has shifted.
  for (auto it = ordenadas.crbegin(); it != ordenadas.crend(); ++it)
    contenedor->children.erase(contenedor->children.begin() + it->last());
  const int lugar = ordenadas.first().last();
  contenedor->children.insert(contenedor->children.begin() + lugar, std::move(nuevo));
  if (grupo) *grupo = padre + Ruta{lugar};
  return true;
}

bool FormLayoutEditing::nuevoGrupo(const Ruta& padre, Ruta* grupo) {
  LayoutNode* contenedor = nodo(padre);
  if (!contenedor || !contieneHijos(*contenedor)) return false;
  LayoutNode nuevo;
  const bool pagina = contenedor->kind == LayoutNode::Kind::Pestanas;
  nuevo.name = nombreLibre(pagina ? contenedor->name + QStringLiteral("Pagina") : QStringLiteral("Grupo"));
  // A page takes the page control's name plus "Pagina", and its caption is numbered by the new
  // count: a control with two pages gets "Pagina3". A plain group reuses its name as caption and
  // hides it.
  nuevo.caption = pagina ? QStringLiteral("Pagina%1").arg(contenedor->children.size() + 1) : nuevo.name;
  nuevo.captionVisible = pagina;
  contenedor->children.push_back(std::move(nuevo));
  if (grupo) *grupo = padre + Ruta{int(contenedor->children.size() - 1)};
  return true;
}

bool FormLayoutEditing::desagrupar(const Ruta& ruta) {
  const LayoutNode* grupo = nodo(ruta);
  if (ruta.isEmpty() || !grupo || !contieneHijos(*grupo)) return false;
  LayoutNode* padre = nodo(ruta.mid(0, ruta.size() - 1));
  // An empty page may still be dissolved, which simply removes it.
  if (padre->kind == LayoutNode::Kind::Pestanas && !grupo->children.empty()) {
    // Pages hold groups: the children of a page go to the page control's parent instead.
    return false;
  }
  // The children are copied before the erase destroys the group that holds them.
  std::vector<LayoutNode> hijos = grupo->children;
  padre->children.erase(padre->children.begin() + ruta.last());
  padre->children.insert(padre->children.begin() + ruta.last(), hijos.begin(), hijos.end());
  return true;
}

bool FormLayoutEditing::eliminar(const Ruta& ruta) {
  const LayoutNode* n = nodo(ruta);
  // Items and nodes with children are refused, so only empty groups, empty page controls and
  // labels can be removed.
  if (ruta.isEmpty() || !n || n->isItem() || !n->children.empty()) return false;
  auto& hermanos = nodo(ruta.mid(0, ruta.size() - 1))->children;
  hermanos.erase(hermanos.begin() + ruta.last());
  return true;
}

bool FormLayoutEditing::ocultar(const Ruta& ruta, bool oculto) {
  LayoutNode* n = nodo(ruta);
  if (ruta.isEmpty() || !n) return false;
  n->hidden = oculto;
  return true;
}

bool FormLayoutEditing::setTitulo(const Ruta& ruta, const QString& titulo) {
  LayoutNode* n = nodo(ruta);
  if (!n) return false;
  n->caption = titulo;
  return true;
}

bool FormLayoutEditing::setMostrarTitulo(const Ruta& ruta, bool mostrar) {
  LayoutNode* n = nodo(ruta);
  if (!n || n->kind == LayoutNode::Kind::Etiqueta) return false;
  n->captionVisible = mostrar;
  return true;
}

bool FormLayoutEditing::setHorizontal(const Ruta& ruta, bool horizontal) {
  LayoutNode* n = nodo(ruta);
  if (!n || n->kind != LayoutNode::Kind::Grupo) return false;
  n->horizontal = horizontal;
  return true;
}

bool FormLayoutEditing::setTamano(const Ruta& ruta, int ancho, int alto) {
  LayoutNode* n = nodo(ruta);
  if (!n || ruta.isEmpty() || n->kind == LayoutNode::Kind::Grupo) return false;
  // Both sizes are held to 0..10000, the same range readStored accepts. The root and groups take
  // no size.
  n->width = std::clamp(ancho, 0, 10000);
  n->height = std::clamp(alto, 0, 10000);
  return true;
}

bool FormLayoutEditing::setAlineacion(const Ruta& ruta, LayoutNode::Alineacion alineacion) {
  LayoutNode* n = nodo(ruta);
  if (!n || !n->isItem()) return false;
  n->alineacion = alineacion;
  return true;
}

bool FormLayoutEditing::setColor(const Ruta& ruta, const QString& color) {
  LayoutNode* n = nodo(ruta);
  if (!n || n->kind != LayoutNode::Kind::Etiqueta) return false;
  n->color = color;
  return true;
}

std::optional<FormLayoutEditing::Ruta> FormLayoutEditing::rutaDe(const QString& nombre) const {
  std::optional<Ruta> encontrada;
  std::function<void(const LayoutNode&, const Ruta&)> buscar = [&](const LayoutNode& n, const Ruta& ruta) {
    if (encontrada) return;
    // Searches in pre-order and ignores case. The first match wins, and an empty name matches
    // nothing.
    if (!nombre.isEmpty() && n.name.compare(nombre, Qt::CaseInsensitive) == 0) {
      encontrada = ruta;
      return;
    }
    for (size_t i = 0; i < n.children.size(); ++i) buscar(n.children[i], ruta + Ruta{int(i)});
  };
  buscar(model_.root(), {});
  return encontrada;
}

}  // namespace vd::viewers
