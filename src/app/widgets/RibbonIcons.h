#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>

class QPainter;

namespace vd::app {

// The icons of the ribbon: a glossy coloured tile with a white pictogram per command,
// drawn at every size the ribbon asks for (16 and 32 pixels, and twice that on dense
// screens). Where the desktop's icon theme has a fitting icon and theme icons are
// wanted, that one is used instead. Each icon is made once per ribbon.
class RibbonIcons {
 public:
  enum class Glyph {
    Letter,
    Plus,
    Refresh,
    Disk,
    Import,
    Export,
    Printer,
    Info,
    Key,
    Gear,
    Update,
    Person,
    People,
    Database,
    Table,
    Form,
    Rows,
    Report,
    Cube,
    Picture,
    Code,
    Sliders,
    Script,
    Lock,
    Play,
    Truck,
    ExitArrow,
    Inbox,
    Warehouse,
    Calendar,
    Exchange,
    Hierarchy,
    Tag,
    ChartUp,
    Wallet,
    Book,
    Trash,
    SheetPlus,
    SheetUp,
    Globe,
    Clock,
    Warning,
    Pencil,
    Cross,
    First,
    Previous,
    Next,
    Last,
    Sigma,
    Help,
    Star,
    Magnifier,
    Chart,
    Power,
    Copier,
  };

  explicit RibbonIcons(bool useTheme = true) : useTheme_(useTheme) {}

  QIcon icon(const QString& id, const QString& caption);
  void setUseTheme(bool useTheme);
  bool usesTheme() const { return useTheme_; }

  // The drawn icon of an item, whatever the theme has.
  static QIcon drawnIcon(const QString& id, const QString& caption);
  static QPixmap paint(Glyph glyph, const QColor& tile, const QString& letter, int size, qreal dpr);
  static Glyph glyphOf(const QString& id);
  static QColor tileColorOf(const QString& id);
  static QString themeNameOf(const QString& id);  // empty when no theme icon fits

 private:
  static void drawGlyph(QPainter& p, Glyph glyph, const QColor& tile, const QString& letter, qreal stroke);

  bool useTheme_;
  QHash<QString, QIcon> cache_;
};

}  // namespace vd::app
