#pragma once

#include <QDialog>

namespace vd::session {

// "Acerca de Vendimar" (FrmAcercaDe): the program's name, its version and what it is for.
class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  static const QString kWindowName;  // "FrmAcercaDe"

  explicit AboutDialog(QWidget* parent = nullptr);

  // "Version: <four numbers>", as the status bar shows it.
  static QString versionText();
};

}  // namespace vd::session
