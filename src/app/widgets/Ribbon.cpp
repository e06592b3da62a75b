/*
 * Builds the ribbon from a RibbonLayout: a tab bar over a stack of pages, groups in pages, buttons
 * in groups, and an application menu. Each widget is kept in a map by its id, so applyState,
 * setCaption and caption reach tabs, groups, buttons and menu entries by id, and each button or
 * menu click is reported as triggered(id). Key tips run from an application-wide event filter: a
 * lone Alt shows letters for the application button and visible tabs, typing one picks a tab and
 * swaps in that tab's button letters, and Escape, a click or deactivation hides them. The palette
 * is shared by pointer with the children, so recolouring only repaints.
 */
#include "app/widgets/Ribbon.h"

#include "app/RibbonLayout.h"
#include "app/RibbonState.h"
#include "app/widgets/RibbonApplicationButton.h"
#include "app/widgets/RibbonButton.h"
#include "app/widgets/RibbonGroup.h"
#include "app/widgets/RibbonKeyTips.h"
#include "app/widgets/RibbonTab.h"
#include "app/widgets/RibbonTabBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vd::app {

namespace {
// Menu texts are shown as they are: an "&" in a translated caption is no mnemonic.
QString plainMenuText(const QString& caption) {
  // Each "&" is doubled so Qt shows it literally: "Save & Close" becomes "Save && Close";
  // caption() undoes this.
  return QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}  // namespace

Ribbon::Ribbon(const RibbonLayout& layout, QWidget* parent)
    : QWidget(parent), colors_(RibbonPalette::forScheme(QStringLiteral("Blue"))) {
  setObjectName(QStringLiteral("ribbon"));
  // The fixed vertical policy lets the ribbon's height follow its content rather than the window.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  build(layout);
  // Alt pressed and released alone anywhere in this window brings up the key tips.
  qApp->installEventFilter(this);
}

Ribbon::~Ribbon() = default;

void Ribbon::build(const RibbonLayout& layout) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 1, 4, 3);
  outer->setSpacing(0);
  tabBar_ = new RibbonTabBar(&colors_, this);
  outer->addWidget(tabBar_);
  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("ribbonPages"));
  outer->addWidget(stack_);

  // Items are taken in layout order, so a group finds its tab, and a button its group, only if the
  // parent came earlier in the list.
  for (const RibbonItem& item : layout.items()) {
    switch (item.kind) {
      case RibbonItem::Kind::Tab: {
        auto* tab = new RibbonTab(item.id, item.caption, &colors_, stack_);
        stack_->addWidget(tab);
        tabs_.append(tab);
        tabById_.insert(item.id, tab);
        break;
      }
      case RibbonItem::Kind::Group: {
        // An unknown parent id yields nullptr: the group is still recorded by id but added to no
        // tab.
        RibbonTab* tab = tabById_.value(item.parentId);
        auto* group = new RibbonGroup(item.id, item.caption, &colors_, tab);
        if (tab) tab->addGroup(group);
        groupById_.insert(item.id, group);
        break;
      }
      case RibbonItem::Kind::LargeButton:
      case RibbonItem::Kind::SmallButton: {
        auto* button =
            new RibbonButton(item.id, item.caption, item.kind == RibbonItem::Kind::LargeButton, &colors_, this);
        const QString id = item.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { Q_EMIT triggered(id); });
        // A button whose group is unknown stays hidden and is recorded in unplaced_, so applyState
        // never shows it.
        if (RibbonGroup* group = groupById_.value(item.parentId)) {
          group->addButton(button);
        } else {
          unplaced_.insert(item.id);
          button->hide();
        }
        buttonById_.insert(item.id, button);
        break;
      }
      // Menu entries are built after the loop, from menuEntryIds.
      case RibbonItem::Kind::MenuEntry: break;
    }
  }

  appMenu_ = new QMenu(this);
  appMenu_->setObjectName(QStringLiteral("ribbonApplicationMenu"));
  for (const QString& id : layout.menuEntryIds()) {
    // This relies on find returning an item for each id that menuEntryIds lists.
    auto* action = new QAction(plainMenuText(layout.find(id)->caption), this);
    action->setObjectName(id);
    appMenu_->addAction(action);
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT triggered(id); });
    menuById_.insert(id, action);
  }
  tabBar_->applicationButton()->setMenu(appMenu_);
  tabBar_->setTabs(tabs_);
  connect(tabBar_, &RibbonTabBar::tabClicked, this, &Ribbon::onTabClicked);
  // Double-clicking a tab toggles the collapsed state.
  connect(tabBar_, &RibbonTabBar::tabDoubleClicked, this, [this] { setCollapsed(!collapsed_); });

  keyTips_ = new RibbonKeyTips(&colors_, this);
  styleApplicationMenu();
  refreshIcons();
  // Makes a visible tab current from the start.
  ensureVisibleCurrentTab();
}

