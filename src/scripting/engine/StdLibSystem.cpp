/*
 * Registers the core runtime that scripts see with a HostRegistry: TObject's base methods, the
 * Exception class with a table of descendant exception classes, Variant tests, ordinal and set
 * helpers, message and input dialogs, and a few global constants. registerIn is the only entry
 * point and calls the group helpers one after another. Each host routine is a lambda that reads
 * its arguments from CallArgs, writes var parameters back with setVar, and returns a Value, with
 * an empty Value for procedures. The dialog routines reach the user only through a.ui(), so the
 * interpreter's ScriptUi decides how a dialog is shown.
 */
#include "scripting/engine/StdLibSystem.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/ExceptionObject.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/ScriptUi.h"
#include "scripting/engine/SetData.h"
#include "scripting/engine/TextFormatter.h"
#include "scripting/engine/ValueList.h"

#include <QThread>
#include <algorithm>

namespace vd::script {

namespace {

// Returns a copy of the items of an array argument after dereferencing it. Any non-array, or an
// array with no list, yields an empty vector, so CreateFmt then formats with no arguments.
std::vector<Value> openArray(const Value& v) {
  const Value& a = v.deref();
  if (a.kind() == ValueKind::Array && a.list()) return a.list()->items;
  return {};
}

void registerObject(HostRegistry& r) {
  // The pointer from editClass is dereferenced without a check, so TObject must already exist in
  // the registry when registerIn runs.
  ClassInfo& object = *r.editClass(QStringLiteral("TObject"));
  // Builds the object for targetClass rather than a fixed class, so a descendant reached through
  // Create gets its own class info.
  r.addConstructor(object, QStringLiteral("constructor Create"),
                   [](CallArgs& a) { return Value::fromObject(new Object(a.targetClass())); });
  // Free and Destroy both destroy the object but leave the script variable pointing at it. Only
  // FreeAndNil also clears the variable.
  r.addMethod(object, QStringLiteral("procedure Free"), [](CallArgs& a) {
    a.self()->destroy();
    return Value();
  });
  r.addMethod(object, QStringLiteral("procedure Destroy"), [](CallArgs& a) {
    a.self()->destroy();
    return Value();
  });
  r.addMethod(object, QStringLiteral("function ClassName: string"),
              [](CallArgs& a) { return Value::fromString(a.self()->classInfo()->name()); });
  r.addMethod(object, QStringLiteral("function InheritsFrom(const AClassName: string): Boolean"), [](CallArgs& a) {
    const QString name = a.string(0);
    // Walks from the object's own class up through its parents, comparing names without case. For
    // example, an EZeroDivide object asked about 'emathError' matches at its parent.
    for (const ClassInfo* c = a.self()->classInfo(); c; c = c->parent()) {
      if (c->name().compare(name, Qt::CaseInsensitive) == 0) return Value::fromBool(true);
    }
    return Value::fromBool(false);
  });
  r.addFunction(QStringLiteral("procedure FreeAndNil(var Obj: TObject)"), [](CallArgs& a) {
    // Destroys only a non-nil object but always stores nil, so a second FreeAndNil on the same
    // variable does nothing.
    if (Object* o = a.object(0)) o->destroy();
    a.setVar(0, Value::nilObject());
    return Value();
  });
}

void registerExceptions(HostRegistry& r) {
  ClassInfo& exception = r.addClass(QStringLiteral("Exception"));
  r.addConstructor(exception, QStringLiteral("constructor Create(const Msg: string)"),
                   [](CallArgs& a) { return Value::fromObject(new ExceptionObject(a.targetClass(), a.string(0))); });
  r.addConstructor(exception, QStringLiteral("constructor CreateFmt(const Msg: string; const Args: array of const)"),
                   [](CallArgs& a) {
                     // Formats the message with the caller's format settings before the object is
                     // built, so Message already holds the final text.
                     const QString text = TextFormatter::format(a.string(0), openArray(a[1]), a.formats());
                     return Value::fromObject(new ExceptionObject(a.targetClass(), text));
                   });
  r.addProperty(
      exception, QStringLiteral("property Message: string"),
      [](CallArgs& a) { return Value::fromString(a.selfAs<ExceptionObject>()->message); },
      [](CallArgs& a, const Value& v) { a.selfAs<ExceptionObject>()->message = Convert::toString(v); });
  // the classes the library and the interpreter raise, and common ones scripts name
  const std::pair<const char*, const char*> classes[] = {
      {"EAbort", "Exception"},
      {"EConvertError", "Exception"},
      {"EMathError", "Exception"},
      {"EZeroDivide", "EMathError"},
      {"EInvalidOp", "EMathError"},
      {"EOverflow", "EMathError"},
      {"EIntError", "Exception"},
      {"EDivByZero", "EIntError"},
      {"ERangeError", "EIntError"},
      {"EIntOverflow", "EIntError"},
      {"EVariantError", "Exception"},
      {"EAccessViolation", "Exception"},
      {"EInvalidCast", "Exception"},
      {"EListError", "Exception"},
      {"EStringListError", "EListError"},
      {"EStackOverflow", "Exception"},
      {"EScriptError", "Exception"},
      {"EInOutError", "Exception"},
      {"EInvalidArgument", "EMathError"},
      {"EOutOfMemory", "Exception"},
      {"EArgumentException", "Exception"},
      {"EDatabaseError", "Exception"},
  };
  // Each parent appears in the table above its children (EMathError before EZeroDivide, EIntError
  // before EDivByZero, EListError before EStringListError), so registration follows that order.
  for (const auto& [name, parent] : classes) r.addClass(QString::fromLatin1(name), QString::fromLatin1(parent));
  r.addFunction(QStringLiteral("procedure Abort"), [](CallArgs&) -> Value {
    // Abort raises an ordinary script exception of class EAbort, which carries a fixed message.
    throw ScriptException(QStringLiteral("EAbort"), QStringLiteral("Operation aborted"));
  });
  r.addFunction(QStringLiteral("procedure Halt(ExitCode: Integer = 0)"),
                [](CallArgs& a) -> Value { throw HaltRequest{int(a.integer(0))}; });
}

void registerVariants(HostRegistry& r) {
  // Null and Unassigned are different values: Null is Value::null(), while Unassigned is a default
  // Value, which the isEmpty tests below look for.
  r.addFunction(QStringLiteral("function Null: Variant"), [](CallArgs&) { return Value::null(); });
  r.addFunction(QStringLiteral("function Unassigned: Variant"), [](CallArgs&) { return Value(); });
  r.addFunction(QStringLiteral("function VarIsNull(const V: Variant): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a[0].deref().isNull()); });
  r.addFunction(QStringLiteral("function VarIsEmpty(const V: Variant): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a[0].deref().isEmpty()); });
  // VarIsClear gives the same answer as VarIsEmpty.
  r.addFunction(QStringLiteral("function VarIsClear(const V: Variant): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a[0].deref().isEmpty()); });
  r.addFunction(QStringLiteral("function VarToStr(const V: Variant): string"), [](CallArgs& a) {
    const Value& v = a[0].deref();
    // A Null variant turns into an empty string instead of being converted.
    return Value::fromString(v.isNull() ? QString() : Convert::toString(v));
  });
  r.addFunction(QStringLiteral("function VarToStrDef(const V: Variant; const ADefault: string): string"),
                [](CallArgs& a) {
                  const Value& v = a[0].deref();
                  // The default is used for both Null and Unassigned. Any other value, including
                  // one whose text would be empty, is converted.
                  return Value::fromString(v.isNull() || v.isEmpty() ? a.string(1) : Convert::toString(v));
                });
  r.addFunction(QStringLiteral("function VarIsNumeric(const V: Variant): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a[0].deref().isNumber()); });
  r.addFunction(QStringLiteral("function VarIsStr(const V: Variant): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a[0].deref().isText()); });
  r.addFunction(QStringLiteral("function Assigned(const P: Variant): Boolean"), [](CallArgs& a) {
    const Value& v = a[0].deref();
    // An object counts as assigned only when it is non-nil, and an array only when it has a list.
    // Any other value counts unless it is Unassigned or Null.
    if (v.isObject()) return Value::fromBool(v.object() != nullptr);
    if (v.kind() == ValueKind::Array) return Value::fromBool(v.list() != nullptr);
    return Value::fromBool(!v.isEmpty() && !v.isNull());
  });
}

void registerOrdinals(HostRegistry& r) {
  r.addFunction(QStringLiteral("function Chr(X: Integer): Char"),
                [](CallArgs& a) { return Value::fromChar(char16_t(a.integer(0))); });
  r.addFunction(QStringLiteral("function Odd(X: Int64): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a.integer(0) & 1); });
  r.addFunction(QStringLiteral("procedure Include(var S: Variant; Element: Variant)"), [](CallArgs& a) {
    // Builds a fresh set and copies the old bits into it instead of changing the old set in place,
    // so other values that share the old set are unchanged.
    auto* set = new SetData;
    Value result = Value::fromSet(set);
    if (const SetData* old = a[0].deref().setData()) std::copy(old->bits, old->bits + 4, set->bits);
    const qint64 e = Convert::toOrdinal(a[1]);
    // An element outside 0..Capacity-1 raises ERangeError before setVar runs, so the variable
    // keeps its old set.
    if (e < 0 || e >= SetData::Capacity)
      throw ScriptException(QStringLiteral("ERangeError"), QStringLiteral("Range check error"));
    set->insert(e);
    a.setVar(0, result);
    return Value();
  });
  r.addFunction(QStringLiteral("procedure Exclude(var S: Variant; Element: Variant)"), [](CallArgs& a) {
    auto* set = new SetData;
    Value result = Value::fromSet(set);
    if (const SetData* old = a[0].deref().setData()) std::copy(old->bits, old->bits + 4, set->bits);
    const qint64 e = Convert::toOrdinal(a[1]);
    // Unlike Include, an element out of range is ignored silently, and the copied set is still
    // written back.
    if (e >= 0 && e < SetData::Capacity) set->remove(e);
    a.setVar(0, result);
    return Value();
  });
  r.addFunction(QStringLiteral("procedure Sleep(Milliseconds: Integer)"), [](CallArgs& a) {
    // Clamps the delay to 0..60000 ms: a negative value sleeps 0 ms and 90000 sleeps 60000. It
    // blocks the thread running the script.
    QThread::msleep(ulong(qBound(qint64(0), qint64(a.integer(0)), qint64(60000))));
    return Value();
  });
}

void registerDialogs(HostRegistry& r) {
  r.addEnum(QStringLiteral("TMsgDlgType"),
            {QStringLiteral("mtWarning"), QStringLiteral("mtError"), QStringLiteral("mtInformation"),
             QStringLiteral("mtConfirmation"), QStringLiteral("mtCustom")});
  r.addEnum(
      QStringLiteral("TMsgDlgBtn"),
      {QStringLiteral("mbYes"), QStringLiteral("mbNo"), QStringLiteral("mbOK"), QStringLiteral("mbCancel"),
       QStringLiteral("mbAbort"), QStringLiteral("mbRetry"), QStringLiteral("mbIgnore"), QStringLiteral("mbAll"),
       QStringLiteral("mbNoToAll"), QStringLiteral("mbYesToAll"), QStringLiteral("mbHelp"), QStringLiteral("mbClose")});
  r.addSetType(QStringLiteral("TMsgDlgButtons"), QStringLiteral("TMsgDlgBtn"));
  // Makes a set value from button enumerators. The resulting constants are typed TMsgDlgButtons,
  // so scripts can pass them straight to MessageDlg.
  auto buttons = [](std::initializer_list<ScriptUi::Button> list) {
    auto* set = new SetData;
    for (ScriptUi::Button b : list) set->insert(b);
    return Value::fromSet(set);
  };
  using B = ScriptUi::Button;
  r.addConstant(QStringLiteral("mbYesNoCancel"), buttons({B::Yes, B::No, B::Cancel}), QStringLiteral("TMsgDlgButtons"));
  r.addConstant(QStringLiteral("mbYesNo"), buttons({B::Yes, B::No}), QStringLiteral("TMsgDlgButtons"));
  r.addConstant(QStringLiteral("mbOKCancel"), buttons({B::Ok, B::Cancel}), QStringLiteral("TMsgDlgButtons"));
  r.addConstant(QStringLiteral("mbAbortRetryIgnore"), buttons({B::Abort, B::Retry, B::Ignore}),
                QStringLiteral("TMsgDlgButtons"));
  r.addConstant(QStringLiteral("mbAbortIgnore"), buttons({B::Abort, B::Ignore}), QStringLiteral("TMsgDlgButtons"));
  // Modal result names are exposed as plain Integer constants holding ScriptUi's result codes,
  // which is what MessageDlg returns.
  const std::pair<const char*, int> results[] = {
      {"mrNone", ScriptUi::None},
      {"mrOk", ScriptUi::ResultOk},
      {"mrCancel", ScriptUi::ResultCancel},
      {"mrAbort", ScriptUi::ResultAbort},
      {"mrRetry", ScriptUi::ResultRetry},
      {"mrIgnore", ScriptUi::ResultIgnore},
      {"mrYes", ScriptUi::ResultYes},
      {"mrNo", ScriptUi::ResultNo},
      {"mrAll", ScriptUi::ResultAll},
      {"mrNoToAll", ScriptUi::ResultNoToAll},
      {"mrYesToAll", ScriptUi::ResultYesToAll},
      {"mrClose", ScriptUi::ResultClose},
  };
  for (const auto& [name, value] : results)
    r.addConstant(QString::fromLatin1(name), Value::fromInt(value), QStringLiteral("Integer"));

  r.addFunction(QStringLiteral("procedure ShowMessage(const Msg: string)"), [](CallArgs& a) {
    a.ui().showMessage(a.string(0));
    return Value();
  });
  r.addFunction(QStringLiteral("function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; "
                               "HelpCtx: Integer = 0): Integer"),
                [](CallArgs& a) {
                  // Turns the button set into a bitmask in which element b sets bit b, and only
                  // elements 0..31 are looked at. For example, elements 0 and 2 give 0b101 = 5. A
                  // missing set leaves the mask at 0.
                  unsigned mask = 0;
                  if (const SetData* set = a[2].deref().setData()) {
                    for (int b = 0; b < 32; ++b) {
                      if (set->contains(b)) mask |= 1u << b;
                    }
                  }
                  // Clamps the dialog type to 0..4, the five TMsgDlgType values, so an
                  // out-of-range ordinal can't make an invalid MessageType.
                  const auto type = ScriptUi::MessageType(qBound(qint64(0), qint64(a.integer(1)), qint64(4)));
                  return Value::fromInt(a.ui().messageDialog(a.string(0), type, mask));
                });
  r.addFunction(QStringLiteral("function InputBox(const ACaption, APrompt, ADefault: string): string"),
                [](CallArgs& a) {
                  QString value = a.string(2);
                  // inputQuery may change value even when it returns false, so the default is
                  // restored on cancel.
                  if (!a.ui().inputQuery(a.string(0), a.string(1), value)) value = a.string(2);
                  return Value::fromString(value);
                });
  r.addFunction(QStringLiteral("function InputQuery(const ACaption, APrompt: string; var Value: string): Boolean"),
                [](CallArgs& a) {
                  QString value = a.string(2);
                  const bool ok = a.ui().inputQuery(a.string(0), a.string(1), value);
                  // The var parameter is written only when the user confirms. On cancel it keeps
                  // its old text and the function returns False.
                  if (ok) a.setVar(2, Value::fromString(value));
                  return Value::fromBool(ok);
                });
}

}  // namespace

// Registers the groups in a fixed order: TObject first, then Exception, which addClass creates
// before its descendants are added.
void StdLibSystem::registerIn(HostRegistry& registry) {
  registerObject(registry);
  registerExceptions(registry);
  registerVariants(registry);
  registerOrdinals(registry);
  registerDialogs(registry);
  registry.addConstant(QStringLiteral("True"), Value::fromBool(true), QStringLiteral("Boolean"));
  registry.addConstant(QStringLiteral("False"), Value::fromBool(false), QStringLiteral("Boolean"));
  // MaxInt and MaxLongInt are both 2^31 − 1.
  registry.addConstant(QStringLiteral("MaxInt"), Value::fromInt(2147483647), QStringLiteral("Integer"));
  registry.addConstant(QStringLiteral("MaxLongInt"), Value::fromInt(2147483647), QStringLiteral("Integer"));
  // Both line break constants are a single "\n" on every platform.
  registry.addConstant(QStringLiteral("sLineBreak"), Value::fromString(QStringLiteral("\n")), QStringLiteral("string"));
  registry.addConstant(QStringLiteral("LineEnding"), Value::fromString(QStringLiteral("\n")), QStringLiteral("string"));
}

}  // namespace vd::script
