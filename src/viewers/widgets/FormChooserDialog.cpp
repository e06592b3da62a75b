/*
 * Shows a modal list of the chooser's forms and reports which one the user took. Each list item
 * keeps the form's id in Qt::UserRole. IdFormulario reads that id from the current item once the
 * dialog closes, so the caller checks the dialog's result before using it.
 */
#include "FormChooserDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::viewers {

FormChooserDialog::FormChooserDialog(const FormChooser& chooser, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmMostrarConjuntoDato01"));
  setWindowTitle(QStringLiteral("Seleccionar Formulario"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("&Formularios Disponibles"), this);
  label->setObjectName(QStringLiteral("lblFormularios"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstFormularios"));
  // The buddy lets the "&F" mnemonic move focus to the list.
  label->setBuddy(list_);
  for (const auto& form : chooser.forms()) {
    auto* item = new QListWidgetItem(form.nombre, list_);
    item->setData(Qt::UserRole, form.id);
  }
  // Selecting the first form lets "Aceptar" work without a click. An empty list leaves no current
  // item.
  if (list_->count() > 0) list_->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("btnAceptar"));
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("btnCancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click makes that item current before accepting, so IdFormulario returns the form that
  // was double-clicked.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  resize(360, 320);
}

int FormChooserDialog::IdFormulario() const {
  const QListWidgetItem* item = list_->currentItem();
  // 0 when there is no current item, as with an empty list.
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

}  // namespace vd::viewers
