#pragma once

#include "viewers/libro/Libro.h"

#include <QAbstractTableModel>
#include <functional>

namespace vd::viewers {

// One sheet of a workbook as a grid: what each cell shows (its value in its number format),
// its font, colours and alignment, its formula as tooltip; editing writes the typed text
// into the cell and computes the workbook's formulas again. The model shows the sheet's
// used part and a margin beyond it to type into, and grows as cells are written further.
class SheetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kFilasMinimas = 200;
  static constexpr int kColumnasMinimas = 26;
  static constexpr int kRolNoEvaluada = Qt::UserRole + 1;  // bool: a formula kept at its stored value

  SheetModel(Libro& libro, int hoja, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  Hoja& hoja() { return libro_.hojas[hoja_]; }
  const Hoja& hoja() const { return libro_.hojas[hoja_]; }
  int indiceHoja() const { return hoja_; }

  // Writes texts into a block of cells starting at (fila, columna), as typed (a paste),
  // and computes the workbook once. Rows and columns past the sheet's end are cut.
  void escribirBloque(int fila, int columna, const QList<QStringList>& textos);
  // Empties the values and formulas of the cells in the rectangles, keeping their formats.
  void vaciar(const QList<RangoCeldas>& rangos);

  // Every cell may show something new (the workbook was computed again, or replaced).
  void refrescar();

  // Called after every change this model makes to the workbook (the viewer refreshes its
  // other sheets and marks the workbook changed).
  std::function<void()> alCambiar;

 private:
  void cambiado(int filaHasta, int columnaHasta);
  void crecerHasta(int filas, int columnas);

  Libro& libro_;
  int hoja_;
  int filas_ = 0;
  int columnas_ = 0;
};

}  // namespace vd::viewers
