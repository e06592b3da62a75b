/*
 * Turns a FormLayoutModel's tree into nested Qt widgets. build takes over the named components,
 * then buildNode sends each node to buildTabs, buildLabel or buildGroup. Groups place their items
 * through placeItem or placeRow on a grid that gives each item two columns, caption then
 * component. Caption labels and group-title setters are kept in lower-case hashes, so setMandatory
 * and setGroupCaption can change them later; both hashes are emptied on every build and hold only
 * the latest tree's entries.
 */
#include "FormLayoutArea.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vd::viewers {

namespace {

// Grids and multi-line editors grow with the form and take their caption above them.
bool growsDown(const QWidget* w) {
  // Any item view, any plain-text editor and any widget already set to expand vertically counts as
  // tall; sizeItem and placeItem use this to choose the vertical policy and where the caption
  // goes.
  return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         w->sizePolicy().verticalPolicy() == QSizePolicy::Expanding;
}

// Escaped because caption labels use rich text. The asterisk markup must stay identical to the
// marker in setMandatory, which finds it by exact text to remove it.
QString captionHtml(const QString& caption, bool mandatory) {
  const QString text = caption.toHtmlEscaped();
  return mandatory ? text + QStringLiteral(" <span style=\"color:#c0392b\">*</span>") : text;
}

}  // namespace

FormLayoutArea::FormLayoutArea(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  // The starting point size, so setFontSize can skip no-op changes.
  fontSize_ = font().pointSize();
}

void FormLayoutArea::build(const FormLayoutModel& model, const QHash<QString, QWidget*>& components) {
  // Lower-cased keys let model names match components whatever their case; two components whose
  // names differ only by case keep only the later one.
  components_.clear();
  for (auto it = components.begin(); it != components.end(); ++it) {
    components_.insert(it.key().toLower(), it.value());
    // Kept while the old places go; the new ones take them back.
    it.value()->hide();
    // Reparenting to the area before the delete below keeps components from dying with the old
    // content tree.
    it.value()->setParent(this);
  }
  captions_.clear();
  groupCaptions_.clear();
  // Destroys the old captions and group frames too, which is why both hashes were just cleared.
  delete content_;
  content_ = buildNode(model.root(), this);
  layout()->addWidget(content_);

  // The keyboard's order is the arrangement's reading order.
  QWidget* previous = nullptr;
  // Names without a component are skipped, and a widget's focus proxy takes its place, so a
  // compound editor is entered at its inner control.
  for (const QString& name : model.componentOrder()) {
    QWidget* w = components_.value(name.toLower());
    if (!w) continue;
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    if (previous) setTabOrder(previous, target);
    previous = target;
  }
}

// Only tabs and labels have their own builders; every other kind goes to buildGroup.
QWidget* FormLayoutArea::buildNode(const LayoutNode& node, QWidget* parent) {
  if (node.kind == LayoutNode::Kind::Pestanas) return buildTabs(node, parent);
  if (node.kind == LayoutNode::Kind::Etiqueta) return buildLabel(node, parent);
  return buildGroup(node, parent);
}

// A label of the area; linked to a field it shows blue and underlined, the field as hint.
QWidget* FormLayoutArea::buildLabel(const LayoutNode& node, QWidget* parent) {
  auto* label = new QLabel(node.caption, parent);
  label->setObjectName(node.name);
  QString style;
  if (!node.color.isEmpty()) {
    // Without auto-fill the background colour would not be painted.
    label->setAutoFillBackground(true);
    style = QStringLiteral("background-color:%1; padding:1px 3px;").arg(node.color);
  }
  if (!node.campo.isEmpty()) {
    style += QStringLiteral("color:#1a5fb4; text-decoration:underline");
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(node.campo);
  }
  if (!style.isEmpty()) label->setStyleSheet(style);
  // The label never grows beyond its text's width or height.
  label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return label;
}

QWidget* FormLayoutArea::buildTabs(const LayoutNode& node, QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  tabs->setDocumentMode(false);
  for (const LayoutNode& child : node.children) {
    if (child.hidden) continue;
    if (child.isItem()) {
      // An item straight under tabs gets a page of its own.
      LayoutNode page;
      page.caption = child.caption;
      page.children.push_back(child);
      // Its caption becomes the tab's text, so the item shows none.
      page.children.back().captionVisible = false;
      tabs->addTab(buildGroup(page, tabs), child.caption);
      continue;
    }
    LayoutNode page = child;
    page.captionVisible = false;  // the tab shows it
    const int index = tabs->addTab(buildNode(page, tabs), child.caption);
    // Only named pages get a caption setter, which renames the tab at the index it was added at.
    if (!child.name.isEmpty())
      groupCaptions_.insert(child.name.toLower(),
                            [tabs, index](const QString& caption) { tabs->setTabText(index, caption); });
  }
  // A new page takes the focus to its first editor, as a person moving through tabs expects.
  connect(tabs, &QTabWidget::currentChanged, tabs, [tabs] { tabs->setFocus(); });
  return tabs;
}

