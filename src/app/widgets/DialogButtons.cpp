/*
 * Builds the OK/Cancel button box of a dialog, with Spanish captions and fixed object names so
 * that translators and code can find the buttons.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace vd::app {

QDialogButtonBox* botonesAceptarCancelar(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnAceptar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancelar"));
  // Only rejected is wired. The dialog must connect accepted itself and call accept once its
  // checks pass.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace vd::app
