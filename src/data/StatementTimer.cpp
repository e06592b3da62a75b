/*
 * Times statements with a wall-clock start kept for display and an elapsed-time clock for the
 * duration, written as hh:mm:ss.zzz.
 */
#include "data/StatementTimer.h"

namespace vd::data {

StatementTimer::StatementTimer() { start(); }

void StatementTimer::start() {
  FInicio = QDateTime::currentDateTime();
  FReloj.start();
}

QString StatementTimer::elapsed() const { return format(FReloj.elapsed()); }

// Negative durations count as zero and whole days are dropped: 90061001 ms (1 day, 1 h, 1 min, 1
// s, 1 ms) gives "01:01:01.001".
QString StatementTimer::format(qint64 msecs) {
  constexpr qint64 kMsecsPerDay = 86400000;
  const qint64 inDay = qMax<qint64>(msecs, 0) % kMsecsPerDay;
  const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  return two(inDay / 3600000) + QLatin1Char(':') + two(inDay / 60000 % 60) + QLatin1Char(':') + two(inDay / 1000 % 60) +
         QLatin1Char('.') + QStringLiteral("%1").arg(inDay % 1000, 3, 10, QLatin1Char('0'));
}

QString StatementTimer::elapsedSince(const QDateTime& start) {
  return format(start.msecsTo(QDateTime::currentDateTime()));
}

}  // namespace vd::data
