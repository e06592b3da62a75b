/*
 * Edits one data source's connection type, database type, connection string and table prefix, all
 * held in an OrigenDatoDisenador owned by value. mostrar copies the designer's fields into the
 * widgets, and aplicar copies the widgets back. The connection string is shown masked; aplicar
 * keeps the stored string while the masked text is unchanged and otherwise rebuilds it with
 * CadenaConexion::restaurar. "Aceptar" runs aplicar and Grabar together and closes only when
 * neither throws. The ellipsis hands the current settings to ConnectionStringDialog and, on OK,
 * takes its result back.
 */
#include "DataSourceDesignerDialog.h"

#include "ConnectionStringDialog.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/DialogButtons.h"
#include "app/widgets/ErrorReport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vd::designers {

DataSourceDesignerDialog::DataSourceDesignerDialog(vd::data::Process& process, QWidget* parent)
    : QDialog(parent), process_(process), disenador_(process) {
  setObjectName(QStringLiteral("FrmManOrigenDato02"));
  setWindowTitle(QStringLiteral("Configurar Origen de Datos"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  tipoConexion_ = new QComboBox(this);
  tipoConexion_->setObjectName(QStringLiteral("cmbTipoConexion"));
  // Both combos hold fixed lists, and a non-editable QComboBox takes no typed text.
  tipoConexion_->addItems(OrigenDatoDisenador::tiposConexion());
  form->addRow(QStringLiteral("Tipo de Conexion"), tipoConexion_);
  tipoBaseDatos_ = new QComboBox(this);
  tipoBaseDatos_->setObjectName(QStringLiteral("cmbTipoBaseDatos"));
  tipoBaseDatos_->addItems(OrigenDatoDisenador::tiposBaseDatos());
  form->addRow(QStringLiteral("Tipo Base de Datos"), tipoBaseDatos_);
  auto* fila = new QHBoxLayout;
  cadena_ = new QLineEdit(this);
  cadena_->setObjectName(QStringLiteral("txtCadenaConexion"));
  cadena_->setToolTip(QStringLiteral("Las contraseñas se muestran como ****; se conservan si no las cambia"));
  auto* elegir = new QToolButton(this);
  elegir->setObjectName(QStringLiteral("btnCadenaConexion"));
  elegir->setText(QStringLiteral("..."));
  elegir->setToolTip(QStringLiteral("Armar la cadena de conexión y probarla"));
  fila->addWidget(cadena_, 1);
  fila->addWidget(elegir);
  form->addRow(QStringLiteral("Cadena de Conexion"), fila);
  prefijo_ = new QLineEdit(this);
  prefijo_->setObjectName(QStringLiteral("txtPrefijoTablas"));
  form->addRow(QStringLiteral("Prefijo Tablas"), prefijo_);
  auto* buttons = vd::app::botonesAceptarCancelar(this);
  layout->addWidget(buttons);
  connect(elegir, &QToolButton::clicked, this, &DataSourceDesignerDialog::ElegirCadena);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // A row that is gone writes nothing and the dialog still closes, as it always did.
    if (vd::app::reportErrors(this, [this] {
          // The cursor object lives inside the lambda, so unwinding restores the normal cursor
          // before an exception leaves it.
          const vd::app::BusyCursor espera;
          // The widgets' values must reach the designer before Grabar writes them.
          aplicar();
          disenador_.Grabar();
        }))
      accept();
  });
  // Width fixed at 640; the height is whatever the form needs.
  resize(640, sizeHint().height());
}

void DataSourceDesignerDialog::SetActualId(int id) {
  disenador_.SetActualId(id);
  mostrar();
}

void DataSourceDesignerDialog::mostrar() {
  // A value outside a list leaves it without a selection.
  tipoConexion_->setCurrentIndex(tipoConexion_->findText(disenador_.tipoConexion));
  tipoBaseDatos_->setCurrentIndex(tipoBaseDatos_->findText(disenador_.tipoBaseDatos));
  // The field never holds the real passwords; aplicar relies on comparing against this same masked
  // form.
  cadena_->setText(CadenaConexion::enmascarar(disenador_.cadenaConexion));
  // A long string is shown from its start rather than scrolled to its end.
  cadena_->setCursorPosition(0);
  prefijo_->setText(disenador_.prefijoTablas);
}

void DataSourceDesignerDialog::aplicar() {
  // A combo left without a selection gives an empty currentText, and that empty value is what the
  // designer receives.
  disenador_.tipoConexion = tipoConexion_->currentText();
  disenador_.tipoBaseDatos = tipoBaseDatos_->currentText();
  // The string as edited, each "****" left standing for the secret it hid.
  if (cadena_->text() != CadenaConexion::enmascarar(disenador_.cadenaConexion))
    disenador_.cadenaConexion = CadenaConexion::restaurar(cadena_->text(), disenador_.cadenaConexion);
  // The prefix is copied as typed, with no masking involved.
  disenador_.prefijoTablas = prefijo_->text();
}

void DataSourceDesignerDialog::ElegirCadena() {
  // The dialog opens on what is on screen, including edits not yet stored.
  aplicar();
  ConnectionStringDialog dialogo(
      process_, CadenaConexion::leer(disenador_.tipoConexion, disenador_.tipoBaseDatos, disenador_.cadenaConexion),
      disenador_.prefijoTablas, this);
  // A test can set ejecutarCadena to answer the modal dialog; otherwise exec blocks until the user
  // closes it.
  const int respuesta = ejecutarCadena ? ejecutarCadena(dialogo) : dialogo.exec();
  if (respuesta != QDialog::Accepted) return;
  const CadenaConexion c = dialogo.cadena();
  // Only the two types and the string come back; the prefix passed in is not read from the dialog.
  disenador_.tipoConexion = c.tipoConexion;
  disenador_.tipoBaseDatos = c.tipoBaseDatos;
  // The rebuilt string is stored in full, and mostrar masks it again for display.
  disenador_.cadenaConexion = c.construir();
  mostrar();
}

}  // namespace vd::designers
