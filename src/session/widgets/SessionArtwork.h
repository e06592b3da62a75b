#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vd::session {

// The pictures of the session dialogs, drawn rather than shipped: the grape logo, the
// picture of a refused login and the key of the password dialog.
class SessionArtwork {
 public:
  static QColor accent();  // the wine colour of the product
  static QColor accentDark();
  static QColor accentLight();  // a pale tint for bands and hover

  static QPixmap logo(int size, qreal devicePixelRatio = 1.0);
  // A failed or incomplete login: a red badge with a padlock and a short caption.
  static QPixmap errorPicture(const QString& caption, const QFont& font, qreal devicePixelRatio = 1.0);
  static QPixmap keyPicture(int size, qreal devicePixelRatio = 1.0);
  // The picture centred on a white disc, for the coloured band of a dialog header.
  static QPixmap onDisc(const QPixmap& picture, int size, qreal devicePixelRatio = 1.0);
  static QIcon windowIcon();
};

}  // namespace vd::session
