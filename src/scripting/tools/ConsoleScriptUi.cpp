/*
 * Plays the script dialogs on two text streams: output is flushed after every write so a prompt
 * shows before input is awaited, and every answer comes through readLine, which reports the end of
 * input as failure.
 */
#include "scripting/tools/ConsoleScriptUi.h"

#include <QStringList>

namespace vd::script {

namespace {

// Indexed by the Button value, so this order has to follow that enumeration from Yes to Close;
// these names are also what the user types.
const char* const buttonNames[] = {"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                                   "Ignore", "All", "NoToAll", "YesToAll", "Help",  "Close"};

}  // namespace

void ConsoleScriptUi::write(const QString& text) {
  out_ << text;
  out_.flush();
}

void ConsoleScriptUi::showMessage(const QString& text) {
  out_ << text << '\n';
  out_.flush();
}

bool ConsoleScriptUi::readLine(QString& line) {
  if (in_.atEnd()) return false;
  line = in_.readLine();
  return !line.isNull();
}

// Prints the message and the buttons, reads the name (or first letters) of one;
// at the end of input the first button answers.
int ConsoleScriptUi::messageDialog(const QString& text, MessageType, unsigned buttons) {
  QStringList names;
  QList<Button> offered;
  for (int b = Yes; b <= Close; ++b) {
    // Bit b of buttons offers button b; with Yes and No set the prompt ends in "[Yes/No]".
    if (buttons & (1u << b)) {
      names << QString::fromLatin1(buttonNames[b]);
      offered << Button(b);
    }
  }
  if (offered.isEmpty()) {
    names << QStringLiteral("OK");
    offered << Ok;
  }
  out_ << text << " [" << names.join(QLatin1Char('/')) << "]\n";
  out_.flush();
  QString answer;
  if (readLine(answer)) {
    answer = answer.trimmed();
    // The first offered name that begins with the answer wins, ignoring case: "n" picks No over
    // NoToAll because No comes first; an empty answer matches nothing.
    for (qsizetype i = 0; i < offered.size() && !answer.isEmpty(); ++i) {
      if (names.at(i).startsWith(answer, Qt::CaseInsensitive)) return resultOf(offered.at(i));
    }
  }
  return resultOf(offered.first());
}

bool ConsoleScriptUi::inputQuery(const QString& caption, const QString& prompt, QString& value) {
  if (!caption.isEmpty()) out_ << caption << '\n';
  out_ << prompt << " [" << value << "]: ";
  out_.flush();
  QString line;
  if (!readLine(line)) return false;
  // An empty line keeps the default shown in brackets; only the end of input cancels.
  if (!line.isEmpty()) value = line;
  return true;
}

}  // namespace vd::script
