#pragma once

#include "data/Process.h"
#include "data/TvdQuery.h"

#include <QString>

namespace vd::test {

// What a statement answers first (first column of the first row) on a data source of the
// session; empty when it answers no row. How a test looks at what the client wrote.
inline QString valorEn(vd::data::Process& process, int origen, const QString& sql) {
  vd::data::TvdQuery q(process);
  q.EstablecerConexion(origen);
  q.SetSQL(sql);
  q.Open();
  return q.Eof() ? QString() : q.DataSet().Field(0).AsString();
}

}  // namespace vd::test
