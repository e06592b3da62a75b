#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace vd::app {

class RibbonGroup;
struct RibbonPalette;

// The page of a ribbon tab: its groups from left to right on the ribbon's panel. The tab
// header itself is drawn by the tab bar, which asks the page for its caption and whether
// the tab is shown.
class RibbonTab : public QWidget {
  Q_OBJECT
 public:
  RibbonTab(const QString& id, const QString& caption, const RibbonPalette* colors, QWidget* parent = nullptr);

  void addGroup(RibbonGroup* group);
  const QList<RibbonGroup*>& groups() const { return groups_; }
  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool isTabVisible() const { return tabVisible_; }
  void setTabVisible(bool visible);

 Q_SIGNALS:
  void headerChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  bool tabVisible_ = true;
  const RibbonPalette* colors_;
  QHBoxLayout* layout_;
  QList<RibbonGroup*> groups_;
};

}  // namespace vd::app
