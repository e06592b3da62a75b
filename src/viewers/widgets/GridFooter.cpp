#include "GridFooter.h"

#include "viewers/GridModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>

namespace vd::viewers {

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), header_(header) {
  setObjectName(QStringLiteral("pnlTotales"));
  connect(header_, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
}

void GridFooter::setModel(GridModel* model) {
  model_ = model;
  if (model_)
    connect(model_, &GridModel::rebuilt, this, [this] {
      updateGeometry();
      update();
    });
  updateGeometry();
  update();
}

int GridFooter::lines() const {
  int most = 1;
  if (model_)
    for (int c = 0; c < model_->columnCount(); ++c) most = std::max<int>(most, int(model_->footerTexts(c).size()));
  return most;
}

QSize GridFooter::sizeHint() const { return {100, lines() * (fontMetrics().height() + 4) + 6}; }

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, 0, width(), 0);
  if (!model_) return;
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(palette().color(QPalette::ButtonText));
  const int lineHeight = fontMetrics().height() + 4;
  for (int c = 0; c < model_->columnCount(); ++c) {
    if (header_->isSectionHidden(c)) continue;
    const QStringList texts = model_->footerTexts(c);
    const int x = mapFromGlobal(header_->mapToGlobal(QPoint(header_->sectionViewportPosition(c), 0))).x();
    for (int i = 0; i < texts.size(); ++i) {
      const QRect cell(x + 4, 3 + i * lineHeight, header_->sectionSize(c) - 8, lineHeight);
      p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                 fontMetrics().elidedText(texts[i], Qt::ElideLeft, cell.width()));
    }
  }
}

void GridFooter::contextMenuEvent(QContextMenuEvent* event) {
  const int x = header_->mapFromGlobal(event->globalPos()).x();
  const int column = header_->logicalIndexAt(x);
  if (column >= 0 && onMenu) onMenu(column, event->globalPos());
}

}  // namespace vd::viewers
