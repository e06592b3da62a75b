/*
 * Gives scripts a TField object that names a field of a dataset object instead of holding the
 * field itself. Each access goes through field(), which checks that the owner is alive and looks
 * the field up by name in its current dataset. Writes go through writableField(), which also asks
 * the owner whether the field is read-only. The Value property maps date columns to and from OLE
 * day numbers.
 */
#include "scripting/host/FieldObject.h"

#include "data/MemColumn.h"
#include "data/OleDate.h"
#include "data/TField.h"
#include "data/TMemDataSet.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/Engine.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/host/DataErrors.h"
#include "scripting/host/DataSetObject.h"

namespace vd::script {

using vd::data::TField;

FieldObject::FieldObject(const ClassInfo* classInfo, DataSetObject* owner, const QString& fieldName)
    : Object(classInfo), owner_(owner), fieldName_(fieldName) {
  // The retain is held for the FieldObject's lifetime and balanced by the release in the
  // destructor, so owner_ can still be queried after the script frees the dataset object.
  owner_->retain();
}

FieldObject::~FieldObject() { owner_->release(); }

TField& FieldObject::field() const {
  // A freed owner is reported here, before dataSet is called on it.
  if (owner_->isDestroyed())
    throw ScriptException(QStringLiteral("EAccessViolation"),
                          QStringLiteral("Field '%1' belongs to a freed object").arg(fieldName_));
  // The lookup runs on every access; an unknown name becomes a script exception.
  return withDataErrors([&]() -> TField& { return owner_->dataSet().FieldByName(fieldName_); });
}

TField& FieldObject::writableField() const {
  TField& f = field();
  // The field lookup runs first, so a missing field is reported ahead of the read-only check.
  if (owner_->isReadOnly(fieldName_))
    throw ScriptException(QStringLiteral("EDatabaseError"),
                          QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
  return f;
}

namespace {

FieldObject* self(CallArgs& a) { return a.selfAs<FieldObject>(); }

// Date columns are recognised by the storage their data type maps to, not by the type itself.
bool keepsDates(const TField& f) { return vd::data::storageOf(f.DataType()) == vd::data::MemStorage::DateTime; }

// A script value as the field stores it: day numbers become dates in date columns.
QVariant fieldValueOf(const TField& f, const Value& value) {
  // deref comes first, so the checks below see the value referred to.
  const Value& v = value.deref();
  // Empty and null script values both store a null QVariant.
  if (v.isEmpty() || v.isNull()) return QVariant();
  // In a date column a number is read as an OLE day number and stored as a date-time. Other values
  // go through Engine::toVariant.
  if (keepsDates(f) && v.isNumber()) return vd::data::fromOleDate(Convert::toDouble(v));
  return Engine::toVariant(v, nullptr);
}

Value scriptValueOf(const TField& f) {
  // A null field gives a script null, unlike AsDateTime, which gives 0.
  if (f.IsNull()) return Value::null();
  // Date columns return day numbers rather than the variant date, to match how fieldValueOf reads
  // them back.
  if (keepsDates(f)) return Value::fromDouble(vd::data::toOleDate(f.AsDateTime()));
  return Engine::fromVariant(f.Value());
}

// A property whose getter reads the field and whose setter stores a converted value.
void addValueProperty(HostRegistry& r, ClassInfo& c, const char* declaration, Value (*get)(const TField&),
                      QVariant (*convert)(const TField&, const Value&)) {
  // Every property made here has a setter, and each write goes through writableField, so read-only
  // fields refuse all of them.
  r.addProperty(
      c, QString::fromLatin1(declaration), [get](CallArgs& a) { return get(self(a)->field()); },
      [convert](CallArgs& a, const Value& v) {
        // The read-only check happens outside withDataErrors, so its EDatabaseError is thrown as
        // is.
        TField& f = self(a)->writableField();
        withDataErrors([&] { f.SetValue(convert(f, v)); });
      });
}

}  // namespace

void FieldObject::registerClass(HostRegistry& r) {
  ClassInfo& c = r.addClass(QStringLiteral("TField"));
  auto asString = [](const TField& f) { return Value::fromString(f.AsString()); };
  // AsString and Text share both functions, so they read and write the same way.
  auto stringValue = [](const TField&, const Value& v) { return QVariant(Convert::toString(v)); };
  addValueProperty(r, c, "property AsString: string", asString, stringValue);
  addValueProperty(r, c, "property Text: string", asString, stringValue);
  addValueProperty(
      r, c, "property AsInteger: Integer", [](const TField& f) { return Value::fromInt(f.AsInteger()); },
      [](const TField&, const Value& v) { return QVariant(Convert::toInt(v)); });
  // AsLargeInt writes through the same Convert::toInt as AsInteger; only the getters differ.
  addValueProperty(
      r, c, "property AsLargeInt: Int64", [](const TField& f) { return Value::fromInt(f.AsLargeInt()); },
      [](const TField&, const Value& v) { return QVariant(Convert::toInt(v)); });
  auto asFloat = [](const TField& f) { return Value::fromDouble(f.AsFloat()); };
  auto floatValue = [](const TField&, const Value& v) { return QVariant(Convert::toDouble(v)); };
  addValueProperty(r, c, "property AsFloat: Double", asFloat, floatValue);
  // AsCurrency reads and writes exactly like AsFloat, as a double.
  addValueProperty(r, c, "property AsCurrency: Currency", asFloat, floatValue);
  addValueProperty(
      r, c, "property AsBoolean: Boolean", [](const TField& f) { return Value::fromBool(f.AsBoolean()); },
      [](const TField&, const Value& v) { return QVariant(Convert::toBool(v)); });
  // A null field reads as 0.0 here. The setter always stores a date-time, even for 0.
  addValueProperty(
      r, c, "property AsDateTime: TDateTime",
      [](const TField& f) { return Value::fromDouble(f.IsNull() ? 0.0 : vd::data::toOleDate(f.AsDateTime())); },
      [](const TField&, const Value& v) { return QVariant(vd::data::fromOleDate(Convert::toDouble(v))); });
  addValueProperty(r, c, "property Value: Variant", scriptValueOf, fieldValueOf);

  // Only DisplayLabel and Visible below have setters. They use field() instead of writableField,
  // so read-only fields still accept them.
  r.addProperty(c, QStringLiteral("property IsNull: Boolean"),
                [](CallArgs& a) { return Value::fromBool(self(a)->field().IsNull()); });
  r.addProperty(c, QStringLiteral("property FieldName: string"),
                [](CallArgs& a) { return Value::fromString(self(a)->field().FieldName()); });
  r.addProperty(c, QStringLiteral("property Size: Integer"),
                [](CallArgs& a) { return Value::fromInt(self(a)->field().Size()); });
  r.addProperty(c, QStringLiteral("property Index: Integer"),
                [](CallArgs& a) { return Value::fromInt(self(a)->field().Index()); });
  r.addProperty(
      c, QStringLiteral("property DisplayLabel: string"),
      [](CallArgs& a) { return Value::fromString(self(a)->field().DisplayLabel()); },
      [](CallArgs& a, const Value& v) { self(a)->field().SetDisplayLabel(Convert::toString(v)); });
  r.addProperty(
      c, QStringLiteral("property Visible: Boolean"),
      [](CallArgs& a) { return Value::fromBool(self(a)->field().Visible()); },
      [](CallArgs& a, const Value& v) { self(a)->field().SetVisible(Convert::toBool(v)); });
  // Clear goes through writableField, so read-only fields refuse it just as they refuse the value
  // setters.
  r.addMethod(c, QStringLiteral("procedure Clear"), [](CallArgs& a) {
    TField& f = self(a)->writableField();
    withDataErrors([&] { f.Clear(); });
    return Value();
  });
}

}  // namespace vd::script
