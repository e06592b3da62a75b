#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

// "--name value" from a benchmark's command line, or the fallback.
inline QString benchOption(const QStringList& args, const char* name, const QString& fallback) {
  const qsizetype i = args.indexOf(QLatin1String(name));
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// The best time of a number of runs of some work, in seconds.
inline double bestSeconds(const std::function<void()>& work, int runs) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e9);
  }
  return best;
}

// Memory figures of this process in MB, from /proc: the current resident size ("VmRSS:")
// and its high-water mark since the last reset ("VmHWM:").
inline double procMegabytes(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}
inline void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The lines of a benchmark that runs each case beside a reference: "NAME: project S s,
// reference S s, ratio R", and the geometric mean of the ratios last.
class RatioReport {
 public:
  void add(const char* name, double project, double reference) {
    const double ratio = project / reference;
    std::printf("%s: project %.3f s, reference %.3f s, ratio %.2f\n", name, project, reference, ratio);
    std::fflush(stdout);
    logSum_ += std::log(ratio);
    ++cases_;
  }
  void printMean() const {
    if (cases_ > 0) std::printf("geometric mean of the ratios: %.2f\n", std::exp(logSum_ / cases_));
  }

 private:
  double logSum_ = 0;
  int cases_ = 0;
};
