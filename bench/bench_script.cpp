// The script engine beside Lua 5.4: each program of bench/script runs in the engine, inside
// this process, and in lua5.4, the best of five runs each; both wall times include compiling. The
// "process" case starts `vdtool script run` on an empty program against lua5.4 on an
// empty file. Prints "NAME: project S s, reference S s, ratio R" per case and the
// geometric mean of the ratios last.
#include "BenchArgs.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Engine.h"
#include "scripting/engine/ScriptUi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cmath>
#include <cstdio>

using vd::script::CallArgs;
using vd::script::Engine;
using vd::script::Value;

namespace {

constexpr int kRuns = 5;

class CapturedOutput : public vd::script::ScriptUi {
 public:
  QString text;
  void write(const QString& t) override { text += t; }
  void showMessage(const QString& t) override { text += t; }
  int messageDialog(const QString&, MessageType, unsigned) override { return ResultOk; }
  bool inputQuery(const QString&, const QString&, QString&) override { return false; }
};

QString readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    std::exit(2);
  }
  return QString::fromUtf8(f.readAll());
}

// Seconds of one run of a program, and what it printed.
double runProcess(const QString& program, const QStringList& args, QString* output = nullptr) {
  QProcess p;
  QElapsedTimer timer;
  timer.start();
  p.start(program, args);
  if (!p.waitForFinished(600000) || p.exitCode() != 0) {
    std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))),
                 p.readAllStandardError().constData());
    std::exit(2);
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (output) *output = QString::fromUtf8(p.readAllStandardOutput());
  return seconds;
}

double runEngine(const QString& source, const QString& name, QString& output) {
  CapturedOutput ui;
  Engine engine;
  engine.setUi(&ui);
  // A host function as every extension registers one.
  engine.registerFunction(QStringLiteral("function BenchMayor(A: Integer; B: Integer): Integer"),
                          [](CallArgs& a) { return Value::fromInt(std::max(a.integer(0), a.integer(1))); });
  QElapsedTimer timer;
  timer.start();
  engine.setSource(source, name);
  engine.run();
  const double seconds = timer.nsecsElapsed() / 1e9;
  output = ui.text;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString dir = benchOption(args, "--programs", QStringLiteral(VD_SOURCE_DIR "/bench/script"));
  const QString lua = benchOption(args, "--lua", QStringLiteral("lua5.4"));
  const QString vdtool = benchOption(args, "--vdtool", QCoreApplication::applicationDirPath() + "/vdtool");
  const QString only = benchOption(args, "--only", QString());

  RatioReport report;

  for (const char* name : {"fib", "loop", "real", "string", "list", "record", "call"}) {
    if (!only.isEmpty() && only != QLatin1String(name)) continue;
    const QString base = dir + QLatin1Char('/') + QLatin1String(name);
    QString ours, theirs;
    // The best of a few runs of each: one run of a tenth of a second moves with whatever
    // else the machine does.
    double project = 1e9, reference = 1e9;
    for (int run = 0; run < kRuns; ++run) {
      try {
        project = std::min(project, runEngine(readFile(base + ".pas"), QLatin1String(name) + ".pas", ours));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 2;
      }
      reference = std::min(reference, runProcess(lua, {base + ".lua"}, &theirs));
    }
    if (ours.trimmed() != theirs.trimmed())
      std::fprintf(stderr, "%s: the programs disagree: %s against %s\n", name, qPrintable(ours.trimmed()),
                   qPrintable(theirs.trimmed()));
    report.add(name, project, reference);
  }

  if (only.isEmpty() || only == QLatin1String("process")) {
    // The best of several starts: what a user waits for when nothing else runs.
    double project = 1e9, reference = 1e9;
    for (int i = 0; i < 3 * kRuns; ++i) {
      project = std::min(project, runProcess(vdtool, {"script", "run", dir + "/empty.pas"}));
      reference = std::min(reference, runProcess(lua, {dir + "/empty.lua"}));
    }
    report.add("process", project, reference);
  }
  report.printMean();
  return 0;
}