QWidget* FormLayoutArea::buildGroup(const LayoutNode& node, QWidget* parent) {
  QWidget* box;
  // A group is framed only with a visible, non-empty caption; otherwise a plain widget holds the
  // grid and no setter is registered.
  if (node.captionVisible && !node.caption.isEmpty()) {
    auto* frame = new QGroupBox(node.caption, parent);
    if (!node.name.isEmpty())
      groupCaptions_.insert(node.name.toLower(), [frame](const QString& caption) { frame->setTitle(caption); });
    box = frame;
  } else {
    box = new QWidget(parent);
  }
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // Frames keep their own margins; a plain box gets padding only as a tab page, so nested boxes
  // sit flush.
  if (!qobject_cast<QGroupBox*>(box))
    grid->setContentsMargins(qobject_cast<QTabWidget*>(parent) ? QMargins(10, 10, 10, 10) : QMargins());
  bool stretches = false;
  // A horizontal group stays on row 0 and advances two columns per child; a vertical one advances
  // one row. Three items in a row take columns 0/1, 2/3 and 4/5, leaving column at 6.
  int row = 0, column = 0;
  for (const LayoutNode& child : node.children) {
    if (child.hidden) continue;
    if (child.isItem()) {
      QWidget* w = components_.value(child.componentName().toLower());
      // A missing component is skipped without using up a row or column.
      if (!w) continue;
      stretches = stretches || growsDown(w);
      placeItem(child, grid, node.horizontal ? 0 : row, column);
    } else if (!node.horizontal && child.kind == LayoutNode::Kind::Grupo && child.horizontal &&
               !(child.captionVisible && !child.caption.isEmpty())) {
      // A row inside a column: its first caption lines up with the column's captions.
      placeRow(child, grid, row);
    } else {
      // Nested groups, tabs and framed rows span an item's two columns; a tab widget counts as
      // stretching whatever its policy.
      QWidget* inner = buildNode(child, box);
      stretches = stretches || inner->sizePolicy().verticalPolicy() == QSizePolicy::Expanding ||
                  qobject_cast<QTabWidget*>(inner);
      grid->addWidget(inner, node.horizontal ? 0 : row, column, 1, node.horizontal ? 2 : 2);
    }
    if (node.horizontal)
      column += 2;
    else
      row += 1;
  }
  if (node.horizontal) {
    // The row keeps its items at their size unless one of them takes the width left.
    bool anyClient = false;
    // Checks the widgets at the odd columns of row 0; if none expands, the column after the last
    // item (6 in the example above) takes the stretch and packs the items left.
    for (int c = 1; c < grid->columnCount(); c += 2)
      if (QLayoutItem* item = grid->itemAtPosition(0, c);
          item && item->widget() && item->widget()->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding)
        anyClient = true;
    if (!anyClient) grid->setColumnStretch(column, 1);
  } else {
    // Column 1, the components' column, takes the width, so column 0 keeps its widest caption's
    // width and captions line up.
    grid->setColumnStretch(1, 1);
    // Rows keep to the top of a page or the form; the room left stays below them.
    if (!stretches) grid->setRowStretch(row, 1);
  }
  // Maximum keeps a group of fixed rows from growing; Expanding tells the parent the group
  // stretches.
  box->setSizePolicy(QSizePolicy::Preferred, stretches ? QSizePolicy::Expanding : QSizePolicy::Maximum);
  return box;
}

// Packs a row into one horizontal box in column 1 of the column's grid. Only the first item's
// caption goes to column 0; later captions sit inline. A nested non-item child counts as first, so
// items after it keep inline captions.
void FormLayoutArea::placeRow(const LayoutNode& rowNode, QGridLayout* grid, int row) {
  auto* cell = new QWidget(grid->parentWidget());
  auto* h = new QHBoxLayout(cell);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(8);
  bool first = true, anyClient = false;
  for (const LayoutNode& child : rowNode.children) {
    if (child.hidden) continue;
    if (!child.isItem()) {
      h->addWidget(buildNode(child, cell));
      first = false;
      continue;
    }
    QWidget* w = components_.value(child.componentName().toLower());
    if (!w) continue;
    sizeItem(child, w);
    w->setParent(cell);
    QLabel* caption = captionLabel(child, w, cell);
    if (first) {
      if (caption) grid->addWidget(caption, row, 0, Qt::AlignVCenter | Qt::AlignLeft);
    } else if (caption) {
      h->addSpacing(8);
      h->addWidget(caption);
    }
    // Only Cliente items get stretch factor 1 and share the width left.
    h->addWidget(w, child.alineacion == LayoutNode::Alineacion::Cliente ? 1 : 0);
    anyClient = anyClient || child.alineacion == LayoutNode::Alineacion::Cliente;
    w->show();
    first = false;
  }
  // Without a Cliente item the trailing stretch keeps the items packed left.
  if (!anyClient) h->addStretch(1);
  grid->addWidget(cell, row, 1);
}

