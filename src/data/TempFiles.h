#pragma once

#include <QString>

namespace vd::data {

// The temporary directory of the system, created when missing; throws std::runtime_error
// when it does not exist and cannot be created.
QString temporaryDirectory();
// The same for a given directory.
QString temporaryDirectory(const QString& directory);
// Joins a directory and a name with one "/": trailing "/" leave the directory while it is
// longer than one character, leading "/" leave the name.
QString pathJoin(const QString& directory, const QString& name);
// A name in the temporary directory: 8 random characters followed by the suffix. The file
// is not created.
QString temporaryFileName(const QString& suffix);
// Random characters of the digits and the letters A to X.
QString randomText(int length);

}  // namespace vd::data
