/*
 * A dialog for editing a form's layout tree through callbacks: disposicion yields the current
 * FormLayoutModel, aplicar takes an edited one back, and deshacer undoes or redoes. Every change
 * goes through editar: the buttons, the property fields, drops, and checking or renaming a tree
 * entry. editar copies the model into a FormLayoutEditing, runs the edit, applies the result,
 * rebuilds the tree with refrescar and selects the path the edit reports. Each entry stores its
 * path (child indexes from the root) under kRutaRole, so entries and nodes are matched only by
 * path. llenando_ marks filling done by the code, so that signals fired meanwhile make no edits.
 */
#include "LayoutCustomizer.h"

#include "app/widgets/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vd::viewers {

namespace {

// The role on column 0 that holds an entry's path, as a list of ints.
constexpr int kRutaRole = Qt::UserRole + 1;
using Posicion = FormLayoutEditing::Posicion;

// The tree hands a drop over as a move of the arrangement instead of moving its own
// entries; the window then shows the arrangement as the form has it.
class LayoutTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  // Receives the dragged entry's path, the target's path (empty for the end of the form) and where
  // to put it relative to the target.
  std::function<void(const LayoutCustomizer::Ruta&, const LayoutCustomizer::Ruta&, Posicion)> alSoltar;

 protected:
  void dropEvent(QDropEvent* event) override {
    // Only the current item's path is handed on, even when several entries are selected.
    QTreeWidgetItem* origen = currentItem();
    QTreeWidgetItem* sobre = itemAt(event->position().toPoint());
    // The action is ignored and the event accepted, so the tree moves no entries itself; the move
    // happens in the model and the tree is rebuilt from it.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!origen || !alSoltar) return;
    Posicion posicion = Posicion::Dentro;
    switch (dropIndicatorPosition()) {
      case AboveItem: posicion = Posicion::Antes; break;
      case BelowItem: posicion = Posicion::Despues; break;
      case OnItem: posicion = Posicion::Dentro; break;
      // A drop on empty space gets an empty target path.
      case OnViewport: sobre = nullptr; break;  // the end of the form
    }
    alSoltar(LayoutCustomizer::rutaDe(origen), sobre ? LayoutCustomizer::rutaDe(sobre) : LayoutCustomizer::Ruta{},
             posicion);
  }
};

QString tipoDe(const LayoutNode& n) {
  switch (n.kind) {
    // A horizontal group is listed as a row.
    case LayoutNode::Kind::Grupo: return n.horizontal ? QStringLiteral("Fila") : QStringLiteral("Grupo");
    case LayoutNode::Kind::Pestanas: return QStringLiteral("Páginas");
    case LayoutNode::Kind::Etiqueta: return QStringLiteral("Etiqueta");
    case LayoutNode::Kind::Item: return QStringLiteral("Componente");
  }
  return QString();
}

// What the tree shows of a node: its caption, else its name.
QString textoDe(const LayoutNode& n) {
  if (!n.caption.isEmpty()) return n.caption;
  if (n.isItem()) return n.componentName();
  return n.name.isEmpty() ? QStringLiteral("(grupo)") : n.name;
}

QPushButton* boton(const QString& texto, const QString& atajo, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  // Not auto-default, so Enter in the title field does not press one of these buttons.
  b->setAutoDefault(false);
  if (!atajo.isEmpty()) {
    b->setShortcut(QKeySequence(atajo));
    // The tooltip names the shortcut, e.g. "Agrupar (Ctrl+G)".
    b->setToolTip(QStringLiteral("%1 (%2)").arg(texto, atajo));
  }
  return b;
}

}  // namespace

