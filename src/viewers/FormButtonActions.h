#pragma once

#include "modules/WorkspaceProfile.h"

#include <QString>

namespace vd::viewers {

// The actions some customer workspaces give a form's push buttons by their caption, in
// place of the script's Click routine.
enum class AccionDeBoton {
  Ninguna,            // the script's "Click" + component runs
  CodigoS85,          // looks up the customer's code in the S85 system (data source 2)
  ObjetoRelacionado,  // opens a dataset by navigation code, filtered by the record
  RutDisponible,      // the RUT is valid and no other company has it
  NotificarCompania,  // mails the new company to an employee
  CargarArchivo,      // attaches a file to the record
  VerArchivo,         // opens the attached file
};

struct BotonIncorporado {
  AccionDeBoton accion = AccionDeBoton::Ninguna;
  int codigoNavegacion = 0;  // ObjetoRelacionado
};

BotonIncorporado botonIncorporado(const vd::modules::WorkspaceProfile& perfil, const QString& caption);

}  // namespace vd::viewers
