/*
 * Resolves a temporary directory, creating it when it is missing, and builds random file names
 * inside it. temporaryFileName joins the directory from temporaryDirectory with randomText(8) and
 * the suffix through pathJoin.
 */
#include "data/TempFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vd::data {

QString temporaryDirectory() { return temporaryDirectory(QDir::tempPath()); }

QString temporaryDirectory(const QString& directory) {
  if (QFileInfo(directory).isDir()) return directory;
  // errno is cleared so that a failure reports the error from this mkpath rather than an older
  // one; when mkpath leaves no error, ENOTDIR is reported instead.
  errno = 0;
  if (QDir().mkpath(directory) && QFileInfo(directory).isDir()) return directory;
  const int error = errno;
  throw std::runtime_error(QStringLiteral("No se pudo crear el directorio temporal %1: %2")
                               .arg(directory, QString::fromLocal8Bit(std::strerror(error != 0 ? error : ENOTDIR)))
                               .toStdString());
}

QString pathJoin(const QString& directory, const QString& name) {
  // Examples: ("/tmp/", "/x") gives "/tmp/x", and ("/", "x") gives "/x".
  QString dir = directory;
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  QString rest = name;
  while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
  // Only the root keeps its "/", which then already separates the two.
  if (dir.endsWith(QLatin1Char('/'))) return dir + rest;
  return dir + QLatin1Char('/') + rest;
}

QString temporaryFileName(const QString& suffix) { return pathJoin(temporaryDirectory(), randomText(8) + suffix); }

QString randomText(int length) {
  // The first 34 characters of the digits and the alphabet: 0-9 and A-X.
  static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWX");
  QString text;
  text.reserve(qMax(length, 0));
  // bounded(34) draws 0 to 33, one index for each alphabet character; a length of 0 or less gives
  // an empty text.
  for (int i = 0; i < length; ++i) text.append(alphabet.at(int(QRandomGenerator::global()->bounded(34))));
  return text;
}

}  // namespace vd::data
