#pragma once

#include "data/DefinicionTabla.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vd::data {
class Process;
}

namespace vd::designers {

// The choice lists of the CRM database, copied into a field's list of choices: the names
// of every list, and the choices of one by their order. The CRM database is a data source
// of the workspace, named by the setting Designers/OrigenCRM (its Id; 0 or missing: none).
class ListasCrm {
 public:
  static constexpr const char* kAjuste = "Designers/OrigenCRM";

  ListasCrm(vd::data::Process& process, int origen) : process_(process), origen_(origen) {}
  // The data source the setting names (0 when none).
  static int origenConfigurado();
  bool configurada() const { return origen_ > 0; }

  // The list names, in order ("Cargar"). Database errors reach the caller.
  QStringList nombres() const;
  // The choices of one list: Ordinal and Rn_descriptor, by Ordinal.
  QList<vd::data::ReferenciaCampo::Opcion> opciones(const QString& nombre) const;

 private:
  vd::data::Process& process_;
  int origen_;
};

}  // namespace vd::designers
