#pragma once

#include "data/EDatabaseError.h"
#include "scripting/engine/ScriptException.h"

#include <exception>
#include <new>

namespace vd::script {

// Runs host code that calls the data layer or the system and turns its C++
// exceptions into script exceptions, so that a script can handle them
// (on E: EDatabaseError do ...) and nothing else crosses the interpreter.
template <class F>
auto withDataErrors(F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const ScriptException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const vd::data::EDatabaseError& e) {
    throw ScriptException(QStringLiteral("EDatabaseError"), e.message());
  } catch (const std::exception& e) {
    throw ScriptException(QStringLiteral("Exception"), QString::fromUtf8(e.what()));
  }
}

}  // namespace vd::script
