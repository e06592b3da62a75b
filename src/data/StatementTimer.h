#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

namespace vd::data {

// Measures how long statements take, for the run log. One timer is shared by whoever
// should see the same start (the process context holds it); start() restarts it for all.
class StatementTimer {
 public:
  StatementTimer();

  void start();
  QDateTime startTime() const { return FInicio; }
  // Time since the last start, as "hh:mm:ss.zzz".
  QString elapsed() const;

  // "%0.2d:%0.2d:%0.2d.%0.3d" of hours, minutes, seconds and milliseconds; whole days are
  // not shown.
  static QString format(qint64 msecs);
  static QString elapsedSince(const QDateTime& start);

 private:
  QDateTime FInicio;
  QElapsedTimer FReloj;
};

}  // namespace vd::data
