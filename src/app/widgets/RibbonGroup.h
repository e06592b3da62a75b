#pragma once

#include <QList>
#include <QWidget>

namespace vd::app {

class RibbonButton;
struct RibbonPalette;

// A group of a ribbon tab: a light panel with its buttons side by side (large buttons
// one per column, small ones three to a column) and its caption along the bottom. Hidden
// buttons take no room; the group rearranges itself whenever one is shown or hidden.
class RibbonGroup : public QWidget {
  Q_OBJECT
 public:
  RibbonGroup(const QString& id, const QString& caption, const RibbonPalette* colors, QWidget* parent = nullptr);

  void addButton(RibbonButton* button);
  const QList<RibbonButton*>& buttons() const { return buttons_; }
  QString caption() const { return caption_; }
  void setCaption(const QString& caption);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Column {
    QList<RibbonButton*> buttons;
    int width = 0;
  };
  QList<Column> columns() const;
  int contentHeight() const;
  int captionHeight() const;
  void arrange();

  QString caption_;
  const RibbonPalette* colors_;
  QList<RibbonButton*> buttons_;
};

}  // namespace vd::app
