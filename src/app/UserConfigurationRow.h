#pragma once

#include <QString>
#include <optional>

namespace vd::data {
class Process;
}

namespace vd::app {

// One record of configuracion_usuario: the four key columns name it (the user, the object
// type and Id, the component), Datos holds its document. Writers keep one row per key: the
// key is inserted when a count of rows with it gives 0, then Datos of every row with the key
// is updated (the document travels as a bound parameter).
class UserConfigurationRow {
 public:
  struct Clave {
    int idEmpleado = 0;
    int tipoObjeto = 0;
    int idObjeto = 0;
    QString componente;
  };

  UserConfigurationRow(vd::data::Process& process, int origenDato, Clave clave)
      : FProcess(process), FOrigenDato(origenDato), FClave(std::move(clave)) {}

  // Datos of the first row with the key; none when no row has it. Raises EDatabaseError.
  std::optional<QString> leer() const;
  // Raises EDatabaseError.
  void grabar(const QString& datos) const;

 private:
  vd::data::Process& FProcess;
  int FOrigenDato;
  Clave FClave;
};

}  // namespace vd::app
