/*
 * Draws rows marked with IsGroupRole as a full-width band and leaves every other row to the
 * default delegate. For a group row it gathers the group summary of each shown column, in the
 * header's visual order, with that column's viewport position and header caption. It passes them
 * to GroupRowLayout::place together with the point where the bold group text ends. Then it draws
 * what comes back: text after the group text, and texts right-aligned inside column rectangles.
 * Positions come from header_, so header_ must belong to the view being painted.
 */
#include "GroupRowDelegate.h"

#include "viewers/GridModel.h"
#include "viewers/GroupRowLayout.h"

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
  // A line along the bottom edge separates one group band from the next.
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  QFont bold = option.font;
  bold.setBold(true);
  painter->setFont(bold);
  painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
  const QString text = index.data(Qt::DisplayRole).toString();
  const QFontMetrics boldMetrics(bold), metrics(option.font);
  const int textLeft = option.rect.left() + 4;
  // The point the bold group text reaches; place receives it to weigh the summaries against the
  // space the text covers.
  const int textEnd = textLeft + boldMetrics.horizontalAdvance(text);
  // The summaries in the order the columns are shown.
  std::vector<GroupRowLayout::Celda> cells;
  // Summaries are read from this row's siblings, starting from its column 0.
  const QModelIndex first = index.siblingAtColumn(0);
  for (int visual = 0; visual < header_->count(); ++visual) {
    const int c = header_->logicalIndex(visual);
    // Hidden sections, and visual slots with no logical column, add no cell.
    if (c < 0 || header_->isSectionHidden(c)) continue;
    // A summary of several lines is joined with two spaces, so it fits on the single line of the
    // row.
    const QString summary = first.siblingAtColumn(c)
                                .data(GridModel::GroupSummaryRole)
                                .toString()
                                .split(QLatin1Char('\n'))
                                .join(QStringLiteral("  "));
    if (summary.isEmpty()) continue;
    // The cell is inset by 4 pixels on each side; a section at 120 with width 80 gives left 124
    // and width 72.
    cells.push_back({header_->sectionViewportPosition(c) + 4, header_->sectionSize(c) - 8,
                     index.model()->headerData(c, Qt::Horizontal).toString(), summary});
  }
  const GroupRowLayout layout = GroupRowLayout::place(
      textEnd, cells, [&metrics](const QString& piece) { return metrics.horizontalAdvance(piece); });
  painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  // The bold font was only for the group text; the appended text and the column summaries go out
  // in the view's font.
  painter->setFont(option.font);
  if (!layout.appended.isEmpty())
    painter->drawText(QRect(textEnd, option.rect.top(), option.rect.right() - textEnd, option.rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, layout.appended);
  for (const auto& placed : layout.underColumns)
    painter->drawText(QRect(placed.left, option.rect.top(), placed.width, option.rect.height()),
                      Qt::AlignRight | Qt::AlignVCenter, placed.text);
  painter->restore();
}

}  // namespace vd::viewers
