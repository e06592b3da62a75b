#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vd::data {
class DefinicionTabla;
class Process;
}  // namespace vd::data

namespace vd::designers {

// The table designer's three maintenance operations, without the window:
//   Sincronizar                 the business table's columns the definition lacks become fields
//   Transformar a Formato Nuevo the definition copied into the relational form (campo and
//                               campo_detalle of the metadata store)
//   Crear Triggers              the triggers that write every insert and update of the main
//                               metadata tables into the change log (bitacora_general) that the
//                               local model cache reads, for SQL Server, MySQL/MariaDB and SQLite
// Every statement runs by itself; a database error stops the operation with what ran done.
class MantenimientoTabla {
 public:
  explicit MantenimientoTabla(vd::data::Process& process) : process_(process) {}

  // --- Sincronizar
  // The statement that reads one row of the table, by the database type of its data source;
  // empty for a type that has none.
  static QString sentenciaSincronizar(const QString& tipoBaseDatos, const QString& prefijo, const QString& tabla);
  // Appends to the definition the columns of `tabla` (on data source `idOrigenDato`) that no
  // field is named exactly like, in the result's order, "RecId" aside; existing fields stay
  // as they are. Answers how many were added.
  int sincronizar(vd::data::DefinicionTabla& definicion, const QString& tabla, int idOrigenDato);
  // "Los campos fueron sincronizados" or "No existen diferencias que sincronizar".
  static QString mensajeSincronizar(int agregados);

  // --- Transformar a Formato Nuevo
  static const QString kPreguntaTransformar;
  // The storage class of a definition type: entero, real, caracter, fecha-hora, blob or empty.
  static QString tipoCampo(const QString& tipo);
  // How many campo rows the table has already (the question is asked when there are some).
  int camposExistentes(int idTabla);
  // Replaces the table's rows of campo and campo_detalle with the definition's fields, in
  // their order; `alCampo` hears each field's name as it goes.
  void transformar(const vd::data::DefinicionTabla& definicion, int idTabla,
                   const std::function<void(const QString&)>& alCampo = {});

  // --- Crear Triggers al Modelo de Negocios
  // The metadata tables whose changes the log keeps, in the order they are processed.
  static QStringList tablasConBitacora(const QString& prefijo);
  // The statements that (re)create the insert and update triggers of one table, by the
  // database type: dropping those there are first, so running it twice leaves one of each.
  // Raises EDatabaseError for a database type without triggers here.
  static QStringList sentenciasTriggers(const QString& tipoBaseDatos, const QString& prefijo, const QString& tabla);
  // Runs them for every table on the metadata store; `alAvanzar` hears "Procesando tabla [t]"
  // before each table and "Proceso Finalizado" at the end.
  void crearTriggers(const std::function<void(const QString&)>& alAvanzar = {});

 private:
  vd::data::Process& process_;
};

}  // namespace vd::designers
