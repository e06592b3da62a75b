/*
 * Registers the script entries that reach the session, the script variables record and the host's
 * dataset. The lambdas hold the process or host by pointer, so those must outlive the
 * registrations. copyDataSet rebuilds the target's fields from the source, then fills it column by
 * column and ends the load. Data-layer exceptions from the lookup and the copy reach scripts
 * through withDataErrors.
 */
#include "scripting/host/DataFunctions.h"

#include "data/DataSourceLookup.h"
#include "data/MemColumn.h"
#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/host/DataErrors.h"
#include "scripting/host/QueryObject.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/host/TableObject.h"

namespace vd::script {

void DataFunctions::copyDataSet(const vd::data::TMemDataSet& from, vd::data::TMemDataSet& to) {
  // Copying a dataset onto itself returns at once, before Close could touch the rows it would
  // read.
  if (&from == &to) return;
  to.Close();
  for (int c = 0; c < from.FieldCount(); ++c) {
    const vd::data::TField& source = from.Field(c);
    vd::data::TField& field = to.AddField(source.FieldName(), source.DataType(), source.Size());
    field.SetDisplayLabel(source.DisplayLabel());
    field.SetVisible(source.Visible());
  }
  // Space for every source row is reserved before appending.
  to.Reserve(from.RecordCount());
  // The fill goes column by column. Each column gets one entry per source row, nulls included, so
  // all columns end the same length; for example, 3 rows and 2 fields give 6 appends.
  for (int c = 0; c < from.FieldCount(); ++c) {
    vd::data::MemColumn& column = to.Column(c);
    for (qsizetype row = 0; row < from.RecordCount(); ++row) {
      if (from.IsNullAt(row, c))
        column.appendNull();
      else
        column.appendVariant(from.ValueAt(row, c));
    }
  }
  // EndLoad runs once, after every column has its rows.
  to.EndLoad();
}

void DataFunctions::registerIn(ScriptHost& host) {
  Engine& engine = host.Scripter();
  vd::data::Process* process = &host.process();

  // A read-write variable; the setter narrows the script's integer to int before storing it.
  engine.registerVariable(
      QStringLiteral("vdPivotalIdEmpleado: Integer"),
      [process] { return Value::fromInt(process->session.crmEmployeeId); },
      [process](const Value& v) { process->session.crmEmployeeId = int(Convert::toInt(v)); });

  // names compare without regard to case; an empty value removes the entry
  engine.registerFunction(QStringLiteral("procedure vdAsignarVariable(Nombre: string; Valor: string)"),
                          [process](CallArgs& a) {
                            process->parametros.ReplaceFieldByName(a.string(0), a.string(1));
                            return Value();
                          });

  engine.registerFunction(
      QStringLiteral("function vdObtenerParametrosDeConexion(IdOrigenDato: Integer): string"), [process](CallArgs& a) {
        const int id = int(a.integer(0));
        // The id is narrowed to int. A failing lookup reaches the script as EDatabaseError or
        // Exception.
        return Value::fromString(withDataErrors([&] { return vd::data::registroDeOrigenDato(*process, id); }));
      });

  ScriptHost* owner = &host;
  engine.registerFunction(
      QStringLiteral("procedure vdCopiarAConjuntoDeDatos(Consulta: TvdQuery)"), [owner](CallArgs& a) {
        // The host's dataset must be a TableObject. Anything else, or none, raises before the
        // argument is looked at.
        auto* target = dynamic_cast<TableObject*>(owner->ConjuntoDeDatos());
        if (!target) {
          // the dataset viewer's dataset is its query, and a form may have none
          throw ScriptException(
              QStringLiteral("EDatabaseError"),
              QStringLiteral("vdCopiarAConjuntoDeDatos needs an in-memory table as the script's dataset"));
        }
        // A null argument, or one that is not a query, raises EAccessViolation.
        auto* source = dynamic_cast<QueryObject*>(a.object(0));
        if (!source)
          throw ScriptException(QStringLiteral("EAccessViolation"),
                                QStringLiteral("vdCopiarAConjuntoDeDatos needs a query"));
        // Replaces the table's fields and rows; when source and target are the same dataset,
        // nothing changes.
        withDataErrors([&] { copyDataSet(source->dataSet(), target->dataSet()); });
        return Value();
      });
}

}  // namespace vd::script
