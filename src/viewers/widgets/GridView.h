#pragma once

#include "viewers/GridSummary.h"

#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QToolButton;
class QTreeView;

namespace vd::app {
class InterfaceTexts;
}

namespace vd::viewers {

class GridModel;
class GroupByArea;
class GridFooter;
class SummaryDialog;

// The grid people work in: a tree view over a GridModel with the group-by area above it,
// the filter bar and the footer summaries under it. Columns move, resize, hide and come
// back, sort by a header click, group from the header menu or by dragging a header into
// the group-by area; every cell can be copied with Ctrl+C.
class GridView : public QWidget {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);

  void setModel(GridModel* model);
  GridModel* model() const { return model_; }
  QTreeView* view() const { return view_; }
  GridFooter* footer() const { return footer_; }
  // Grids inside forms show no group-by area.
  void setGroupByAreaVisible(bool visible);
  // Picks a total in the totals dialog; the dialog itself unless a caller (a test) answers.
  std::function<bool(SummaryDialog&)> ElegirTotal;
  // "Total General…" / "Total de agrupamiento…" on a column: the dialog, then the total.
  void elegirTotal(SummaryPlace place, const QString& titulo, int column);

  // Widths follow the model's columns; columns without a width fit their content.
  void applyColumnsFromModel();
  void bestFit(int column);
  void bestFitAll();
  // The selected cells as tab-separated lines.
  QString selectedText() const;
  void copySelection() const;
  // The header's menu on a column (-1: outside any column); the caller owns and shows it.
  QMenu* menuDeEncabezado(int column);

 Q_SIGNALS:
  void rowActivated();  // a double click or Enter on a data row

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr qsizetype kBusyRows = 50000;
  void applyTexts();
  int summaryWidth(int column) const;
  int contentWidth(int column) const;
  static constexpr double kTamanoDeReferencia = 10.0;  // the font size saved widths are measured in
  double escalaDeFuente() const;
  int anchoEnPantalla(int guardado) const;
  int anchoGuardado(int enPantalla) const;
  void fitSummaries();
  void showHeaderMenu(const QPoint& position);
  void showFooterMenu(int column, const QPoint& globalPosition);
  void showFilterMenu(int column, const QPoint& globalPosition);
  void syncOrderFromHeader();
  void spanGroups(const QModelIndex& parent);
  void fitFirstColumn();
  void refreshFilterBar();
  void showSortIndicator();
  void endHeaderMove();
  QString text(int which, const char* fallback) const;
  QString frase(int which) const;
  const vd::app::InterfaceTexts* texts() const;

  GridModel* model_ = nullptr;
  GroupByArea* groupBy_;
  QToolButton* clearFilter_;
  QTreeView* view_;
  GridFooter* footer_;
  QWidget* filterBar_;
  QLabel* filterText_;
  QLabel* empty_;
  bool busy_ = false;  // the hourglass is up for a rebuild of the model
  bool syncing_ = false;
  // The header pressed for a drag to the group-by area (-1: none) and where.
  int headerPressed_ = -1;
  QPoint headerPressAt_;
};

}  // namespace vd::viewers
