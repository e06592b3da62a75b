/*
 * Exercises FormLayoutEditing, which edits a FormLayoutModel tree addressed by Ruta paths, lists
 * of child indexes from the root. Drops and keyboard moves answer the moved node's new path, and
 * each refused edit returns false and leaves the tree as it was. Node properties are set only
 * where they apply and survive writing to IniText and reading back. The helpers build a small tree
 * and render it as one line, so each case compares a whole shape.
 */
#include "viewers/FormLayoutEditing.h"

#include <gtest/gtest.h>

using vd::viewers::FormLayoutEditing;
using vd::viewers::FormLayoutModel;
using vd::viewers::LayoutNode;
using Ruta = FormLayoutEditing::Ruta;
using Posicion = FormLayoutEditing::Posicion;

namespace {

// Items are named Item plus the component; forma strips that prefix again when it renders them.
LayoutNode item(const char* componente) {
  LayoutNode n;
  n.kind = LayoutNode::Kind::Item;
  n.name = QStringLiteral("Item") + QLatin1String(componente);
  return n;
}

// The kind is left as LayoutNode sets it by default; the page control test changes it afterwards.
LayoutNode grupo(const char* nombre, std::vector<LayoutNode> hijos) {
  LayoutNode n;
  n.name = QLatin1String(nombre);
  n.children = std::move(hijos);
  return n;
}

// root: A, B, Datos{C, D}, E
FormLayoutModel ejemplo() {
  FormLayoutModel m;
  m.root().children = {item("A"), item("B"), grupo("Datos", {item("C"), item("D")}), item("E")};
  return m;
}

// The tree as one line: names, groups with their children in braces, hidden ones with "~".
QString forma(const LayoutNode& n) {
  QString s = (n.hidden ? QStringLiteral("~") : QString()) + n.name;
  // Items and labels end the rendering without braces. remove takes every "Item" out of the name.
  if (n.isItem() || n.kind == LayoutNode::Kind::Etiqueta) return s.remove(QStringLiteral("Item"));
  QStringList hijos;
  for (const LayoutNode& c : n.children) hijos << forma(c);
  return s + QLatin1Char('{') + hijos.join(QLatin1Char(',')) + QLatin1Char('}');
}
QString forma(const FormLayoutEditing& e) { return forma(e.model().root()); }

}  // namespace

// The new path is counted after the node leaves its old place. Moving A after E gives {3}.
// Dropping A into Datos shifts the group from 2 to 1, so A ends at {1, 2}. A drop onto itself
// still succeeds and changes nothing.
TEST(FormLayoutEditing, DropsPutTheNodeWhereThePointerSaysAndAnswerItsNewPlace) {
  struct Caso {
    Ruta desde, sobre;
    Posicion posicion;
    const char* forma;
    Ruta nueva;
  } casos[] = {
      {{0}, {3}, Posicion::Despues, "{B,Datos{C,D},E,A}", {3}},
      {{3}, {0}, Posicion::Antes, "{E,A,B,Datos{C,D}}", {0}},
      {{0}, {2}, Posicion::Dentro, "{B,Datos{C,D,A},E}", {1, 2}},  // the group's path shifts
      {{2, 1}, {0}, Posicion::Antes, "{D,A,B,Datos{C},E}", {0}},
      {{2, 0}, {3}, Posicion::Despues, "{A,B,Datos{D},E,C}", {4}},
      {{1}, {2, 0}, Posicion::Despues, "{A,Datos{C,B,D},E}", {1, 1}},
      {{1}, {1}, Posicion::Despues, "{A,B,Datos{C,D},E}", {1}},  // onto itself: nothing moves
  };
  for (const Caso& c : casos) {
    FormLayoutEditing e(ejemplo());
    Ruta nueva;
    ASSERT_TRUE(e.soltar(c.desde, c.sobre, c.posicion, &nueva)) << c.forma;
    EXPECT_EQ(forma(e), QLatin1String(c.forma));
    EXPECT_EQ(nueva, c.nueva) << c.forma;
  }
}

// Each refused edit returns false, and the final shape shows the tree unchanged.
TEST(FormLayoutEditing, RefusesMovesThatBreakTheTree) {
  FormLayoutEditing e(ejemplo());
  EXPECT_FALSE(e.soltar({2}, {2, 0}, Posicion::Antes));  // a group into itself
  EXPECT_FALSE(e.soltar({0}, {1}, Posicion::Dentro));    // an item holds nothing
  EXPECT_FALSE(e.soltar({9}, {1}, Posicion::Antes));     // nothing there
  EXPECT_FALSE(e.mover({}, {2}, 0));                     // the root stays
  EXPECT_EQ(forma(e), QStringLiteral("{A,B,Datos{C,D},E}"));
}

// subir at the top and bajar at the bottom refuse. sacarDelGrupo puts D right after its former
// group, at {3}, and refuses a node that is already at the root.
TEST(FormLayoutEditing, TheKeyboardMovesUpDownAndOutOfAGroup) {
  FormLayoutEditing e(ejemplo());
  Ruta r;
  EXPECT_FALSE(e.subir({0}));
  EXPECT_TRUE(e.bajar({0}, &r));
  EXPECT_EQ(r, (Ruta{1}));
  EXPECT_EQ(forma(e), QStringLiteral("{B,A,Datos{C,D},E}"));
  EXPECT_FALSE(e.bajar({3}));
  EXPECT_TRUE(e.sacarDelGrupo({2, 1}, &r));
  EXPECT_EQ(r, (Ruta{3}));
  EXPECT_EQ(forma(e), QStringLiteral("{B,A,Datos{C},D,E}"));
  EXPECT_FALSE(e.sacarDelGrupo({1}));
}

