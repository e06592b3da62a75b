/*
 * Wraps the interpreter for a host: it keeps the source text, compiles it lazily into a Program
 * against the HostRegistry, allocates and initializes the global frame, and runs the main block or
 * named routines. Compilation is tied to the registry's generation counter, so any registration
 * after a compile makes the next use reparse and drop the globals. Each entry that executes script
 * code goes through guarded, which points display slot 0 at the globals, counts nested runs in
 * running_, applies the memory limit and turns ScriptException and bad_alloc into ScriptError
 * carrying the file name. toVariant and fromVariant convert between Value and QVariant.
 */
#include "scripting/engine/Engine.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/DateTimeMath.h"
#include "scripting/engine/Parser.h"
#include "scripting/engine/Program.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/SetData.h"
#include "scripting/engine/StdLibClasses.h"
#include "scripting/engine/StdLibDates.h"
#include "scripting/engine/StdLibFormats.h"
#include "scripting/engine/StdLibMath.h"
#include "scripting/engine/StdLibStrings.h"
#include "scripting/engine/StdLibSystem.h"
#include "scripting/engine/ValueList.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <new>
#include <optional>

namespace vd::script {

// interpreter_ is built from registry_, which the header declares first, so the registry exists
// before the interpreter uses it; the standard libraries then register into that same registry,
// and the formats library is bound to this interpreter's own FormatSettings.
Engine::Engine() : interpreter_(registry_) {
  StdLibSystem::registerIn(registry_);
  StdLibStrings::registerIn(registry_);
  StdLibMath::registerIn(registry_);
  StdLibDates::registerIn(registry_);
  StdLibClasses::registerIn(registry_);
  StdLibFormats::registerIn(registry_, interpreter_.formats());
}

Engine::~Engine() {
  // release script values before the types and classes they refer to
  globals_.reset();
}

void Engine::setSource(const QString& source, const QString& fileName) {
  if (running_ > 0) {
    // the running code belongs to the compiled source
    throw ScriptError(ScriptError::Kind::Runtime, QStringLiteral("The script cannot be replaced while it runs"),
                      SourcePos{});
  }
  source_ = source;
  fileName_ = fileName;
  // Dropping the program and globals and setting compiledGeneration_ to -1 makes the next use
  // reparse and rerun every global initializer.
  program_.reset();
  globals_.reset();
  globalsReady_ = false;
  compiledGeneration_ = -1;
}

void Engine::compile() { ensureCompiled(); }

void Engine::ensureCompiled() {
  // The program is reused only while the registry generation equals the one it was compiled
  // against; any registration since then forces a full reparse.
  if (program_ && compiledGeneration_ == registry_.generation()) return;
  if (program_ && running_ > 0) return;  // registrations made during a run take effect with the next one
  // Globals go first because their slot layout comes from the program; if the parse throws,
  // program_ stays null and the next call tries again.
  globals_.reset();
  globalsReady_ = false;
  program_.reset();
  try {
    Parser parser(registry_, source_);
    program_ = parser.parse();
  } catch (ScriptError& e) {
    // Compile errors get the file name here so their position can name the file.
    e.setFileName(fileName_);
    throw;
  }
  // Recorded only after a successful parse, so a failed compile never counts as current.
  compiledGeneration_ = registry_.generation();
}

void Engine::prepareGlobals() {
  ensureCompiled();
  if (globalsReady_) return;
  // qMax keeps at least one slot, so even a script without globals gets a real frame and
  // display[0] a non-null address.
  const int size = qMax(1, program_->globalFrameSize);
  globals_.reset(new Value[size_t(size)]);
  // display[0] is set before the initializers run so their expressions read and write this new
  // frame.
  interpreter_.display[0] = globals_.get();
  guarded([&] {
    // under the run's memory limit: a global static array may be as large as the script says
    for (const auto& [slot, type] : program_->globalSlots) globals_[size_t(slot)] = type->defaultValue();
    // Every slot first gets its type's default, then initializers run in order, each result
    // coerced to its declared type, so a later initializer can read an earlier global.
    for (const auto& [slot, init] : program_->globalInits)
      globals_[size_t(slot)] = Convert::coerce(init->type, Convert::unshared(init->eval(interpreter_)));
    return 0;
  });
  // Set only after guarded returns; if an initializer throws, globalsReady_ stays false and the
  // next call allocates and initializes the frame again.
  globalsReady_ = true;
}

ScriptError Engine::runtimeError(const ScriptException& e) const {
  ScriptError error(ScriptError::Kind::Runtime, e.message(), e.pos(), e.routine(), e.className());
  error.setFileName(fileName_);
  return error;
}

template <class F>
auto Engine::guarded(F&& body) -> decltype(body()) {
  // Runs body as one script run and returns its result. Nested runs (a host callback starting
  // another) are allowed: the stack is measured only at call depth zero, FormatSettings are saved
  // only by the outermost run, and Restore puts back display[0], the run counter and those
  // settings on every exit, normal or thrown.
  if (interpreter_.callDepth() == 0) interpreter_.measureStack();
  Value* const savedGlobals = interpreter_.display[0];
  interpreter_.display[0] = globals_.get();
  // what a script sets in FormatSettings lasts for its run: the host's settings are back afterwards
  std::optional<FormatSettings> savedFormats;
  if (running_ == 0) savedFormats = interpreter_.formats();
  struct Restore {
    Interpreter& in;
    Value* saved;
    int& running;
    std::optional<FormatSettings>& formats;
    ~Restore() {
      in.display[0] = saved;
      --running;
      if (formats) in.formats() = std::move(*formats);
    }
  } restore{interpreter_, savedGlobals ? savedGlobals : globals_.get(), running_, savedFormats};
  // Incremented after Restore exists, so its destructor's decrement always pairs with this
  // increment.
  ++running_;
  // The meter run is scoped to this call, so the limit covers what body allocates.
  const MemoryMeter::Run run(memoryLimit_);
  try {
    return body();
  } catch (const ScriptException& e) {
    // The script's message, position, routine and class name are carried into the ScriptError.
    throw runtimeError(e);
  } catch (const std::bad_alloc&) {
    // An allocation failure becomes a runtime error with class name EOutOfMemory and no source
    // position.
    ScriptError error(ScriptError::Kind::Runtime, QStringLiteral("Out of memory"), SourcePos{}, QString(),
                      QStringLiteral("EOutOfMemory"));
    error.setFileName(fileName_);
    throw error;
  }
}

bool Engine::hasMainBlock() {
  ensureCompiled();
  return program_->mainBody != nullptr;
}

bool Engine::hasRoutine(const QString& name) {
  ensureCompiled();
  // Routine tables are keyed by lower-case name; lowering the query is what makes the lookup
  // ignore letter case.
  return program_->globalRoutines.contains(name.toLower());
}

QStringList Engine::routineNames() {
  ensureCompiled();
  QStringList names;
  for (const Routine* r : std::as_const(program_->globalRoutines)) names << r->name;
  // Names keep their declared spelling but are sorted without regard to case.
  names.sort(Qt::CaseInsensitive);
  return names;
}

const TypeInfo* Engine::routineResultType(const QString& routine) {
  ensureCompiled();
  const Routine* r = program_->globalRoutines.value(routine.toLower());
  return r ? r->signature.resultType : nullptr;
}

void Engine::run() {
  prepareGlobals();
  if (!program_->mainBody) return;
  guarded([&] {
    // A HaltRequest ends the main block quietly; any other exception leaves through guarded as
    // ScriptError.
    try {
      program_->mainBody->exec(interpreter_);
    } catch (const HaltRequest&) {
    }
    return 0;
  });
}

Value Engine::callValue(const QString& routine, const std::vector<Value>& args) {
  prepareGlobals();
  const Routine* r = program_->globalRoutines.value(routine.toLower());
  if (!r)
    throw ScriptError(ScriptError::Kind::Runtime, QStringLiteral("Routine '%1' not found").arg(routine), SourcePos{});
  // Argument counts above the parameter count or below minArgs() are refused before any script
  // code runs, with the routine's own position.
  if (args.size() > r->signature.params.size() || int(args.size()) < r->signature.minArgs()) {
    ScriptError e(ScriptError::Kind::Runtime,
                  QStringLiteral("Routine '%1' takes %2 arguments, %3 given")
                      .arg(r->name)
                      .arg(r->signature.params.size())
                      .arg(args.size()),
                  r->pos);
    e.setFileName(fileName_);
    throw e;
  }
  return guarded([&] {
    try {
      return interpreter_.call(*r, args);
    } catch (const HaltRequest&) {
      // A halt inside the routine yields an empty Value instead of a result.
      return Value();
    }
  });
}

QVariant Engine::call(const QString& routine, const QVariantList& args) {
  std::vector<Value> values;
  values.reserve(size_t(args.size()));
  // fromVariant picks each Value kind from the QVariant's own type.
  for (const QVariant& a : args) values.push_back(fromVariant(a));
  // Looked up before the call so the result can be converted back; an unknown routine makes
  // callValue throw, so a null type does not reach the conversion.
  const TypeInfo* resultType = routineResultType(routine);
  const Value result = callValue(routine, values);
  // Conversion runs guarded because toVariant throws ScriptException on values nested too deep.
  return resultType ? guarded([&] { return toVariant(result, resultType); }) : QVariant();
}

const Program::Global* Engine::findGlobal(const QString& name) {
  // prepareGlobals makes sure the slot exists and holds its initialized value before it is read or
  // written.
  prepareGlobals();
  const auto it = program_->globals.constFind(name.toLower());
  // The pointer refers into program_ and is meant for immediate use; a recompile replaces the
  // program.
  return it == program_->globals.constEnd() ? nullptr : &it.value();
}

QVariant Engine::variable(const QString& name) {
  const Program::Global* g = findGlobal(name);
  return g ? guarded([&] { return toVariant(globals_[size_t(g->slot)], g->type); }) : QVariant();
}

namespace {

// A value as a debugger shows it; what has no plain form says what it is.
QVariant mostrable(const Value& value, const TypeInfo* type) {
  try {
    // Any conversion failure, such as the depth limit, becomes placeholder text, so one value
    // cannot break a whole debugger listing.
    return Engine::toVariant(value, type);
  } catch (...) {
    return QStringLiteral("(sin valor que mostrar)");
  }
}

}  // namespace

QList<QPair<QString, QVariant>> Engine::globalValues() {
  QList<QPair<QString, QVariant>> valores;
  // Neither compiles nor initializes: before the globals exist the list is empty.
  if (!program_ || !globals_) return valores;
  std::vector<const Program::Global*> orden;
  for (const Program::Global& g : std::as_const(program_->globals)) orden.push_back(&g);
  // Sorted by slot number because the globals table is keyed by name.
  std::sort(orden.begin(), orden.end(), [](auto* a, auto* b) { return a->slot < b->slot; });
  for (const Program::Global* g : orden) valores.append({g->name, mostrable(globals_[size_t(g->slot)], g->type)});
  return valores;
}

QList<QPair<QString, QVariant>> Engine::localValues() {
  QList<QPair<QString, QVariant>> valores;
  const Routine* r = interpreter_.currentRoutine();
  // The running routine's frame is found through the display entry at its nesting level; a level
  // out of range or an unset entry gives an empty list.
  if (!r || r->level >= Interpreter::MaxLevels || !interpreter_.display[r->level]) return valores;
  const Value* frame = interpreter_.display[r->level];
  for (const Routine::Variable& v : r->variables) {
    const Value& slot = frame[v.slot];
    // A by-reference variable holds a reference, so its target is shown; a null target shows as an
    // invalid QVariant.
    const Value* target = v.byReference ? slot.refTarget() : &slot;
    valores.append({v.name, target ? mostrable(*target, v.type) : QVariant()});
  }
  return valores;
}

QString Engine::currentRoutine() const { return interpreter_.routineName(); }

void Engine::setVariable(const QString& name, const QVariant& value) {
  const Program::Global* g = findGlobal(name);
  if (!g)
    throw ScriptError(ScriptError::Kind::Runtime, QStringLiteral("Variable '%1' not found").arg(name), SourcePos{});
  // The coercion to the global's declared type runs guarded, and the slot is assigned only after
  // it returns, so on a conversion error the old value stays.
  globals_[size_t(g->slot)] = guarded([&] { return Convert::coerce(g->type, fromVariant(value)); });
}

HostFunction& Engine::registerFunction(const QString& declaration, NativeFunction fn) {
  // Registry additions raise its generation, so the next use recompiles the script.
  return registry_.addFunction(declaration, std::move(fn));
}

HostVariable& Engine::registerVariable(const QString& declaration, std::function<Value()> get,
                                       std::function<void(const Value&)> set) {
  return registry_.addVariable(declaration, std::move(get), std::move(set));
}

ClassInfo& Engine::registerClass(const QString& name, const QString& parent) {
  return registry_.addClass(name, parent);
}

void Engine::setUi(ScriptUi* ui) { interpreter_.setUi(ui); }

void Engine::setYieldCallback(std::function<void()> callback, int interval) {
  interpreter_.setYieldCallback(std::move(callback), interval);
}

void Engine::setMaxCallDepth(int depth) { interpreter_.setMaxCallDepth(depth); }

QVariant Engine::toVariant(const Value& value, const TypeInfo* type) { return toVariant(value, type, 0); }

QVariant Engine::toVariant(const Value& value, const TypeInfo* type, int depth) {
  // the host's QVariant lists are built and freed recursively, so deeper values are refused
  if (depth > Limits::MaxConversionDepth)
    throw ScriptException(QStringLiteral("EStackOverflow"),
                          QStringLiteral("Value nested more than %1 levels deep").arg(Limits::MaxConversionDepth));
  // deref follows a reference, so a var parameter converts as its target.
  const Value& v = value.deref();
  switch (v.kind()) {
    case ValueKind::Empty:
    case ValueKind::Null: return QVariant();
    case ValueKind::Boolean: return v.asBool();
    case ValueKind::Integer:
      // Only types that fit in int become int: Cardinal (U32) reaches 4294967295 and Int64 goes
      // further, so they, and integers without a type, become qlonglong; a Byte 200 gives int 200,
      // a Cardinal 3000000000 gives qlonglong.
      if (type && type->kind == TypeKind::Integer && type->intSize != IntSize::S64 && type->intSize != IntSize::U32)
        return int(v.asInt());
      return qlonglong(v.asInt());
    case ValueKind::Double:
      // A double becomes QDateTime only when the static type is a TDateTime type; otherwise it
      // stays a number.
      if (type && type->isDateTime) return DateTimeMath::toQDateTime(v.asDouble());
      return v.asDouble();
    case ValueKind::Char: return QString(QChar(v.asChar()));
    case ValueKind::String: return v.asString();
    case ValueKind::Array: {
      QVariantList list;
      if (v.list()) {
        // Items get the array's element type when known; without it they convert with no type
        // hint.
        const TypeInfo* element = type && type->isArray() ? type->element : nullptr;
        for (const Value& item : v.list()->items) list << toVariant(item, element, depth + 1);
      }
      return list;
    }
    case ValueKind::Record: {
      QVariantMap map;
      // Fields pair with items by index, fields[i] with items[i]; without a record type the map
      // stays empty.
      if (type && type->kind == TypeKind::Record) {
        for (size_t i = 0; i < type->fields.size(); ++i)
          map.insert(type->fields[i].name, toVariant(v.list()->items[i], type->fields[i].type, depth + 1));
      }
      return map;
    }
    case ValueKind::Set: {
      QVariantList list;
      if (const SetData* set = v.setData()) {
        // A set becomes the list of its member ordinals from 0 to Capacity-1; missing set data
        // gives an empty list.
        for (int i = 0; i < SetData::Capacity; ++i) {
          if (set->contains(i)) list << i;
        }
      }
      return list;
    }
    case ValueKind::Object:
    // Objects and references have no QVariant form and fall through to an invalid QVariant.
    case ValueKind::Ref: break;
  }
  return QVariant();
}

Value Engine::fromVariant(const QVariant& value) {
  // An invalid QVariant gives an empty Value; every integer kind below becomes a 64-bit integer
  // and anything unlisted is taken as its string form.
  if (!value.isValid()) return Value();
  switch (value.metaType().id()) {
    case QMetaType::Bool: return Value::fromBool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return Value::fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Value::fromDouble(value.toDouble());
    case QMetaType::QChar: return Value::fromChar(value.toChar().unicode());
    case QMetaType::QDate: return Value::fromDouble(DateTimeMath::fromQDate(value.toDate()));
    case QMetaType::QDateTime: return Value::fromDouble(DateTimeMath::fromQDateTime(value.toDateTime()));
    // A time becomes a fraction of a day: 18:00 is 64800000 ms, and 64800000 / 86400000 = 0.75.
    case QMetaType::QTime: return Value::fromDouble(value.toTime().msecsSinceStartOfDay() / 86400000.0);
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
      const QVariantList items = value.toList();
      auto* list = new ValueList(items.size(), false);
      Value result = Value::fromList(ValueKind::Array, list);
      // Items convert recursively, so a nested QVariantList becomes a nested array and QStringList
      // lines become strings.
      for (qsizetype i = 0; i < items.size(); ++i) list->items[size_t(i)] = fromVariant(items.at(i));
      return result;
    }
    default: return Value::fromString(value.toString());
  }
}

}  // namespace vd::script
