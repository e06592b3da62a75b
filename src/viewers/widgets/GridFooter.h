#pragma once

#include <QWidget>
#include <functional>

class QHeaderView;

namespace vd::viewers {

class GridModel;

// The footer under the grid: the footer summaries of each column, lined up under its
// header section; a right click asks for a summary of that column.
class GridFooter : public QWidget {
  Q_OBJECT
 public:
  GridFooter(QHeaderView* header, QWidget* parent = nullptr);
  void setModel(GridModel* model);
  QSize sizeHint() const override;
  // Where a column's totals are drawn, in the footer's coordinates: under the column's
  // header section as the grid is scrolled, sized and ordered now (empty when hidden).
  QRect columnRect(int column) const;
  std::function<void(int column, const QPoint& globalPosition)> onMenu;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int lines() const;
  // The part of the footer under the header's viewport; totals never spill outside it.
  QRect visibleArea() const;
  QHeaderView* header_;
  GridModel* model_ = nullptr;
};

}  // namespace vd::viewers
