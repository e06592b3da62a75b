#pragma once

#include "data/Process.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/engine/SilentScriptUi.h"
#include "scripting/host/ScriptHost.h"
#include "support/CaptureUi.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>

namespace vd::test {

// A script host on a process of its own, its output and its command messages captured.
struct HostUnderTest {
  vd::data::Process process;
  vd::script::ScriptHost host{process};
  CaptureUi ui;
  QStringList commands;

  HostUnderTest() {
    host.setUi(&ui);
    host.SetCallBack([this](const QString& message) { commands << message; });
  }

  // Runs a script's main block and answers what it wrote.
  QString run(const QString& source) {
    ui.output.clear();
    host.setSource(source, QStringLiteral("test.pas"));
    host.runMain();
    return ui.output;
  }

  // Runs a script that must fail; answers its error.
  vd::script::ScriptError failure(const QString& source) {
    try {
      run(source);
    } catch (const vd::script::ScriptError& e) {
      return e;
    }
    ADD_FAILURE() << "the script ran without an error";
    return vd::script::ScriptError(vd::script::ScriptError::Kind::Compile, QString(), vd::script::SourcePos{});
  }
};

}  // namespace vd::test
