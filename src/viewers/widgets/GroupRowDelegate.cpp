#include "GroupRowDelegate.h"

#include "viewers/GridModel.h"

#include <QHeaderView>
#include <QPainter>

namespace vd::viewers {

void GroupRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!index.data(GridModel::IsGroupRole).toBool()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  const QPalette& pal = option.palette;
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
  painter->setPen(pal.color(QPalette::Mid));
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  QFont bold = option.font;
  bold.setBold(true);
  painter->setFont(bold);
  painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
  const QString text = index.data(Qt::DisplayRole).toString();
  painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  const int textEnd = option.rect.left() + 8 + QFontMetrics(bold).horizontalAdvance(text);
  painter->setFont(option.font);
  const QModelIndex first = index.siblingAtColumn(0);
  for (int c = 0; c < index.model()->columnCount(index.parent()); ++c) {
    if (header_->isSectionHidden(c)) continue;
    const QString summary = first.siblingAtColumn(c).data(GridModel::GroupSummaryRole).toString();
    if (summary.isEmpty()) continue;
    const int x = header_->sectionViewportPosition(c);
    const QRect cell(x + 4, option.rect.top(), header_->sectionSize(c) - 8, option.rect.height());
    if (cell.left() < textEnd) continue;  // never over the group's own text
    painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                      summary.split(QLatin1Char('\n')).join(QStringLiteral("  ")));
  }
  painter->restore();
}

}  // namespace vd::viewers
