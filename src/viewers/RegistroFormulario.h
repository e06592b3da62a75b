#pragma once

#include "data/DefinicionTabla.h"
#include "data/TMemDataSet.h"
#include "viewers/SharedFormRecords.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vd::data {
class Process;
class TvdQuery;
}  // namespace vd::data

namespace vd::viewers {

// The record a form edits, without a window: the form's definition row, the table
// definition its fields follow, the one-row in-memory record filled from the database
// (or new, taking assigned values from the form it was opened from), and the record's
// values published to the shared parameter record for related datasets and lookups.
class RegistroFormulario {
 public:
  enum TipoRegistro { Ninguno = 0, Nuevo = 1, Existente = 2 };

  RegistroFormulario(vd::data::Process& process, SharedFormRecords& compartidos);

  // "formulario" for a form; any other table (in practice "conjunto_dato") for the
  // parameter form of a row of that table.
  void SetTabla(const QString& tabla);
  const QString& Tabla() const { return FTabla; }
  const QString& NombreCampo() const { return FNombreCampo; }  // the layout column

  // Loads the definition, builds the record's fields, reads or creates the record (its Id
  // comes in the shared parameter record as "IdRegistro") and publishes its values.
  // Errors of the record query reach the caller; a missing definition leaves no fields.
  void SetActualId(int id);
  int ActualId() const { return FActualId; }

  const QString& NombreFormulario() const { return FNombreFormulario; }
  int IdTabla() const { return FIdTabla; }
  const QString& TablaRegistros() const { return FTablaRegistros; }
  int ConexionRegistros() const { return FConexionRegistros; }
  const QString& CampoClave() const { return FCampoClave; }
  int IdRegistro() const { return FIdRegistro; }
  TipoRegistro TipoDeRegistro() const { return FTipoDeRegistro; }
  const QString& NombreRegistro() const { return FNombreRegistro; }
  const QString& CodigoScript() const { return FCodigoScript; }
  const QString& TextoLayout() const { return FTextoLayout; }
  void SetTextoLayout(const QString& texto) { FTextoLayout = texto; }  // design mode's changes
  const vd::data::DefinicionTabla& Definicion() const { return FDefinicion; }
  vd::data::TMemDataSet& ConjuntoDeDatos() { return FRegistro; }
  const vd::data::TMemDataSet& ConjuntoDeDatos() const { return FRegistro; }

  // One field per definition field (none for "RecId" or a type outside the vocabulary).
  static void CrearCamposDeTabla(vd::data::TMemDataSet& registro, const vd::data::DefinicionTabla& definicion);
  // Replaces the shared parameter record with "IdRegistro=%d;" and "Campo=valor;" for
  // every field but Id, dates written as literals of the record's database; answers it.
  QString ActualizarVariables();
  // Registers this record as the session's form record (new records of other forms
  // take their assigned values from it).
  void ActualizarConjuntoDeDatosGlobal();

  // Saving. The form runtime fills the hooks: its script's events by routine name and
  // whether the script asked to cancel the save (vdCancelarGrabacion).
  std::function<void(const QString& rutina)> EjecutarEvento;
  std::function<bool()> GrabacionCancelada;
  // Fields that must have a value before a save (vdAgregarCampoObligatorio), in order.
  QStringList CamposObligatorios;

  enum class Grabacion { Grabado, FaltanCampos, Cancelado, SinPermiso };
  // GrabarRegistro: the script's AntesDeGrabarFormulario, the mandatory check, then an
  // update of the saved record or an insert of a new one, then DespuesDeGrabarFormulario.
  // Database errors reach the caller and leave IdRegistro as it was.
  Grabacion GrabarRegistro();
  // The mandatory fields without a value, in their order.
  QStringList camposFaltantes() const;
  // "Falta ingresar valor a los campos obligatorios: A, B"
  QString mensajeCamposFaltantes() const;
  void AgregarRegistro();
  void ModificarRegistro();

  // AsignarReferencia without the picker: the reference field takes the value and the
  // answer is the text describing the referenced row ("" when none is found or value is 0).
  QString AsignarReferencia(const QString& campo, int valor);

  static QString Funcionalidades();
  // The layout font size after Ctrl and keypad plus (mas) or minus: 8, 10, 12, 14.
  static int siguienteTamano(int actual, bool mas);

 private:
  void CrearRegistroEnMemoria();
  void AsignarCampos(vd::data::TvdQuery& query) const;
  bool convencionesCrm(bool insertar) const;
  QDateTime ObtenerFechaServidor() const;
  QString nombreDelRegistro(vd::data::TvdQuery& fila) const;
  void conectarRegistros(vd::data::TvdQuery& query) const;

  vd::data::Process& FProcess;
  SharedFormRecords& FCompartidos;
  QString FTabla = QStringLiteral("formulario");
  QString FNombreCampo = QStringLiteral("Datos");
  int FActualId = 0;
  QString FNombreFormulario;
  int FIdTabla = 0;
  QString FTablaRegistros;
  int FConexionRegistros = 0;
  // The data source's connection record, read once when the record loads: every statement
  // of the form's record (reading, saving, the server's time) goes through it.
  QString FParametrosRegistros;
  QString FCampoClave;
  int FIdRegistro = 0;
  TipoRegistro FTipoDeRegistro = Ninguno;
  QString FNombreRegistro;
  QString FCodigoScript;
  QString FTextoLayout;
  QString FTipoBaseDatosRegistros;
  vd::data::DefinicionTabla FDefinicion;
  vd::data::TMemDataSet FRegistro;
};

}  // namespace vd::viewers
