#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;

namespace vd::data {
class Process;
class TvdQuery;
}  // namespace vd::data

namespace vd::viewers {

class GridModel;
class GridView;

// TFrmFormularioSeleccionar ("Seleccionar"): the rows of a form script's statement on a
// data source, searched with the text of the box in place of "@Buscar" (as a quoted text
// of the statement's database); a double click, Enter or "Aceptar" picks the current row.
class SelectRecordDialog : public QDialog {
  Q_OBJECT
 public:
  SelectRecordDialog(vd::data::Process& process, int idOrigenDatos, const QString& sentencia,
                     QWidget* parent = nullptr);
  ~SelectRecordDialog() override;

  // Runs the statement with the search text; errors reach the caller.
  void Buscar();
  int IdSeleccionado() const;
  // The statement as it runs for a search text.
  static QString sentenciaPara(const QString& sentencia, const QString& buscar, const QString& tipoBaseDatos);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<vd::data::TvdQuery> query_;
  QString sentencia_;
  QLineEdit* buscar_;
  GridModel* model_;
  GridView* view_;
  bool shown_ = false;
};

}  // namespace vd::viewers
