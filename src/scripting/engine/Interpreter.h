#pragma once

#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/SilentScriptUi.h"
#include "scripting/engine/SourcePos.h"
#include "scripting/engine/Value.h"

#include <QString>
#include <functional>
#include <random>
#include <vector>

namespace vd::script {

class HostRegistry;
class ScriptException;
struct Routine;

// The run-time state of one engine: the frames reachable from the running
// code (a display: one frame per nesting level), the call depth, the user
// interface and the exceptions being handled.
class Interpreter {
public:
    static constexpr int MaxLevels = 32;
    static constexpr int DefaultMaxCallDepth = 1000;

    explicit Interpreter(HostRegistry& registry);
    ~Interpreter();

    HostRegistry& registry() const { return m_registry; }
    ScriptUi& ui() const { return *m_ui; }
    void setUi(ScriptUi* ui);
    FormatSettings& formats() { return m_formats; }

    // Runs a routine on a frame whose parameters are set; returns the result.
    Value invoke(const Routine& routine, Value* frame);
    // Runs a routine with argument values (calls from the host); var parameters get temporaries.
    Value call(const Routine& routine, const std::vector<Value>& args);

    // Notes how much C++ stack the running thread has left, so that calls stop
    // with EStackOverflow before it runs out; hosts call it when a run starts.
    void measureStack();

    int maxCallDepth() const { return m_maxCallDepth; }
    void setMaxCallDepth(int depth) { m_maxCallDepth = depth; }
    int callDepth() const { return m_callDepth; }

    // Called every interval statements while scripts run (lets window messages run).
    void setYieldCallback(std::function<void()> callback, int interval);
    void tick()
    {
        if (m_yieldInterval > 0 && --m_countdown <= 0)
            runYield();
    }

    // Gives an exception that has no place yet this one and the running routine.
    void annotate(ScriptException& e, SourcePos pos) const;
    [[noreturn]] void raise(const QString& className, const QString& message, SourcePos pos) const;
    // The script object of an exception, made from its class name and message on first need.
    Value exceptionObject(ScriptException& e);
    // Exceptions whose handlers are running, innermost last ("raise;" re-raises it).
    std::vector<ScriptException*>& handling() { return m_handling; }

    // Name of the running routine; empty in the main block.
    QString routineName() const;
    std::mt19937_64& random() { return m_random; }

    Value* display[MaxLevels] = {};

private:
    void runYield();

    HostRegistry& m_registry;
    SilentScriptUi m_silentUi;
    ScriptUi* m_ui;
    FormatSettings m_formats;
    int m_maxCallDepth = DefaultMaxCallDepth;
    int m_callDepth = 0;
    std::function<void()> m_yield;
    int m_yieldInterval = 0;
    int m_countdown = 0;
    std::vector<ScriptException*> m_handling;
    const Routine* m_current = nullptr;
    std::mt19937_64 m_random;
    const char* m_stackLimit = nullptr;
    unsigned long m_stackThread = 0; // the thread m_stackLimit was measured on
};

} // namespace vd::script
