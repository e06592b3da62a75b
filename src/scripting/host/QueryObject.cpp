/*
 * Exposes a data-layer query to scripts, either owned by the script object or lent by a viewer.
 * Every access goes through query(), which raises once onDestroy has cleared the pointer.
 */
#include "scripting/host/QueryObject.h"

#include "data/TvdQuery.h"

namespace vd::script {

QueryObject::QueryObject(const ClassInfo* classInfo, std::unique_ptr<vd::data::TvdQuery> query)
    : DataSetObject(classInfo, QStringLiteral("vdQuery1")), owned_(std::move(query)), query_(owned_.get()) {}

QueryObject::QueryObject(const ClassInfo* classInfo, vd::data::TvdQuery& lent, const QString& name)
    : DataSetObject(classInfo, name), query_(&lent) {}

QueryObject::~QueryObject() = default;

vd::data::TvdQuery& QueryObject::query() {
  // query_ is null only after onDestroy, whether the query was owned or lent.
  if (!query_) raiseGone();
  return *query_;
}

vd::data::TMemDataSet& QueryObject::dataSet() { return query().DataSet(); }

// Clearing the pointer first makes any later query() or dataSet() call raise. An owned query is
// then freed; a lent one is left to its viewer.
void QueryObject::onDestroy() {
  query_ = nullptr;
  owned_.reset();
}

}  // namespace vd::script
