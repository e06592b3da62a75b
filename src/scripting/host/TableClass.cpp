/*
 * Registers TvdTable as a subclass of TComponent. Its constructor makes a table owned by the
 * script, and it reuses the shared dataset navigation and editing methods. It adds text loading
 * and saving through TableText.
 */
#include "scripting/host/TableClass.h"

#include "data/TMemDataSet.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/host/DataErrors.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/host/TableObject.h"
#include "scripting/host/TableText.h"

namespace vd::script {

void TableClass::registerIn(ScriptHost& host) {
  HostRegistry& r = host.Scripter().registry();
  ClassInfo& c = r.addClass(QStringLiteral("TvdTable"), QStringLiteral("TComponent"));
  r.addConstructor(c, QStringLiteral("constructor Create(AOwner: TObject = nil)"),
                   [](CallArgs& a) { return Value::fromObject(new TableObject(a.targetClass())); });
  DataSetObject::registerNavigation(r, c);
  DataSetObject::registerEditing(r, c);
  r.addMethod(c, QStringLiteral("procedure LoadFromString(const Texto: string)"), [](CallArgs& a) {
    auto* table = a.selfAs<TableObject>();
    const QString text = a.string(0);
    // Fields are marked read-only before reading, so the flag is set even when the text then fails
    // to convert.
    table->setFieldsReadOnly(true);
    withDataErrors([&] { TableText::read(text, table->dataSet()); });
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure SaveToString(var Texto: string)"), [](CallArgs& a) {
    auto* table = a.selfAs<TableObject>();
    // The text goes back through the var parameter at index 0, not as a return value.
    const QString text = withDataErrors([&] { return TableText::write(table->dataSet()); });
    a.setVar(0, Value::fromString(text));
    return Value();
  });
}

}  // namespace vd::script
