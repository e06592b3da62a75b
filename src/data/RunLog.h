#pragma once

#include <QDateTime>
#include <QString>

namespace vd::data {

// The run log: time-stamped lines appended to a file beside the program while the switch
// ("-GRABARLOG") is on, or when a line is forced.
class RunLog {
 public:
  RunLog() = default;
  RunLog(const QString& fileName, bool enabled) : FFileName(fileName), FEnabled(enabled) {}

  bool enabled() const { return FEnabled; }
  void setEnabled(bool enabled) { FEnabled = enabled; }
  QString fileName() const { return FFileName; }
  void setFileName(const QString& fileName) { FFileName = fileName; }

  // Appends "dd-mm-yyyy hh:mm:ss.zzz - message" when the switch is on or force is set.
  void write(const QString& message, bool force = false) const;

  // The line written for a message at a given time.
  static QString formatLine(const QDateTime& when, const QString& message);
  // "<program path without its extension> YYYYMMDD HH.MM.SS.mmmm.log"
  static QString fileNameFor(const QString& programPath, const QDateTime& startTime);
  // The program's folder when it is writable, else the user's data folder for the client.
  static QString logFolder(const QString& programDir);
  static QString logFolder(const QString& programDir, const QString& dataLocation);
  // Appends the text and CR LF in UTF-8 (statements and messages hold any character); an
  // empty name or a file that cannot be opened is skipped silently.
  static void appendLine(const QString& fileName, const QString& text);

 private:
  QString FFileName;
  bool FEnabled = false;
};

}  // namespace vd::data
