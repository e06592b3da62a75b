/*
 * Lays out a picture on a disc beside a title and a subtitle. The widget paints its own background
 * as a left-to-right gradient from the dark accent to the accent. The title is white and the
 * subtitle slightly transparent white, so both read on the gradient. The two labels stay reachable
 * through accessors so their texts can be changed later.
 */
#include "DialogHeader.h"

#include "SessionArtwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace vd::session {

DialogHeader::DialogHeader(const QPixmap& picture, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("encabezado"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 14, 20, 14);
  row->setSpacing(14);

  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("imgEncabezado"));
  // Uses the picture's own device pixel ratio for the disc image.
  image->setPixmap(SessionArtwork::onDisc(picture, 56, picture.devicePixelRatio()));
  row->addWidget(image, 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("lblTitulo"));
  QFont big = title_->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title_->setFont(big);
  subtitle_ = new QLabel(subtitle, this);
  subtitle_->setObjectName(QStringLiteral("lblSubtitulo"));
  for (QLabel* label : {title_, subtitle_}) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, label == title_ ? Qt::white : QColor(255, 255, 255, 215));
    label->setPalette(pal);
  }
  // The stretches above and below centre the two labels vertically.
  texts->addStretch();
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  texts->addStretch();
  row->addLayout(texts, 1);
}

void DialogHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient band(rect().topLeft(), rect().topRight());
  band.setColorAt(0, SessionArtwork::accentDark());
  band.setColorAt(1, SessionArtwork::accent());
  // Fills the whole rectangle on every paint; the label palettes colour only the text.
  p.fillRect(rect(), band);
}

}  // namespace vd::session
