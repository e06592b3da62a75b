#pragma once

#include <QComboBox>

namespace vd::session {

// A list box whose frame comes from a style sheet: style sheets that draw the frame
// drop the arrow, so this one draws its own chevron.
class ChevronComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vd::session
