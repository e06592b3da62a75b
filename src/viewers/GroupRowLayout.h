#pragma once

#include <QString>
#include <vector>

namespace vd::viewers {

// Where a group row's summaries go. Each stands right-aligned under its own column, unless
// the group's text already covers that column's start: then it follows the text as
// "Column: value", so no total is hidden under the caption or dropped. Columns are taken
// left to right as they are shown; once one summary stands under its column, the text
// grows no further, so nothing is drawn over it.
class GroupRowLayout {
 public:
  struct Celda {
    int left = 0;  // where the column starts in the row, after scrolling
    int width = 0;
    QString caption;  // the column's caption
    QString summary;  // its group summaries in one line; empty when none
  };
  struct Colocado {
    int left = 0;
    int width = 0;
    QString text;
  };
  // measure answers a text's width in the summaries' font; gap is kept between pieces.
  template <typename Measure>
  static GroupRowLayout place(int textEnd, const std::vector<Celda>& cells, Measure measure, int gap = 8);

  QString appended;  // what follows the group's own text
  std::vector<Colocado> underColumns;
};

template <typename Measure>
GroupRowLayout GroupRowLayout::place(int textEnd, const std::vector<Celda>& cells, Measure measure, int gap) {
  GroupRowLayout layout;
  int end = textEnd;
  for (const Celda& cell : cells) {
    if (cell.summary.isEmpty()) continue;
    if (layout.underColumns.empty() && cell.left < end + gap) {
      const QString piece = QStringLiteral("  %1: %2").arg(cell.caption, cell.summary);
      layout.appended += piece;
      end += measure(piece);
      continue;
    }
    layout.underColumns.push_back({cell.left, cell.width, cell.summary});
  }
  return layout;
}

}  // namespace vd::viewers
