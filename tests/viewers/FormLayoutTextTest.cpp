// The layout text of a form: the component list read with its rules and written in its
// order, beside the arrangement the layout area keeps.
#include "viewers/FormLayoutModel.h"
#include "viewers/FormLayoutText.h"

#include <gtest/gtest.h>

using namespace vd::viewers;

// escribir puts the arrangement's sections first and the component list last, with CRLF line ends.
// Each component writes eight keys numbered from 1, and the list ends with Items set to the count.
// So an empty name field or caption is written as an empty value, and a false obligatorio is
// written as 0.
TEST(FormLayoutText, WritesTheComponentListAsTheFormKeepsIt) {
  // Aggregate order, as the expected text shows: tipo, nombre, campo, textoBoton, ancho, alto,
  // idConjuntoDeDatos, obligatorio. So the first entry writes TipoComponente1=campo,
  // NombreCampo1=Nombre, AnchoComponente1=121 and ObligatorioCampo1=0.
  const QList<ComponenteLayout> componentes = {
      {QStringLiteral("campo"), QStringLiteral("Campo1"), QStringLiteral("Nombre"), QString(), 121, 21, 0, false},
      {QStringLiteral("conjunto-datos"), QStringLiteral("ConjuntoDatos1"), QString(), QString(), 400, 200, 15, false}};
  // Any IniText serves as the arrangement here; escribir copies its sections ahead of the
  // component list.
  vd::app::IniText disposicion;
  disposicion.write(QStringLiteral("Disposicion"), QStringLiteral("ItemCampo1"), QStringLiteral("Grupo1,0"));
  const QString texto = FormLayoutText::escribir(componentes, disposicion);
  // endsWith is used rather than equality because the arrangement's section comes before the list.
  EXPECT_TRUE(texto.endsWith(QStringLiteral(
      "[Lista de Componentes]\r\n"
      "TipoComponente1=campo\r\nNombreComponente1=Campo1\r\nNombreCampo1=Nombre\r\nTextoBoton1=\r\n"
      "AnchoComponente1=121\r\nAltoComponente1=21\r\nIdConjuntoDeDatos1=0\r\nObligatorioCampo1=0\r\n"
      "TipoComponente2=conjunto-datos\r\nNombreComponente2=ConjuntoDatos1\r\nNombreCampo2=\r\nTextoBoton2=\r\n"
      "AnchoComponente2=400\r\nAltoComponente2=200\r\nIdConjuntoDeDatos2=15\r\nObligatorioCampo2=0\r\n"
      "Items=2\r\n")))
      << texto.toStdString();
  EXPECT_TRUE(texto.startsWith(QLatin1String("[Disposicion]\r\nItemCampo1=Grupo1,0\r\n")));
  // Reading back the written text must give a list equal to the input, entry by entry, through
  // ComponenteLayout's equality.
  EXPECT_EQ(FormLayoutText::leerComponentes(texto), componentes);
}

TEST(FormLayoutText, ReadsOnlyTheComponentsItCanCreate) {
  // Plain \n line ends are accepted too. Entry 2 has an empty name and is skipped, entry 4's kind
  // is not one the list reader creates, and entry 5's non-numeric IdConjuntoDeDatos reads as 0.
  // That leaves entries 1, 3 and 5 in order.
  const QString texto = QStringLiteral(
      "[Lista de Componentes]\n"
      "TipoComponente1=campo\nNombreComponente1=Campo1\nNombreCampo1=Rut\nObligatorioCampo1=1\n"
      "TipoComponente2=campo\nNombreComponente2=\nNombreCampo2=Nombre\n"
      "TipoComponente3=boton\nNombreComponente3=Boton1\n"
      "TipoComponente4=etiqueta\nNombreComponente4=Etiqueta1\n"
      "TipoComponente5=conjunto-datos\nNombreComponente5=Lineas\nIdConjuntoDeDatos5=abc\n"
      "Items=5\n");
  const QList<ComponenteLayout> c = FormLayoutText::leerComponentes(texto);
  ASSERT_EQ(c.size(), 3) << "the entry without a name and the unknown kind are skipped";
  EXPECT_EQ(c[0].campo, QStringLiteral("Rut"));
  EXPECT_TRUE(c[0].obligatorio);
  EXPECT_EQ(c[1].textoBoton, QStringLiteral("Boton")) << "a button without caption";
  EXPECT_EQ(c[2].idConjuntoDeDatos, 0);
  // Text with no list section and an empty string both give an empty list rather than an error.
  EXPECT_TRUE(FormLayoutText::leerComponentes(QStringLiteral("no es un INI")).isEmpty());
  EXPECT_TRUE(FormLayoutText::leerComponentes(QString()).isEmpty());
}

