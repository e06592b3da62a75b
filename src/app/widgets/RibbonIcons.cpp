/*
 * Supplies an icon for each ribbon id, taken from the desktop theme or drawn in code. A fixed
 * table maps known ids to a pictogram, a tile colour and an optional theme name; an unknown id
 * gets a letter pictogram and a colour chosen by hashing the id. icon() looks in a per-id cache
 * first, tries the theme name only while theme use is on, and otherwise paints the tile and
 * pictogram at 16 and 32 pixels for device pixel ratios 1 and 2. setUseTheme empties the cache, so
 * the next icon() call follows the new choice.
 */
#include "app/widgets/RibbonIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace vd::app {

namespace {

using G = RibbonIcons::Glyph;

// QColor parses the hex text, and each colour constant below is built once during static
// initialisation.
QColor hex(const char* text) { return QColor(QString::fromLatin1(text)); }

const QColor kBlue = hex("#2b6cc4");
const QColor kGreen = hex("#2f9a48");
const QColor kOrange = hex("#e0851b");
const QColor kRed = hex("#c94a3f");
const QColor kPurple = hex("#7d55b5");
const QColor kTeal = hex("#14918b");
const QColor kSlate = hex("#5a7391");
const QColor kGold = hex("#d19a12");
const QColor kIndigo = hex("#3f51b5");
const QColor kMagenta = hex("#b84a8a");
const QColor kBrown = hex("#9a6b3d");

// One table row: the id it matches, the pictogram, the tile colour, and a theme icon name, or
// nullptr when only the drawn icon exists.
struct IconSpec {
  const char* id;
  G glyph;
  QColor tile;
  const char* theme;
};

// specOf returns the first row whose id matches; an id missing from the table falls back to the
// letter pictogram and a hashed colour.
const IconSpec kSpecs[] = {
    {"btnActualizarVersion", G::Update, kTeal, nullptr},
    {"btnCambiarClave", G::Key, kGold, nullptr},
    {"btnPreferencias", G::Gear, kSlate, "preferences-system"},
    {"btnAsistenciaEnLinea", G::Help, kBlue, "help-contents"},
    {"btnAccesoRapido", G::Star, kGold, nullptr},
    {"btnAgregar", G::Plus, kGreen, "list-add"},
    {"btnModificar", G::Pencil, kOrange, "document-edit"},
    {"btnEliminar", G::Cross, kRed, "edit-delete"},
    {"btnActualizar", G::Refresh, kBlue, "view-refresh"},
    {"btnGrabar", G::Disk, kIndigo, "document-save"},
    {"btnInicio", G::First, kSlate, "go-first"},
    {"btnAnterior", G::Previous, kSlate, "go-previous"},
    {"btnSiguiente", G::Next, kSlate, "go-next"},
    {"btnFin", G::Last, kSlate, "go-last"},
    {"btnTotalizadores", G::Sigma, kPurple, nullptr},
    {"btnZoom", G::Magnifier, kSlate, "zoom-in"},
    {"btnEjecutarInicio", G::Play, kGreen, nullptr},
    {"btnAcercaDe", G::Info, kBlue, "help-about"},
    {"btnImportar", G::Import, kGreen, nullptr},
    {"btnExportar", G::Export, kOrange, nullptr},
    {"btnImprimir", G::Printer, kSlate, "document-print"},
    {"btnUsuarios", G::Person, kBlue, nullptr},
    {"btnGrupos", G::People, kBlue, nullptr},
    {"btnOrigenesDatos", G::Database, kTeal, nullptr},
    {"btnTablas", G::Table, kTeal, nullptr},
    {"btnFormularios", G::Form, kTeal, nullptr},
    {"btnConjuntosDatos", G::Rows, kTeal, nullptr},
    {"btnReportes", G::Report, kPurple, nullptr},
    {"btnCubos", G::Cube, kPurple, nullptr},
    {"btnImagenes", G::Picture, kPurple, nullptr},
    {"btnProgramas", G::Code, kPurple, nullptr},
    {"btnConfiguracion", G::Gear, kSlate, nullptr},
    {"btnParametros", G::Sliders, kSlate, nullptr},
    {"btnFormulario", G::Form, kSlate, nullptr},
    {"btnScript", G::Script, kSlate, nullptr},
    {"btnPermisosDiseno", G::Lock, kGold, nullptr},
    {"btnEjecutar", G::Play, kGreen, nullptr},
    {"btnSalidas", G::ExitArrow, kOrange, nullptr},
    {"btnEnvios", G::Truck, kOrange, nullptr},
    {"btnRecepciones", G::Inbox, kOrange, nullptr},
    {"btnBodegaPartes", G::Warehouse, kBrown, nullptr},
    {"btnPeriodosRevisiones", G::Calendar, kIndigo, nullptr},
    {"btnTipoCambio", G::Exchange, kGreen, nullptr},
    {"btnDivisionSubdivision", G::Hierarchy, kIndigo, nullptr},
    {"btnPermisosBudget", G::Lock, kGold, nullptr},
    {"btnProcesos", G::Play, kMagenta, nullptr},
    {"btnModelos", G::Tag, kMagenta, nullptr},
    {"btnIngresoVentas", G::ChartUp, kGreen, nullptr},
    {"btnPlanCuentas", G::Book, kBrown, nullptr},
    {"btnIngresoGastos", G::Wallet, kRed, nullptr},
    {"btnColocacionCopiadoras", G::Copier, kMagenta, nullptr},
    {"btnListaPrecioModelosCopiado", G::Tag, kMagenta, nullptr},
    {"btnLimpiarTabla", G::Trash, kRed, nullptr},
    {"btnGenerarPlanillaConteo", G::SheetPlus, kGreen, nullptr},
    {"btnCargarPlanillaConteo", G::SheetUp, kBlue, nullptr},
    {"btnDocumentacion", G::Book, kPurple, nullptr},
    {"btnDeudaActualWeb", G::Globe, kBlue, nullptr},
    {"btnHistoricoPagos", G::Clock, kTeal, nullptr},
    {"btnPagosNoAplicados", G::Warning, kOrange, nullptr},
    {"btnExportarExcel", G::Export, kGreen, nullptr},
    {"btnTransferirExcel", G::Export, kGreen, nullptr},
    {"btnExportarCSV", G::Export, kOrange, nullptr},
    {"btnGrafico", G::Chart, kPurple, nullptr},
    {"mnuSave", G::Disk, kIndigo, "document-save"},
    {"mnuSalir", G::Power, kRed, "application-exit"},
};

// Searches the table row by row, comparing the id with each row's Latin-1 text; returns nullptr
// when no row matches.
const IconSpec* specOf(const QString& id) {
  for (const IconSpec& spec : kSpecs)
    if (id == QLatin1String(spec.id)) return &spec;
  return nullptr;
}

// Draws a filled arrow head whose tip is at (x, y), pointing along (dx, dy).
void arrowHead(QPainter& p, qreal x, qreal y, qreal dx, qreal dy, qreal size) {
  // The direction is normalised, so only its direction matters, not its length.
  const qreal len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  const QPointF tip(x, y);
  // back is size units behind the tip, and side is perpendicular to it at 0.62 size, so the base
  // is 1.24 size wide. Example: tip (12, 16), pointing down (0, 1), size 6 gives corners (12, 16),
  // (8.28, 10) and (15.72, 10).
  const QPointF back(x - dx * size, y - dy * size);
  const QPointF side(-dy * size * 0.62, dx * size * 0.62);
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(back + side);
  head.lineTo(back - side);
  head.closeSubpath();
  // save and restore keep the caller's pen and brush for the strokes that follow.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(head);
  p.restore();
}

void arrow(QPainter& p, QPointF from, QPointF to, qreal head = 5.5) {
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  // The shaft stops 0.8 head short of the tip, inside the head, so its round cap does not show
  // past the point.
  const QPointF shaftEnd = to - d / len * (head * 0.8);
  p.drawLine(from, shaftEnd);
  arrowHead(p, to.x(), to.y(), d.x(), d.y(), head);
}

// A page outline in the 24-unit box with its top-right corner cut from (15, 2) to (19.5, 6.5); the
// Report and Script fold triangle fills that corner.
QPainterPath documentPath() {
  QPainterPath doc;
  doc.moveTo(5, 2);
  doc.lineTo(15, 2);
  doc.lineTo(19.5, 6.5);
  doc.lineTo(19.5, 22);
  doc.lineTo(5, 22);
  doc.closeSubpath();
  return doc;
}

void drawTable(QPainter& p, const QRectF& r, const QColor& tile, qreal w) {
  p.save();
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(r, 1.5, 1.5);
  p.setPen(QPen(tile, w * 0.55));
  // The header takes 28 % of the height and is drawn as a tinted band inside the border. Two lines
  // split the rest into three rows, and one line at 42 % of the width marks a column.
  const qreal header = r.height() * 0.28;
  p.setBrush(tile.lighter(150));
  p.drawRect(QRectF(r.left() + w * 0.6, r.top() + w * 0.6, r.width() - w * 1.2, header - w * 0.3));
  const qreal rowY1 = r.top() + header + (r.height() - header) / 3;
  const qreal rowY2 = r.top() + header + 2 * (r.height() - header) / 3;
  p.drawLine(QPointF(r.left() + 1, rowY1), QPointF(r.right() - 1, rowY1));
  p.drawLine(QPointF(r.left() + 1, rowY2), QPointF(r.right() - 1, rowY2));
  const qreal colX = r.left() + r.width() * 0.42;
  p.drawLine(QPointF(colX, r.top() + header), QPointF(colX, r.bottom() - 1));
  p.restore();
}

// A round white badge in the lower right corner holding a small arrow or plus.
void badge(QPainter& p, const QColor& tile, bool plus, qreal w) {
  p.save();
  p.setPen(QPen(tile, 1.2));
  p.setBrush(Qt::white);
  // Centred at (17.5, 17.5) with radius 6, the badge covers the lower-right part of the 24-unit
  // box and is drawn over whatever is already there.
  p.drawEllipse(QPointF(17.5, 17.5), 6, 6);
  p.setPen(QPen(tile, w, Qt::SolidLine, Qt::RoundCap));
  if (plus) {
    p.drawLine(QPointF(17.5, 14.3), QPointF(17.5, 20.7));
    p.drawLine(QPointF(14.3, 17.5), QPointF(20.7, 17.5));
  } else {
    // Without the plus, the badge holds a short shaft under a filled head pointing up.
    p.drawLine(QPointF(17.5, 21), QPointF(17.5, 15.5));
    QPainterPath head;
    head.moveTo(17.5, 13.2);
    head.lineTo(20.6, 17);
    head.lineTo(14.4, 17);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawPath(head);
  }
  p.restore();
}

QPainterPath personPath(QPointF head, qreal r, qreal left, qreal right, qreal bottom) {
  QPainterPath person;
  person.addEllipse(head, r, r);
  QPainterPath body;
  // The body's top sits 1.2 units below the head, and the cubic curve from left to right rounds
  // the shoulders. The union gives one path, so a fill or an outline treats head and body as one
  // shape.
  const qreal top = head.y() + r + 1.2;
  body.moveTo(left, bottom);
  body.cubicTo(left, top, right, top, right, bottom);
  body.closeSubpath();
  return person.united(body);
}

}  // namespace

