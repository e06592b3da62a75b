// Workbooks as the client reads them back (.xlsx: a zip of XML parts): any file either
// opens, with every sheet readable, or is refused with an error; never a crash or a read
// past the data.
#include "FuzzInput.h"
#include "viewers/XlsxReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <stdexcept>

namespace {

const QString& fileName() {
  static const QString name = [] {
    const QString path =
        QDir::temp().filePath(QStringLiteral("vd-fuzz-libro-%1.xlsx").arg(QCoreApplication::applicationPid()));
    std::atexit([] { QFile::remove(fileName()); });
    return path;
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile file(fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(vd::fuzz::bytesOf(data, size));
  }
  try {
    const vd::viewers::XlsxReader reader(fileName());
    const QStringList names = reader.sheetNames();
    for (int i = 0; i < names.size() && i < 8; ++i) {
      const auto sheet = reader.sheet(i);
      for (const auto& row : sheet.rows) {
        row.value(0);
        row.format(1);
      }
      sheet.row(1);
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
