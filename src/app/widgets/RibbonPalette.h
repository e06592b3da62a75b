#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace vd::app {

// The colours the ribbon paints with. A scheme names a complete set ("Blue", "Pink",
// "Silver", "Black"); single colours can be changed to follow a skin.
struct RibbonPalette {
  QString scheme;
  QColor backgroundTop, backgroundBottom;  // behind the tab row
  QColor tabText, tabActiveText, tabHoverTop, tabHoverBottom;
  QColor panelTop, panelBottom, panelBorder;  // the page under the tabs
  QColor groupTop, groupBottom, groupBorder;
  QColor groupCaptionTop, groupCaptionBottom, groupCaptionText;
  QColor buttonText, disabledText;
  QColor hoverTop, hoverBottom, hoverBorder;  // the warm highlight under the mouse
  QColor pressedTop, pressedBottom, pressedBorder;
  QColor focusBorder;
  QColor orbTop, orbBottom, orbRing;  // the application button
  QColor keyTipBackground, keyTipBorder, keyTipText;

  // Accepts "Blue", "Office2007Blue", "Office2007 Blue" alike, in any letter case; an
  // unknown name gives the blue scheme.
  static RibbonPalette forScheme(const QString& name);
  static bool isKnownScheme(const QString& name);
  static QStringList schemeNames();
};

}  // namespace vd::app