RibbonIcons::Glyph RibbonIcons::glyphOf(const QString& id) {
  const IconSpec* spec = specOf(id);
  return spec ? spec->glyph : Glyph::Letter;
}

QColor RibbonIcons::tileColorOf(const QString& id) {
  if (const IconSpec* spec = specOf(id)) return spec->tile;
  // Items without a pictogram of their own keep a stable colour of the family.
  const QColor family[] = {kBlue, kGreen, kOrange, kPurple, kTeal, kIndigo, kMagenta};
  // qHash modulo 7 picks one of the seven family colours, so the same id gets the same colour on
  // every call.
  return family[qHash(id) % (sizeof family / sizeof family[0])];
}

QString RibbonIcons::themeNameOf(const QString& id) {
  const IconSpec* spec = specOf(id);
  // Empty when the id is unknown or its row has no theme name, and icon() then goes straight to
  // drawing.
  return spec && spec->theme ? QString::fromLatin1(spec->theme) : QString();
}

void RibbonIcons::setUseTheme(bool useTheme) {
  // Cached icons were chosen under the old setting, so they are dropped only when the setting
  // really changes.
  if (useTheme == useTheme_) return;
  useTheme_ = useTheme;
  cache_.clear();
}

QIcon RibbonIcons::icon(const QString& id, const QString& caption) {
  // The cache is keyed by id alone: after the first call for an id, a different caption returns
  // the cached icon.
  auto found = cache_.constFind(id);
  if (found != cache_.constEnd()) return *found;
  QIcon result;
  const QString theme = useTheme_ ? themeNameOf(id) : QString();
  // When the theme lacks the name, result stays null and the drawn icon is used instead.
  if (!theme.isEmpty() && QIcon::hasThemeIcon(theme)) result = QIcon::fromTheme(theme);
  if (result.isNull()) result = drawnIcon(id, caption);
  cache_.insert(id, result);
  return result;
}

