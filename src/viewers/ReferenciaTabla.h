#pragma once

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// The table a reference field points to, as its table definition row describes it: where
// its rows are, which field is their key and which fields describe a row to the user.
class ReferenciaTabla {
 public:
  // Reads the "tabla" row named tablaReferida (data source 1). A table without a row is
  // not found: its references describe nothing.
  ReferenciaTabla(vd::data::Process& process, const QString& tablaReferida);

  bool encontrada() const { return FIdTabla != 0; }
  const QString& tabla() const { return FTabla; }
  int IdTabla() const { return FIdTabla; }
  int IdOrigenDato() const { return FIdOrigenDato; }
  const QString& CampoClave() const { return FCampoClave; }
  const QString& Expresion() const { return FExpresion; }  // EXPRESION_DESCRIPTIVA_LARGA

  // The text of the referenced row whose key is valor (its described fields joined by
  // blanks); empty when there is no such row. castKey reads the key as an integer, as
  // one customer workspace needs for its metadata records.
  QString Descripcion(int valor, bool castKey = false) const;

  // The dataset that lists the referenced table (the first whose Id_tabla is it), with the
  // replacements some customer workspaces make; 0 when none lists it.
  int conjuntoParaSeleccionar() const;

 private:
  vd::data::Process& FProcess;
  QString FTabla;
  int FIdTabla = 0;
  int FIdOrigenDato = 0;
  QString FCampoClave;
  QString FExpresion;
};

}  // namespace vd::viewers