LayoutCustomizer::LayoutCustomizer(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPersonalizarFormulario"));
  setWindowTitle(QStringLiteral("Personalizar Formulario"));
  auto* layout = new QVBoxLayout(this);
  auto* ayuda = new QLabel(QStringLiteral("Arrastre los elementos para moverlos; desmarque uno para ocultarlo. "
                                          "Los cambios se ven en el formulario; Ctrl+Z los deshace."),
                           this);
  ayuda->setWordWrap(true);
  layout->addWidget(ayuda);

  auto* splitter = new QSplitter(this);
  auto* tree = new LayoutTree(splitter);
  arbol_ = tree;
  arbol_->setObjectName(QStringLiteral("trvDisposicion"));
  arbol_->setHeaderLabels({QStringLiteral("Elemento"), QStringLiteral("Tipo")});
  arbol_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  arbol_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Dragging within the tree is enabled, but LayoutTree hands each drop to soltar instead of
  // moving entries.
  arbol_->setDragDropMode(QAbstractItemView::InternalMove);
  arbol_->setDefaultDropAction(Qt::MoveAction);
  // F2 or a click on a selected entry starts a rename; the new text arrives through itemChanged in
  // entradaCambiada.
  arbol_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  tree->alSoltar = [this](const Ruta& desde, const Ruta& sobre, Posicion posicion) { soltar(desde, sobre, posicion); };
  connect(arbol_, &QTreeWidget::itemSelectionChanged, this, &LayoutCustomizer::mostrarPropiedades);
  connect(arbol_, &QTreeWidget::itemChanged, this, &LayoutCustomizer::entradaCambiada);

  auto* panel = new QWidget(splitter);
  auto* form = new QFormLayout(panel);
  tipo_ = new QLabel(panel);
  form->addRow(QStringLiteral("Tipo"), tipo_);
  titulo_ = new QLineEdit(panel);
  titulo_->setObjectName(QStringLiteral("txtTitulo"));
  form->addRow(QStringLiteral("Título"), titulo_);
  mostrarTitulo_ = new QCheckBox(QStringLiteral("Mostrar título"), panel);
  form->addRow(mostrarTitulo_);
  horizontal_ = new QCheckBox(QStringLiteral("Elementos en una fila"), panel);
  form->addRow(horizontal_);
  ancho_ = new QSpinBox(panel);
  alto_ = new QSpinBox(panel);
  for (QSpinBox* s : {ancho_, alto_}) {
    // Zero is shown as "Automático"; without keyboard tracking, valueChanged fires on commit
    // rather than on every keystroke, and each firing is an edit.
    s->setRange(0, 10000);
    s->setSpecialValueText(QStringLiteral("Automático"));
    s->setKeyboardTracking(false);
  }
  ancho_->setObjectName(QStringLiteral("spnAncho"));
  alto_->setObjectName(QStringLiteral("spnAlto"));
  form->addRow(QStringLiteral("Ancho"), ancho_);
  form->addRow(QStringLiteral("Alto"), alto_);
  alineacion_ = new QComboBox(panel);
  // The combo index is cast straight to LayoutNode::Alineacion, so this order must match that
  // enum's values.
  alineacion_->addItems({QStringLiteral("Izquierda"), QStringLiteral("Todo el ancho"), QStringLiteral("Derecha")});
  form->addRow(QStringLiteral("Alineación"), alineacion_);
  color_ = new vd::app::ColorButton(QColor(191, 205, 219), panel);
  form->addRow(QStringLiteral("Color"), color_);
  splitter->addWidget(arbol_);
  splitter->addWidget(panel);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  layout->addWidget(splitter, 1);

  auto* botones = new QGridLayout;
  agrupar_ = boton(QStringLiteral("Agrupar"), QStringLiteral("Ctrl+G"), this);
  desagrupar_ = boton(QStringLiteral("Desagrupar"), QStringLiteral("Ctrl+Shift+G"), this);
  auto* nuevo = boton(QStringLiteral("Nuevo grupo"), QStringLiteral("Ctrl+N"), this);
  eliminar_ = boton(QStringLiteral("Eliminar"), QStringLiteral("Del"), this);
  auto* subir = boton(QStringLiteral("Subir"), QStringLiteral("Alt+Up"), this);
  auto* bajar = boton(QStringLiteral("Bajar"), QStringLiteral("Alt+Down"), this);
  auto* sacar = boton(QStringLiteral("Sacar del grupo"), QStringLiteral("Alt+Left"), this);
  auto* deshacerBoton = boton(QStringLiteral("Deshacer"), QStringLiteral("Ctrl+Z"), this);
  auto* rehacerBoton = boton(QStringLiteral("Rehacer"), QStringLiteral("Ctrl+Y"), this);
  auto* cerrar = boton(QStringLiteral("Cerrar"), QString(), this);
  const QList<QPushButton*> orden = {agrupar_, desagrupar_, nuevo,         eliminar_,    subir,
                                     bajar,    sacar,       deshacerBoton, rehacerBoton, cerrar};
  // Two rows of five: row i/5, column i%5, so "Sacar del grupo" at index 6 lands at row 1, column
  // 1.
  for (int i = 0; i < orden.size(); ++i) botones->addWidget(orden[i], i / 5, i % 5);
  layout->addLayout(botones);

  connect(agrupar_, &QPushButton::clicked, this, &LayoutCustomizer::agrupar);
  connect(desagrupar_, &QPushButton::clicked, this,
          [this] { editar([r = actual()](FormLayoutEditing& e, Ruta*) { return e.desagrupar(r); }); });
  connect(nuevo, &QPushButton::clicked, this, &LayoutCustomizer::nuevoGrupo);
  connect(eliminar_, &QPushButton::clicked, this,
          [this] { editar([r = actual()](FormLayoutEditing& e, Ruta*) { return e.eliminar(r); }); });
  connect(subir, &QPushButton::clicked, this,
          [this] { editar([r = actual()](FormLayoutEditing& e, Ruta* s) { return e.subir(r, s); }); });
  connect(bajar, &QPushButton::clicked, this,
          [this] { editar([r = actual()](FormLayoutEditing& e, Ruta* s) { return e.bajar(r, s); }); });
  connect(sacar, &QPushButton::clicked, this,
          [this] { editar([r = actual()](FormLayoutEditing& e, Ruta* s) { return e.sacarDelGrupo(r, s); }); });
  connect(deshacerBoton, &QPushButton::clicked, this, [this] {
    // Undo and redo are left to the deshacer callback, if set: false undoes, true redoes.
    if (deshacer) deshacer(false);
  });
  connect(rehacerBoton, &QPushButton::clicked, this, [this] {
    if (deshacer) deshacer(true);
  });
  connect(cerrar, &QPushButton::clicked, this, &QDialog::close);

  connect(titulo_, &QLineEdit::editingFinished, this, [this] {
    const QString t = titulo_->text();
    editar([r = actual(), t](FormLayoutEditing& e, Ruta* s) {
      *s = r;
      // Each property edit keeps the selection on its node, and returns false when the node is
      // gone or the value is unchanged; editar then applies nothing and does not rebuild.
      return e.nodo(r) && e.nodo(r)->caption != t && e.setTitulo(r, t);
    });
  });
  connect(mostrarTitulo_, &QCheckBox::toggled, this, [this](bool on) {
    editar([r = actual(), on](FormLayoutEditing& e, Ruta* s) {
      *s = r;
      return e.nodo(r) && e.nodo(r)->captionVisible != on && e.setMostrarTitulo(r, on);
    });
  });
  connect(horizontal_, &QCheckBox::toggled, this, [this](bool on) {
    editar([r = actual(), on](FormLayoutEditing& e, Ruta* s) {
      *s = r;
      return e.nodo(r) && e.nodo(r)->horizontal != on && e.setHorizontal(r, on);
    });
  });
  // Either spin box sends both values, so width and height always change together.
  auto tamano = [this] {
    editar([r = actual(), w = ancho_->value(), h = alto_->value()](FormLayoutEditing& e, Ruta* s) {
      *s = r;
      const LayoutNode* n = e.nodo(r);
      return n && (n->width != w || n->height != h) && e.setTamano(r, w, h);
    });
  };
  connect(ancho_, &QSpinBox::valueChanged, this, tamano);
  connect(alto_, &QSpinBox::valueChanged, this, tamano);
  connect(alineacion_, &QComboBox::currentIndexChanged, this, [this](int i) {
    editar([r = actual(), a = LayoutNode::Alineacion(i)](FormLayoutEditing& e, Ruta* s) {
      *s = r;
      return e.nodo(r) && e.nodo(r)->alineacion != a && e.setAlineacion(r, a);
    });
  });
  connect(color_, &vd::app::ColorButton::colorChanged, this, [this](const QColor& c) {
    // The color is stored and compared as its name string.
    editar([r = actual(), c = c.name()](FormLayoutEditing& e, Ruta* s) {
      *s = r;
      return e.nodo(r) && e.nodo(r)->color != c && e.setColor(r, c);
    });
  });
  resize(620, 460);
}

