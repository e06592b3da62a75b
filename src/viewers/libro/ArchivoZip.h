#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace vd::viewers {

// The entries of a zip archive (an .xlsx workbook is one), read whole into memory.
// Raises std::runtime_error with a message for the user when the file is not a readable
// archive, or when an entry would unpack past kMaximo (a crafted archive).
QHash<QString, QByteArray> leerArchivoZip(const QString& archivo);

constexpr qint64 kMaximoArchivoZip = qint64(1) << 30;  // bytes unpacked, all entries together

}  // namespace vd::viewers