void Ribbon::refreshIcons() {
  // Icons are looked up by id and caption; this reruns whenever the theme setting changes.
  for (auto it = buttonById_.cbegin(); it != buttonById_.cend(); ++it)
    it.value()->setIcon(icons_.icon(it.key(), it.value()->caption()));
  for (auto it = menuById_.cbegin(); it != menuById_.cend(); ++it)
    it.value()->setIcon(icons_.icon(it.key(), it.value()->text()));
}

void Ribbon::setUseThemeIcons(bool useTheme) {
  icons_.setUseTheme(useTheme);
  refreshIcons();
}

void Ribbon::applyState(const RibbonState& state) {
  // Only ids present in the state are touched, looked up as tab, then group, then button, then
  // menu entry; an id matching none is ignored, and tabs and groups take only the visible flag.
  for (auto it = state.flags().cbegin(); it != state.flags().cend(); ++it) {
    const QString& id = it.key();
    const RibbonState::Flags flags = it.value();
    if (RibbonTab* tab = tabById_.value(id)) {
      tab->setTabVisible(flags.visible);
    } else if (RibbonGroup* group = groupById_.value(id)) {
      group->setVisible(flags.visible);
    } else if (RibbonButton* button = buttonById_.value(id)) {
      // A button with no group stays hidden even when its flag says visible.
      button->setVisible(flags.visible && !unplaced_.contains(id));
      button->setEnabled(flags.enabled);
    } else if (QAction* action = menuById_.value(id)) {
      action->setVisible(flags.visible);
      action->setEnabled(flags.enabled);
    }
  }
  // If the state hid the current tab, another visible one is made current.
  ensureVisibleCurrentTab();
  // Shown tips may point at widgets just hidden, so they are dismissed.
  if (keyTipsShown()) hideKeyTips();
}

void Ribbon::setCaption(const QString& id, const QString& text) {
  if (RibbonTab* tab = tabById_.value(id))
    tab->setCaption(text);
  else if (RibbonGroup* group = groupById_.value(id))
    group->setCaption(text);
  else if (RibbonButton* button = buttonById_.value(id))
    button->setCaption(text);
  else if (QAction* action = menuById_.value(id))
    action->setText(plainMenuText(text));
}

QString Ribbon::caption(const QString& id) const {
  if (RibbonTab* tab = tabById_.value(id)) return tab->caption();
  if (RibbonGroup* group = groupById_.value(id)) return group->caption();
  if (RibbonButton* button = buttonById_.value(id)) return button->caption();
  if (QAction* action = menuById_.value(id))
    return QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
  return {};
}

// An unknown id gives nullptr, which no tab is, so the index is -1.
int Ribbon::indexOfTab(const QString& tabId) const { return tabs_.indexOf(tabById_.value(tabId)); }

void Ribbon::setCurrentTab(const QString& tabId) {
  const int index = indexOfTab(tabId);
  // An unknown or hidden tab is ignored.
  if (index < 0 || !tabs_[index]->isTabVisible()) return;
  const bool changed = stack_->currentIndex() != index;
  stack_->setCurrentIndex(index);
  tabBar_->setCurrentIndex(index);
  // The bar is synced on every call, but the signal fires only when the page actually changes.
  if (changed) Q_EMIT currentTabChanged(tabId);
}

QString Ribbon::currentTab() const {
  const int index = stack_->currentIndex();
  // Empty when there is no page or the current page is hidden.
  return index >= 0 && tabs_[index]->isTabVisible() ? tabs_[index]->objectName() : QString();
}