LayoutCustomizer::Ruta LayoutCustomizer::rutaDe(const QTreeWidgetItem* item) {
  Ruta ruta;
  for (const QVariant& v : item->data(0, kRutaRole).toList()) ruta << v.toInt();
  return ruta;
}

// Walks down from the invisible root one index at a time; an out-of-range index gives null, and so
// does an empty path, which would be the root itself.
QTreeWidgetItem* LayoutCustomizer::entradaDe(const Ruta& ruta) const {
  QTreeWidgetItem* item = arbol_->invisibleRootItem();
  for (int i : ruta) {
    if (i < 0 || i >= item->childCount()) return nullptr;
    item = item->child(i);
  }
  return item == arbol_->invisibleRootItem() ? nullptr : item;
}

void LayoutCustomizer::seleccionar(const Ruta& ruta) {
  if (QTreeWidgetItem* item = entradaDe(ruta)) {
    arbol_->setCurrentItem(item);
    arbol_->scrollToItem(item);
  }
}

// The selection is remembered by path and restored after the rebuild; after an edit that path may
// name a different node, which is why editar then selects the path the edit returns.
void LayoutCustomizer::refrescar() {
  if (!disposicion) return;
  const Ruta seleccion = actual();
  const FormLayoutModel model = disposicion();
  // Adding entries and setting their check state fire itemChanged, which llenando_ keeps from
  // turning into edits.
  llenando_ = true;
  arbol_->clear();
  // The root's children are the tree's top level; a drop on the empty area goes to the root.
  for (size_t i = 0; i < model.root().children.size(); ++i)
    llenar(arbol_->invisibleRootItem(), model.root().children[i], Ruta{int(i)});
  arbol_->expandAll();
  llenando_ = false;
  seleccionar(seleccion);
  mostrarPropiedades();
}

