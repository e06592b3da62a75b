/*
 * The pivot's field list, built as five bands in a grid (the four areas and the hidden fields),
 * each holding one button per field of the engine. refrescar deletes every button and rebuilds
 * them from the engine's fields in the order of their posicion. A button dragged away carries its
 * field index in the drag data; the band it is dropped on works out the place among its buttons
 * and calls PivotFieldAreas::mover. mover and each menu action change the engine first, then
 * rebuild the buttons and emit cambiado. The menu is built anew on each click from the field's
 * state at that moment.
 */
#include "PivotFieldAreas.h"

#include "PivotFilterDialog.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vd::viewers {

namespace {

// The drag format that bands accept; a drag without data of this format is refused when it enters
// a band.
const char* const kMime = "application/x-vendimar-campo-pivot";

// A field's button: dragged to another band, or clicked for its menu.
class BotonCampo : public QToolButton {
 public:
  // campo is the field's index in the engine's campos(), as refrescar passes it.
  BotonCampo(int campo, QWidget* parent) : QToolButton(parent), FCampo(campo) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
  }
  int campo() const { return FCampo; }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Remembers where the left button went down, so that mouseMoveEvent can tell a drag from a
    // click.
    if (e->button() == Qt::LeftButton) FInicio = e->position().toPoint();
    QToolButton::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Until the pointer has moved the platform's drag distance (Manhattan length) from the press,
    // the move stays part of a click and the base class handles it.
    if (!(e->buttons() & Qt::LeftButton) ||
        (e->position().toPoint() - FInicio).manhattanLength() < QApplication::startDragDistance())
      return QToolButton::mouseMoveEvent(e);
    // The button is set back to its unpressed look before the drag takes over the mouse.
    setDown(false);
    auto* datos = new QMimeData;
    // The only payload is the field index written as decimal text; dropEvent reads it back with
    // toInt.
    datos->setData(QLatin1String(kMime), QByteArray::number(FCampo));
    auto* arrastre = new QDrag(this);
    arrastre->setMimeData(datos);
    arrastre->setPixmap(grab());
    // Blocks until the drag is dropped or abandoned; only a move is offered.
    arrastre->exec(Qt::MoveAction);
  }

 private:
  int FCampo;
  QPoint FInicio;
};

}  // namespace

