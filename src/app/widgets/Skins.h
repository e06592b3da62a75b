#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QApplication;

namespace vd::app {

// The appearances the shell offers: five fixed looks and our skins, each a Qt style
// with its own palette. The ribbon takes its colour scheme from the skin.
class Skins {
 public:
  static QStringList fixedEntries();  // "Standard", "Flat", "Ultra Flat", "Office 2003", "Windows Theme"
  static QStringList skinNames();     // sorted
  static QString defaultSkin() { return QStringLiteral("Office2007Blue"); }

  // Applies an appearance by list text; unknown names change nothing and answer false.
  static bool apply(const QString& name);
  static QString current();
  // The ribbon colour scheme of an appearance ("Blue", "Pink", "Silver", "Black").
  static QString ribbonScheme(const QString& name);
  static QColor accent(const QString& name);
};

}  // namespace vd::app
