#pragma once

#include "session/SessionPreferences.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace vd::session {

// "Preferencias" (FrmConfiguraciones): the interface font and the field spacing of the
// session. The caller sets the four properties, runs the dialog and on OK reads them back.
class PreferencesDialog : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString NombreLetra READ NombreLetra WRITE SetNombreLetra)
  Q_PROPERTY(int TamanoLetra READ TamanoLetra WRITE SetTamanoLetra)
  Q_PROPERTY(QString Idioma READ Idioma WRITE SetIdioma)
  Q_PROPERTY(bool SeparacionCampos READ SeparacionCampos WRITE SetSeparacionCampos)

 public:
  static const QString kWindowName;  // "FrmConfiguraciones"

  explicit PreferencesDialog(QWidget* parent = nullptr);

  QString NombreLetra() const;
  // A font that is not installed is still offered, so OK gives back what was set.
  void SetNombreLetra(const QString& value);
  int TamanoLetra() const;
  void SetTamanoLetra(int value);
  QString Idioma() const;
  void SetIdioma(const QString& value);
  bool SeparacionCampos() const;
  void SetSeparacionCampos(bool value);

  vd::session::SessionPreferences preferences() const;
  void setPreferences(const vd::session::SessionPreferences& preferences);

 private:
  void actualizarMuestra();

  QComboBox* cmbFuente_;
  QSpinBox* spnTamano_;
  QLabel* lblIdioma_;
  QComboBox* cmbIdioma_;
  QCheckBox* chkSeparacion_;
  QLabel* lblMuestra_;
};

}  // namespace vd::session
