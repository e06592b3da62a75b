#pragma once

#include "viewers/FormChooser.h"

#include <QDialog>

class QListWidget;

namespace vd::viewers {

// TFrmMostrarConjuntoDato01: "Seleccionar Formulario" with the available forms; the first
// is selected; "Aceptar" (or a double click) takes the selected one.
class FormChooserDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FormChooserDialog(const FormChooser& chooser, QWidget* parent = nullptr);
  int IdFormulario() const;
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
};

}  // namespace vd::viewers
