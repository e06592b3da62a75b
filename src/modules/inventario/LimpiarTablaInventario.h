#pragma once

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::modules {

// "Limpiar Tabla" of the inventory ribbon group: every row of the stock count table on
// the inventory database goes. The ribbon asks first and reports the outcome with these
// texts; a failing statement reaches the caller and nothing reports success.
class LimpiarTablaInventario {
 public:
  static constexpr int kOrigenInventario = 8;  // the inventory database (SQL Server)
  static const QString kSentencia;
  static const QString kPregunta;
  static const QString kCancelado;
  static const QString kEliminados;

  explicit LimpiarTablaInventario(vd::data::Process& process) : FProcess(process) {}
  void Ejecutar();

 private:
  vd::data::Process& FProcess;
};

}  // namespace vd::modules