bool Ribbon::isTabVisible(const QString& tabId) const {
  const RibbonTab* tab = tabById_.value(tabId);
  return tab && tab->isTabVisible();
}

// Keeps the current tab if visible; otherwise picks the first visible tab in layout order (tabs A,
// B, C with A current and then hidden gives B); with none visible, the bar shows no selection.
void Ribbon::ensureVisibleCurrentTab() {
  const int index = stack_->currentIndex();
  if (index >= 0 && tabs_[index]->isTabVisible()) {
    tabBar_->setCurrentIndex(index);
    return;
  }
  for (RibbonTab* tab : tabs_) {
    if (tab->isTabVisible()) {
      setCurrentTab(tab->objectName());
      return;
    }
  }
  tabBar_->setCurrentIndex(-1);
}

void Ribbon::onTabClicked(int index) {
  // Ignores indexes outside the tab list.
  if (index < 0 || index >= tabs_.size()) return;
  setCurrentTab(tabs_[index]->objectName());
  // Clicking a tab while collapsed also expands the ribbon.
  if (collapsed_) setCollapsed(false);
}

void Ribbon::setCollapsed(bool collapsed) {
  // A call with the current state does nothing, so collapsedChanged fires only on a real change.
  if (collapsed == collapsed_) return;
  collapsed_ = collapsed;
  stack_->setVisible(!collapsed);
  tabBar_->setCollapsed(collapsed);
  // The layout and size hint are refreshed so the parent takes up the new height at once.
  layout()->invalidate();
  updateGeometry();
  Q_EMIT collapsedChanged(collapsed);
}

void Ribbon::styleApplicationMenu() {
  // The menu wears the ribbon's colours and its warm highlight.
  const RibbonPalette& c = colors_;
  // The placeholders %1 to %8 take the palette colours in the order given to arg.
  appMenu_->setStyleSheet(
      QStringLiteral("QMenu { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                     " border: 1px solid %3; padding: 4px; }"
                     "QMenu::item { color: %4; padding: 7px 28px 7px 10px; margin: 1px; border: 1px solid transparent;"
                     " border-radius: 3px; min-width: 140px; }"
                     "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6);"
                     " border: 1px solid %7; }"
                     "QMenu::item:disabled { color: %8; }"
                     "QMenu::icon { padding-left: 8px; }")
          .arg(c.groupTop.name(), c.panelBottom.name(), c.panelBorder.name(), c.buttonText.name(), c.hoverTop.name(),
               c.hoverBottom.name(), c.hoverBorder.name(), c.disabledText.name()));
}

bool Ribbon::setColorScheme(const QString& name) {
  setColors(RibbonPalette::forScheme(name));
  // An unknown name still applies whatever forScheme returns; the result only tells whether the
  // name was known.
  return RibbonPalette::isKnownScheme(name);
}

void Ribbon::setColors(const RibbonPalette& colors) {
  colors_ = colors;
  styleApplicationMenu();
  update();
  // Children paint from the shared palette, so a repaint is all they need.
  for (QWidget* child : findChildren<QWidget*>()) child->update();
}

// The key-tip overlay always covers the whole ribbon.
void Ribbon::resizeEvent(QResizeEvent*) { keyTips_->setGeometry(rect()); }

void Ribbon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, colors_.backgroundTop);
  background.setColorAt(1, colors_.backgroundBottom);
  p.fillRect(rect(), background);
}

// --- key tips --------------------------------------------------------------------------

bool Ribbon::keyTipsShown() const { return keyTips_->isVisible(); }

void Ribbon::showKeyTips() {
  // First level: the application button and the visible tabs.
  QList<RibbonKeyTips::Tip> tips;
  QStringList captions;
  QList<int> indexes;
  for (int i = 0; i < tabs_.size(); ++i) {
    if (!tabs_[i]->isTabVisible()) continue;
    captions << tabs_[i]->caption();
    indexes << i;
  }
  // "F" is reserved for the application button and passed as taken; one key is read per caption,
  // in the same order.
  const QStringList keys = RibbonKeyTips::assignKeys(captions, {QStringLiteral("F")});
  RibbonApplicationButton* app = tabBar_->applicationButton();
  tips.append({QStringLiteral("F"), app, app->mapTo(this, app->rect().center())});
  for (int k = 0; k < indexes.size(); ++k) {
    const QRect r = tabBar_->tabRect(indexes[k]);
    // A tab's tip sits at the bottom centre of its rectangle on the bar.
    tips.append({keys[k], tabs_[indexes[k]], tabBar_->mapTo(this, QPoint(r.center().x(), r.bottom()))});
  }
  keyTips_->setTips(tips);
  keyTips_->setGeometry(rect());
  // Raised so the overlay lies above the pages and buttons.
  keyTips_->raise();
  keyTips_->show();
}

