#pragma once

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// A dataset shown inside a form, below its record: its statement is kept with the table
// prefix in place and gets the record's values (published to the shared parameter record)
// substituted every time the form refreshes it.
class ConsultaRelacionada {
 public:
  // Reads the dataset's statement and data source (data source 1); a dataset without a
  // row leaves the statement empty.
  ConsultaRelacionada(vd::data::Process& process, int idConjunto);

  int IdConjunto() const { return FIdConjunto; }
  int IdOrigenDato() const { return FIdOrigenDato; }
  int IdTabla() const { return FIdTabla; }
  const QString& SentenciaOriginal() const { return FSentenciaOriginal; }

  // The statement to run now: the variables substituted; in one customer workspace, on
  // its form 19, the support incident placeholder gets the record's key.
  QString sentencia(int idFormulario, int idRegistro) const;

 private:
  vd::data::Process& FProcess;
  int FIdConjunto;
  int FIdOrigenDato = 0;
  int FIdTabla = 0;
  QString FTipoBaseDatos;
  QString FSentenciaOriginal;
};

// The key of a form component's translation: "FormularioMN<table><form id>.<component>".
QString claveTraduccionFormulario(const QString& tabla, int idFormulario, const QString& componente);

}  // namespace vd::viewers
