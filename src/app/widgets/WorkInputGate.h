#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace vd::app {

// While long work runs on the window's thread and lets events through between its steps,
// the user's keys and clicks could start other work or close what is being worked on. The
// gate lets them reach only one widget (the Cancel of the progress) and the areas the work
// allows (a grid filling with rows, to scroll); Escape anywhere cancels too. Paints, timers
// and window moves go on as usual.
class WorkInputGate : public QObject {
 public:
  WorkInputGate(QWidget* allowed, std::function<void()> onEscape);
  ~WorkInputGate() override;
  void permitir(QWidget* area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* allowed_;
  std::vector<QPointer<QWidget>> areas_;
  std::function<void()> onEscape_;
};

}  // namespace vd::app
