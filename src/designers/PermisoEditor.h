#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace vd::data {
class Process;
}  // namespace vd::data

namespace vd::designers {

// The permission editor without its window: one row of `permiso` (data source 2) as a group,
// an object type, an object of that type and one of the type's functionalities, with its two
// grants (desktop and web client); and "Sincronizar", the copy of the activity log from data
// source 2 to data source 8.
//
// The four choices are lists in the order they are shown, each entry with its Id or code; a
// choice is the index of its entry, kSinEleccion when there is none.
class PermisoEditor {
 public:
  struct Opcion {
    QString nombre;  // the text shown
    int codigo = 0;  // the Id of a group or object, the code of a type or functionality
    bool operator==(const Opcion&) const = default;
  };
  static constexpr int kSinEleccion = -1;
  static constexpr int kTamanoLote = 100;  // rows of the activity log read per statement

  explicit PermisoEditor(vd::data::Process& process);

  // Opening: the row to edit is "IdRegistro" of the shared parameter record (missing or not
  // a number: none). Fills the groups and the types and, for a row, chooses its values; a
  // value that is not among the entries leaves its choice empty, and a row that is gone
  // leaves everything empty. Without a row both grants start ticked. Database errors raise.
  void Abrir();
  int IdRegistro() const { return FIdRegistro; }

  const QList<Opcion>& Grupos() const { return FGrupos; }
  static const QList<Opcion>& Tipos();
  const QList<Opcion>& Objetos() const { return FObjetos; }
  const QList<Opcion>& Funcionalidades() const { return FFuncionalidades; }

  int Grupo() const { return FGrupo; }
  void SetGrupo(int indice) { FGrupo = valido(indice, FGrupos); }
  int Tipo() const { return FTipo; }
  // Choosing a type refills the objects (the active rows of the type's metadata table on
  // data source 1, by name) and the functionalities, with neither chosen.
  void SetTipo(int indice);
  int Objeto() const { return FObjeto; }
  void SetObjeto(int indice) { FObjeto = valido(indice, FObjetos); }
  int Funcionalidad() const { return FFuncionalidad; }
  void SetFuncionalidad(int indice) { FFuncionalidad = valido(indice, FFuncionalidades); }
  bool Habilitado() const { return FHabilitado; }
  void SetHabilitado(bool value) { FHabilitado = value; }
  bool HabilitadoWeb() const { return FHabilitadoWeb; }
  void SetHabilitadoWeb(bool value) { FHabilitadoWeb = value; }

  // The functionality list a type's viewer publishes ("Codigo1=1;Nombre1=...;Items=n;");
  // empty for a type that has none (charts) and for an unknown one.
  static QString ListaFuncionalidades(int tipo);
  // The entries of such a list, in its order.
  static QList<Opcion> LeerFuncionalidades(const QString& lista);
  // The metadata table that lists the objects of a type; empty for an unknown one.
  static QString TablaDeObjetos(int tipo);

  // "Grabar": the active rows with the chosen group, type, object and functionality get the
  // two grants as they are ticked; when there is none, a new active row is written with
  // them. The row opened does not count: changing one of the four values saves another
  // permission. Answers the message to show when a choice is missing (nothing is written),
  // empty when the permission was saved. Database errors raise.
  QString Grabar();

  // "Sincronizar": copies the rows of de_actividad_bitacora (data source 2) whose Idb is
  // above the highest one in actividad_bitacora_copy (data source 8, with its table prefix),
  // in batches of kTamanoLote in Idb order, every column but RecId. `estado` hears
  // "Grabando registro n" after each row (n counts the rows of the run). A target that
  // reports an error message ends the copy after that row. Answers "Error" when the copy
  // failed (the reason goes to the run log; rows copied before stay), empty otherwise.
  QString Sincronizar(const std::function<void(const QString&)>& estado = {});

  // The messages of a missing choice.
  static const QString kFaltaGrupo;
  static const QString kFaltaTipo;
  static const QString kFaltaObjeto;
  static const QString kFaltaFuncionalidad;
  // A type whose viewer publishes no functionality (charts) can carry no permission.
  static QString TipoSinFuncionalidades(const QString& tipo);

 private:
  static int valido(int indice, const QList<Opcion>& lista);
  static int indiceDe(const QList<Opcion>& lista, qint64 codigo);
  void leerGrupos();
  void leerRegistro();
  void copiar(const std::function<void(const QString&)>& estado);

  vd::data::Process& FProcess;
  int FIdRegistro = 0;
  QList<Opcion> FGrupos;
  QList<Opcion> FObjetos;
  QList<Opcion> FFuncionalidades;
  int FGrupo = kSinEleccion;
  int FTipo = kSinEleccion;
  int FObjeto = kSinEleccion;
  int FFuncionalidad = kSinEleccion;
  bool FHabilitado = true;
  bool FHabilitadoWeb = true;
};

}  // namespace vd::designers
