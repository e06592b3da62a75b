#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;
class QToolButton;

namespace vd::app {

class InterfaceTexts;

// The main window's status bar with its five panels: 0 state, 1 keyboard state
// (CAPS, NUM, SCRL), 2 the version or the last message, 3 the workspace and user,
// 4 the progress bar, hidden until a long task shows it.
class StatusPanels : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusPanels(QWidget* parent = nullptr);

  void setState(bool busy);
  void setMessagePanel(const QString& text);  // panel 2
  QString messagePanel() const;
  void setUserPanel(const QString& text);  // panel 3
  QString userPanel() const;
  QProgressBar* progressBar() const { return progress_; }
  bool progressVisible() const;
  void setProgressVisible(bool visible);
  // The Cancel beside the progress, shown while work that can stop runs.
  QToolButton* cancelButton() const { return cancel_; }
  void refreshKeyboardState();
  // The panels' own texts in the session's language.
  void traducir(const InterfaceTexts& texts);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* state_;
  QLabel* keyboard_;
  QLabel* message_;
  QLabel* user_;
  QWidget* progressPanel_;
  QProgressBar* progress_;
  QToolButton* cancel_;
  void traducirTextos();
  const InterfaceTexts* texts_ = nullptr;
  bool busy_ = false;
};

}  // namespace vd::app
