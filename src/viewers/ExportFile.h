#pragma once

#include <QString>

namespace vd::viewers {

// The file an export writes. The target is checked before anything is written (a folder,
// a device or a pipe is refused), the export goes to a temporary file in the target's
// folder, and only a complete, flushed file takes the target's place, in one rename. A
// failure, a full disk or a cancel leaves the previous file as it was and no partial one.
class ExportFile {
 public:
  // Raises EFileError when the target cannot be written.
  explicit ExportFile(const QString& target);
  ~ExportFile();  // the temporary file goes unless it was committed
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  const QString& target() const { return target_; }
  const QString& temporaryPath() const { return temporary_; }
  // Flushes the temporary file to the disk and renames it over the target; EFileError on failure.
  void commit();

  // The system's error as a user reads it ("No queda espacio en el disco").
  static QString describeError(int errorNumber);
  // "No se pudo escribir FILE: REASON" as an EFileError, for the errno of a failed call.
  [[noreturn]] static void fail(const QString& file, int errorNumber);

 private:
  QString target_;
  QString temporary_;
  bool committed_ = false;
};

}  // namespace vd::viewers
