/*
 * Holds the Alt key labels and the text typed so far. setTips replaces the list and resets the
 * input. type gathers keystrokes across calls until they spell a tip or stop matching any.
 * assignKeys is static and works apart from any overlay state. paintEvent draws each label centred
 * on its anchor.
 */
#include "app/widgets/RibbonKeyTips.h"

#include "app/widgets/RibbonPalette.h"

#include <QPainter>
#include <QSet>

namespace vd::app {

namespace {

// The caption's letters in upper case without accents ("Diseño" gives DISENO).
QString plainLetters(const QString& caption) {
  QString out;
  // Form D splits "ñ" into "n" plus a combining mark. The non-ASCII mark is dropped, so only the
  // base letter stays. Other non-ASCII letters and punctuation vanish.
  for (const QChar ch : caption.normalized(QString::NormalizationForm_D)) {
    if (ch.isLetterOrNumber() && ch.unicode() < 128)
      out.append(ch.toUpper());
    else if (ch.isSpace())
      out.append(QLatin1Char(' '));
  }
  return out;
}

}  // namespace

RibbonKeyTips::RibbonKeyTips(const RibbonPalette* colors, QWidget* parent) : QWidget(parent), colors_(colors) {
  setObjectName(QStringLiteral("ribbonKeyTips"));
  // Clicks pass through the overlay to the ribbon beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void RibbonKeyTips::setTips(const QList<Tip>& tips) {
  tips_ = tips;
  typed_.clear();
  update();
}

const RibbonKeyTips::Tip* RibbonKeyTips::type(const QString& text) {
  // Keys must be upper case to match, since typed text is upper-cased here.
  typed_ += text.toUpper();
  bool prefix = false;
  for (const Tip& tip : tips_) {
    if (tip.keys == typed_) {
      typed_.clear();
      // The pointer refers into tips_ and stays valid only until setTips replaces the list.
      return &tip;
    }
    prefix = prefix || tip.keys.startsWith(typed_);
  }
  // With keys "A" and "B1", typing "B" waits, but "BX" clears the whole buffer.
  if (!prefix) typed_.clear();
  return nullptr;
}

QStringList RibbonKeyTips::assignKeys(const QStringList& captions, const QStringList& reserved) {
  QSet<QString> used(reserved.begin(), reserved.end());
  QStringList keys;
  for (const QString& caption : captions) {
    const QString letters = plainLetters(caption);
    QString candidates;
    for (const QString& word : letters.split(QLatin1Char(' '), Qt::SkipEmptyParts)) candidates += word.at(0);
    // For "Save As" the candidates are "SA", then "SAVEAS", then digits and letters. With S taken,
    // A is chosen.
    candidates += QString(letters).remove(QLatin1Char(' '));
    candidates += QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString key;
    for (const QChar ch : candidates) {
      if (!used.contains(QString(ch))) {
        key = QString(ch);
        break;
      }
    }
    if (key.isEmpty()) {
      // More items than single keys: two letters, the initial and a digit.
      for (int n = 1; key.isEmpty(); ++n) {
        // Counts up until a free pair such as "S1" appears. An empty caption uses X.
        const QString two = (letters.isEmpty() ? QStringLiteral("X") : letters.left(1)) + QString::number(n);
        if (!used.contains(two)) key = two;
      }
    }
    used.insert(key);
    keys.append(key);
  }
  return keys;
}

void RibbonKeyTips::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSizeF(std::max(7.0, font().pointSizeF() - 1));
  p.setFont(bold);
  const QFontMetrics metrics(bold);
  for (const Tip& tip : tips_) {
    // The QPointer is null once the target is deleted.
    if (!tip.target || !tip.target->isEnabled()) continue;
    const QSize size(metrics.horizontalAdvance(tip.keys) + 8, metrics.height() + 2);
    const QRectF box(tip.anchor.x() - size.width() / 2.0 + 0.5, tip.anchor.y() - size.height() / 2.0 + 0.5,
                     size.width(), size.height());
    p.setPen(QPen(colors_->keyTipBorder, 1));
    p.setBrush(colors_->keyTipBackground);
    p.drawRoundedRect(box, 2, 2);
    p.setPen(colors_->keyTipText);
    p.drawText(box, Qt::AlignCenter, tip.keys);
  }
}

}  // namespace vd::app
