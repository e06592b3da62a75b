#pragma once

#include "app/widgets/RibbonIcons.h"
#include "app/widgets/RibbonPalette.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QAction;
class QMenu;
class QStackedWidget;

namespace vd::app {

class RibbonButton;
class RibbonGroup;
class RibbonKeyTips;
class RibbonLayout;
class RibbonState;
class RibbonTab;
class RibbonTabBar;

// The main window's ribbon, built from a RibbonLayout: the row of tabs with the
// application button at its left, and under it the groups of the current tab. Every tab,
// group, button and menu entry is a child whose objectName is its layout id, so
// findChild finds each. The ribbon decides nothing itself: the shell applies a
// RibbonState and answers the triggered signal.
//
// Keyboard: every button is reached with Tab and carries its caption as accessible name;
// pressing and releasing Alt shows key tips (a letter per tab, then per button of the
// chosen tab), Escape steps back.
class Ribbon : public QWidget {
  Q_OBJECT
 public:
  explicit Ribbon(const RibbonLayout& layout, QWidget* parent = nullptr);
  ~Ribbon() override;

  // Shows, hides, enables and disables every item the state names.
  void applyState(const RibbonState& state);
  void setCaption(const QString& id, const QString& text);
  QString caption(const QString& id) const;

  void setCurrentTab(const QString& tabId);
  QString currentTab() const;
  bool isTabVisible(const QString& tabId) const;

  // Folded, only the tab row shows; a double click on a tab or a click on a tab folds
  // and unfolds it.
  void setCollapsed(bool collapsed);
  bool isCollapsed() const { return collapsed_; }

  // "Blue", "Pink", "Silver" or "Black" (also "Office2007Blue" and the like); false and
  // the blue scheme for an unknown name.
  bool setColorScheme(const QString& name);
  QString colorScheme() const { return colors_.scheme; }
  void setColors(const RibbonPalette& colors);
  const RibbonPalette& colors() const { return colors_; }

  // Whether icons of the desktop's theme replace the drawn ones where one fits.
  void setUseThemeIcons(bool useTheme);

  void showKeyTips();
  void hideKeyTips();
  bool keyTipsShown() const;

  QMenu* applicationMenu() const { return appMenu_; }

 Q_SIGNALS:
  void triggered(const QString& id);
  void currentTabChanged(const QString& tabId);
  void collapsedChanged(bool collapsed);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build(const RibbonLayout& layout);
  void refreshIcons();
  void styleApplicationMenu();
  void ensureVisibleCurrentTab();
  void onTabClicked(int index);
  int indexOfTab(const QString& tabId) const;

  RibbonPalette colors_;
  RibbonIcons icons_;
  RibbonTabBar* tabBar_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QMenu* appMenu_ = nullptr;
  RibbonKeyTips* keyTips_ = nullptr;
  QList<RibbonTab*> tabs_;
  QHash<QString, RibbonTab*> tabById_;
  QHash<QString, RibbonGroup*> groupById_;
  QHash<QString, RibbonButton*> buttonById_;
  QHash<QString, QAction*> menuById_;
  QSet<QString> unplaced_;  // buttons no group carries: never on screen
  bool collapsed_ = false;
  bool altAlone_ = false;
};

}  // namespace vd::app