TEST(FormLayoutText, TabCaptionsOfTheDesignDialog) {
  // Each non-blank caption is followed by a comma, so the trailing comma stays and the
  // whitespace-only caption is dropped.
  EXPECT_EQ(FormLayoutText::listaPestanas({QStringLiteral("Datos"), QStringLiteral("  "), QStringLiteral("Notas")}),
            QStringLiteral("Datos,Notas,"));
  // With no captions, three default pages are listed with no trailing comma.
  EXPECT_EQ(FormLayoutText::listaPestanas({}), QStringLiteral("Pagina1,Pagina2,Pagina3"));
}

namespace {

// Builds a field component 121 by 21; textoBoton, idConjuntoDeDatos and obligatorio keep their
// defaults.
ComponenteLayout campo(const char* nombre, const char* field) {
  ComponenteLayout c;
  c.tipo = QStringLiteral("campo");
  c.nombre = QLatin1String(nombre);
  c.campo = QLatin1String(field);
  c.ancho = 121;
  c.alto = 21;
  return c;
}

// The caption callback read() uses for items it creates; here the caption is the field name, so
// ItemCampo2 gets "Nombre".
QString captionOf(const ComponenteLayout& c) { return c.campo; }

}  // namespace

// The layout area's arrangement: groups, tabs and items read back by item name, with the
// components the arrangement does not know added at the end and those gone dropped.
TEST(FormLayoutModel, AnArrangementComesBackByItemNameAndFollowsTheComponentList) {
  const QList<ComponenteLayout> componentes = {campo("Campo1", "Rut"), campo("Campo2", "Nombre"),
                                               campo("Campo3", "Notas")};
  // Without an arrangement: one column in layout order.
  FormLayoutModel model = FormLayoutModel::read(vd::app::IniText(), componentes, captionOf);
  // With an empty arrangement, each component becomes an item named "Item" plus its name, in list
  // order.
  EXPECT_EQ(model.componentOrder(), (QStringList{"Campo1", "Campo2", "Campo3"}));
  EXPECT_EQ(model.find(QStringLiteral("ItemCampo2"))->caption, QStringLiteral("Nombre"));

  // A row of two items above a page control whose second tab holds the notes.
  LayoutNode fila;
  fila.horizontal = true;
  fila.captionVisible = false;
  // find returns the model's node; push_back stores a copy, so the original column is discarded
  // when the root's children are replaced below.
  fila.children.push_back(*model.find(QStringLiteral("ItemCampo2")));
  fila.children.push_back(*model.find(QStringLiteral("ItemCampo1")));
  // The alignment set on the copy in the row must survive the write and read.
  fila.children[0].alineacion = LayoutNode::Alineacion::Cliente;
  LayoutNode pestanas;
  pestanas.kind = LayoutNode::Kind::Pestanas;
  LayoutNode general, notas;
  general.caption = QStringLiteral("General");
  notas.caption = QStringLiteral("Notas");
  notas.children.push_back(*model.find(QStringLiteral("ItemCampo3")));
  notas.children[0].caption = QStringLiteral("Observaciones");
  notas.children[0].height = 80;
  // The label node belongs to the arrangement only: it has no entry in the component list, yet it
  // carries its own caption and field.
  LayoutNode aviso;
  aviso.kind = LayoutNode::Kind::Etiqueta;
  aviso.caption = QStringLiteral("Datos del contacto");
  aviso.campo = QStringLiteral("Rut");
  general.children.push_back(aviso);
  pestanas.children = {general, notas};
  model.root().children = {fila, pestanas};

  vd::app::IniText text;
  // write fills the arrangement's sections; escribir then appends the component list, so one
  // string holds both parts.
  model.write(text);
  const QString written = FormLayoutText::escribir(componentes, text);
  const vd::app::IniText reread = vd::app::IniText::parse(written);
  // Both the arrangement and the component list are read back from the same written string.
  const FormLayoutModel back = FormLayoutModel::read(reread, FormLayoutText::leerComponentes(written), captionOf);
  // Order follows the tree depth first: the row gives Campo2 then Campo1, and the second tab gives
  // Campo3.
  EXPECT_EQ(back.componentOrder(), (QStringList{"Campo2", "Campo1", "Campo3"})) << "the keyboard follows the layout";
  ASSERT_EQ(back.root().children.size(), 2u);
  EXPECT_TRUE(back.root().children[0].horizontal);
  EXPECT_EQ(back.root().children[0].children[0].alineacion, LayoutNode::Alineacion::Cliente);
  const LayoutNode& tabs = back.root().children[1];
  EXPECT_EQ(tabs.kind, LayoutNode::Kind::Pestanas);
  ASSERT_EQ(tabs.children.size(), 2u);
  EXPECT_EQ(tabs.children[1].caption, QStringLiteral("Notas"));
  ASSERT_EQ(tabs.children[0].children.size(), 1u);
  EXPECT_EQ(tabs.children[0].children[0].kind, LayoutNode::Kind::Etiqueta) << "a label of the area itself";
  EXPECT_EQ(tabs.children[0].children[0].campo, QStringLiteral("Rut"));
  // Per-item overrides of caption and height are kept by item name through the round trip.
  EXPECT_EQ(back.find(QStringLiteral("ItemCampo3"))->caption, QStringLiteral("Observaciones"));
  EXPECT_EQ(back.find(QStringLiteral("ItemCampo3"))->height, 80);

  // A component added since goes to the end; one removed leaves no item behind.
  const QList<ComponenteLayout> luego = {campo("Campo1", "Rut"), campo("Campo3", "Notas"), campo("Campo4", "Giro")};
  // The same arrangement read against a changed list drops ItemCampo2, whose component is gone,
  // and appends Campo4, which it never named.
  const FormLayoutModel after = FormLayoutModel::read(reread, luego, captionOf);
  EXPECT_EQ(after.componentOrder(), (QStringList{"Campo1", "Campo3", "Campo4"}));
  EXPECT_EQ(after.find(QStringLiteral("ItemCampo2")), nullptr);
}

