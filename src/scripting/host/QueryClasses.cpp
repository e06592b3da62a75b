/*
 * Registers TvdQuery for scripts over the data layer's query, along with the field class. Each
 * script object owns its own TvdQuery bound to the host's process. Operations that can fail in the
 * data layer run inside withDataErrors, and navigation comes from DataSetObject.
 */
#include "scripting/host/QueryClasses.h"

#include "data/TvdQuery.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/host/DataErrors.h"
#include "scripting/host/FieldObject.h"
#include "scripting/host/QueryObject.h"
#include "scripting/host/ScriptHost.h"

namespace vd::script {

namespace {

vd::data::TvdQuery& query(CallArgs& a) { return a.selfAs<QueryObject>()->query(); }

template <class F>
NativeFunction onQuery(F operation) {
  // Wraps a void query operation as a script method that runs it inside withDataErrors and returns
  // an empty Value.
  return [operation](CallArgs& a) {
    vd::data::TvdQuery& q = query(a);
    withDataErrors([&] { operation(q, a); });
    return Value();
  };
}

}  // namespace

void QueryClasses::registerIn(ScriptHost& host) {
  HostRegistry& r = host.Scripter().registry();
  // The field class is registered here together with the query classes.
  FieldObject::registerClass(r);

  ClassInfo& c = r.addClass(QStringLiteral("TvdQuery"), QStringLiteral("TComponent"));
  // The constructor captures a raw pointer, so the host's process must outlive every query created
  // from scripts.
  vd::data::Process* process = &host.process();
  // the owner argument of component constructors is accepted and not used
  r.addConstructor(c, QStringLiteral("constructor Create(AOwner: TObject = nil)"), [process](CallArgs& a) {
    // The QueryObject takes ownership of the new query through the unique_ptr.
    return Value::fromObject(new QueryObject(a.targetClass(), std::make_unique<vd::data::TvdQuery>(*process)));
  });
  r.addMethod(c, QStringLiteral("procedure SetConnection(Id: Integer)"),
              onQuery([](vd::data::TvdQuery& q, CallArgs& a) { q.EstablecerConexion(int(a.integer(0))); }));
  r.addMethod(c, QStringLiteral("procedure Open"), onQuery([](vd::data::TvdQuery& q, CallArgs&) { q.Open(); }));
  r.addMethod(c, QStringLiteral("procedure Close"), onQuery([](vd::data::TvdQuery& q, CallArgs&) { q.Close(); }));
  r.addMethod(c, QStringLiteral("procedure ExecSQL"), onQuery([](vd::data::TvdQuery& q, CallArgs&) { q.ExecSQL(); }));
  DataSetObject::registerNavigation(r, c);
  // CommandTimeout is read and written without withDataErrors, unlike the methods above.
  r.addProperty(
      c, QStringLiteral("property CommandTimeout: Integer"),
      [](CallArgs& a) { return Value::fromInt(query(a).CommandTimeOut()); },
      [](CallArgs& a, const Value& v) { query(a).SetCommandTimeOut(int(Convert::toInt(v))); });
  r.addProperty(
      c, QStringLiteral("property SQL: string"), [](CallArgs& a) { return Value::fromString(query(a).SQL()); },
      [](CallArgs& a, const Value& v) {
        vd::data::TvdQuery& q = query(a);
        q.SetSQL(Convert::toString(v));
        // a new text is what the next ExecSQL runs, not the statement run before it
        q.Clear();
      });
  r.addProperty(
      c, QStringLiteral("property ParametrosConexion: string"),
      [](CallArgs& a) { return Value::fromString(query(a).ParametrosConexion()); },
      [](CallArgs& a, const Value& v) {
        vd::data::TvdQuery& q = query(a);
        const QString record = Convert::toString(v);
        // Only the setter goes through withDataErrors; reading the parameters is a plain call.
        withDataErrors([&] { q.SetParametrosConexion(record); });
      });
}

}  // namespace vd::script
