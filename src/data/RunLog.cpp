/*
 * Formats and appends run-log lines, builds a per-run file name from the program path and start
 * time, and picks a writable folder for it; write() is the only method that consults the enabled
 * switch.
 */
#include "data/RunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vd::data {

namespace {
QString pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }
}  // namespace

void RunLog::write(const QString& message, bool force) const {
  if (FEnabled || force) appendLine(FFileName, formatLine(QDateTime::currentDateTime(), message));
}

QString RunLog::formatLine(const QDateTime& when, const QString& message) {
  const QDate d = when.date();
  const QTime t = when.time();
  // Fields are zero-padded: day, month, hour, minute and second to two digits, year to four,
  // milliseconds to three, so 7 ms shows as 007.
  return pad(d.day(), 2) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') + pad(d.year(), 4) +
         QLatin1Char(' ') + pad(t.hour(), 2) + QLatin1Char(':') + pad(t.minute(), 2) + QLatin1Char(':') +
         pad(t.second(), 2) + QLatin1Char('.') + pad(t.msec(), 3) + QStringLiteral(" - ") + message;
}

QString RunLog::fileNameFor(const QString& programPath, const QDateTime& startTime) {
  QString base = programPath;
  const QFileInfo info(programPath);
  const QString suffix = info.suffix();
  // Only the last suffix goes, and only when a base name remains: "vdtool.exe" gives "vdtool",
  // while ".profile" stays whole.
  if (!suffix.isEmpty() && !info.completeBaseName().isEmpty()) base.chop(suffix.size() + 1);
  const QDate d = startTime.date();
  const QTime t = startTime.time();
  // Milliseconds take four digits here, so 42 ms shows as 0042.
  return base + QLatin1Char(' ') + pad(d.year(), 4) + pad(d.month(), 2) + pad(d.day(), 2) + QLatin1Char(' ') +
         pad(t.hour(), 2) + QLatin1Char('.') + pad(t.minute(), 2) + QLatin1Char('.') + pad(t.second(), 2) +
         QLatin1Char('.') + pad(t.msec(), 4) + QStringLiteral(".log");
}

QString RunLog::logFolder(const QString& programDir) {
  return logFolder(programDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString RunLog::logFolder(const QString& programDir, const QString& dataLocation) {
  // A folder is writable when a file can really be made in it (permission bits say
  // little for root or for read-only mounts).
  if (QFileInfo(programDir).isDir()) {
    // The temporary file is removed when the probe goes out of scope.
    QTemporaryFile probe(programDir + QStringLiteral("/vdlogXXXXXX"));
    if (probe.open()) return programDir;
  }
  const QString folder = dataLocation + QStringLiteral("/Norvik/Vendimar");
  QDir().mkpath(folder);
  return folder;
}

void RunLog::appendLine(const QString& fileName, const QString& text) {
  if (fileName.isEmpty()) return;
  QFile file(fileName);
  // The file is opened for each line, so each line is written out when the file closes at the end
  // of the call.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write(text.toUtf8());
  file.write("\r\n", 2);
}

}  // namespace vd::data
