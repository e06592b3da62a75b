#pragma once

#include <QTableView>

namespace vd::viewers {

class SheetModel;

// A sheet as spreadsheet programs show it: column widths and row heights of the sheet,
// merged cells, frozen rows and columns that stay in view while the rest scrolls, a mark
// in the corner of a formula that could not be computed. Typing starts editing with what
// is typed (F2 or a double click edits what is there); Enter moves down, Tab right,
// Shift with either back; Delete empties the selection; Ctrl+C copies it as tab-separated
// text and Ctrl+V pastes such text from the current cell; Ctrl+X cuts.
class SheetView : public QTableView {
  Q_OBJECT
 public:
  explicit SheetView(SheetModel* model, QWidget* parent = nullptr);

  SheetModel* sheetModel() const { return model_; }
  // The selection as text for the clipboard: rows by new lines, cells by tabs.
  QString textoSeleccion() const;
  void copiar();
  void cortar();
  void pegar();
  void vaciarSeleccion();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void resizeEvent(QResizeEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 private:
  QTableView* nuevaFija();
  void aplicarHoja(QTableView* vista);
  void colocarFijas();
  void mover(int filas, int columnas);

  SheetModel* model_;
  class SheetDelegate* delegate_;
  QTableView* filasFijas_ = nullptr;     // the frozen rows across the top
  QTableView* columnasFijas_ = nullptr;  // the frozen columns down the left
  QTableView* esquina_ = nullptr;        // where both meet
};

}  // namespace vd::viewers