// One area of the field list: its caption and its fields' buttons; fields dropped on it
// move there, at the place between the buttons where they fall.
class PivotAreaBand : public QFrame {
 public:
  // An empty area marks the band of hidden fields; the band is a child of the field list it
  // reports drops to.
  PivotAreaBand(const QString& titulo, std::optional<PivotArea> area, PivotFieldAreas& dueno)
      : QFrame(&dueno), FArea(area), FDueno(dueno) {
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(6, 2, 6, 2);
    fila->setSpacing(4);
    auto* rotulo = new QLabel(titulo, this);
    rotulo->setMinimumWidth(90);
    QFont f = rotulo->font();
    f.setItalic(true);
    rotulo->setFont(f);
    rotulo->setForegroundRole(QPalette::PlaceholderText);
    fila->addWidget(rotulo);
    // Field buttons sit in a layout of their own, apart from the caption, so vaciar and dropEvent
    // see only field buttons; the stretch after it keeps them to the left.
    FBotones = new QHBoxLayout;
    FBotones->setSpacing(4);
    fila->addLayout(FBotones);
    fila->addStretch(1);
  }
  std::optional<PivotArea> area() const { return FArea; }
  QHBoxLayout* botones() { return FBotones; }
  void vaciar() {
    // Takes items from the front until the layout is empty, deleting each button and its layout
    // item.
    while (QLayoutItem* item = FBotones->takeAt(0)) {
      delete item->widget();
      delete item;
    }
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    // Drags of any other format are not accepted, so they cannot be dropped on a band.
    if (e->mimeData()->hasFormat(QLatin1String(kMime))) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
  void dropEvent(QDropEvent* e) override {
    const int campo = e->mimeData()->data(QLatin1String(kMime)).toInt();
    // The place: the buttons left of where the field falls, itself not counted.
    int posicion = 0;
    // Example: buttons A, B and C with centres at x 50, 120 and 190, B being dragged and dropped
    // at x 150: A counts, B is skipped as the dragged field and C lies to the right, so posicion
    // is 1.
    for (int i = 0; i < FBotones->count(); ++i) {
      // The cast holds because refrescar adds only BotonCampo widgets to FBotones.
      auto* b = static_cast<BotonCampo*>(FBotones->itemAt(i)->widget());
      if (b->campo() != campo && b->geometry().center().x() < e->position().toPoint().x()) ++posicion;
    }
    e->acceptProposedAction();
    // The owner applies the move to the engine and rebuilds the buttons of every band.
    FDueno.mover(campo, FArea, posicion);
  }

 private:
  std::optional<PivotArea> FArea;  // none: the hidden fields
  PivotFieldAreas& FDueno;
  QHBoxLayout* FBotones;
};

PivotFieldAreas::PivotFieldAreas(QWidget* parent) : QWidget(parent) {
  // Two bands a line: filters beside the hidden fields, data beside the columns, then rows.
  auto* rejilla = new QGridLayout(this);
  rejilla->setContentsMargins(0, 0, 0, 0);
  rejilla->setSpacing(2);
  // Each entry gives caption, area (none for hidden fields), grid row and grid column. The array
  // order sets the order of FBandas, and refrescar relies on the hidden band being last.
  const std::tuple<const char*, std::optional<PivotArea>, int, int> bandas[] = {
      {"Filtros", PivotArea::Filtro, 0, 0},   {"Datos", PivotArea::Dato, 1, 0},
      {"Columnas", PivotArea::Columna, 1, 1}, {"Filas", PivotArea::Fila, 2, 0},
      {"Campos ocultos", std::nullopt, 0, 1},
  };
  for (const auto& [titulo, area, fila, columna] : bandas) {
    auto* b = new PivotAreaBand(QString::fromUtf8(titulo), area, *this);
    // The row band, on grid row 2, spans both columns.
    rejilla->addWidget(b, fila, columna, 1, fila == 2 ? 2 : 1);
    FBandas.push_back(b);
  }
}

void PivotFieldAreas::setEngine(PivotEngine* engine) {
  FEngine = engine;
  refrescar();
}

void PivotFieldAreas::refrescar() {
  // The old buttons go first, so with no engine the bands are left empty.
  for (PivotAreaBand* b : FBandas) b->vaciar();
  if (!FEngine) return;
  const auto& campos = FEngine->campos();
  std::vector<int> orden(campos.size());
  for (size_t i = 0; i < orden.size(); ++i) orden[i] = int(i);
  // Field indices sorted by posicion; the sort is stable, so equal positions keep index order.
  // Example: posicion 2, 0, 2 gives the order 1, 0, 2.
  std::stable_sort(orden.begin(), orden.end(),
                   [&](int a, int b) { return campos[size_t(a)].posicion < campos[size_t(b)].posicion; });
  for (int i : orden) {
    const PivotField& f = campos[size_t(i)];
    // A field with no result column is left out only when the engine has data and is not grouped
    // on the server; otherwise it still gets a button.
    if (FEngine->columnaDe(i) < 0 && FEngine->datos() && !FEngine->agrupadoEnServidor())
      continue;  // a column the result lost
    // Hidden fields go to the last band, as does a visible field whose area matches no band.
    PivotAreaBand* banda = FBandas.back();
    if (f.visible)
      for (PivotAreaBand* b : FBandas)
        if (b->area() == f.area) banda = b;
    auto* boton = new BotonCampo(i, banda);
    QString texto = f.rotulo();
    // Data fields show their summary in parentheses; other fields get a mark when filtered and an
    // arrow when sorted descending.
    if (f.visible && f.area == PivotArea::Dato) texto = QStringLiteral("%1 (%2)").arg(texto, nombreResumen(f.resumen));
    if (!FEngine->filtro(i).isEmpty()) texto += QStringLiteral("  ⧩");
    if (f.orden == PivotOrden::Descendente && f.area != PivotArea::Dato) texto += QStringLiteral("  ↓");
    boton->setText(texto);
    boton->setToolTip(f.campo);
    // The index is captured by value; the button pointer is only used while the button exists, as
    // the next refrescar deletes it.
    connect(boton, &QToolButton::clicked, this, [this, i, boton] { abrirMenu(i, boton); });
    banda->botones()->addWidget(boton);
  }
}

void PivotFieldAreas::mover(int campo, std::optional<PivotArea> area, int posicion) {
  if (!FEngine) return;
  // With no area the field is hidden; otherwise a hidden field is shown before the engine places
  // it.
  if (!area) {
    FEngine->setVisible(campo, false);
  } else {
    if (!FEngine->campo(campo).visible) FEngine->setVisible(campo, true);
    FEngine->mover(campo, *area, posicion);
  }
  refrescar();
  Q_EMIT cambiado();
}

void PivotFieldAreas::abrirMenu(int campo, QWidget* boton) {
  // Built on each click and run modally, opening just below the button's bottom-left corner.
  QMenu menu(this);
  llenarMenu(menu, campo);
  menu.exec(boton->mapToGlobal(QPoint(0, boton->height())));
}

void PivotFieldAreas::llenarMenu(QMenu& menu, int campo) {
  // A copy taken when the menu opens, so the left and right moves use the position the field had
  // at that moment.
  const PivotField f = FEngine->campo(campo);
  // Shared by the actions that change the engine: rebuilds the buttons and tells listeners the
  // pivot changed.
  const auto cambio = [this] {
    refrescar();
    Q_EMIT cambiado();
  };
  // Sorting, opening and closing the level, and totals are offered only for visible fields outside
  // the data area.
  if (f.visible && f.area != PivotArea::Dato) {
    QMenu* orden = menu.addMenu(QStringLiteral("Ordenar"));
    for (auto [o, texto] :
         {std::pair{PivotOrden::Ascendente, "Ascendente"}, std::pair{PivotOrden::Descendente, "Descendente"},
          std::pair{PivotOrden::Ninguno, "Como vienen"}}) {
      QAction* a = orden->addAction(QString::fromUtf8(texto), this, [this, campo, o, cambio] {
        FEngine->setOrden(campo, o);
        cambio();
      });
      a->setCheckable(true);
      // A plain order shows as checked only while no sort by a data field's total is set.
      a->setChecked(f.orden == o && FEngine->ordenPorDato(campo).isEmpty());
    }
    const auto& datos = FEngine->camposDato();
    if (!datos.empty()) {
      orden->addSeparator();
      for (int d : datos) {
        const QString nombre = FEngine->campo(d).campo;
        QAction* a = orden->addAction(
            QStringLiteral("Por el total de %1").arg(FEngine->campo(d).rotulo()), this, [this, campo, nombre, cambio] {
              // Sorting by a total keeps an ascending order; any other order becomes descending.
              // Example: a field set to Ninguno becomes Descendente by that total.
              const PivotOrden o = FEngine->campo(campo).orden == PivotOrden::Ascendente ? PivotOrden::Ascendente
                                                                                         : PivotOrden::Descendente;
              FEngine->setOrden(campo, o, nombre);
              cambio();
            });
        a->setCheckable(true);
        a->setChecked(FEngine->ordenPorDato(campo).compare(nombre, Qt::CaseInsensitive) == 0);
      }
    }
    // Every member of the field's level opened or closed at once.
    const auto& eje = f.area == PivotArea::Fila ? FEngine->camposFila() : FEngine->camposColumna();
    // A field outside the row area is looked up among the column fields; when it is not found
    // there, no open or close entries are added.
    const auto lugar = std::find(eje.begin(), eje.end(), campo);
    if (lugar != eje.end() && lugar + 1 != eje.end()) {
      const PivotEngine::Eje cual = f.area == PivotArea::Fila ? PivotEngine::Eje::Filas : PivotEngine::Eje::Columnas;
      // The level is the field's 1-based place on its axis. Example: rows [3, 7, 5] with field 7
      // give level 2; field 5 is last on its axis and gets no entries.
      const int nivel = int(lugar - eje.begin()) + 1;
      menu.addAction(QStringLiteral("Abrir todos"), this, [this, cual, nivel, cambio] {
        FEngine->expandirNivel(cual, nivel, true);
        cambio();
      });
      menu.addAction(QStringLiteral("Cerrar todos"), this, [this, cual, nivel, cambio] {
        FEngine->expandirNivel(cual, nivel, false);
        cambio();
      });
    }
    QMenu* totales = menu.addMenu(QStringLiteral("Totales"));
    for (auto [t, texto] :
         {std::pair{PivotTotales::Automatico, "Mostrar"}, std::pair{PivotTotales::Ninguno, "Ocultar"}}) {
      QAction* a = totales->addAction(QString::fromUtf8(texto), this, [this, campo, t, cambio] {
        FEngine->setTotales(campo, t);
        cambio();
      });
      a->setCheckable(true);
      // Mostrar is checked for any totals setting except Ninguno, Ocultar only for Ninguno.
      a->setChecked((f.totales == PivotTotales::Ninguno) == (t == PivotTotales::Ninguno));
    }
  }
  if (f.visible && f.area == PivotArea::Dato) {
    QMenu* resumen = menu.addMenu(QStringLiteral("Resumen"));
    for (PivotResumen r : {PivotResumen::Suma, PivotResumen::Contar, PivotResumen::Promedio, PivotResumen::Minimo,
                           PivotResumen::Maximo, PivotResumen::DesviacionEstandard, PivotResumen::DesviacionEstandardP,
                           PivotResumen::Varianza, PivotResumen::VarianzaP}) {
      QAction* a = resumen->addAction(nombreResumen(r), this, [this, campo, r, cambio] {
        FEngine->setResumen(campo, r);
        cambio();
      });
      a->setCheckable(true);
      a->setChecked(f.resumen == r);
    }
    menu.addAction(QStringLiteral("Formato…"), this, [this, campo, cambio] {
      QString formato;
      const QString actual = FEngine->campo(campo).formato;
      // ElegirFormato answers when set, otherwise an input dialog asks; a refusal leaves the
      // format unchanged, and the chosen text is stored trimmed.
      const bool ok = ElegirFormato ? ElegirFormato(actual, formato) : [&] {
        bool aceptado = false;
        formato = QInputDialog::getText(this, QStringLiteral("Formato"),
                                        QStringLiteral("Formato de los valores (por ejemplo #,##0.00):"),
                                        QLineEdit::Normal, actual, &aceptado);
        return aceptado;
      }();
      if (!ok) return;
      FEngine->setFormato(campo, formato.trimmed());
      cambio();
    });
  }
  menu.addAction(QStringLiteral("Filtrar…"), this, [this, campo, cambio] {
    // Starts from the current exclusions, so the chooser or the dialog begins from them.
    QList<QVariant> excluidos = FEngine->filtro(campo);
    const bool ok = ElegirFiltro ? ElegirFiltro(campo, excluidos) : [&] {
      PivotFilterDialog dialogo(*FEngine, campo, this);
      if (dialogo.exec() != QDialog::Accepted) return false;
      excluidos = dialogo.excluidos();
      return true;
    }();
    if (!ok) return;
    FEngine->setFiltro(campo, excluidos);
    cambio();
  });
  menu.addSeparator();
  QMenu* mover = menu.addMenu(QStringLiteral("Mover a"));
  for (auto [area, texto] : {std::pair{PivotArea::Fila, "Filas"}, std::pair{PivotArea::Columna, "Columnas"},
                             std::pair{PivotArea::Dato, "Datos"}, std::pair{PivotArea::Filtro, "Filtros"}}) {
    QAction* a =
        mover->addAction(QString::fromUtf8(texto), this, [this, campo, area] { this->mover(campo, area, 1 << 20); });
    // Only the area the field is already in is disabled; a hidden field can go to any area.
    a->setEnabled(!f.visible || f.area != area);
  }
  if (f.visible) {
    menu.addAction(QStringLiteral("Mover a la izquierda"), this,
                   [this, campo, f] { this->mover(campo, f.area, f.posicion - 1); });
    menu.addAction(QStringLiteral("Mover a la derecha"), this,
                   [this, campo, f] { this->mover(campo, f.area, f.posicion + 1); });
    // Hides the field the same way a drop on the hidden band does.
    menu.addAction(QStringLiteral("Ocultar"), this, [this, campo] { this->mover(campo, std::nullopt, 0); });
  }
}

}  // namespace vd::viewers
