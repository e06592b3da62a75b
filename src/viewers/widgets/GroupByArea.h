#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace vd::viewers {

class GridModel;

// The band above the grid that lists the grouping columns in order; a header dropped on
// it groups by that column, a chip's close button ungroups it. Empty, it shows the hint.
class GroupByArea : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kMimeType = "application/x-vendimar-grid-column";

  explicit GroupByArea(QWidget* parent = nullptr);
  void setModel(GridModel* model);
  void setHint(const QString& hint);
  void refresh();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  GridModel* model_ = nullptr;
  QHBoxLayout* chips_;
  QLabel* hint_;
};

}  // namespace vd::viewers
