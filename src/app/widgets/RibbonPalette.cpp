/*
 * Builds complete ribbon colour sets. Blue is filled field by field, and pink, silver and black
 * each start from a copy of blue, then overwrite the scheme name and their own colours. The hover,
 * pressed and key-tip colours that setWarmHighlight gives blue therefore carry over to all four.
 * forScheme normalises the requested name and picks one of the four builders, falling back to
 * blue. Every call builds a fresh palette by value, with nothing shared between calls.
 */
#include "app/widgets/RibbonPalette.h"

namespace vd::app {

namespace {

// Collapses whitespace, drops every space and lowercases, then strips a leading office2007 prefix
// of ten characters. For example, "Office2007 Blue" becomes "office2007blue" and then "blue". A
// bare "Office2007" becomes empty, which forScheme answers with blue.
QString normalised(const QString& name) {
  QString n = name.simplified().remove(QLatin1Char(' ')).toLower();
  if (n.startsWith(QLatin1String("office2007"))) n = n.mid(10);
  return n;
}

// Parses a #rrggbb literal through QColor's string constructor; a malformed literal gives an
// invalid colour rather than an error.
QColor c(const char* hex) { return QColor(QString::fromLatin1(hex)); }

// The warm highlight of a button under the mouse is the same in every scheme.
void setWarmHighlight(RibbonPalette& p) {
  p.hoverTop = c("#fffbe0");
  p.hoverBottom = c("#ffd96e");
  p.hoverBorder = c("#dbc27a");
  p.pressedTop = c("#fbb56b");
  p.pressedBottom = c("#fdd890");
  p.pressedBorder = c("#c2955c");
  p.keyTipBackground = c("#fafafa");
  p.keyTipBorder = c("#767676");
  p.keyTipText = c("#1f1f1f");
}

// Sets every colour field of the palette, which is what lets the other builders copy it and
// override only part.
RibbonPalette blue() {
  RibbonPalette p;
  p.scheme = QStringLiteral("Blue");
  p.backgroundTop = c("#dfe9f5");
  p.backgroundBottom = c("#bfd5ef");
  p.tabText = c("#15428b");
  p.tabActiveText = c("#15428b");
  p.tabHoverTop = c("#f4f8fd");
  p.tabHoverBottom = c("#d6e4f6");
  p.panelTop = c("#e3edfa");
  p.panelBottom = c("#c6d9f1");
  p.panelBorder = c("#8db2e3");
  p.groupTop = c("#f3f7fd");
  p.groupBottom = c("#d7e5f6");
  p.groupBorder = c("#a9c5ea");
  p.groupCaptionTop = c("#cbdcf2");
  p.groupCaptionBottom = c("#b7cfee");
  p.groupCaptionText = c("#3e6aaa");
  p.buttonText = c("#1e395b");
  p.disabledText = c("#8d99a8");
  p.focusBorder = c("#3c7fd6");
  p.orbTop = c("#6fa0dc");
  p.orbBottom = c("#1b4f94");
  p.orbRing = c("#123d75");
  setWarmHighlight(p);
  return p;
}

RibbonPalette pink() {
  // Copying blue keeps the warm hover, pressed and key-tip colours; only the fields assigned below
  // differ.
  RibbonPalette p = blue();
  p.scheme = QStringLiteral("Pink");
  p.backgroundTop = c("#f8e4ed");
  p.backgroundBottom = c("#eac2d4");
  p.tabText = c("#7a1f4b");
  p.tabActiveText = c("#7a1f4b");
  p.tabHoverTop = c("#fdf4f8");
  p.tabHoverBottom = c("#f3d9e5");
  p.panelTop = c("#fbedf3");
  p.panelBottom = c("#f0d0de");
  p.panelBorder = c("#d691b1");
  p.groupTop = c("#fef7fa");
  p.groupBottom = c("#f5dfe9");
  p.groupBorder = c("#e3aac4");
  p.groupCaptionTop = c("#f1d1df");
  p.groupCaptionBottom = c("#e8bcd0");
  p.groupCaptionText = c("#8c2a5a");
  p.buttonText = c("#4f1632");
  p.disabledText = c("#a98a98");
  p.focusBorder = c("#c2457f");
  p.orbTop = c("#e889b3");
  p.orbBottom = c("#9c2359");
  p.orbRing = c("#7a1a46");
  return p;
}

RibbonPalette silver() {
  RibbonPalette p = blue();
  p.scheme = QStringLiteral("Silver");
  p.backgroundTop = c("#eef0f3");
  p.backgroundBottom = c("#d3d7de");
  p.tabText = c("#3b4048");
  p.tabActiveText = c("#3b4048");
  p.tabHoverTop = c("#fafbfc");
  p.tabHoverBottom = c("#e5e8ec");
  p.panelTop = c("#f4f5f7");
  p.panelBottom = c("#dde0e6");
  p.panelBorder = c("#a5aab2");
  p.groupTop = c("#fcfcfd");
  p.groupBottom = c("#e7e9ed");
  p.groupBorder = c("#bcc0c7");
  p.groupCaptionTop = c("#dadde3");
  p.groupCaptionBottom = c("#cdd1d8");
  p.groupCaptionText = c("#4c535c");
  p.buttonText = c("#2d3138");
  p.disabledText = c("#979ca4");
  p.focusBorder = c("#6b7380");
  p.orbTop = c("#a8b0bb");
  p.orbBottom = c("#57616d");
  p.orbRing = c("#434b55");
  return p;
}

RibbonPalette black() {
  RibbonPalette p = blue();
  p.scheme = QStringLiteral("Black");
  p.backgroundTop = c("#5a5a5a");
  p.backgroundBottom = c("#363636");
  p.tabText = c("#ffffff");
  // Only this scheme gives tabActiveText a value different from tabText, because the current tab's
  // caption is painted over the panel gradient rather than the background row.
  p.tabActiveText = c("#1f1f1f");
  p.tabHoverTop = c("#7a7a7a");
  p.tabHoverBottom = c("#5c5c5c");
  p.panelTop = c("#eeeeee");
  p.panelBottom = c("#cfcfcf");
  p.panelBorder = c("#6e6e6e");
  p.groupTop = c("#f7f7f7");
  p.groupBottom = c("#dcdcdc");
  p.groupBorder = c("#9a9a9a");
  p.groupCaptionTop = c("#6a6a6a");
  p.groupCaptionBottom = c("#4d4d4d");
  p.groupCaptionText = c("#ffffff");
  p.buttonText = c("#1f1f1f");
  p.disabledText = c("#8f8f8f");
  p.focusBorder = c("#e0a030");
  p.orbTop = c("#6b6b6b");
  p.orbBottom = c("#1c1c1c");
  p.orbRing = c("#0d0d0d");
  return p;
}

}  // namespace

// Any name that normalises to something other than pink, silver or black gets the blue palette.
// That includes blue itself, an empty string and any unknown scheme.
RibbonPalette RibbonPalette::forScheme(const QString& name) {
  const QString n = normalised(name);
  if (n == QLatin1String("pink")) return pink();
  if (n == QLatin1String("silver")) return silver();
  if (n == QLatin1String("black")) return black();
  return blue();
}

bool RibbonPalette::isKnownScheme(const QString& name) {
  // Normalising first lets prefixed names such as "Office2007Silver" match. The case-insensitive
  // compare is what lets the lowercase normalised form match the capitalised list entries.
  return schemeNames().contains(normalised(name), Qt::CaseInsensitive);
}

QStringList RibbonPalette::schemeNames() {
  // The four names forScheme recognises, spelled as each palette stores them in its scheme field.
  return {QStringLiteral("Blue"), QStringLiteral("Pink"), QStringLiteral("Silver"), QStringLiteral("Black")};
}

}  // namespace vd::app
