#pragma once

#include <QStyledItemDelegate>

class QHeaderView;

namespace vd::viewers {

// Paints a group row across the grid: its text at the left, then each group summary
// right-aligned under its own column, or after the text where the text covers the column.
class GroupRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  GroupRowDelegate(QHeaderView* header, QObject* parent = nullptr) : QStyledItemDelegate(parent), header_(header) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QHeaderView* header_;
};

}  // namespace vd::viewers
