/*
 * Writes an export through a temporary file beside the target, which takes the target's place only
 * on commit. The constructor refuses an existing target that is not a regular file and a missing
 * folder. It then creates the temporary file and keeps only its name. The caller writes to
 * temporaryPath and calls commit, which syncs the file, checks the target again and renames the
 * file over it. Destroying the object without a commit deletes the temporary file. Every failure
 * is raised as EFileError through fail.
 */
#include "viewers/ExportFile.h"

#include "data/EFileError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vd::viewers {

QString ExportFile::describeError(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC: return QStringLiteral("No queda espacio en el disco");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("Se agotó la cuota de disco del usuario");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("No tiene permiso para escribir allí");
    case EROFS: return QStringLiteral("El disco es de solo lectura");
    case ENOENT: return QStringLiteral("La carpeta no existe");
    case EISDIR: return QStringLiteral("Es una carpeta");
    case EIO: return QStringLiteral("Error de entrada y salida del disco");
    case ENAMETOOLONG: return QStringLiteral("El nombre es demasiado largo");
    // Any other errno falls back to the system's message in the local encoding.
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
  }
}

void ExportFile::fail(const QString& file, int errorNumber) {
  throw vd::data::EFileError(QStringLiteral("No se pudo escribir %1: %2").arg(file, describeError(errorNumber)));
}

ExportFile::ExportFile(const QString& target) : target_(QFileInfo(target).absoluteFilePath()) {
  const QByteArray path = QFile::encodeName(target_);
  struct stat info {};
  // A failed stat, such as for a target that does not exist yet, is accepted, since that is a new
  // file.
  if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
    throw vd::data::EFileError(
        QStringLiteral("No se puede exportar a %1: no es un archivo común (una carpeta, un dispositivo o una tubería)")
            .arg(target_));
  const QFileInfo where(target_);
  if (!where.absoluteDir().exists()) fail(target_, ENOENT);
  // The file is created in the target's own folder, so the final rename stays within one file
  // system.
  QTemporaryFile file(where.absolutePath() + QStringLiteral("/.") + where.fileName() +
                      QStringLiteral(".XXXXXX.parcial"));
  // Without this, closing the QTemporaryFile would delete the file that the export is about to
  // write.
  file.setAutoRemove(false);
  // EACCES stands in for the reason when open fails with errno left at 0.
  if (!file.open()) fail(target_, errno ? errno : EACCES);
  temporary_ = file.fileName();
  file.close();
}

ExportFile::~ExportFile() {
  if (!committed_ && !temporary_.isEmpty()) QFile::remove(temporary_);
}

void ExportFile::commit() {
  const QByteArray from = QFile::encodeName(temporary_);
  const int fd = ::open(from.constData(), O_RDONLY);
  // Syncing before the rename means the target is replaced only by data that has reached the disk.
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    fail(target_, error);
  }
  ::close(fd);
  // A target that became something else meanwhile is not replaced.
  const QByteArray to = QFile::encodeName(target_);
  struct stat info {};
  if (::stat(to.constData(), &info) == 0 && !S_ISREG(info.st_mode)) fail(target_, EISDIR);
  // The temporary file was made private; the export gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(from.constData(), 0666 & ~mask);
  if (std::rename(from.constData(), to.constData()) != 0) fail(target_, errno);
  committed_ = true;
}

}  // namespace vd::viewers
