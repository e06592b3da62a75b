#pragma once

#include "viewers/PivotEngine.h"

#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QMenu;

namespace vd::viewers {

class PivotAreaBand;

// The pivot's field list: a band per area (filter, data, columns, rows) and one for the
// hidden fields, each field a button that is dragged between bands to move it. Its menu
// (click, or Enter) sorts, filters, summarises, formats, hides and moves it from the keyboard.
class PivotFieldAreas : public QWidget {
  Q_OBJECT
 public:
  explicit PivotFieldAreas(QWidget* parent = nullptr);

  void setEngine(PivotEngine* engine);
  // The buttons again, after the fields changed elsewhere.
  void refrescar();
  // Moves a field (a hidden one shows; the hidden band hides it) and says the pivot changed.
  void mover(int campo, std::optional<PivotArea> area, int posicion);

  // Asks for the members to leave out; the filter dialog unless a caller (a test) answers.
  std::function<bool(int campo, QList<QVariant>& excluidos)> ElegirFiltro;
  // Asks for a display format; an input dialog unless a caller answers.
  std::function<bool(const QString& actual, QString& formato)> ElegirFormato;

 Q_SIGNALS:
  void cambiado();

 private:
  void llenarMenu(QMenu& menu, int campo);
  void abrirMenu(int campo, QWidget* boton);

  PivotEngine* FEngine = nullptr;
  std::vector<PivotAreaBand*> FBandas;  // filter, data, columns, rows, hidden
};

}  // namespace vd::viewers