void Ribbon::hideKeyTips() { keyTips_->hide(); }

namespace {

// Second-level tips: the visible buttons of the visible groups of one tab, in group order and then
// button order.
QList<RibbonKeyTips::Tip> buttonTips(QWidget* ribbon, RibbonTab* tab) {
  QList<RibbonButton*> buttons;
  QStringList captions;
  for (RibbonGroup* group : tab->groups()) {
    if (group->isHidden()) continue;
    for (RibbonButton* button : group->buttons()) {
      if (button->isHidden()) continue;
      buttons << button;
      captions << button->caption();
    }
  }
  const QStringList keys = RibbonKeyTips::assignKeys(captions);
  QList<RibbonKeyTips::Tip> tips;
  for (int i = 0; i < buttons.size(); ++i) {
    RibbonButton* b = buttons[i];
    // A large button's tip is centred 3 px above its bottom (60x66 gives 30,63); a small one's
    // sits 12 px from the left and 4 px above the bottom.
    const QPoint anchor = b->isLarge() ? QPoint(b->width() / 2, b->height() - 3) : QPoint(12, b->height() - 4);
    tips.append({keys[i], b, b->mapTo(ribbon, anchor)});
  }
  return tips;
}

}  // namespace

bool Ribbon::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only key presses and releases, mouse presses and window deactivation are examined; anything
  // else passes on untouched.
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
      type != QEvent::WindowDeactivate)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Events from another window, or while the ribbon is hidden, pass through.
  if (!widget || widget->window() != window() || !isVisible()) return QWidget::eventFilter(watched, event);

  // A click or deactivation cancels a pending Alt and hides the tips without consuming the event.
  if (type == QEvent::MouseButtonPress || type == QEvent::WindowDeactivate) {
    altAlone_ = false;
    if (keyTipsShown()) hideKeyTips();
    return QWidget::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  // A key event the focus widget ignores travels on to its parents: look at it once.
  QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : widget->window();
  if (widget != receiver) return QWidget::eventFilter(watched, event);

  if (type == QEvent::KeyPress) {
    // Alt with no other modifier, and not auto-repeated, arms the toggle; the press itself still
    // goes through.
    if (key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == 0 && !key->isAutoRepeat()) {
      altAlone_ = true;
      return QWidget::eventFilter(watched, event);
    }
    // Any other key disarms it, so Alt combinations do not toggle the tips.
    altAlone_ = false;
    if (!keyTipsShown()) return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_Escape) {
      hideKeyTips();
      return true;
    }
    // While tips are shown, keys with no text, and keys matching no tip, are swallowed.
    if (key->text().isEmpty()) return true;
    const RibbonKeyTips::Tip* tip = keyTips_->type(key->text());
    if (!tip || !tip->target) return true;
    QWidget* target = tip->target;
    if (auto* tab = qobject_cast<RibbonTab*>(target)) {
      setCurrentTab(tab->objectName());
      if (collapsed_) setCollapsed(false);
      // A page shown for the first time has not been laid out yet.
      tab->setGeometry(stack_->contentsRect());
      tab->layout()->activate();
      keyTips_->setTips(buttonTips(this, tab));
    } else if (auto* app = qobject_cast<RibbonApplicationButton*>(target)) {
      hideKeyTips();
      app->showMenu();
    } else if (auto* button = qobject_cast<RibbonButton*>(target)) {
      hideKeyTips();
      // A disabled button's tip closes the tips without clicking.
      if (button->isEnabled()) button->click();
    }
    return true;
  }

  // Key release: Alt alone toggles the tips.
  if (key->key() == Qt::Key_Alt && altAlone_) {
    altAlone_ = false;
    if (keyTipsShown())
      hideKeyTips();
    else
      showKeyTips();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vd::app
