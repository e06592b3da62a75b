/*
 * Maps appearance names to a Qt style and an application palette. Each kSkins row holds seven
 * colours and the ribbon scheme it pairs with. paletteOf expands a row into a full QPalette, and
 * apply installs Fusion with it. Most fixed entries reuse the silver or blue rows; Windows Theme
 * instead takes a platform style and that style's own palette. The last name apply accepted is
 * kept in a file-level string for current().
 */
#include "Skins.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace vd::app {

namespace {

// Written only by a successful apply; names that apply rejects leave it unchanged.
QString g_current;

// One skin: its list name, the scheme name ribbonScheme reports, and the colours paletteOf spreads
// over the palette roles.
struct SkinColours {
  const char* name;
  const char* scheme;
  QColor window, base, alternate, text, button, highlight, accent;
};

const SkinColours kSkins[] = {
    {"Office2007Black", "Black", QColor(0xE9, 0xEB, 0xEE), Qt::white, QColor(0xF3, 0xF4, 0xF6),
     QColor(0x1E, 0x22, 0x28), QColor(0xDD, 0xE0, 0xE5), QColor(0x3A, 0x4B, 0x63), QColor(0x3A, 0x4B, 0x63)},
    {"Office2007Blue", "Blue", QColor(0xDF, 0xE9, 0xF5), Qt::white, QColor(0xF1, 0xF6, 0xFC), QColor(0x15, 0x24, 0x3A),
     QColor(0xD5, 0xE3, 0xF4), QColor(0x2B, 0x6C, 0xC4), QColor(0x2B, 0x6C, 0xC4)},
    {"Office2007Green", "Green", QColor(0xE3, 0xEF, 0xE4), Qt::white, QColor(0xF2, 0xF8, 0xF2),
     QColor(0x17, 0x2B, 0x1A), QColor(0xD3, 0xE6, 0xD5), QColor(0x2E, 0x7D, 0x4F), QColor(0x2E, 0x7D, 0x4F)},
    {"Office2007Pink", "Pink", QColor(0xF8, 0xE6, 0xEE), Qt::white, QColor(0xFC, 0xF2, 0xF6), QColor(0x3A, 0x16, 0x27),
     QColor(0xF1, 0xD6, 0xE3), QColor(0xC2, 0x3B, 0x7A), QColor(0xC2, 0x3B, 0x7A)},
    {"Office2007Silver", "Silver", QColor(0xEC, 0xED, 0xF0), Qt::white, QColor(0xF6, 0xF6, 0xF8),
     QColor(0x22, 0x25, 0x2B), QColor(0xE1, 0xE3, 0xE8), QColor(0x5B, 0x6B, 0x85), QColor(0x5B, 0x6B, 0x85)},
};

const SkinColours* findSkin(const QString& name) {
  for (const auto& skin : kSkins)
    if (name == QLatin1String(skin.name)) return &skin;
  return nullptr;
}

QPalette paletteOf(const SkinColours& s) {
  // Starts from a default QPalette, so roles not set below keep their defaults.
  QPalette p;
  p.setColor(QPalette::Window, s.window);
  p.setColor(QPalette::WindowText, s.text);
  p.setColor(QPalette::Base, s.base);
  p.setColor(QPalette::AlternateBase, s.alternate);
  p.setColor(QPalette::Text, s.text);
  p.setColor(QPalette::Button, s.button);
  p.setColor(QPalette::ButtonText, s.text);
  p.setColor(QPalette::Highlight, s.highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE8));
  p.setColor(QPalette::ToolTipText, s.text);
  p.setColor(QPalette::Link, s.accent);
  p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x86, 0x90));
  // The bevel shades are all derived from the button colour; for example, Mid is the button colour
  // darkened by factor 125.
  p.setColor(QPalette::Light, s.button.lighter(115));
  p.setColor(QPalette::Midlight, s.button.lighter(105));
  p.setColor(QPalette::Mid, s.button.darker(125));
  p.setColor(QPalette::Dark, s.button.darker(160));
  // setColor without a group sets every group, so these three calls override only the disabled
  // text roles with one shared colour.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x98, 0x9D, 0xA5));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x98, 0x9D, 0xA5));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x98, 0x9D, 0xA5));
  return p;
}

void useStyle(const char* key, const QPalette& palette) {
  // If the style key is unavailable, the current style stays, but the palette is still applied.
  if (QStyle* style = QStyleFactory::create(QLatin1String(key))) QApplication::setStyle(style);
  QApplication::setPalette(palette);
}

}  // namespace

QStringList Skins::fixedEntries() {
  return {QStringLiteral("Standard"), QStringLiteral("Flat"), QStringLiteral("Ultra Flat"),
          QStringLiteral("Office 2003"), QStringLiteral("Windows Theme")};
}

QStringList Skins::skinNames() {
  QStringList names;
  for (const auto& skin : kSkins) names << QLatin1String(skin.name);
  names.sort();
  return names;
}

bool Skins::apply(const QString& name) {
  if (const SkinColours* skin = findSkin(name)) {
    useStyle("Fusion", paletteOf(*skin));
  } else if (name == QLatin1String("Standard") || name == QLatin1String("Office 2003")) {
    // Standard takes the silver row and Office 2003 the blue one. Both rows must stay in kSkins,
    // since the lookup result is used directly.
    useStyle("Fusion", paletteOf(*findSkin(name == QLatin1String("Standard") ? QStringLiteral("Office2007Silver")
                                                                             : QStringLiteral("Office2007Blue"))));
  } else if (name == QLatin1String("Flat") || name == QLatin1String("Ultra Flat")) {
    // Both flat entries apply the silver palette under Fusion, so they give the same result.
    useStyle("Fusion", paletteOf(*findSkin(QStringLiteral("Office2007Silver"))));
  } else if (name == QLatin1String("Windows Theme")) {
    // The desktop's own look: the platform style with its standard palette.
    const QStringList keys = QStyleFactory::keys();
    // Takes the first style key the factory reports, which depends on the platform, or Fusion if
    // the list is empty.
    QApplication::setStyle(QStyleFactory::create(keys.isEmpty() ? QStringLiteral("Fusion") : keys.first()));
    // The new style's standard palette replaces any skin palette applied before.
    QApplication::setPalette(QApplication::style()->standardPalette());
  } else {
    return false;
  }
  g_current = name;
  return true;
}

QString Skins::current() { return g_current; }

QString Skins::ribbonScheme(const QString& name) {
  // Fixed entries and unknown names are not in kSkins, so they report Blue.
  if (const SkinColours* skin = findSkin(name)) return QLatin1String(skin->scheme);
  return QStringLiteral("Blue");
}

QColor Skins::accent(const QString& name) {
  if (const SkinColours* skin = findSkin(name)) return skin->accent;
  // The same colour as the accent of the Office2007Blue row, given for names outside kSkins.
  return QColor(0x2B, 0x6C, 0xC4);
}

}  // namespace vd::app
