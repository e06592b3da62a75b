/*
 * Runs a script file from the command line: runScriptCommand parses the arguments, reads the
 * source, wires a ScriptHost to console dialogs and a callback that print to out, compiles, then
 * runs either the main block or one routine whose result resultText formats. The two shorter
 * overloads only supply standard input and a fresh Process to the full one. A ScriptError from
 * compiling or running becomes a message on err and exit code 1; usage and file problems give 2.
 */
#include "scripting/tools/ScriptRunner.h"

#include "data/Process.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/DateTimeFormatter.h"
#include "scripting/engine/Engine.h"
#include "scripting/engine/NumberFormatter.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/tools/ConsoleHostDialogs.h"
#include "scripting/tools/ConsoleScriptUi.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdio>

namespace vd::script {

namespace {

const char* const usage =
    "Usage: script run FILE [--routine NAME [ARG ...]] [--workspace W --user U]\n"
    "\n"
    "Compiles and runs a Pascal script: its main block, or the routine NAME\n"
    "called with the arguments ARG (converted to the parameter types), printing\n"
    "the routine's result. WriteLn writes to standard output; dialogs write to\n"
    "standard output and read their answers from standard input. A compile or\n"
    "run error is printed as FILE:LINE:COLUMN: message and the exit code is 1.\n"
    "The script has the client's extension functions and classes (TvdQuery,\n"
    "vdAsignarVariable, ...); command messages it sends are printed as\n"
    "\"CallBack: MESSAGE\". With --workspace and --user it runs logged in to that\n"
    "workspace (the options of vdtool login), so that TvdQuery and the data\n"
    "source functions reach its databases.\n";

// A Double shows as a date and time when the result type says so, else as a number, both in the
// engine's format settings; an Integer goes through the type's ordinalName when a type is known;
// compound values print only their kind name in parentheses.
QString resultText(const Value& value, const TypeInfo* type, const FormatSettings& fs) {
  const Value& v = value.deref();
  switch (v.kind()) {
    case ValueKind::Double:
      return type && type->isDateTime ? DateTimeFormatter::dateTimeToStr(v.asDouble(), fs)
                                      : NumberFormatter::floatToStr(v.asDouble(), fs);
    case ValueKind::Integer: return type ? type->ordinalName(v.asInt()) : QString::number(v.asInt());
    case ValueKind::Null: return QStringLiteral("Null");
    case ValueKind::Object:
    case ValueKind::Array:
    case ValueKind::Record:
    case ValueKind::Set:
    case ValueKind::Ref: return QStringLiteral("(%1)").arg(Value::kindName(v.kind()));
    default: return Convert::toString(v);
  }
}

// Returns false with the file's error text when it cannot be opened. Bytes that are not valid
// UTF-8 are read again as Latin-1, which maps every byte, so decoding itself never fails.
bool readSource(const QString& path, QString& source, QString& problem) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    problem = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  source = utf8.decode(bytes);
  if (utf8.hasError()) {
    // scripts stored by the Windows client are often in the ANSI code page
    source = QString::fromLatin1(bytes);
  }
  return true;
}

}  // namespace

int runScriptCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  QTextStream in(stdin);
  return runScriptCommand(args, in, out, err);
}

int runScriptCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
  vd::data::Process process;
  return runScriptCommand(args, process, in, out, err);
}

int runScriptCommand(const QStringList& args, vd::data::Process& process, QTextStream& in, QTextStream& out,
                     QTextStream& err) {
  // With no arguments the usage goes to err with exit code 2; an explicit --help or -h prints it
  // on out and returns 0.
  if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
    (args.isEmpty() ? err : out) << usage;
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() != QLatin1String("run")) {
    err << "script: unknown command '" << args.first() << "'\n" << usage;
    return 2;
  }
  if (args.size() >= 2 && (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h"))) {
    out << usage;
    return 0;
  }
  if (args.size() < 2) {
    err << usage;
    return 2;
  }
  const QString path = args.at(1);
  QString routine;
  QVariantList routineArgs;
  if (args.size() > 2) {
    // Only "--routine NAME" may follow the file; everything after the name becomes a routine
    // argument, kept as a string variant.
    if (args.at(2) != QLatin1String("--routine") || args.size() < 4) {
      err << usage;
      return 2;
    }
    routine = args.at(3);
    for (qsizetype i = 4; i < args.size(); ++i) routineArgs << args.at(i);
  }
  QString source;
  QString problem;
  if (!readSource(path, source, problem)) {
    err << "script: cannot read " << path << ": " << problem << '\n';
    return 2;
  }

  // ui and dialogs are declared before host, so they are destroyed after it and outlive the
  // pointers it holds.
  ConsoleScriptUi ui(out, in);
  ConsoleHostDialogs dialogs(out);
  ScriptHost host(process);
  host.setUi(&ui);
  host.setDialogs(&dialogs);
  host.SetCallBack([&out](const QString& message) {
    out << "CallBack: " << message << '\n';
    out.flush();
  });
  Engine& engine = host.Scripter();
  host.setSource(source, path);
  try {
    engine.compile();
    if (routine.isEmpty()) {
      host.runMain();
    } else {
      if (!engine.hasRoutine(routine)) {
        // out is flushed before each message on err, so printed output precedes the error when
        // both streams reach one terminal.
        out.flush();
        err << path << ": no routine named '" << routine << "'\n";
        return 1;
      }
      std::vector<Value> values;
      for (const QVariant& a : std::as_const(routineArgs)) values.push_back(Engine::fromVariant(a));
      const TypeInfo* resultType = engine.routineResultType(routine);
      const Value result = host.runRoutineValue(routine, values);
      // A routine with no result type or a void one prints nothing.
      if (resultType && resultType->kind != TypeKind::Void)
        out << resultText(result, resultType, engine.formatSettings()) << '\n';
    }
  } catch (const ScriptError& e) {
    out.flush();
    err << e.toString() << '\n';
    return 1;
  }
  out.flush();
  return 0;
}

}  // namespace vd::script
