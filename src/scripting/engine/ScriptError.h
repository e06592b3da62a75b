#pragma once

#include "scripting/engine/SourcePos.h"

#include <QString>
#include <exception>

namespace vd::script {

// A compilation error or an exception that no script handler caught. Carries
// where it happened so that the host can point the user at the line.
class ScriptError : public std::exception {
 public:
  enum class Kind { Compile, Runtime };

  ScriptError(Kind kind, const QString& message, SourcePos pos, const QString& routine = {},
              const QString& exceptionClass = {});

  Kind kind() const { return kind_; }
  // The text of the error; for a runtime error the exception's Message.
  const QString& message() const { return message_; }
  int line() const { return pos_.line; }
  int column() const { return pos_.column; }
  SourcePos pos() const { return pos_; }
  // The script routine that was running (empty for the main block and for compile errors).
  const QString& routine() const { return routine_; }
  // The class of the script exception ("Exception", "EConvertError", ...); empty for compile errors.
  const QString& exceptionClass() const { return exceptionClass_; }
  const QString& fileName() const { return fileName_; }
  void setFileName(const QString& fileName) { fileName_ = fileName; }

  // "FILE:LINE:COLUMN: message", the form command-line tools print.
  QString toString() const;
  // The message with the exception class and routine, without the place.
  QString description() const;

  const char* what() const noexcept override;

 private:
  Kind kind_;
  QString message_;
  SourcePos pos_;
  QString routine_;
  QString exceptionClass_;
  QString fileName_;
  mutable QByteArray what_;
};

}  // namespace vd::script