// Fills the tree recursively, adding one index per level; the third child of the first top-level
// node gets path {0,2}.
void LayoutCustomizer::llenar(QTreeWidgetItem* parent, const LayoutNode& node, const Ruta& ruta) {
  auto* item = new QTreeWidgetItem(parent, {textoDe(node), tipoDe(node)});
  QVariantList r;
  for (int i : ruta) r << i;
  item->setData(0, kRutaRole, r);
  Qt::ItemFlags flags =
      Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
  // Only nodes that can hold children take drops onto themselves.
  if (FormLayoutEditing::contieneHijos(node)) flags |= Qt::ItemIsDropEnabled;
  item->setFlags(flags);
  item->setCheckState(0, node.hidden ? Qt::Unchecked : Qt::Checked);
  item->setToolTip(0, node.name);
  // Hidden nodes stay listed, in italics and disabled text, so they can be checked again.
  if (node.hidden) {
    QFont f = item->font(0);
    f.setItalic(true);
    item->setFont(0, f);
    item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
  }
  for (size_t i = 0; i < node.children.size(); ++i) llenar(item, node.children[i], ruta + Ruta{int(i)});
}

LayoutCustomizer::Ruta LayoutCustomizer::actual() const {
  QTreeWidgetItem* item = arbol_->currentItem();
  return item ? rutaDe(item) : Ruta{};
}

QList<LayoutCustomizer::Ruta> LayoutCustomizer::seleccionadas() const {
  QList<Ruta> rutas;
  for (const QTreeWidgetItem* item : arbol_->selectedItems()) rutas << rutaDe(item);
  return rutas;
}

// Returns false and changes nothing while filling, without both callbacks, or when the edit
// declines. The edit works on a copy, and its Ruta argument starts as the current path so the edit
// can move the selection.
bool LayoutCustomizer::editar(const std::function<bool(FormLayoutEditing&, Ruta*)>& edicion) {
  if (llenando_ || !disposicion || !aplicar) return false;
  FormLayoutEditing e(disposicion());
  Ruta seleccion = actual();
  if (!edicion(e, &seleccion)) return false;
  aplicar(e.model());
  refrescar();
  seleccionar(seleccion);
  return true;
}

bool LayoutCustomizer::soltar(const Ruta& desde, const Ruta& sobre, Posicion posicion) {
  // Capturing by reference holds because editar runs the edit before returning.
  return editar([&](FormLayoutEditing& e, Ruta* s) { return e.soltar(desde, sobre, posicion, s); });
}

