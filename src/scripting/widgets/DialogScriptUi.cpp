/*
 * Shows script dialogs as Qt message and input boxes parented to the given widget, while write()
 * goes to standard output; the same object also serves as the host's dialogs. Button masks use
 * Button values as bit positions, and messageDialog maps them to and from QMessageBox standard
 * buttons through one table.
 */
#include "DialogScriptUi.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <cstdio>

namespace vd::script {

void DialogScriptUi::write(const QString& text) {
  // Converted to UTF-8 and flushed at once, so the text appears in order with other
  // standard-output writers.
  std::fputs(text.toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void DialogScriptUi::showMessage(const QString& text) {
  QMessageBox::information(parent_, QStringLiteral("Vendimar"), text);
}

int DialogScriptUi::messageDialog(const QString& text, MessageType type, unsigned buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(QStringLiteral("Vendimar"));
  box.setText(text);
  // Custom leaves the box without an icon.
  switch (type) {
    case MessageType::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageType::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageType::Information: box.setIcon(QMessageBox::Information); break;
    case MessageType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MessageType::Custom: break;
  }
  const struct {
    Button button;
    QMessageBox::StandardButton standard;
  } map[] = {{Yes, QMessageBox::Yes},           {No, QMessageBox::No},        {Ok, QMessageBox::Ok},
             {Cancel, QMessageBox::Cancel},     {Abort, QMessageBox::Abort},  {Retry, QMessageBox::Retry},
             {Ignore, QMessageBox::Ignore},     {All, QMessageBox::YesToAll}, {NoToAll, QMessageBox::NoToAll},
             {YesToAll, QMessageBox::YesToAll}, {Help, QMessageBox::Help},    {Close, QMessageBox::Close}};
  for (const auto& m : map)
    if (buttons & (1u << unsigned(m.button))) box.addButton(m.standard);
  // An empty mask still gets an OK button, so the box can be dismissed.
  if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  // The clicked button counts only when its bit was requested; any other outcome returns
  // ResultCancel.
  for (const auto& m : map)
    if (m.standard == clicked && (buttons & (1u << unsigned(m.button)))) return resultOf(m.button);
  return ResultCancel;
}

bool DialogScriptUi::inputQuery(const QString& caption, const QString& prompt, QString& value) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, value, &ok);
  // value changes only when the box is accepted; a cancel leaves the caller's default.
  if (ok) value = text;
  return ok;
}

int DialogScriptUi::selectRecord(const QString& statement) {
  showMessage(QStringLiteral("Sentencia:[") + statement + QLatin1Char(']'));
  return 0;
}

// Hands the local file to the desktop's default handler and returns whether that succeeded.
bool DialogScriptUi::openDocument(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace vd::script
