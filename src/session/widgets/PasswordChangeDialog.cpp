/*
 * Builds the password change dialog: a header band, three masked boxes (the current password and
 * the new one twice), and Aceptar/Cancelar buttons. Aceptar passes the three texts to
 * PasswordChange::Cambiar against the shared Process and shows the outcome's message. It may then
 * send focus back to the new password, and closes the dialog only when the outcome is finished:
 * accepted on a change, rejected otherwise. A database error is shown and leaves the dialog open.
 * An event filter on the boxes and buttons makes Enter move focus or press the focused button,
 * rather than firing a default button.
 */
#include "PasswordChangeDialog.h"

#include "DialogHeader.h"
#include "SessionArtwork.h"
#include "data/EDatabaseError.h"
#include "session/PasswordChange.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::session {

const QString PasswordChangeDialog::kWindowName = QStringLiteral("FrmCambioClave");

namespace {

// Creates a masked line edit owned by parent, with an object name it can be looked up by. All
// three password boxes come from here, so they share echo mode and minimum size.
QLineEdit* passwordBox(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMinimumWidth(240);
  edit->setMinimumHeight(30);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  return edit;
}

}  // namespace

PasswordChangeDialog::PasswordChangeDialog(vd::data::Process& process, QWidget* parent)
    : QDialog(parent), process_(process) {
  // The fixed kWindowName is the dialog's object name, so other code can find this window by name.
  setObjectName(kWindowName);
  setWindowTitle(QStringLiteral("Cambio de clave"));
  setWindowIcon(SessionArtwork::windowIcon());
  // A fixed frame without the help button: the size is what the boxes need.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The key picture is drawn at the widget's device pixel ratio at construction time, so the
  // 40-pixel header image stays sharp on high-DPI screens.
  outer->addWidget(new DialogHeader(SessionArtwork::keyPicture(40, devicePixelRatioF()), QStringLiteral("Vendimar"),
                                    QStringLiteral("Cambio de clave"), this));

  auto* body = new QVBoxLayout;
  body->setContentsMargins(24, 20, 24, 18);
  body->setSpacing(10);
  outer->addLayout(body);

  txtClaveActual_ = passwordBox(QStringLiteral("txtClaveActual"), this);
  txtNuevaClave_ = passwordBox(QStringLiteral("txtNuevaClave"), this);
  txtRepetirClave_ = passwordBox(QStringLiteral("txtRepetirClave"), this);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(10);
  // Each label gets its edit as buddy, so the & mnemonic in its text moves focus to that edit.
  // Labels go in column 0 and edits in column 1.
  auto addRow = [this, grid](int row, const QString& name, const QString& text, QLineEdit* edit) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
  };
  addRow(0, QStringLiteral("lblClaveActual"), QStringLiteral("Clave &actual"), txtClaveActual_);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("linSeparador"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  // The separator spans both columns of row 1, between the current password and the two
  // new-password rows.
  grid->addWidget(line, 1, 0, 1, 2);
  addRow(2, QStringLiteral("lblNuevaClave"), QStringLiteral("&Nueva clave"), txtNuevaClave_);
  addRow(3, QStringLiteral("lblRepetirClave"), QStringLiteral("&Repetir nueva clave"), txtRepetirClave_);
  grid->setColumnStretch(1, 1);
  body->addLayout(grid);
  body->addSpacing(6);

  auto* buttons = new QDialogButtonBox(this);
  btnAceptar_ = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
  btnCancelar_ = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  for (QPushButton* b : {btnAceptar_, btnCancelar_}) {
    // With auto-default off, no button becomes the default on gaining focus. Enter is therefore
    // left to the event filter and keyPressEvent below, not to QDialog's default-button handling.
    b->setAutoDefault(false);
    b->setMinimumSize(96, 30);
  }
  body->addWidget(buttons);
  // Aceptar closes only once the change is done or refused, never on its own.
  connect(btnAceptar_, &QPushButton::clicked, this, &PasswordChangeDialog::Aceptar);
  connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);

  // The dialog filters every input control, so it sees each key press before the box or button
  // does.
  for (QWidget* w : QList<QWidget*>{txtClaveActual_, txtNuevaClave_, txtRepetirClave_, btnAceptar_, btnCancelar_})
    w->installEventFilter(this);
  setTabOrder(txtClaveActual_, txtNuevaClave_);
  setTabOrder(txtNuevaClave_, txtRepetirClave_);
  setTabOrder(txtRepetirClave_, btnAceptar_);
  setTabOrder(btnAceptar_, btnCancelar_);
  txtClaveActual_->setFocus();
  // SetFixedSize makes the layout size the dialog to its size hint and blocks resizing, matching
  // the fixed-size window hint set above.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString PasswordChangeDialog::ClaveActual() const { return txtClaveActual_->text(); }
QString PasswordChangeDialog::NuevaClave() const { return txtNuevaClave_->text(); }

// Both boxes get the same text, so the repeat check in Cambiar agrees with the value set through
// this property.
void PasswordChangeDialog::SetNuevaClave(const QString& value) {
  txtNuevaClave_->setText(value);
  txtRepetirClave_->setText(value);
}

// Errors show as a warning box and anything else as an information box, both titled with the
// dialog's own title.
void PasswordChangeDialog::mostrar(const QString& message, bool error) {
  if (error)
    QMessageBox::warning(this, windowTitle(), message);
  else
    QMessageBox::information(this, windowTitle(), message);
}

// Reads the three boxes at click time and acts on the returned outcome: message first, then focus,
// then whether to close.
void PasswordChangeDialog::Aceptar() {
  PasswordChange::Outcome outcome;
  try {
    // A new PasswordChange is made for each click and only borrows process_.
    outcome =
        PasswordChange(process_).Cambiar(txtClaveActual_->text(), txtNuevaClave_->text(), txtRepetirClave_->text());
  } catch (const vd::data::EDatabaseError& e) {
    // The dialog stays open so the user can try again once the database answers.
    QMessageBox::critical(this, windowTitle(), e.message());
    return;
  }
  // Any result other than Changed is shown as a warning.
  const bool changed = outcome.result == PasswordChange::Result::Changed;
  mostrar(outcome.message, !changed);
  // Selecting the whole text means the user's next keystrokes replace the rejected new password
  // instead of appending to it.
  if (outcome.focusNewPassword) {
    txtNuevaClave_->setFocus();
    txtNuevaClave_->selectAll();
  }
  // An unfinished outcome keeps the dialog open so the boxes can be corrected and Aceptar pressed
  // again.
  if (!outcome.finished) return;
  // A refused current password closes the dialog too, but not as a success.
  if (changed)
    accept();
  else
    reject();
}

// Handles Enter and Return for the filtered controls only; every other event follows the normal
// QDialog path.
bool PasswordChangeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter on a button presses it; in a box it moves on to the next control.
      if (auto* button = qobject_cast<QPushButton*>(watched))
        button->click();
      else
        focusNextChild();
      // Returning true consumes the key, so neither the line edit nor the button also reacts to
      // the same Enter.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Catches Enter that reaches the dialog itself rather than a filtered control, and treats it the
// same way: focus moves on and nothing is accepted.
void PasswordChangeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);  // Escape rejects
}

}  // namespace vd::session
