/*
 * Shows one chip per grouping column of the model, in the model's order, and turns drops that
 * carry the grid-column format into grouping by that column. Chips are not kept in step by
 * themselves: refresh throws them all away and rebuilds them from model_->groupColumns(), and
 * setModel calls it once. A chip click and a drop both reach the model through reportErrors, by
 * ungroupColumn and groupByColumn.
 */
#include "GroupByArea.h"

#include "app/widgets/ErrorReport.h"
#include "viewers/GridModel.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace vd::viewers {

GroupByArea::GroupByArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("grpAgrupamiento"));
  setAcceptDrops(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::AlternateBase));
  setPalette(p);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);
  chips_ = new QHBoxLayout;
  chips_->setSpacing(4);
  hint_ = new QLabel(this);
  hint_->setObjectName(QStringLiteral("lblAgrupamiento"));
  hint_->setForegroundRole(QPalette::PlaceholderText);
  layout->addLayout(chips_);
  layout->addWidget(hint_);
  layout->addStretch(1);
  setMinimumHeight(30);
}

void GroupByArea::setModel(GridModel* model) {
  model_ = model;
  refresh();
}

void GroupByArea::setHint(const QString& hint) { hint_->setText(hint); }

void GroupByArea::refresh() {
  // takeAt only detaches the layout item, so the chip widget is deleted as well as its item; this
  // repeats until the layout is empty.
  while (QLayoutItem* item = chips_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // A null model counts as not grouped, so only the hint shows.
  const bool grouped = model_ && !model_->groupColumns().empty();
  hint_->setVisible(!grouped);
  if (!grouped) return;
  for (int column : model_->groupColumns()) {
    auto* chip = new QToolButton(this);
    chip->setObjectName(QStringLiteral("chipAgrupamiento%1").arg(column));
    chip->setText(model_->gridColumn(column).caption + QStringLiteral("  ✕"));
    chip->setToolTip(QStringLiteral("Quitar %1 del agrupamiento").arg(model_->gridColumn(column).caption));
    chip->setAutoRaise(false);
    connect(chip, &QToolButton::clicked, this,
            [this, column] { vd::app::reportErrors(this, [this, column] { model_->ungroupColumn(column); }); });
    chips_->addWidget(chip);
  }
}

void GroupByArea::dragEnterEvent(QDragEnterEvent* event) {
  // Drags without this format are not accepted, so the area ignores drops of anything but a grid
  // column.
  if (event->mimeData()->hasFormat(QLatin1String(kMimeType))) event->acceptProposedAction();
}

void GroupByArea::dropEvent(QDropEvent* event) {
  // The payload is the column number as text; QByteArray::toInt gives 0 when it cannot parse it.
  const int column = event->mimeData()->data(QLatin1String(kMimeType)).toInt();
  if (model_) vd::app::reportErrors(this, [this, column] { model_->groupByColumn(column); });
  event->acceptProposedAction();
}

}  // namespace vd::viewers
