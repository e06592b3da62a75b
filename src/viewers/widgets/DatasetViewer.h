#pragma once

#include "app/DocumentOperations.h"
#include "viewers/ConjuntoDeDatos.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QTableView;
class QLabel;

namespace vd::viewers {

class DataSetTableModel;

// TFrmMostrarConjuntoDato: a dataset in a tab, shown as a read-only grid with the
// filter box above it. Enter in the filter box runs the dataset again with the text.
class DatasetViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  DatasetViewer(vd::data::Process& process, QWidget* parent = nullptr);
  ~DatasetViewer() override;

  std::function<void(const QString&)> CallBackPrincipal;

  void SetActualId(int id);  // loads the definition; runs it when it loads at once
  int ActualId() const { return conjunto_.ActualId(); }
  QString Nombre() const { return conjunto_.Nombre(); }
  void Actualizar();
  void EjecutarConsulta();

  QTableView* grid() const { return grid_; }
  QLineEdit* filterBox() const { return filter_; }
  DataSetTableModel* model() const { return model_; }
  ConjuntoDeDatos& conjunto() { return conjunto_; }

  // DocumentOperations
  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  int objectId() const override { return conjunto_.ActualId(); }
  int ribbonKind() const override { return 6; }
  void refreshOnActivation() override { Actualizar(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ConjuntoDeDatos conjunto_;
  QLineEdit* filter_;
  QTableView* grid_;
  QLabel* status_;
  DataSetTableModel* model_;
};

}  // namespace vd::viewers
