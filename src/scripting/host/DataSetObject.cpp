/*
 * Registers the navigation and editing members shared by script dataset classes. Each member
 * reaches the rows through the virtual dataSet of the object the call is made on. onRows wraps one
 * row operation so that data-layer errors become script exceptions and the procedure returns an
 * empty value. FieldByName checks that the field exists before handing out a FieldObject, which
 * looks the field up by name again on each use.
 */
#include "scripting/host/DataSetObject.h"

#include "data/TMemDataSet.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/host/DataErrors.h"
#include "scripting/host/FieldObject.h"

namespace vd::script {

namespace {

// Every member reaches the rows through this call, so a dataset that is no longer available fails
// the call here.
vd::data::TMemDataSet& rows(CallArgs& a) { return a.selfAs<DataSetObject>()->dataSet(); }

// A procedure member that runs one operation of the rows.
template <class F>
NativeFunction onRows(F operation) {
  return [operation](CallArgs& a) {
    // rows(a) runs inside withDataErrors, so a ScriptException from dataSet passes through
    // unchanged.
    withDataErrors([&] { operation(rows(a)); });
    return Value();
  };
}

}  // namespace

// By default every field may be changed; subclasses override this to protect fields.
bool DataSetObject::isReadOnly(const QString&) const { return false; }

// The message uses the component name; for example, a query named Q1 gives "The dataset of Q1 is
// no longer available".
void DataSetObject::raiseGone() const {
  throw ScriptException(QStringLiteral("EAccessViolation"),
                        QStringLiteral("The dataset of %1 is no longer available").arg(name()));
}

void DataSetObject::registerNavigation(HostRegistry& r, ClassInfo& c) {
  r.addMethod(c, QStringLiteral("procedure First"), onRows([](vd::data::TMemDataSet& d) { d.First(); }));
  r.addMethod(c, QStringLiteral("procedure Last"), onRows([](vd::data::TMemDataSet& d) { d.Last(); }));
  r.addMethod(c, QStringLiteral("procedure Next"), onRows([](vd::data::TMemDataSet& d) { d.Next(); }));
  r.addMethod(c, QStringLiteral("procedure Prior"), onRows([](vd::data::TMemDataSet& d) { d.Prior(); }));
  // Eof, Bof, RecordCount and FieldCount have getters only, so scripts cannot assign them.
  r.addProperty(c, QStringLiteral("property Eof: Boolean"), [](CallArgs& a) { return Value::fromBool(rows(a).Eof()); });
  r.addProperty(c, QStringLiteral("property Bof: Boolean"), [](CallArgs& a) { return Value::fromBool(rows(a).Bof()); });
  r.addProperty(c, QStringLiteral("property RecordCount: Integer"),
                [](CallArgs& a) { return Value::fromInt(rows(a).RecordCount()); });
  r.addProperty(c, QStringLiteral("property FieldCount: Integer"),
                [](CallArgs& a) { return Value::fromInt(rows(a).FieldCount()); });
  r.addMethod(c, QStringLiteral("function FieldByName(const FieldName: string): TField"), [](CallArgs& a) {
    auto* owner = a.selfAs<DataSetObject>();
    const QString fieldName = a.string(0);
    // The lookup's result is discarded. It only makes an unknown name fail now, as a script
    // exception, instead of on the field's first use.
    withDataErrors([&] { owner->dataSet().FieldByName(fieldName); });
    const ClassInfo* fieldClass = a.interpreter().registry().findClass(QStringLiteral("TField"));
    // The FieldObject retains owner and resolves fieldName again on each access.
    return Value::fromObject(new FieldObject(fieldClass, owner, fieldName));
  });
}

// These members use the same onRows wrapper, so errors the data layer raises for them reach
// scripts as EDatabaseError or Exception.
void DataSetObject::registerEditing(HostRegistry& r, ClassInfo& c) {
  r.addMethod(c, QStringLiteral("procedure Edit"), onRows([](vd::data::TMemDataSet& d) { d.Edit(); }));
  r.addMethod(c, QStringLiteral("procedure Append"), onRows([](vd::data::TMemDataSet& d) { d.Append(); }));
  r.addMethod(c, QStringLiteral("procedure Post"), onRows([](vd::data::TMemDataSet& d) { d.Post(); }));
  r.addMethod(c, QStringLiteral("procedure Cancel"), onRows([](vd::data::TMemDataSet& d) { d.Cancel(); }));
  r.addMethod(c, QStringLiteral("procedure Delete"), onRows([](vd::data::TMemDataSet& d) { d.Delete(); }));
}

}  // namespace vd::script
