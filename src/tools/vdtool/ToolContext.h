#pragma once

#include "data/Process.h"

#include <QStringList>
#include <QTextStream>

namespace vd::tool {

// Options shared by the commands and the streams they write to.
struct ToolContext {
  QTextStream& out;
  QTextStream& err;
};

// Pulls "--name value" out of args; empty when absent. Throws UsageError when the value
// is missing.
struct UsageError {
  QString message;
};
QString takeOption(QStringList& args, const QString& name);
bool takeFlag(QStringList& args, const QString& name);
bool wantsHelp(const QStringList& args);

// Logs in the way the client does (--workspace, --user, the password from
// VENDIMAR_PASSWORD or a prompt without echo; --workspaces FILE overrides the table).
// Prints the error and answers false when the login fails.
bool loginFromOptions(ToolContext& ctx, QStringList& args, vd::data::Process& process);
QString loginUsage();

int runLogin(ToolContext& ctx, QStringList args);
int runQuery(ToolContext& ctx, QStringList args);
int runRut(ToolContext& ctx, QStringList args);
int runMd5(ToolContext& ctx, QStringList args);
int runDemo(ToolContext& ctx, QStringList args);
int runCache(ToolContext& ctx, QStringList args);
int runScript(ToolContext& ctx, QStringList args);
int runDataset(ToolContext& ctx, QStringList args);
int runForm(ToolContext& ctx, QStringList args);
int runCube(ToolContext& ctx, QStringList args);

}  // namespace vd::tool
