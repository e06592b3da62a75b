#pragma once

#include "scripting/engine/SourcePos.h"
#include "scripting/engine/Value.h"

#include <QString>
#include <exception>

namespace vd::script {

// A script exception travelling up the C++ stack: raised by a script, by the
// standard library or by host code. Host code throws it with a class name
// and a message; the exception object is made when a script handler needs it.
class ScriptException : public std::exception {
 public:
  ScriptException(const QString& className, const QString& message) : className_(className), message_(message) {}
  // A raised script object (an instance of Exception or a subclass).
  ScriptException(const Value& object, const QString& className, const QString& message)
      : object_(object), className_(className), message_(message) {}

  const QString& className() const { return className_; }
  const QString& message() const { return message_; }
  const Value& object() const { return object_; }
  void setObject(const Value& object) { object_ = object; }

  bool hasPosition() const { return pos_.isValid(); }
  SourcePos pos() const { return pos_; }
  const QString& routine() const { return routine_; }
  void setPosition(SourcePos pos, const QString& routine) {
    pos_ = pos;
    routine_ = routine;
  }
  // Placed by the statement that was running even when an expression inside
  // it placed it first (out of memory: the last allocation is seldom the cause).
  bool placedAtStatement() const { return placedAtStatement_; }
  void setPlacedAtStatement(bool placed) { placedAtStatement_ = placed; }

  const char* what() const noexcept override { return "script exception"; }

 private:
  Value object_;
  QString className_;
  QString message_;
  SourcePos pos_;
  QString routine_;
  bool placedAtStatement_ = false;
};

// Halt: ends the whole run without an error.
struct HaltRequest {
  int exitCode = 0;
};

}  // namespace vd::script
