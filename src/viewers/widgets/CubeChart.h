#pragma once

#include "viewers/PivotLayout.h"

#include <QWidget>

class QChartView;
class QComboBox;

namespace vd::viewers {

// The chart of a cube: the pivot's first data field with its categories from the pivot's
// columns (or rows) and one series per row (or column), as bars, lines or a pie of the
// totals. It draws the members as they are expanded in the pivot; totals are left out.
class CubeChart : public QWidget {
  Q_OBJECT
 public:
  enum class Tipo { Barras, Lineas, Torta };

  explicit CubeChart(QWidget* parent = nullptr);

  void setLayout(PivotLayout* layout) { FLayout = layout; }
  // Categories from the pivot's columns (true) or its rows.
  void setCategoriasDeColumnas(bool columnas);
  bool categoriasDeColumnas() const { return FDeColumnas; }
  void setTipo(Tipo tipo);
  Tipo tipo() const { return FTipo; }
  // The stable name of the kind of diagram ("Barras", "Lineas", "Torta").
  QString nombreTipo() const;
  void setNombreTipo(const QString& nombre);

  void refrescar();
  QChartView* vista() const { return FVista; }

 private:
  PivotLayout* FLayout = nullptr;
  bool FDeColumnas = true;
  Tipo FTipo = Tipo::Barras;
  QComboBox* FElegirTipo;
  QComboBox* FElegirOrigen;
  QChartView* FVista;
};

}  // namespace vd::viewers
