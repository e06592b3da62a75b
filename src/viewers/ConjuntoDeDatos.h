#pragma once

#include "data/TvdQuery.h"
#include "viewers/SharedFormRecords.h"

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// A dataset: a saved statement of conjunto_dato run on its data source. Loading reads
// the definition; each run puts the search text into the shared parameter record as
// "Buscar", puts the table prefix and then the variables into the statement (the search is
// data: a name or marker typed in it is searched for as typed), and opens the result.
class ConjuntoDeDatos {
 public:
  ConjuntoDeDatos(vd::data::Process& process, const SharedFormRecords& compartidos);

  // ActualId: reads the definition (a missing row leaves it empty) and configures the
  // query with its data source.
  void SetActualId(int id);
  int ActualId() const { return FActualId; }
  const QString& Nombre() const { return FNombre; }
  const QString& SentenciaSQL() const { return FSentenciaSQL; }
  int IdTabla() const { return FIdTabla; }
  int IdOrigenDato() const { return FIdOrigenDato; }
  const QString& ListaFormularios() const { return FListaFormularios; }
  const QString& CodigoScript() const { return FCodigoScript; }
  bool CargarInmediatamente() const { return FCargarInmediatamente; }

  // The functionalities permissions can grant on a dataset, as a key=value list
  // (Codigo1=1;Nombre1=Visualizar; ... Items=10;).
  static QString Funcionalidades();
  // The function a dataset's script calls to open a record in a form (the viewer gives it
  // its body): vdBuscadorGeneral(form, record).
  static inline const QString kDeclaracionBuscadorGeneral =
      QStringLiteral("function vdBuscadorGeneral(IdFormulario: Integer; IdRegistro: Integer): string");

  // Entries the viewer adds to the parameter record after "Buscar" on every run (the
  // activity filter of some customer datasets); empty for most datasets.
  void SetParametrosAdicionales(const QString& record) { FParametrosAdicionales = record; }

  // The statement a run with this search text executes.
  QString sentenciaParaEjecutar(const QString& buscar);
  // EjecutarConsulta: runs the statement; errors of the database reach the caller.
  void EjecutarConsulta(const QString& buscar);
  // The statement with the search text and the session's values put in, set on Query()
  // (its result closed) for the caller to open.
  void PrepararConsulta(const QString& buscar);

  vd::data::TvdQuery& Query() { return FQuery; }

 private:
  // Company_Id of the support incident the form runtime registered, 0 when there is none.
  int companiaDelIncidente() const;

  vd::data::Process& FProcess;
  const SharedFormRecords& FCompartidos;
  vd::data::TvdQuery FQuery;
  int FActualId = 0;
  QString FNombre;
  QString FSentenciaSQL;
  int FIdTabla = 0;
  int FIdOrigenDato = 0;
  QString FListaFormularios;
  QString FCodigoScript;
  bool FCargarInmediatamente = false;
  QString FParametrosAdicionales;
};

}  // namespace vd::viewers
