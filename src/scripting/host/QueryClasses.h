#pragma once

namespace vd::script {

class ScriptHost;

// TField and TvdQuery, the query facade of the data layer as scripts use it:
//   Q := TvdQuery.Create; Q.SetConnection(5); Q.SQL := 'select ...'; Q.Open;
//   while not Q.Eof do begin ... Q.FieldByName('Nombre').AsString ...; Q.Next; end;
//   Q.Free;
class QueryClasses {
 public:
  static void registerIn(ScriptHost& host);
};

}  // namespace vd::script
