#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vd::app {

struct RibbonPalette;

// The small letter labels that Alt lays over the ribbon: typing a label's letter chooses
// its tab or button. The ribbon says what the labels point at; this overlay draws them
// and matches the typed letters.
class RibbonKeyTips : public QWidget {
  Q_OBJECT
 public:
  struct Tip {
    QString keys;
    QPointer<QWidget> target;
    QPoint anchor;  // in the overlay's coordinates: the tip is centred on it
  };

  RibbonKeyTips(const RibbonPalette* colors, QWidget* parent);

  void setTips(const QList<Tip>& tips);
  const QList<Tip>& tips() const { return tips_; }
  // The tip a typed text chooses, or null while the text is only the start of one.
  // Unmatched text is dropped.
  const Tip* type(const QString& text);

  // One key per caption, unique among them and the reserved ones: the first free letter
  // of the words' initials, then of the rest of the caption, then a digit.
  static QStringList assignKeys(const QStringList& captions, const QStringList& reserved = {});

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const RibbonPalette* colors_;
  QList<Tip> tips_;
  QString typed_;
};

}  // namespace vd::app
