#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QStringList>

namespace vd::app {

struct RibbonPalette;

// A ribbon command: large (32-pixel icon over a caption of up to two lines) or small
// (16-pixel icon beside a one-line caption). It shows its caption as it is, with no
// mnemonic, and is reached with Tab.
class RibbonButton : public QAbstractButton {
  Q_OBJECT
 public:
  RibbonButton(const QString& id, const QString& caption, bool large, const RibbonPalette* colors,
               QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool isLarge() const { return large_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The height of a large button, which is also the height of a group's row of buttons.
  static int largeHeight(const QFontMetrics& metrics);
  // A large caption broken into at most two lines, the break at the space that keeps the
  // wider line narrowest.
  static QStringList captionLines(const QString& caption, const QFontMetrics& metrics);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString caption_;
  bool large_;
  const RibbonPalette* colors_;
};

}  // namespace vd::app
