// Workbooks as the client reads them back (.xlsx: a zip of XML parts): any file either
// opens, with every sheet readable, or is refused with an error; never a crash or a read
// past the data.
#include "FuzzInput.h"
#include "viewers/XlsxReader.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString fileName = vd::fuzz::inputFile("libro.xlsx", data, size);
  if (fileName.isEmpty()) return 0;
  try {
    const vd::viewers::XlsxReader reader(fileName);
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
