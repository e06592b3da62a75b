/*
 * Registers two script functions that turn an OLE date number into a date or date-time SQL
 * literal. The database type is named by the second argument, and the dialect of the data layer
 * does the formatting.
 */
#include "scripting/host/DateFunctions.h"

#include "data/OleDate.h"
#include "data/SqlDialect.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/host/ScriptHost.h"

namespace vd::script {

void DateFunctions::registerIn(ScriptHost& host) {
  Engine& engine = host.Scripter();
  engine.registerFunction(QStringLiteral("function vdFecha2SQLString(Fecha: TDateTime; TipoBaseDatos: string): string"),
                          [](CallArgs& a) {
                            // The date-only form keeps just the date part of the converted value;
                            // the date-time form below passes it whole.
                            const QDate date = vd::data::fromOleDate(a.real(0)).date();
                            return Value::fromString(vd::data::dialect::dateLiteral(a.string(1), date));
                          });
  engine.registerFunction(
      QStringLiteral("function vdFechaHora2SQLString(FechaHora: TDateTime; TipoBaseDatos: string): string"),
      [](CallArgs& a) {
        return Value::fromString(vd::data::dialect::dateTimeLiteral(a.string(1), vd::data::fromOleDate(a.real(0))));
      });
}

}  // namespace vd::script
