#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vd::data {
class TMemDataSet;
}

namespace vd::viewers {

class GridModel;
class GridView;

// A dataset shown inside a form: its rows read-only, whole rows selected, with the
// navigator buttons the user's rights on the dataset allow ("Agregar", "Modificar",
// "Eliminar"; the others never show). A double click or Enter opens the row when the
// user may modify it.
class RelatedDatasetGrid : public QWidget {
  Q_OBJECT
 public:
  RelatedDatasetGrid(int idConjunto, bool agregar, bool modificar, bool eliminar, QWidget* parent = nullptr);

  int idConjunto() const { return idConjunto_; }
  // The rows to show (null: none); the message says why a run gave no rows.
  void setRows(const vd::data::TMemDataSet* rows, const QString& error = QString());
  // Display formats of columns by name (the dataset's and its table's).
  void setFormats(const QHash<QString, QString>& formats);
  int currentId() const;
  int rowCount() const;
  GridView* view() const { return view_; }
  void fitColumns();

 Q_SIGNALS:
  void agregar();
  void modificar(int id);
  void eliminar(int id);

 private:
  int idConjunto_;
  bool modificar_;
  GridModel* model_;
  GridView* view_;
  QLabel* error_;
  QPushButton* agregarBoton_;
  QPushButton* modificarBoton_;
  QPushButton* eliminarBoton_;
  const vd::data::TMemDataSet* rows_ = nullptr;
};

}  // namespace vd::viewers
