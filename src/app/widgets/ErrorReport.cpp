/*
 * Runs a user action inside one try block and turns any exception into a message box, answering
 * false. A no-viewer error gets an information box, and every other exception gets a critical box
 * whose text is the prefix followed by the message passed through enmascararSecretos.
 */
#include "ErrorReport.h"

#include "app/ENoViewerError.h"
#include "data/EClientError.h"
#include "data/EDatabaseError.h"
#include "data/SecretMask.h"

#include <QApplication>
#include <QMessageBox>

namespace vd::app {

bool reportErrors(QWidget* parent, const std::function<void()>& action, const QString& prefix) {
  QString message;
  try {
    action();
    return true;
  } catch (const ENoViewerError& e) {
    // Nothing failed: this client does not open such objects yet.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QMessageBox::information(parent, QStringLiteral("Vendimar"), e.message());
    return false;
  } catch (const vd::data::EClientError& e) {
    // This handler comes ahead of the generic one so that the client error's own message() is
    // shown.
    message = e.message();
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Error desconocido");
  }
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  QMessageBox::critical(parent, QStringLiteral("Vendimar"), prefix + vd::data::enmascararSecretos(message));
  return false;
}

}  // namespace vd::app