// Null, and nothing registered, for a hidden or empty caption. The buddy is the focus proxy, so
// the caption's shortcut focuses the inner editor.
QLabel* FormLayoutArea::captionLabel(const LayoutNode& item, QWidget* w, QWidget* parent) {
  if (!item.captionVisible || item.caption.isEmpty()) return nullptr;
  auto* caption = new QLabel(captionHtml(item.caption, false), parent);
  caption->setTextFormat(Qt::RichText);
  caption->setBuddy(w->focusProxy() ? w->focusProxy() : w);
  captions_.insert(item.componentName().toLower(), caption);
  return caption;
}

// A model height applies only to tall widgets, as a minimum. A non-Cliente width is never below
// the minimum size hint: width 40 for a hint of 60 gives 60.
void FormLayoutArea::sizeItem(const LayoutNode& item, QWidget* w) {
  const bool tall = growsDown(w);
  if (item.height > 0 && tall) w->setMinimumHeight(item.height);
  const bool client = item.alineacion == LayoutNode::Alineacion::Cliente;
  w->setSizePolicy(client ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                   tall ? QSizePolicy::Expanding : QSizePolicy::Fixed);
  if (!client && item.width > 0) w->setFixedWidth(qMax(item.width, w->minimumSizeHint().width()));
}

void FormLayoutArea::placeItem(const LayoutNode& item, QGridLayout* grid, int row, int column) {
  // buildGroup checked that the component exists before calling this, so w is not null.
  QWidget* w = components_.value(item.componentName().toLower());
  w->setParent(grid->parentWidget());
  const bool tall = growsDown(w);
  sizeItem(item, w);
  // Cliente gets no horizontal alignment so the cell can widen it; Derecha hugs the cell's right
  // edge; all others are left-aligned.
  const Qt::Alignment alignment = item.alineacion == LayoutNode::Alineacion::Derecha   ? Qt::AlignRight
                                  : item.alineacion == LayoutNode::Alineacion::Cliente ? Qt::Alignment()
                                                                                       : Qt::AlignLeft;
  QLabel* caption = captionLabel(item, w, grid->parentWidget());
  if (tall) {
    // Caption above, the component across both columns.
    auto* cell = new QWidget(grid->parentWidget());
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    if (caption) v->addWidget(caption);
    v->addWidget(w);
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(cell, row, column, 1, 2);
  } else {
    if (caption) grid->addWidget(caption, row, column, Qt::AlignVCenter | Qt::AlignLeft);
    grid->addWidget(w, row, column + 1, alignment | Qt::AlignVCenter);
  }
  // build hid every component; only placed ones are shown again.
  w->show();
}

// Removes any marker before adding one, so repeated calls never stack asterisks; a component
// without a caption is ignored.
void FormLayoutArea::setMandatory(const QString& component, bool mandatory) {
  QLabel* caption = captions_.value(component.toLower());
  if (!caption) return;
  QString text = caption->text();
  const QString marker = QStringLiteral(" <span style=\"color:#c0392b\">*</span>");
  text.remove(marker);
  caption->setText(mandatory ? text + marker : text);
  caption->setToolTip(mandatory ? QStringLiteral("Campo obligatorio") : QString());
}

void FormLayoutArea::setGroupCaption(const QString& group, const QString& caption) {
  const auto it = groupCaptions_.constFind(group.toLower());
  // Unknown names, and unframed groups that are not tab pages, have no setter and are ignored.
  if (it != groupCaptions_.constEnd()) (*it)(caption);
}

void FormLayoutArea::setFontSize(int points) {
  // Ignores non-positive and unchanged sizes; child widgets without a font of their own inherit
  // the new one.
  if (points <= 0 || points == fontSize_) return;
  fontSize_ = points;
  QFont f = font();
  f.setPointSize(points);
  setFont(f);
}

}  // namespace vd::viewers
