#pragma once

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::session {

// A logged-in user changing his own password: the digest in the user table of data
// source 2 is replaced once the current password is proven.
class PasswordChange {
 public:
  enum class Result { Changed, Mismatch, Blank, EdgeBlanks, WrongCurrent };
  struct Outcome {
    Result result = Result::Blank;
    QString message;
    bool focusNewPassword = false;  // the new password is to be typed again
    bool finished = false;          // the dialog has nothing more to ask
  };

  static const QString kNoCoincide;
  static const QString kEnBlanco;
  static const QString kEspaciosEnExtremos;
  static const QString kClaveIncorrecta;
  static const QString kCambiada;

  explicit PasswordChange(vd::data::Process& process) : process_(process) {}

  // The texts as typed, not trimmed. Database errors propagate as EDatabaseError.
  Outcome Cambiar(const QString& claveActual, const QString& nuevaClave, const QString& repeticion);

 private:
  vd::data::Process& process_;
};

}  // namespace vd::session
