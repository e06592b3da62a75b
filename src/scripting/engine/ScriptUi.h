#pragma once

#include <QString>

namespace vd::script {

// What a script reaches of the user interface: Write/WriteLn output and the
// dialog calls. The client shows real dialogs; command-line tools write to
// standard output and read standard input.
class ScriptUi {
 public:
  // TMsgDlgType
  enum class MessageType { Warning, Error, Information, Confirmation, Custom };
  // TMsgDlgBtn, in declaration order; a set of buttons is a bit mask of these
  enum Button { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close };
  // modal results
  enum Result {
    None = 0,
    ResultOk = 1,
    ResultCancel = 2,
    ResultAbort = 3,
    ResultRetry = 4,
    ResultIgnore = 5,
    ResultYes = 6,
    ResultNo = 7,
    ResultAll = 8,
    ResultNoToAll = 9,
    ResultYesToAll = 10,
    ResultClose = 11
  };

  virtual ~ScriptUi();

  virtual void write(const QString& text) = 0;
  virtual void showMessage(const QString& text) = 0;
  // buttons: bit mask of Button values; returns a Result
  virtual int messageDialog(const QString& text, MessageType type, unsigned buttons) = 0;
  // InputQuery/InputBox: false when the user cancels
  virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;

  // The modal result of a button.
  static int resultOf(Button button);
};

}  // namespace vd::script
