// The time from starting the client (splash skipped) to its login dialog on screen.
//   bench_startup [--runs N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // A "--runs" with a value after it sets the number of runs; without one, or as the last
  // argument, seven runs are made.
  const qsizetype at = args.indexOf(QStringLiteral("--runs"));
  const int runs = at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : 7;
  const QString client = QCoreApplication::applicationDirPath() + QStringLiteral("/vendimar");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VENDIMAR_MEDIR_INICIO"), QStringLiteral("1"));
  // Without DISPLAY the client is started on Qt's offscreen platform, so the measure also runs on
  // a machine with no X display.
  if (!env.contains(QStringLiteral("DISPLAY")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    // The timer starts before the process is started, so the time counted includes launching the
    // executable.
    timer.start();
    process.start(client, {QStringLiteral("--no-splash")});
    double seconds = -1;
    // Each wait returns on new output or after ten silent seconds; output containing "listo" is
    // taken as the login on screen and stops the clock, while silence or the end of the process
    // leaves seconds at -1.
    while (process.waitForReadyRead(10000)) {
      if (process.readAllStandardOutput().contains("listo")) {
        seconds = timer.nsecsElapsed() / 1e9;
        break;
      }
    }
    process.waitForFinished(10000);
    if (seconds < 0) {
      std::fprintf(stderr, "startup: the client did not show its login (%s)\n",
                   qPrintable(process.readAllStandardError()));
      return 1;
    }
    times.push_back(seconds);
  }
  // After sorting, the middle element is the median (index 3 of 7 runs) and the first element is
  // the best run.
  std::sort(times.begin(), times.end());
  std::printf("startup: project %.3f s (median of %d, best %.3f s), target 0.5 s\n", times[times.size() / 2], runs,
              times.front());
  return 0;
}
