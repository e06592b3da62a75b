#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vd::data {
class Process;
}

namespace vd::session {

// "Cambio de clave" (FrmCambioClave): the session user types his current password and
// the new one twice. Enter moves to the next box; Escape cancels.
class PasswordChangeDialog : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString ClaveActual READ ClaveActual)
  Q_PROPERTY(QString NuevaClave READ NuevaClave WRITE SetNuevaClave)

 public:
  static const QString kWindowName;  // "FrmCambioClave"

  explicit PasswordChangeDialog(vd::data::Process& process, QWidget* parent = nullptr);

  QString ClaveActual() const;
  QString NuevaClave() const;
  // Sets the new password and its repetition.
  void SetNuevaClave(const QString& value);

  // "Aceptar": checks the boxes, proves the current password and stores the new one.
  void Aceptar();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void mostrar(const QString& message, bool error);

  vd::data::Process& process_;
  QLineEdit* txtClaveActual_;
  QLineEdit* txtNuevaClave_;
  QLineEdit* txtRepetirClave_;
  QPushButton* btnAceptar_;
  QPushButton* btnCancelar_;
};

}  // namespace vd::session
