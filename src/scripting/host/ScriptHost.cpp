#include "scripting/host/ScriptHost.h"

#include "data/Process.h"
#include "scripting/host/ComponentObject.h"
#include "scripting/host/DataFunctions.h"
#include "scripting/host/DateFunctions.h"
#include "scripting/host/DocumentFunctions.h"
#include "scripting/host/MailClasses.h"
#include "scripting/host/MessageFunctions.h"
#include "scripting/host/PageObject.h"
#include "scripting/host/QueryClasses.h"
#include "scripting/host/QueryObject.h"
#include "scripting/host/TableClass.h"
#include "scripting/host/TableObject.h"
#include "scripting/host/TextFunctions.h"

#include <QCoreApplication>
#include <QSettings>

namespace vd::script {

namespace {

// "." while a script runs; the separator the client configured afterwards,
// however the run ends.
class DecimalPointScope {
 public:
  explicit DecimalPointScope(FormatSettings& formats) : formats_(formats), saved_(formats.decimalSeparator) {
    formats_.decimalSeparator = QLatin1Char('.');
  }
  ~DecimalPointScope() { formats_.decimalSeparator = saved_; }
  DecimalPointScope(const DecimalPointScope&) = delete;
  DecimalPointScope& operator=(const DecimalPointScope&) = delete;

 private:
  FormatSettings& formats_;
  QChar saved_;
};

// The script object of a component that is replaced or goes away is cut off
// from what it stood for, so that a script that kept it gets an error.
void cutOff(const Value& old, const Value& replacement) {
  Object* object = old.isObject() ? old.object() : nullptr;
  const Object* next = replacement.isObject() ? replacement.object() : nullptr;
  if (object && object != next) object->destroy();
}

}  // namespace

ScriptHost::ScriptHost(vd::data::Process& process, HostSettings settings)
    : process_(process), settings_(std::move(settings)) {
  HostRegistry& registry = engine_.registry();
  ComponentObject::registerClass(registry);
  PageObject::registerClass(registry);
  QueryClasses::registerIn(*this);
  TableClass::registerIn(*this);
  MailClasses::registerIn(*this);
  DataFunctions::registerIn(*this);
  DateFunctions::registerIn(*this);
  MessageFunctions::registerIn(*this);
  TextFunctions::registerIn(*this);
  DocumentFunctions::registerIn(*this);
  setEventPump({});
  // the ceiling of one run's memory in bytes; without the setting, the engine's own
  bool ok = false;
  const qint64 memoryLimit = QSettings(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"))
                                 .value(QStringLiteral("Scripts/MemoriaMaxima"))
                                 .toLongLong(&ok);
  if (ok && memoryLimit > 0) engine_.setMemoryLimit(memoryLimit);
}

ScriptHost::~ScriptHost() {
  // what the viewer lent goes with it: nothing may reach it through a script value that lives on
  for (Component& c : components_) cutOff(c.object, Value::nilObject());
}

void ScriptHost::setEventPump(std::function<void()> pump) {
  if (!pump) {
    // Paints and timers run between statements of a long script, but not the user's
    // keys and clicks: a click could start another event of the same script while this
    // one is half way, so user input waits until the script returns.
    pump = [] {
      if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
  }
  engine_.setYieldCallback(std::move(pump));
}

void ScriptHost::setSource(const QString& source, const QString& fileName) { engine_.setSource(source, fileName); }

bool ScriptHost::ExisteMetodo(const QString& nombreComponente, const QString& nombreMetodo) const {
  const QString text = QStringLiteral("%1%2;").arg(nombreMetodo, nombreComponente);
  return engine_.source().contains(text, Qt::CaseSensitive);
}

void ScriptHost::runMain() {
  DecimalPointScope scope(engine_.formatSettings());
  engine_.run();
}

QVariant ScriptHost::runRoutine(const QString& name, const QVariantList& args) {
  DecimalPointScope scope(engine_.formatSettings());
  return engine_.call(name, args);
}

Value ScriptHost::runRoutineValue(const QString& name, const std::vector<Value>& args) {
  DecimalPointScope scope(engine_.formatSettings());
  return engine_.callValue(name, args);
}

void ScriptHost::sendCommand(const QString& message) const {
  if (callBack_) callBack_(message);
}

void ScriptHost::registerComponent(const QString& name, const Value& object) {
  const QString key = name.toLower();
  const Value& value = object.deref();
  const Object* obj = value.isObject() ? value.object() : nullptr;
  const QString className = obj ? obj->classInfo()->name() : QStringLiteral("TObject");
  forgetDataSet(key, obj);
  auto it = components_.find(key);
  if (it != components_.end()) {
    cutOff(it->object, value);
    it->object = value;
    if (it->className == className) return;  // the compiled script stays valid
    it->className = className;
  } else {
    components_.insert(key, Component{className, value});
  }
  engine_.registerVariable(name + QStringLiteral(": ") + className, [this, key] {
    const auto found = components_.constFind(key);
    return found == components_.constEnd() ? Value::nilObject() : found->object;
  });
}

void ScriptHost::unregisterComponent(const QString& name) {
  const QString key = name.toLower();
  forgetDataSet(key, nullptr);
  auto it = components_.find(key);
  if (it == components_.end()) return;
  cutOff(it->object, Value::nilObject());
  it->object = Value::nilObject();
}

Value ScriptHost::component(const QString& name) const {
  const auto it = components_.constFind(name.toLower());
  return it == components_.constEnd() ? Value::nilObject() : it->object;
}

void ScriptHost::forgetDataSet(const QString& key, const Object* next) {
  if (conjuntoDeDatos_ && key == conjuntoDeDatosName_.toLower() && next != conjuntoDeDatos_) {
    conjuntoDeDatos_ = nullptr;
    conjuntoDeDatosName_.clear();
  }
}

void ScriptHost::detachDataSet() {
  if (conjuntoDeDatos_) unregisterComponent(conjuntoDeDatosName_);
}

void ScriptHost::setDataSetComponent(DataSetObject* object, const QString& name) {
  const Value value = Value::fromObject(object);
  detachDataSet();
  registerComponent(name, value);
  conjuntoDeDatos_ = object;
  conjuntoDeDatosName_ = name;
}

void ScriptHost::SetConjuntoDeDatos(vd::data::TvdQuery& query, const QString& name) {
  const ClassInfo* cls = engine_.registry().findClass(QStringLiteral("TvdQuery"));
  setDataSetComponent(new QueryObject(cls, query, name), name);
}

void ScriptHost::SetConjuntoDeDatos(vd::data::TMemDataSet& table, const QString& name) {
  const ClassInfo* cls = engine_.registry().findClass(QStringLiteral("TvdTable"));
  setDataSetComponent(new TableObject(cls, table, name), name);
}

void ScriptHost::ClearConjuntoDeDatos() { detachDataSet(); }

void ScriptHost::SetPagina(ScriptPage* page) {
  const QString name = QStringLiteral("Pagina");
  pagina_ = page;
  if (!page) {
    unregisterComponent(name);
    return;
  }
  const ClassInfo* cls = engine_.registry().findClass(QStringLiteral("TTabSheet"));
  registerComponent(name, Value::fromObject(new PageObject(cls, *page)));
}

}  // namespace vd::script
