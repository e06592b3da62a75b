#pragma once

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::designers {

// The one text column a text designer edits on one metadata row: the statements of a
// dataset (Sentencias) or the definition of a chart (Datos) for "Configuracion", the script
// (Codigo_script) of a dataset, form or chart for "Codigo Script".
class TextoDeFila {
 public:
  enum class Clase { Configuracion, Script };

  TextoDeFila(vd::data::Process& process, Clase clase) : process_(process), clase_(clase) {}

  // "conjunto_dato" (the default), "grafico" or, for scripts, "formulario".
  void SetTabla(const QString& tabla) { tabla_ = tabla; }
  const QString& Tabla() const { return tabla_; }
  QString columna() const;

  // The text of the row (empty for Id 0 or a row that is gone). Database errors reach the caller.
  QString Leer(int id) const;
  // Stores the text into the row; false, writing nothing, when the row is gone. The
  // statements and chart definitions also mark the row active and write who changed it and
  // when; scripts write the text alone.
  bool Grabar(int id, const QString& texto) const;
  // What a person is told when Grabar found the row gone.
  QString sinFila(int id) const {
    return QStringLiteral("El registro %1 de %2 ya no existe; no se grabó.").arg(id).arg(tabla_);
  }

 private:
  vd::data::Process& process_;
  Clase clase_;
  QString tabla_ = QStringLiteral("conjunto_dato");
};

}  // namespace vd::designers
