#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace vd::session {

// The band at the top of the session dialogs: a picture on a white disc, the product
// name and what the dialog is for, on the product's colour.
class DialogHeader : public QWidget {
  Q_OBJECT
 public:
  DialogHeader(const QPixmap& picture, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

  QLabel* titleLabel() const { return title_; }
  QLabel* subtitleLabel() const { return subtitle_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QLabel* subtitle_;
};

}  // namespace vd::session