TEST(FormLayoutModel, ABrokenArrangementStillPlacesEveryComponent) {
  const QList<ComponenteLayout> componentes = {campo("Campo1", "Rut"), campo("Campo2", "Nombre")};
  // Nodes name their parent by number, with 0 as the root; each line below breaks one rule of that
  // scheme.
  const vd::app::IniText text = vd::app::IniText::parse(
      QStringLiteral("[Disposicion del Formulario]\n"
                     "TipoNodo1=grupo\nPadreNodo1=0\n"
                     "TipoNodo2=item\nNombreNodo2=ItemCampo2\nPadreNodo2=7\n"    // a parent that comes later
                     "TipoNodo3=triangulo\nNombreNodo3=X\nPadreNodo3=1\n"        // an unknown kind
                     "TipoNodo4=item\nNombreNodo4=ItemCampo2\nPadreNodo4=1\n"    // the same item twice
                     "TipoNodo5=item\nNombreNodo5=ItemCampo9\nPadreNodo5=abc\n"  // a component that is gone
                     "TipoNodo6=grupo\nPadreNodo6=2\nAncho6=999999\n"            // under an item
                     "Nodos=6\n"));
  const FormLayoutModel model = FormLayoutModel::read(text, componentes, captionOf);
  // ItemCampo2 is placed once despite being listed twice, ItemCampo9 has no component, and Campo1,
  // which no node names, is appended after it.
  EXPECT_EQ(model.componentOrder(), (QStringList{"Campo2", "Campo1"}));
  ASSERT_EQ(model.root().children.size(), 3u);
  // The root ends with three children; the second carries node 6's width, clamped from 999999 to
  // 10000.
  EXPECT_EQ(model.root().children[1].width, 10000) << "sizes are bounded";
}
