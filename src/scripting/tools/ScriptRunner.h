#pragma once

#include <QStringList>
#include <QTextStream>

namespace vd::data {
class Process;
}

namespace vd::script {

// "script run FILE [--routine NAME [ARG ...]]": compiles and runs a script
// file, its main block or the named routine with its arguments (the result is
// printed). WriteLn goes to out; a compile or run error is printed on err as
// "FILE:LINE:COLUMN: message". args excludes the program name and "script".
// Returns 0 on success, 1 on a script error, 2 on a usage or file error.
int runScriptCommand(const QStringList& args, QTextStream& out, QTextStream& err);
// The same with the answers of dialogs read from in instead of standard input.
int runScriptCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);
// The same in a script host on a process of the caller's (logged in, so that
// TvdQuery and the data source functions reach the workspace's databases).
// Command messages of the script are printed as "CallBack: MESSAGE".
int runScriptCommand(const QStringList& args, vd::data::Process& process, QTextStream& in, QTextStream& out,
                     QTextStream& err);

}  // namespace vd::script
