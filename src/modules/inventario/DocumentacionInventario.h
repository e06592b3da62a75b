#pragma once

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::modules {

// "Documentacion" of the inventory ribbon group: the manual kept as file 3 of the
// metadata's file table, written to a new temporary ".pdf" file for the system to open.
class DocumentacionInventario {
 public:
  static constexpr int kArchivoManual = 3;

  explicit DocumentacionInventario(vd::data::Process& process) : FProcess(process) {}
  // The file written; empty when the metadata holds no manual. A failing query raises
  // EDatabaseError, a file that cannot be written EFileError.
  QString Extraer();

 private:
  vd::data::Process& FProcess;
};

}  // namespace vd::modules
