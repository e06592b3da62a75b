#pragma once

#include "viewers/FormRuntime.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
namespace vd::app {
class ColorButton;
}

namespace vd::viewers {

// TFrmMostrarFormulario01, "Seleccionar Campo": what design mode inserts into a form, chosen
// by page: a field editor (with a label before it when asked), a label, a page control with
// its tab captions, the grid of a dataset, or a push button.
class SelectFieldDialog : public QDialog {
  Q_OBJECT
 public:
  // The fields of the form's definition and every dataset by name.
  SelectFieldDialog(FormRuntime& runtime, QWidget* parent = nullptr);

  FormRuntime::NuevoComponente nuevoComponente() const;
  QTabWidget* paginas() const { return paginas_; }
  QListWidget* campos() const { return campos_; }
  QListWidget* conjuntos() const { return conjuntos_; }
  QLineEdit* textoBoton() const { return textoBoton_; }

 private:
  QTabWidget* paginas_;
  QListWidget* campos_;
  QCheckBox* insertarEtiqueta_;
  QLineEdit* nombreEtiqueta_;
  QCheckBox* soloLectura_;
  QCheckBox* obligatorio_;
  QLineEdit* textoEtiqueta_;
  QComboBox* campoEtiqueta_;
  vd::app::ColorButton* colorEtiqueta_;
  QPlainTextEdit* pestanas_;
  QListWidget* conjuntos_;
  QLineEdit* textoBoton_;
};

}  // namespace vd::viewers
