#pragma once

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>

// "--name value" from a benchmark's command line, or the fallback.
inline QString benchOption(const QStringList& args, const char* name, const QString& fallback) {
  const qsizetype i = args.indexOf(QLatin1String(name));
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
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
