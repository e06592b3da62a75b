#pragma once

#include "scripting/host/DataSetObject.h"

#include <memory>

namespace vd::data {
class TvdQuery;
}

namespace vd::script {

// TvdQuery as scripts see it: a query of the data layer that the script made
// (TvdQuery.Create, freed by the script) or that a viewer lends to its host
// under a component name (the dataset viewer's "ConjuntoDeDatos").
class QueryObject : public DataSetObject {
 public:
  QueryObject(const ClassInfo* classInfo, std::unique_ptr<vd::data::TvdQuery> query);
  QueryObject(const ClassInfo* classInfo, vd::data::TvdQuery& lent, const QString& name);
  ~QueryObject() override;

  // Raises when the object was freed or the query was taken back.
  vd::data::TvdQuery& query();
  vd::data::TMemDataSet& dataSet() override;

 protected:
  void onDestroy() override;

 private:
  std::unique_ptr<vd::data::TvdQuery> owned_;
  vd::data::TvdQuery* query_;
};

}  // namespace vd::script
