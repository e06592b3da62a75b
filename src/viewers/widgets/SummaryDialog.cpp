/*
 * Builds the dialog that picks a column total's function and format as two lists side by side:
 * functions from SummaryChoices::funciones(), formats from the list made for the given decimal
 * point and group separator. The format list is built once in the initializer and kept in
 * opciones_, so a row of the format list is also an index into that vector. After the dialog
 * closes, funcion() and formato() read the current rows back.
 */
#include "SummaryDialog.h"

#include "app/InterfaceTexts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace vd::viewers {

SummaryDialog::SummaryDialog(const QString& titulo, const QString& columna, QChar decimalPoint, QChar groupSeparator,
                             const vd::app::InterfaceTexts* texts, QWidget* parent)
    : QDialog(parent), opciones_(SummaryChoices::formatos(decimalPoint, groupSeparator)) {
  using F = vd::app::InterfaceTexts::Frase;
  const auto frase = [texts](F f) { return vd::app::InterfaceTexts::frase(texts, f); };
  setObjectName(QStringLiteral("FrmTotal"));
  // The title phrase gets titulo in its first place marker and columna in its second.
  setWindowTitle(frase(F::TituloTotal).arg(titulo, columna));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(frase(F::Funcion), this), 0, 0);
  layout->addWidget(new QLabel(frase(F::Formato), this), 0, 1);
  funciones_ = new QListWidget(this);
  funciones_->setObjectName(QStringLiteral("lstFunciones"));
  for (const auto& f : SummaryChoices::funciones()) funciones_->addItem(f.rotulo);
  funciones_->setCurrentRow(0);
  formatos_ = new QListWidget(this);
  formatos_->setObjectName(QStringLiteral("lstFormatos"));
  for (const auto& f : opciones_) {
    auto* item = new QListWidgetItem(f.ejemplo, formatos_);
    // An empty pattern means the total keeps the column's own format, so its tooltip shows the "as
    // the column" phrase instead of a blank.
    item->setToolTip(f.patron.isEmpty() ? frase(F::ComoLaColumna) : f.patron);
  }
  formatos_->setCurrentRow(0);
  // The labels went into row 0 before the lists existed, so they are fetched back from the grid to
  // set their buddies, which hands each label's mnemonic focus to its list.
  qobject_cast<QLabel*>(layout->itemAtPosition(0, 0)->widget())->setBuddy(funciones_);
  qobject_cast<QLabel*>(layout->itemAtPosition(0, 1)->widget())->setBuddy(formatos_);
  layout->addWidget(funciones_, 1, 0);
  layout->addWidget(formatos_, 1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(frase(F::Aceptar));
  buttons->button(QDialogButtonBox::Cancel)->setText(frase(F::Cancelar));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click on a format takes the choice at once.
  connect(formatos_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons, 2, 0, 1, 2);
}

SummaryKind SummaryDialog::funcion() const {
  // currentRow is -1 when nothing is selected; clamping to 0 falls back to the first function, the
  // row selected in the constructor.
  const int row = std::max(0, funciones_->currentRow());
  return SummaryChoices::funciones()[size_t(row)].kind;
}

QString SummaryDialog::formato() const {
  // Same clamp. The row indexes opciones_ because the items were added from it in order; an empty
  // patron means the column's own format.
  const int row = std::max(0, formatos_->currentRow());
  return opciones_[size_t(row)].patron;
}

}  // namespace vd::viewers
