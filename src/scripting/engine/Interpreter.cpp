/*
 * Implements the run-time steps of the interpreter that are not inline: the yield countdown,
 * growth of the chunked frame stack, the depth and stack-address checks, host calls with argument
 * values, and placing exceptions at source positions. The path of a host call is call, which
 * builds a heap frame and coerces arguments, then invoke, then the inline run, which installs the
 * frame in the display. nextChunk is reached only from FrameScope when the current chunk has no
 * room. measureStack sets the address limit that run compares against.
 */
#include "scripting/engine/Interpreter.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/ExceptionObject.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Routine.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/TypeInfo.h"

#include <memory>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace vd::script {

Interpreter::Interpreter(HostRegistry& registry)
    : registry_(registry), ui_(&silentUi_), random_(std::random_device{}()) {}

Interpreter::~Interpreter() = default;

void Interpreter::setUi(ScriptUi* ui) { ui_ = ui ? ui : &silentUi_; }

void Interpreter::setYieldCallback(std::function<void()> callback, int interval) {
  yield_ = std::move(callback);
  // A null callback turns ticking off with interval 0; otherwise the interval is at least 1, so at
  // worst every statement yields.
  yieldInterval_ = yield_ ? qMax(1, interval) : 0;
  countdown_ = yieldInterval_;
}

void Interpreter::runYield() {
  // The countdown is reset before the callback runs, so the next yield still comes a full interval
  // later if the callback throws.
  countdown_ = yieldInterval_;
  yield_();
}

void Interpreter::nextChunk(size_t size) {
  constexpr size_t ChunkValues = 4096;
  // With no chunks yet the first is index 0; chunk_ also starts at 0, so the empty test is what
  // tells the two cases apart.
  const size_t next = chunks_.empty() ? 0 : chunk_ + 1;
  // the chunks after the current one hold no frame
  if (next < chunks_.size() && chunks_[next].size < size) chunks_.resize(next);
  if (next == chunks_.size()) {
    // A too-small next chunk is dropped with all after it, and a new one of at least 4096 values
    // is appended; a 5000-value frame gets a 5000-value chunk, a 10-value frame a 4096-value one.
    const size_t n = qMax(size, ChunkValues);
    // Each chunk's values live in their own array, so growing chunks_ moves only the owning
    // pointers and frames already handed out keep their addresses.
    chunks_.push_back(FrameChunk{std::make_unique<Value[]>(n), n});
  }
  chunk_ = next;
  frameTop_ = chunks_[next].values.get();
  frameEnd_ = frameTop_ + chunks_[next].size;
}

void Interpreter::tooDeep() const {
  // The message names the limit only when call depth caused the stop; otherwise run found the
  // stack address below stackLimit_.
  if (callDepth_ >= maxCallDepth_) {
    throw ScriptException(QStringLiteral("EStackOverflow"),
                          QStringLiteral("Stack overflow: more than %1 nested routine calls").arg(maxCallDepth_));
  }
  throw ScriptException(QStringLiteral("EStackOverflow"),
                        QStringLiteral("Stack overflow: routine calls nested too deeply"));
}

void Interpreter::measureStack() {
#if defined(__linux__)
  const unsigned long thread = static_cast<unsigned long>(pthread_self());
  // Measured once per thread; calls on the same thread keep the limit already found.
  if (stackLimit_ && thread == stackThread_) return;
  stackThread_ = thread;
  stackLimit_ = nullptr;
  pthread_attr_t attr;
  // If the attributes cannot be read, stackLimit_ stays null, the address test in run never fires
  // and only the call depth guards.
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &low, &size) == 0 && low && size > 0) {
    // keep a reserve for the deepest expression a single call can evaluate
    const size_t reserve = qMin<size_t>(size / 4, 1024 * 1024);
    stackLimit_ = static_cast<const char*>(low) + reserve;
  }
  pthread_attr_destroy(&attr);
#endif
}

Value Interpreter::invoke(const Routine& routine, Value* frame) {
  run(routine, frame);
  // The result is moved out of its slot; a routine with resultSlot below 0 gives an empty Value.
  return routine.resultSlot >= 0 ? std::move(frame[routine.resultSlot]) : Value();
}

Value Interpreter::call(const Routine& routine, const std::vector<Value>& args) {
  // At least one value, so the frame pointer is valid even for a routine with no slots.
  std::unique_ptr<Value[]> frame(new Value[size_t(qMax(1, routine.frameSize))]);
  // Sized once and never resized, so the references made into it stay valid until invoke returns.
  std::vector<Value> temporaries(routine.signature.params.size());
  for (size_t i = 0; i < routine.signature.params.size(); ++i) {
    const Signature::Param& p = routine.signature.params[i];
    // A missing argument takes the declared default, else its type's default; extra arguments are
    // ignored.
    Value arg = i < args.size() ? args[i] : (p.hasDefault ? p.defaultValue : p.type->defaultValue());
    arg = Convert::coerce(p.type, std::move(arg));
    if (p.byReference()) {
      temporaries[i] = std::move(arg);
      // What the routine writes through this reference goes to the temporary, which is dropped
      // when call returns.
      frame[routine.paramSlots[i]] = Value::makeRef(&temporaries[i], nullptr);
    } else {
      frame[routine.paramSlots[i]] = std::move(arg);
    }
  }
  for (const auto& [slot, type] : routine.localSlots) frame[slot] = type->defaultValue();
  return invoke(routine, frame.get());
}

void Interpreter::annotate(ScriptException& e, SourcePos pos) const {
  // Only the first annotation sticks, so the innermost position survives as the exception travels
  // outward.
  if (!e.hasPosition()) e.setPosition(pos, routineName());
}

void Interpreter::annotateStatement(ScriptException& e, SourcePos pos) const {
  // An exception flagged this way takes the statement's place even over an earlier one, and the
  // flag is cleared so outer statements leave it alone.
  if (e.placedAtStatement()) {
    e.setPosition(pos, routineName());
    e.setPlacedAtStatement(false);
    return;
  }
  annotate(e, pos);
}

void Interpreter::raise(const QString& className, const QString& message, SourcePos pos) const {
  ScriptException e(className, message);
  e.setPosition(pos, routineName());
  throw e;
}

Value Interpreter::exceptionObject(ScriptException& e) {
  // An existing object is reused, so repeated requests and re-raises see the same script object.
  if (e.object().isObject() && e.object().object()) return e.object();
  const ClassInfo* cls = registry_.findClass(e.className());
  // An unregistered class name falls back to the Exception class.
  if (!cls) cls = registry_.findClass(QStringLiteral("Exception"));
  Value object = Value::fromObject(new ExceptionObject(cls, e.message()));
  e.setObject(object);
  return object;
}

QString Interpreter::routineName() const { return current_ ? current_->name : QString(); }

}  // namespace vd::script
