#include "scripting/host/QueryObject.h"

#include "data/TvdQuery.h"

namespace vd::script {

QueryObject::QueryObject(const ClassInfo* classInfo, std::unique_ptr<vd::data::TvdQuery> query)
    : DataSetObject(classInfo, QStringLiteral("vdQuery1")), m_owned(std::move(query)), m_query(m_owned.get())
{
}

QueryObject::QueryObject(const ClassInfo* classInfo, vd::data::TvdQuery& lent, const QString& name)
    : DataSetObject(classInfo, name), m_query(&lent)
{
}

QueryObject::~QueryObject() = default;

vd::data::TvdQuery& QueryObject::query()
{
    if (!m_query)
        raiseGone();
    return *m_query;
}

vd::data::TMemDataSet& QueryObject::dataSet()
{
    return query().DataSet();
}

void QueryObject::onDestroy()
{
    m_query = nullptr;
    m_owned.reset();
}

} // namespace vd::script
