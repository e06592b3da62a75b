/*
 * Builds the quick-access panel: a filter row (label plus a line edit with a clear button) above a
 * tree whose top-level items are group headings and whose children are the openable entries.
 * setModel rebuilds the tree from a NavigationModel, keeping each entry's hint string in a custom
 * item role, then reapplies whatever filter text is already typed. Filtering hides children whose
 * caption fails NavigationModel::matches, and runs only on Enter in the box or on the clear
 * button, not on each keystroke. Clicking or activating a child turns its hint back into a kind
 * and id and emits openRequested.
 */
#include "NavigationBar.h"

#include "app/InterfaceTexts.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vd::app {

namespace {
// Role for an entry's hint; it sits one past Qt::UserRole because headings store their group name
// under Qt::UserRole itself.
constexpr int kHintRole = Qt::UserRole + 1;
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dxNavBar1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  auto* filterRow = new QHBoxLayout;
  filterLabel_ = new QLabel(tr("Filtro"), this);
  filterLabel_->setObjectName(QStringLiteral("cxLabel1"));
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("cxButtonEdit1"));
  filter_->setPlaceholderText(InterfaceTexts::frase(nullptr, InterfaceTexts::Frase::BuscarNavegacion));
  // The bar watches its own filter box so that Enter applies the filter (see eventFilter).
  filter_->installEventFilter(this);
  filterLabel_->setBuddy(filter_);
  // The box's button empties it and shows every entry again.
  QAction* clear =
      filter_->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
  clearFilter_ = clear;
  clear->setToolTip(InterfaceTexts::frase(nullptr, InterfaceTexts::Frase::LimpiarFiltro));
  // Clearing the text does not refilter by itself, so the empty filter is applied explicitly to
  // show every entry again.
  connect(clear, &QAction::triggered, this, [this] {
    filter_->clear();
    FiltrarAccesoRapido(QString());
  });
  filterRow->addWidget(filterLabel_);
  filterRow->addWidget(filter_, 1);
  layout->addLayout(filterRow);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("navBarList"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setIndentation(14);
  tree_->setUniformRowHeights(true);
  tree_->setAnimated(true);
  tree_->setExpandsOnDoubleClick(true);
  layout->addWidget(tree_, 1);
  // Clicks and activations both go to activate; headings carry no hint, so for them nothing is
  // emitted.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { activate(item); });
  connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { activate(item); });
}

void NavigationBar::setModel(const NavigationModel& model) {
  tree_->clear();
  QFont groupFont = font();
  groupFont.setBold(true);
  const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon datasetIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  const QIcon cubeIcon = style()->standardIcon(QStyle::SP_FileDialogInfoView);
  const QIcon webIcon = style()->standardIcon(QStyle::SP_DriveNetIcon);
  int groupNumber = 0;
  for (const auto& group : model.groups()) {
    auto* heading = new QTreeWidgetItem(tree_, QStringList{group.caption});
    heading->setFont(0, groupFont);
    heading->setIcon(0, folder);
    // Headings are enabled but not selectable.
    heading->setFlags(Qt::ItemIsEnabled);
    heading->setData(0, Qt::AccessibleTextRole, group.caption);
    // Group numbers start at 1, so the first heading gets "dxNavBar1Group1".
    heading->setData(0, Qt::UserRole, QStringLiteral("dxNavBar1Group%1").arg(++groupNumber));
    for (const auto& entry : group.entries) {
      auto* item = new QTreeWidgetItem(heading, QStringList{entry.caption});
      item->setData(0, kHintRole, entry.hint());
      item->setToolTip(0, entry.caption);
      // Cube and WebPage kinds get their own icons; any other kind gets the dataset icon.
      item->setIcon(0, entry.tipo == ObjectKind::Cube      ? cubeIcon
                       : entry.tipo == ObjectKind::WebPage ? webIcon
                                                           : datasetIcon);
    }
    heading->setExpanded(true);
  }
  // A rebuilt tree keeps the text already typed in the box applied.
  FiltrarAccesoRapido(filter_->text());
}

void NavigationBar::FiltrarAccesoRapido(const QString& text) {
  for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = tree_->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      QTreeWidgetItem* item = group->child(i);
      // Only the caption is filled in, so the match is judged on the visible text alone.
      NavigationModel::Entry entry;
      entry.caption = item->text(0);
      // Headings are never hidden, even when all their children are.
      item->setHidden(!NavigationModel::matches(entry, text));
    }
  }
}

void NavigationBar::traducir(const InterfaceTexts& texts) {
  // An empty translated label keeps the current text.
  if (!texts.etiquetaFiltro().isEmpty()) filterLabel_->setText(texts.etiquetaFiltro());
  filter_->setPlaceholderText(texts.frase(InterfaceTexts::Frase::BuscarNavegacion));
  clearFilter_->setToolTip(texts.frase(InterfaceTexts::Frase::LimpiarFiltro));
}

int NavigationBar::visibleEntryCount() const {
  int count = 0;
  // Only entries count, not headings: two groups of 3 and 2 entries with one hidden give 4.
  for (int g = 0; g < tree_->topLevelItemCount(); ++g)
    for (int i = 0; i < tree_->topLevelItem(g)->childCount(); ++i)
      count += tree_->topLevelItem(g)->child(i)->isHidden() ? 0 : 1;
  return count;
}

void NavigationBar::activate(QTreeWidgetItem* item) {
  // A null item or a heading (no hint, so an empty string) emits nothing.
  const QString hint = item ? item->data(0, kHintRole).toString() : QString();
  if (hint.isEmpty()) return;
  const auto entry = NavigationModel::fromHint(hint);
  Q_EMIT openRequested(entry.tipo, entry.id);
}

bool NavigationBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filter_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Both the main Return key and the keypad Enter apply the filter.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      FiltrarAccesoRapido(filter_->text());
      return true;  // the key press is consumed
    }
  }
  // Any other key or event gets the default handling.
  return QWidget::eventFilter(watched, event);
}

}  // namespace vd::app
