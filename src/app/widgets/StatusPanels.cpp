/*
 * Builds the status bar's panels: a coloured state dot, lock-key indicators, a message, the user
 * name, and a hidden progress area with a hidden cancel button. Texts come from InterfaceTexts
 * through texts_, which traducir sets and traducirTextos reapplies together with the current busy
 * state. An application-wide event filter refreshes the lock-key panel on each release of Caps,
 * Num or Scroll Lock, reading the LED states from sysfs.
 */
#include "StatusPanels.h"

#include "app/InterfaceTexts.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace vd::app {

namespace {

// The lock keys as the kernel's keyboard LEDs report them; empty where no LED is exposed.
bool ledOn(const char* suffix) {
  // If the directory is missing or unreadable, the list is empty and the key reads as off.
  const QDir leds(QStringLiteral("/sys/class/leds"));
  for (const QString& entry : leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!entry.endsWith(QLatin1String(suffix))) continue;
    QFile brightness(leds.filePath(entry) + QStringLiteral("/brightness"));
    // Every LED whose name ends with the suffix is checked, and any one with a brightness other
    // than 0 counts as on; a file that cannot be opened is skipped.
    if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed() != "0") return true;
  }
  return false;
}

QLabel* panel(QWidget* parent, const QString& name, int width) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setContentsMargins(6, 0, 6, 0);
  // A width of 0 or less leaves the label free to size itself.
  if (width > 0) label->setFixedWidth(width);
  return label;
}

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("dxRibbonStatusBar1"));
  setSizeGripEnabled(true);
  state_ = panel(this, QStringLiteral("pnlEstado"), 26);
  keyboard_ = panel(this, QStringLiteral("pnlTeclado"), 120);
  message_ = panel(this, QStringLiteral("pnlVersion"), 300);
  message_->setText(QStringLiteral("Vendimar"));
  user_ = panel(this, QStringLiteral("pnlUsuario"), 0);
  user_->setMinimumWidth(200);
  user_->setText(QStringLiteral("Usuario"));
  progressPanel_ = new QWidget(this);
  progressPanel_->setObjectName(QStringLiteral("pnlProgreso"));
  auto* layout = new QHBoxLayout(progressPanel_);
  layout->setContentsMargins(4, 2, 4, 2);
  progress_ = new QProgressBar(progressPanel_);
  progress_->setObjectName(QStringLiteral("cxProgressBar1"));
  progress_->setFixedWidth(180);
  progress_->setTextVisible(true);
  layout->addWidget(progress_);
  cancel_ = new QToolButton(progressPanel_);
  cancel_->setObjectName(QStringLiteral("btnCancelarProgreso"));
  cancel_->setVisible(false);
  layout->addWidget(cancel_);
  progressPanel_->setVisible(false);

  addWidget(state_);
  addWidget(keyboard_);
  addWidget(message_);
  // Only the user panel stretches into spare width.
  addWidget(user_, 1);
  // Added as a permanent widget, the progress area sits at the right and is not hidden by
  // temporary status messages.
  addPermanentWidget(progressPanel_);
  // Writes to cancel_ and state_, so it must run after both exist.
  traducirTextos();
  refreshKeyboardState();
  // Installed on the application so the filter sees key releases in every window, not only those
  // aimed at the status bar.
  qApp->installEventFilter(this);
}

void StatusPanels::setState(bool busy) {
  state_->setText(QStringLiteral("●"));
  // Busy and idle differ only in the dot's colour and its tooltip.
  state_->setStyleSheet(busy ? QStringLiteral("color: #d08a00;") : QStringLiteral("color: #2e9b4f;"));
  busy_ = busy;
  state_->setToolTip(
      InterfaceTexts::frase(texts_, busy ? InterfaceTexts::Frase::Trabajando : InterfaceTexts::Frase::Listo));
}

void StatusPanels::traducir(const InterfaceTexts& texts) {
  texts_ = &texts;
  traducirTextos();
}

void StatusPanels::traducirTextos() {
  using F = InterfaceTexts::Frase;
  cancel_->setText(InterfaceTexts::frase(texts_, F::Cancelar));
  cancel_->setToolTip(InterfaceTexts::frase(texts_, F::DetieneTrabajo));
  setState(busy_);
}

void StatusPanels::setMessagePanel(const QString& text) { message_->setText(text); }
QString StatusPanels::messagePanel() const { return message_->text(); }
void StatusPanels::setUserPanel(const QString& text) { user_->setText(text); }
QString StatusPanels::userPanel() const { return user_->text(); }
// Uses isHidden rather than isVisible, so the answer follows setProgressVisible even while the
// status bar itself is not shown.
bool StatusPanels::progressVisible() const { return !progressPanel_->isHidden(); }
void StatusPanels::setProgressVisible(bool visible) { progressPanel_->setVisible(visible); }

void StatusPanels::refreshKeyboardState() {
  QStringList on;
  if (ledOn("::capslock")) on << QStringLiteral("CAPS");
  if (ledOn("::numlock")) on << QStringLiteral("NUM");
  if (ledOn("::scrolllock")) on << QStringLiteral("SCRL");
  // Lit keys are joined by spaces; for example, Caps and Num on give "CAPS NUM", and none lit
  // leaves the panel empty.
  keyboard_->setText(on.join(QLatin1Char(' ')));
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) refreshKeyboardState();
  }
  // The base class's answer is passed on, so the filter only observes and does not take the events
  // from their targets.
  return QStatusBar::eventFilter(watched, event);
}

}  // namespace vd::app
