#pragma once

namespace vd::script {

class ScriptHost;

// TvdTable, an in-memory table that scripts fill from a table text and walk
// like a query:
//   T := TvdTable.Create; T.LoadFromString(Texto); ... T.SaveToString(Texto); T.Free;
class TableClass {
 public:
  static void registerIn(ScriptHost& host);
};

}  // namespace vd::script