// agrupar needs siblings. Given in either order, B and E go into Grupo1 in tree order, at the
// lower of their paths. nuevoGrupo takes the next number, Grupo2. eliminar removes only empty
// groups, and desagrupar puts a group's children in its place.
TEST(FormLayoutEditing, GroupingUngroupingAndRemoving) {
  FormLayoutEditing e(ejemplo());
  Ruta g;
  EXPECT_FALSE(e.agrupar({{0}, {2, 0}}));  // not siblings
  ASSERT_TRUE(e.agrupar({{3}, {1}}, &g));
  EXPECT_EQ(g, (Ruta{1}));
  EXPECT_EQ(forma(e), QStringLiteral("{A,Grupo1{B,E},Datos{C,D}}"));
  ASSERT_TRUE(e.nuevoGrupo({}, &g));
  EXPECT_EQ(e.nodo(g)->name, QStringLiteral("Grupo2"));
  EXPECT_FALSE(e.eliminar({1}));  // not empty
  EXPECT_TRUE(e.eliminar(g));
  EXPECT_FALSE(e.eliminar({0}));  // components are hidden, not removed
  ASSERT_TRUE(e.desagrupar({1}));
  EXPECT_EQ(forma(e), QStringLiteral("{A,B,E,Datos{C,D}}"));
  EXPECT_FALSE(e.desagrupar({0}));
}

// On a page control, nuevoGrupo adds a page named after the control plus PaginaN, captioned
// PaginaN. Moving A into it leaves the first page empty, but the page is kept.
TEST(FormLayoutEditing, PagesOfAPageControlAndTheirNames) {
  FormLayoutModel m;
  LayoutNode paginas = grupo("Paginas1", {grupo("Paginas1Pagina1", {item("A")})});
  paginas.kind = LayoutNode::Kind::Pestanas;
  m.root().children = {paginas};
  FormLayoutEditing e(m);
  Ruta pagina;
  ASSERT_TRUE(e.nuevoGrupo({0}, &pagina));
  EXPECT_EQ(e.nodo(pagina)->name, QStringLiteral("Paginas1Pagina2"));
  EXPECT_EQ(e.nodo(pagina)->caption, QStringLiteral("Pagina2"));
  EXPECT_FALSE(e.desagrupar({0, 0}));  // a page with children stays a page
  EXPECT_TRUE(e.soltar({0, 0, 0}, pagina, Posicion::Dentro));
  EXPECT_EQ(forma(e), QStringLiteral("{Paginas1{Paginas1Pagina1{},Paginas1Pagina2{A}}}"));
}

// Each setter refuses a node where its property means nothing: horizontal only on groups, size and
// alignment only on items, color only on the label, and hiding never on the root. The hidden flag,
// caption, width, alignment and color are checked again after a round trip through IniText. rutaDe
// finds ItemD ignoring case and answers nothing for an unknown name.
TEST(FormLayoutEditing, PropertiesGoOnlyWhereTheyMeanSomethingAndSurviveTheText) {
  FormLayoutModel m = ejemplo();
  LayoutNode etiqueta;
  etiqueta.kind = LayoutNode::Kind::Etiqueta;
  etiqueta.name = QStringLiteral("Etiqueta1");
  m.root().children.push_back(etiqueta);
  FormLayoutEditing e(m);
  EXPECT_TRUE(e.ocultar({1}, true));
  EXPECT_FALSE(e.ocultar({}, true));
  EXPECT_TRUE(e.setTitulo({2}, QStringLiteral("Datos del cliente")));
  EXPECT_TRUE(e.setMostrarTitulo({2}, true));
  EXPECT_TRUE(e.setHorizontal({2}, true));
  EXPECT_FALSE(e.setHorizontal({0}, true));
  EXPECT_TRUE(e.setTamano({0}, 250, 30));
  EXPECT_FALSE(e.setTamano({2}, 250, 30));
  EXPECT_TRUE(e.setAlineacion({3}, LayoutNode::Alineacion::Derecha));
  EXPECT_FALSE(e.setAlineacion({2}, LayoutNode::Alineacion::Derecha));
  EXPECT_TRUE(e.setColor({4}, QStringLiteral("#bfcddb")));
  EXPECT_FALSE(e.setColor({0}, QStringLiteral("#bfcddb")));

  vd::app::IniText texto;
  e.model().write(texto);
  const FormLayoutModel leido = FormLayoutModel::readStored(texto);
  FormLayoutEditing otra(leido);
  EXPECT_EQ(forma(otra), QStringLiteral("{A,~B,Datos{C,D},E,Etiqueta1}"));
  EXPECT_EQ(otra.nodo({2})->caption, QStringLiteral("Datos del cliente"));
  EXPECT_TRUE(otra.nodo({2})->horizontal);
  EXPECT_EQ(otra.nodo({0})->width, 250);
  EXPECT_EQ(otra.nodo({3})->alineacion, LayoutNode::Alineacion::Derecha);
  EXPECT_EQ(otra.nodo({4})->color, QStringLiteral("#bfcddb"));
  EXPECT_EQ(otra.rutaDe(QStringLiteral("itemd")), (Ruta{2, 1}));
  EXPECT_FALSE(otra.rutaDe(QStringLiteral("ItemZ")));
}
