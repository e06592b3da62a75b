#pragma once

#include "app/DocumentOperations.h"
#include "viewers/ConjuntoDeDatos.h"
#include "viewers/FormChooser.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QLabel;

namespace vd::viewers {

class GridModel;
class GridView;

// TFrmMostrarConjuntoDato: a dataset in a tab, shown as a read-only grid with the
// filter box above it. Enter in the filter box runs the dataset again with the text.
class DatasetViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  DatasetViewer(vd::data::Process& process, QWidget* parent = nullptr);
  ~DatasetViewer() override;

  std::function<void(const QString&)> CallBackPrincipal;
  // The session's rights (object type, object, functionality).
  std::function<bool(int, int, int)> PermisoOtorgado;
  // Asks a yes/no question; a message box unless a caller (a test) answers instead.
  std::function<bool(const QString&)> Confirmar;
  // Chooses among several forms; the chooser dialog unless a caller answers instead.
  std::function<int(const FormChooser&)> ElegirFormulario;
  // The number of the tab that holds the viewer, sent along as the origin page.
  int TagPagina = 0;
  // As a record picker the viewer only tells which row was chosen.
  bool SeleccionandoRegistro = false;

  void SetActualId(int id);  // loads the definition; runs it when it loads at once
  int ActualId() const { return conjunto_.ActualId(); }
  QString Nombre() const { return conjunto_.Nombre(); }
  void Actualizar();
  void EjecutarConsulta();
  void Agregar() { MostrarFormulario(0); }
  void Modificar();
  void Eliminar();
  void MostrarFormulario(int idRegistro);
  int currentRecordId() const;

  GridView* grid() const { return grid_; }
  QLineEdit* filterBox() const { return filter_; }
  GridModel* model() const { return model_; }
  ConjuntoDeDatos& conjunto() { return conjunto_; }

  // DocumentOperations
  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  int objectId() const override { return conjunto_.ActualId(); }
  int ribbonKind() const override { return 6; }
  void refreshOnActivation() override { Actualizar(); }

 Q_SIGNALS:
  void registroSeleccionado(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ConjuntoDeDatos conjunto_;
  QLineEdit* filter_;
  GridView* grid_;
  QLabel* status_;
  QWidget* buttonPanel_;
  GridModel* model_;
};

}  // namespace vd::viewers