void LayoutCustomizer::agrupar() {
  editar([rutas = seleccionadas()](FormLayoutEditing& e, Ruta* s) { return e.agrupar(rutas, s); });
}

void LayoutCustomizer::nuevoGrupo() {
  // Inside the selected group or page control; beside the selected item.
  Ruta padre = actual();
  {
    // Without disposicion an empty model is read; editar then declines anyway.
    FormLayoutEditing e(disposicion ? disposicion() : FormLayoutModel());
    const LayoutNode* n = e.nodo(padre);
    // Off a container the new group goes beside the selection, in its parent: {1,3} becomes {1},
    // and an empty path stays empty.
    if (!n || !FormLayoutEditing::contieneHijos(*n)) padre = padre.mid(0, qMax(0, int(padre.size()) - 1));
  }
  editar([padre](FormLayoutEditing& e, Ruta* s) { return e.nuevoGrupo(padre, s); });
}

void LayoutCustomizer::entradaCambiada(QTreeWidgetItem* item, int column) {
  // Only column 0 holds the check box and the text, and changes made while filling are ignored.
  if (llenando_ || column != 0) return;
  const Ruta ruta = rutaDe(item);
  // One itemChanged covers both checking and renaming; at 620 a change in hidden wins, and the
  // text is looked at only when hidden is unchanged.
  const bool oculto = item->checkState(0) == Qt::Unchecked;
  const QString texto = item->text(0);
  // Deferred: the tree is rebuilt by the edit, and this item goes with it.
  QMetaObject::invokeMethod(
      this,
      [this, ruta, oculto, texto] {
        editar([&](FormLayoutEditing& e, Ruta* s) {
          *s = ruta;
          const LayoutNode* n = e.nodo(ruta);
          if (!n) return false;
          if (n->hidden != oculto) return e.ocultar(ruta, oculto);
          // The text is compared with what the tree shows, so a shown name that was not edited is
          // never saved as a caption.
          return texto != textoDe(*n) && e.setTitulo(ruta, texto);
        });
      },
      Qt::QueuedConnection);
}

// With no entry or several entries selected, n is null: all fields are cleared and disabled, while
// Agrupar stays enabled for any selection.
void LayoutCustomizer::mostrarPropiedades() {
  if (!disposicion) return;
  const FormLayoutModel model = disposicion();
  const FormLayoutEditing e(model);
  const QList<Ruta> rutas = seleccionadas();
  const LayoutNode* n = rutas.size() == 1 ? e.nodo(rutas.first()) : nullptr;
  // The previous flag is restored rather than cleared, and it stays set while the fields are
  // filled, because setting them fires the toggled, valueChanged and editingFinished handlers,
  // which would otherwise call editar.
  const bool llenandoAntes = llenando_;
  llenando_ = true;
  const bool grupo = n && n->kind == LayoutNode::Kind::Grupo;
  tipo_->setText(n ? tipoDe(*n) : QString());
  titulo_->setEnabled(n);
  titulo_->setText(n ? n->caption : QString());
  mostrarTitulo_->setEnabled(n && n->kind != LayoutNode::Kind::Etiqueta);
  mostrarTitulo_->setChecked(n && n->captionVisible);
  horizontal_->setEnabled(grupo);
  horizontal_->setChecked(grupo && n->horizontal);
  // Width and height apply to every node except groups.
  const bool conTamano = n && !grupo;
  ancho_->setEnabled(conTamano);
  alto_->setEnabled(conTamano);
  ancho_->setValue(conTamano ? n->width : 0);
  alto_->setValue(conTamano ? n->height : 0);
  alineacion_->setEnabled(n && n->isItem());
  alineacion_->setCurrentIndex(n ? int(n->alineacion) : 0);
  const bool etiqueta = n && n->kind == LayoutNode::Kind::Etiqueta;
  color_->setEnabled(etiqueta);
  // A label without a color leaves the button showing its previous color.
  if (etiqueta && !n->color.isEmpty()) color_->setColor(QColor(n->color));
  agrupar_->setEnabled(!rutas.isEmpty());
  desagrupar_->setEnabled(n && FormLayoutEditing::contieneHijos(*n));
  // Only empty nodes that are not components can be deleted.
  eliminar_->setEnabled(n && !n->isItem() && n->children.empty());
  llenando_ = llenandoAntes;
}

}  // namespace vd::viewers