QIcon RibbonIcons::drawnIcon(const QString& id, const QString& caption) {
  const Glyph glyph = glyphOf(id);
  const QColor tile = tileColorOf(id);
  // The letter is the first non-blank character of the caption, upper-cased. An empty caption
  // gives an empty letter, which drawGlyph shows as '?'.
  const QString letter = caption.trimmed().left(1).toUpper();
  QIcon icon;
  // Four pixmaps: 16 and 32 logical pixels, each at ratio 1 and 2, so QIcon can pick a matching
  // one for both button sizes on normal and high-density screens.
  for (int size : {16, 32})
    for (qreal dpr : {1.0, 2.0}) icon.addPixmap(paint(glyph, tile, letter, size, dpr));
  return icon;
}

QPixmap RibbonIcons::paint(Glyph glyph, const QColor& tile, const QString& letter, int size, qreal dpr) {
  // The pixmap holds size × dpr physical pixels while the painter works in logical units: 16 at
  // ratio 2 is 32 by 32 pixels drawn as if 16 by 16.
  QPixmap pixmap(qRound(size * dpr), qRound(size * dpr));
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);

  // The tile: a gradient from a light to the full colour, a darker rim and a soft gloss
  // over its upper half.
  const qreal margin = size <= 16 ? 0.5 : 1.0;
  // The margin is 0.5 at 16 pixels and 1 at 32, keeping the rim pen inside the pixmap.
  const QRectF tileRect(margin, margin, size - 2 * margin, size - 2 * margin);
  const qreal radius = size * 0.22;
  QLinearGradient fill(tileRect.topLeft(), tileRect.bottomLeft());
  fill.setColorAt(0, tile.lighter(140));
  fill.setColorAt(1, tile.darker(105));
  p.setPen(QPen(tile.darker(140), size <= 16 ? 1.0 : 1.2));
  p.setBrush(fill);
  p.drawRoundedRect(tileRect, radius, radius);
  QPainterPath gloss;
  // The gloss covers the upper half of the tile, one unit in from the rim.
  gloss.addRoundedRect(tileRect.adjusted(1, 1, -1, -tileRect.height() * 0.5), radius * 0.8, radius * 0.8);
  QLinearGradient shine(tileRect.topLeft(), QPointF(tileRect.left(), tileRect.center().y()));
  shine.setColorAt(0, QColor(255, 255, 255, 90));
  shine.setColorAt(1, QColor(255, 255, 255, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawPath(gloss);

  // The pictogram lives in a 24-unit box inside the tile.
  const qreal inset = size * (size <= 16 ? 0.14 : 0.17);
  // At 16 pixels the inset is 2.24 and the scale 0.48; at 32 they are 5.44 and 0.88. Stroke widths
  // are in box units, so 2.9 at 16 becomes about 1.4 pixels and 2.3 at 32 about 2 pixels, which
  // gives the small icon a relatively thicker stroke.
  const qreal scale = (size - 2 * inset) / 24.0;
  p.translate(inset, inset);
  p.scale(scale, scale);
  const qreal stroke = size <= 16 ? 2.9 : 2.3;
  // Details drawn in the tile colour use a shade slightly darker than the tile itself.
  drawGlyph(p, glyph, tile.darker(115), letter, stroke);
  return pixmap;
}

void RibbonIcons::drawGlyph(QPainter& p, Glyph glyph, const QColor& tile, const QString& letter, qreal w) {
  // Each case starts with a white round-capped pen of width w and no brush; thinTile is a thinner
  // tile-coloured pen for detail lines.
  const QPen pen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QPen thinTile(tile, w * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // fillWhite switches to filled shapes with no outline, and this holds for the rest of the case
  // until a pen or brush is set again.
  const auto fillWhite = [&p] {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
  };
  switch (glyph) {
    case G::Letter: {
      QFont font;
      font.setBold(true);
      font.setPixelSize(17);
      p.setFont(font);
      // A bold 17-pixel letter centred in the box, or '?' when no letter was given.
      p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, letter.isEmpty() ? QStringLiteral("?") : letter);
      break;
    }
    case G::Plus:
      p.setPen(QPen(Qt::white, w * 1.35, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(12, 4), QPointF(12, 20));
      p.drawLine(QPointF(4, 12), QPointF(20, 12));
      break;
    case G::Refresh: {
      QPainterPath arc;
      // Qt angles start pointing right and grow counter-clockwise: the arc starts at 70° and
      // sweeps 250°, so it ends at 320°.
      arc.arcMoveTo(QRectF(4, 4, 16, 16), 70);
      arc.arcTo(QRectF(4, 4, 16, 16), 70, 250);
      p.drawPath(arc);
      // The head continues the arc where it ends, along its direction of travel.
      const qreal a = qDegreesToRadians(320.0);
      // y is 12 minus 8 sin a because screen y grows downward. At 320° the end is about (18.13,
      // 17.14), and along, the direction of increasing angle on screen, is about (0.64, -0.77), so
      // the tip lands at about (20.38, 14.46), 3.5 units past the arc's end.
      const QPointF end(12 + 8 * std::cos(a), 12 - 8 * std::sin(a));
      const QPointF along(-std::sin(a), -std::cos(a));
      const QPointF tip = end + along * 3.5;
      arrowHead(p, tip.x(), tip.y(), along.x(), along.y(), 7);
      break;
    }
    case G::Disk:
      fillWhite();
      p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
      p.setBrush(tile);
      p.drawRect(QRectF(7.5, 3.5, 9, 6.5));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(13, 4.6, 2.2, 4.2));
      p.setBrush(tile.lighter(160));
      p.drawRoundedRect(QRectF(6.5, 12.5, 11, 6.5), 1, 1);
      break;
    case G::Import:
    case G::Export: {
      QPainterPath tray;
      tray.moveTo(4, 14);
      tray.lineTo(4, 20);
      tray.lineTo(20, 20);
      tray.lineTo(20, 14);
      p.drawPath(tray);
      // Import and Export share the tray; only the arrow direction differs, down into the tray or
      // up out of it.
      if (glyph == G::Import)
        arrow(p, QPointF(12, 2.5), QPointF(12, 16), 6);
      else
        arrow(p, QPointF(12, 16), QPointF(12, 2.5), 6);
      break;
    }
    case G::Printer:
    case G::Copier:
      // The paper slot is outlined with the default white pen before fillWhite switches to filled
      // shapes.
      p.drawRect(QRectF(7, 3, 10, 6));
      fillWhite();
      p.drawRoundedRect(QRectF(2.5, 9, 19, 8.5), 2, 2);
      p.setBrush(tile);
      p.drawRect(QRectF(6.5, 14, 11, 2));
      p.setBrush(Qt::white);
      // The output sheet is white with a thin tile outline, so it stands apart from the white body
      // it overlaps.
      p.setPen(QPen(tile, 1));
      p.drawRect(QRectF(7, 15, 10, 6.5));
      if (glyph == G::Copier) {
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        p.drawEllipse(QPointF(18.5, 11.5), 1.2, 1.2);
      }
      break;
    case G::Info:
      fillWhite();
      p.drawEllipse(QPointF(12, 5.5), 2.4, 2.4);
      p.drawRoundedRect(QRectF(10.2, 9.5, 3.6, 11), 1.2, 1.2);
      p.drawRect(QRectF(8.5, 9.5, 3, 2.2));
      p.drawRect(QRectF(8.5, 18.6, 7, 2));
      break;
    case G::Key:
      p.drawEllipse(QPointF(7.5, 12), 4.3, 4.3);
      p.drawLine(QPointF(11.8, 12), QPointF(21, 12));
      p.drawLine(QPointF(17.5, 12), QPointF(17.5, 16));
      p.drawLine(QPointF(20.8, 12), QPointF(20.8, 15));
      break;
    case G::Gear: {
      QPainterPath gear;
      const int teeth = 8;
      // Sixteen steps of π/8 alternate between tooth tips at radius 10.5 and roots at 8. Each step
      // adds two points, at 0.05 and 0.95 of its span, so the outline has 32 corners and eight
      // teeth.
      for (int i = 0; i < teeth * 2; ++i) {
        const qreal radius = (i % 2 == 0) ? 10.5 : 8.0;
        for (int k = 0; k < 2; ++k) {
          const qreal angle = (i + k * 0.9 + 0.05) * M_PI / teeth;
          const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
          if (i == 0 && k == 0)
            gear.moveTo(point);
          else
            gear.lineTo(point);
        }
      }
      gear.closeSubpath();
      QPainterPath hole;
      hole.addEllipse(QPointF(12, 12), 3.4, 3.4);
      fillWhite();
      // Subtracting the hole leaves it unpainted, so the tile shows through the centre.
      p.drawPath(gear.subtracted(hole));
      break;
    }
    case G::Update:
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      arrow(p, QPointF(12, 18), QPointF(12, 5.5), 6);
      break;
    case G::Person:
      fillWhite();
      p.drawPath(personPath(QPointF(12, 7.5), 4.4, 3.5, 20.5, 21.5));
      break;
    case G::People:
      fillWhite();
      p.setOpacity(0.75);
      // The back figure is drawn at 75 % opacity, then the front one fully opaque, with a
      // tile-coloured outline that separates it from the back one where they overlap.
      p.drawPath(personPath(QPointF(16, 6.5), 3.6, 10, 22.5, 18.5));
      p.setOpacity(1);
      p.setPen(QPen(tile, 1.2));
      p.drawPath(personPath(QPointF(8.5, 9), 4, 1.5, 16.5, 22));
      break;
    case G::Database: {
      fillWhite();
      QPainterPath body;
      body.addEllipse(QRectF(4, 2.5, 16, 6));
      body.addRect(QRectF(4, 5.5, 16, 13));
      body.addEllipse(QRectF(4, 15.5, 16, 6));
      // simplified() merges the overlapping ellipses and rectangle into one path with no
      // intersecting edges before it is filled.
      p.drawPath(body.simplified());
      p.setPen(thinTile);
      p.setBrush(Qt::NoBrush);
      // drawArc takes sixteenths of a degree: a start of 180° and a span of 180° draw the lower
      // half of each ellipse, giving the rim under the top and a band across the middle.
      p.drawArc(QRectF(4, 2.5, 16, 6), 180 * 16, 180 * 16);
      p.drawArc(QRectF(4, 9.5, 16, 6), 180 * 16, 180 * 16);
      break;
    }
    case G::Table: drawTable(p, QRectF(2.5, 3.5, 19, 17), tile, w); break;
    case G::Form:
      fillWhite();
      p.drawRoundedRect(QRectF(3, 2.5, 18, 19), 2, 2);
      // Three rows, each a short label line followed by an input box.
      p.setPen(QPen(tile, w * 0.55, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      for (qreal y : {7.5, 12.5, 17.5}) {
        p.drawLine(QPointF(6, y), QPointF(9, y));
        p.drawRect(QRectF(11, y - 1.8, 7, 3.6));
      }
      break;
    case G::Rows:
      // Each row is a filled white square followed by a stroked line; save and restore bring back
      // the white pen for the line.
      for (qreal y : {5.5, 12.0, 18.5}) {
        p.save();
        fillWhite();
        p.drawRect(QRectF(3, y - 2, 4, 4));
        p.restore();
        p.drawLine(QPointF(10, y), QPointF(21, y));
      }
      break;
    case G::Report:
    case G::Script: {
      fillWhite();
      p.drawPath(documentPath());
      // The fold triangle fills the corner that documentPath cuts away.
      p.setBrush(tile.lighter(150));
      QPainterPath fold;
      fold.moveTo(15, 2);
      fold.lineTo(15, 6.5);
      fold.lineTo(19.5, 6.5);
      fold.closeSubpath();
      p.drawPath(fold);
      p.setPen(QPen(tile, w * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      // Report shows three text lines and Script a pair of angle brackets.
      if (glyph == G::Report) {
        for (qreal y : {10.5, 14.0, 17.5}) p.drawLine(QPointF(8, y), QPointF(16.5, y));
      } else {
        p.drawPolyline(QPolygonF({QPointF(10.5, 10), QPointF(7.8, 13.5), QPointF(10.5, 17)}));
        p.drawPolyline(QPolygonF({QPointF(14, 10), QPointF(16.7, 13.5), QPointF(14, 17)}));
      }
      break;
    }
    case G::Cube: {
      const QPointF top(12, 2.5), left(3.5, 7.5), right(20.5, 7.5), mid(12, 12.5), leftBottom(3.5, 17),
          rightBottom(20.5, 17), bottom(12, 22);
      // Three faces filled white at falling opacity and outlined thinly in the tile colour give
      // the cube its shading.
      p.setPen(QPen(tile, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({top, right, mid, left}));
      p.setBrush(QColor(255, 255, 255, 215));
      p.drawPolygon(QPolygonF({left, mid, bottom, leftBottom}));
      p.setBrush(QColor(255, 255, 255, 165));
      p.drawPolygon(QPolygonF({mid, right, rightBottom, bottom}));
      break;
    }
    case G::Picture: {
      p.setPen(QPen(Qt::white, w * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawRoundedRect(QRectF(2.5, 4, 19, 16), 1.5, 1.5);
      fillWhite();
      QPainterPath hills;
      hills.moveTo(4.5, 18.5);
      hills.lineTo(10, 10.5);
      hills.lineTo(14, 15.5);
      hills.lineTo(16, 13);
      hills.lineTo(19.5, 18.5);
      hills.closeSubpath();
      p.drawPath(hills);
      p.drawEllipse(QPointF(16.5, 8.5), 2, 2);
      break;
    }
    case G::Code:
      p.drawPolyline(QPolygonF({QPointF(8, 6.5), QPointF(3, 12), QPointF(8, 17.5)}));
      p.drawPolyline(QPolygonF({QPointF(16, 6.5), QPointF(21, 12), QPointF(16, 17.5)}));
      p.drawLine(QPointF(13.8, 4.5), QPointF(10.2, 19.5));
      break;
    case G::Sliders:
      // The white pen is set again at the start of each pass because the previous pass's knob
      // changed it; x places each knob along its track.
      for (auto [y, x] : {std::pair{5.5, 15.5}, {12.0, 8.0}, {18.5, 13.0}}) {
        p.setPen(pen);
        p.drawLine(QPointF(3, y), QPointF(21, y));
        p.setPen(QPen(tile, 1.1));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, y), 3, 3);
        p.setBrush(Qt::NoBrush);
      }
      break;
    case G::Lock: {
      QPainterPath shackle;
      shackle.moveTo(7.5, 11);
      shackle.lineTo(7.5, 7.5);
      // arcTo from 180° with a sweep of -180° runs clockwise over the top of a 9-unit circle,
      // forming the arch of the shackle from x 7.5 to 16.5.
      shackle.arcTo(QRectF(7.5, 2.5, 9, 9), 180, -180);
      shackle.lineTo(16.5, 11);
      p.drawPath(shackle);
      fillWhite();
      p.drawRoundedRect(QRectF(4.5, 10.5, 15, 11), 2, 2);
      p.setBrush(tile);
      // A tile-coloured dot and a short bar below it make the keyhole on the white body.
      p.drawEllipse(QPointF(12, 15), 1.8, 1.8);
      p.drawRect(QRectF(11.3, 15, 1.4, 3.8));
      break;
    }
    case G::Play: {
      fillWhite();
      QPainterPath triangle;
      triangle.moveTo(7, 4);
      triangle.lineTo(20, 12);
      triangle.lineTo(7, 20);
      triangle.closeSubpath();
      p.drawPath(triangle);
      break;
    }
    case G::Truck: {
      fillWhite();
      p.drawRoundedRect(QRectF(1.5, 5, 12.5, 11), 1, 1);
      QPainterPath cab;
      cab.moveTo(15, 8.5);
      cab.lineTo(19, 8.5);
      cab.lineTo(22.5, 12.5);
      cab.lineTo(22.5, 16);
      cab.lineTo(15, 16);
      cab.closeSubpath();
      p.drawPath(cab);
      p.setBrush(tile);
      p.drawRect(QRectF(16.3, 9.8, 2.6, 2.8));
      // Each wheel is white with a thin tile outline, so it reads against the white body it
      // overlaps.
      for (qreal x : {6.0, 18.0}) {
        p.setPen(QPen(tile, 1.1));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, 18), 2.8, 2.8);
      }
      break;
    }
    case G::ExitArrow: {
      QPainterPath door;
      door.moveTo(12, 7);
      door.lineTo(12, 3);
      door.lineTo(3, 3);
      door.lineTo(3, 21);
      door.lineTo(12, 21);
      door.lineTo(12, 17);
      // The door's right side stays open between y 7 and 17, and the arrow at y 12 passes through
      // that gap.
      p.drawPath(door);
      arrow(p, QPointF(7.5, 12), QPointF(22, 12), 6);
      break;
    }
    case G::Inbox: {
      QPainterPath box;
      box.moveTo(3, 11);
      box.lineTo(3, 21);
      box.lineTo(21, 21);
      box.lineTo(21, 11);
      p.drawPath(box);
      p.drawLine(QPointF(3, 15.5), QPointF(8, 15.5));
      p.drawLine(QPointF(16, 15.5), QPointF(21, 15.5));
      arrow(p, QPointF(12, 2), QPointF(12, 16.5), 6);
      break;
    }
    case G::Warehouse: {
      QPainterPath house;
      house.moveTo(1.5, 10);
      house.lineTo(12, 3);
      house.lineTo(22.5, 10);
      p.drawPath(house);
      p.drawPolyline(QPolygonF({QPointF(4, 10.5), QPointF(4, 21), QPointF(20, 21), QPointF(20, 10.5)}));
      fillWhite();
      // Two filled bars inside the walls serve as shelves.
      for (qreal y : {13.5, 17.5}) p.drawRect(QRectF(7.5, y - 1, 9, 2.6));
      break;
    }
    case G::Calendar:
      fillWhite();
      p.drawRoundedRect(QRectF(2.5, 4.5, 19, 17), 2, 2);
      p.setBrush(tile);
      // A 3 by 2 grid of tile-coloured day cells, each 3 by 2.8, spaced 5 across and 4.6 down.
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) p.drawRect(QRectF(5.5 + col * 5, 11 + row * 4.6, 3, 2.8));
      p.setBrush(tile.lighter(145));
      p.drawRect(QRectF(4, 6, 16, 3));
      // The white pen comes back for the two binder rings, since fillWhite had turned the pen off.
      p.setPen(pen);
      p.drawLine(QPointF(7.5, 2), QPointF(7.5, 6));
      p.drawLine(QPointF(16.5, 2), QPointF(16.5, 6));
      break;
    case G::Exchange:
      // Two arrows in opposite directions, the upper one pointing right and the lower one left.
      arrow(p, QPointF(3.5, 8), QPointF(21, 8), 6);
      arrow(p, QPointF(20.5, 16.5), QPointF(3, 16.5), 6);
      break;
    case G::Hierarchy:
      // The connector lines are drawn first, so the filled boxes drawn afterwards cover their
      // ends.
      p.drawLine(QPointF(12, 8), QPointF(12, 11.5));
      p.drawLine(QPointF(5.5, 11.5), QPointF(18.5, 11.5));
      p.drawLine(QPointF(5.5, 11.5), QPointF(5.5, 15));
      p.drawLine(QPointF(18.5, 11.5), QPointF(18.5, 15));
      fillWhite();
      p.drawRoundedRect(QRectF(8, 2, 8, 6), 1, 1);
      p.drawRoundedRect(QRectF(1.5, 15, 8, 6.5), 1, 1);
      p.drawRoundedRect(QRectF(14.5, 15, 8, 6.5), 1, 1);
      break;
    case G::Tag: {
      fillWhite();
      QPainterPath tag;
      tag.moveTo(3, 3.5);
      tag.lineTo(12, 3.5);
      tag.lineTo(21.5, 13);
      tag.lineTo(13, 21.5);
      tag.lineTo(3, 11.5);
      tag.closeSubpath();
      QPainterPath hole;
      hole.addEllipse(QPointF(7.8, 8.3), 1.9, 1.9);
      // The hole is subtracted so the tile shows through it.
      p.drawPath(tag.subtracted(hole));
      break;
    }
    case G::ChartUp:
    case G::Chart:
      p.drawLine(QPointF(2.5, 21), QPointF(21.5, 21));
      // ChartUp draws three filled bars of rising height; Chart draws a polyline with dots on its
      // two middle points.
      if (glyph == G::ChartUp) {
        fillWhite();
        p.drawRect(QRectF(4, 14, 4, 5.5));
        p.drawRect(QRectF(10, 10, 4, 9.5));
        p.drawRect(QRectF(16, 4.5, 4, 15));
      } else {
        p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(8.5, 10), QPointF(13, 14), QPointF(20.5, 4.5)}));
        fillWhite();
        for (const QPointF& point : {QPointF(8.5, 10), QPointF(13, 14)}) p.drawEllipse(point, 2, 2);
      }
      break;
    case G::Wallet:
      // The strap is drawn before the body, so the body covers its lower ends.
      p.drawPolyline(QPolygonF({QPointF(5, 7), QPointF(15.5, 3), QPointF(17.5, 7)}));
      fillWhite();
      p.drawRoundedRect(QRectF(2.5, 7, 19, 14), 2, 2);
      p.setBrush(tile.lighter(140));
      p.drawRoundedRect(QRectF(14, 11, 8.5, 6), 1.5, 1.5);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(17, 14), 1.2, 1.2);
      break;
    case G::Book:
      fillWhite();
      p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 1.5, 1.5);
      p.setBrush(tile);
      p.drawRect(QRectF(7, 2.5, 1.8, 19));
      p.setPen(QPen(tile, w * 0.55, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(11, 7.5), QPointF(16.5, 7.5));
      p.drawLine(QPointF(11, 11), QPointF(16.5, 11));
      break;
    case G::Trash:
      p.drawLine(QPointF(3.5, 6), QPointF(20.5, 6));
      p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(9.5, 3), QPointF(14.5, 3), QPointF(15, 6)}));
      {
        fillWhite();
        QPainterPath bin;
        bin.moveTo(5.5, 8);
        bin.lineTo(7, 21.5);
        bin.lineTo(17, 21.5);
        bin.lineTo(18.5, 8);
        bin.closeSubpath();
        p.drawPath(bin);
        p.setPen(QPen(tile, w * 0.5, Qt::SolidLine, Qt::RoundCap));
        for (qreal x : {9.5, 12.0, 14.5}) p.drawLine(QPointF(x, 11), QPointF(x, 18.5));
      }
      break;
    case G::SheetPlus:
    case G::SheetUp:
      drawTable(p, QRectF(1.5, 2, 17, 15), tile, w);
      // The table shrinks to 17 by 15 so the badge covers only its corner. The badge uses 0.75 of
      // the stroke width, with a plus for SheetPlus and an up arrow for SheetUp.
      badge(p, tile, glyph == G::SheetPlus, w * 0.75);
      break;
    case G::Globe:
      p.setPen(QPen(Qt::white, w * 0.85));
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      // A narrow ellipse 4.2 units wide acts as the meridian, crossed by the equator and two
      // shorter parallels.
      p.drawEllipse(QPointF(12, 12), 4.2, 9.5);
      p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
      p.drawLine(QPointF(4, 7), QPointF(20, 7));
      p.drawLine(QPointF(4, 17), QPointF(20, 17));
      break;
    case G::Clock:
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      p.drawLine(QPointF(12, 12), QPointF(12, 6));
      p.drawLine(QPointF(12, 12), QPointF(16.5, 14.5));
      break;
    case G::Warning: {
      fillWhite();
      QPainterPath triangle;
      triangle.moveTo(12, 2.5);
      triangle.lineTo(22, 20.5);
      triangle.lineTo(2, 20.5);
      triangle.closeSubpath();
      p.drawPath(triangle);
      p.setBrush(tile);
      p.drawRoundedRect(QRectF(10.8, 8, 2.4, 7), 1, 1);
      p.drawEllipse(QPointF(12, 17.6), 1.4, 1.4);
      break;
    }
    case G::Pencil: {
      fillWhite();
      QPainterPath pencil;
      pencil.moveTo(3.5, 20.5);
      pencil.lineTo(5, 15);
      pencil.lineTo(16, 4);
      pencil.lineTo(20, 8);
      pencil.lineTo(9, 19);
      pencil.closeSubpath();
      p.drawPath(pencil);
      p.setPen(QPen(tile, 1));
      p.drawLine(QPointF(14, 6), QPointF(18, 10));
      break;
    }
    case G::Cross:
      p.setPen(QPen(Qt::white, w * 1.35, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(5.5, 5.5), QPointF(18.5, 18.5));
      p.drawLine(QPointF(18.5, 5.5), QPointF(5.5, 18.5));
      break;
    case G::First:
    case G::Previous:
    case G::Next:
    case G::Last: {
      // Next and Last point forward, and First and Last get an end bar. Backward glyphs mirror the
      // box around x = 12 (shift by 24, then flip x), so one triangle and one bar serve all four.
      const bool forward = glyph == G::Next || glyph == G::Last;
      const bool end = glyph == G::First || glyph == G::Last;
      if (!forward) {
        p.translate(24, 0);
        p.scale(-1, 1);
      }
      fillWhite();
      QPainterPath triangle;
      triangle.moveTo(6, 4.5);
      triangle.lineTo(17, 12);
      triangle.lineTo(6, 19.5);
      triangle.closeSubpath();
      p.drawPath(triangle);
      // The bar starts at x 17.5, just past the triangle's point at 17.
      if (end) p.drawRect(QRectF(17.5, 4.5, 3, 15));
      break;
    }
    case G::Sigma:
      p.drawPolyline(QPolygonF({QPointF(18.5, 6), QPointF(18.5, 3.5), QPointF(5.5, 3.5), QPointF(12.5, 12),
                                QPointF(5.5, 20.5), QPointF(18.5, 20.5), QPointF(18.5, 18)}));
      break;
    case G::Help: {
      QPainterPath mark;
      mark.moveTo(7.5, 8.5);
      mark.cubicTo(7.5, 2.5, 16.5, 2.5, 16.5, 8.5);
      mark.cubicTo(16.5, 12, 12, 12, 12, 15.5);
      p.setPen(QPen(Qt::white, w * 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPath(mark);
      fillWhite();
      p.drawEllipse(QPointF(12, 20), 1.8, 1.8);
      break;
    }
    case G::Star: {
      QPolygonF star;
      for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? 10.5 : 4.5;
        // Ten points alternate between an outer radius of 10.5 and an inner one of 4.5 every 36°,
        // starting straight up at -90°; the centre sits at y 12.8, 0.8 below the box centre.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(12 + radius * std::cos(angle), 12.8 + radius * std::sin(angle));
      }
      fillWhite();
      p.drawPolygon(star);
      break;
    }
    case G::Magnifier:
      p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
      // The handle uses a pen 1.5 times the normal width, running out from the lens edge toward
      // the lower-right corner.
      p.setPen(QPen(Qt::white, w * 1.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
      break;
    case G::Power:
      // An open ring with the gap at the top, and the stroke through the gap.
      p.drawArc(QRectF(3.5, 4, 17, 17), 60 * 16, -300 * 16);
      p.drawLine(QPointF(12, 2.5), QPointF(12, 11));
      break;
  }
}

}  // namespace vd::app
