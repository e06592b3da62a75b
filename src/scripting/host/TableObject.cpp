#include "scripting/host/TableObject.h"

#include "data/TMemDataSet.h"

namespace vd::script {

TableObject::TableObject(const ClassInfo* classInfo)
    : DataSetObject(classInfo, QStringLiteral("vdQuery1")), m_owned(std::make_unique<vd::data::TMemDataSet>()),
      m_table(m_owned.get())
{
}

TableObject::TableObject(const ClassInfo* classInfo, vd::data::TMemDataSet& lent, const QString& name)
    : DataSetObject(classInfo, name), m_table(&lent)
{
}

TableObject::~TableObject() = default;

vd::data::TMemDataSet& TableObject::dataSet()
{
    if (!m_table)
        raiseGone();
    return *m_table;
}

bool TableObject::isReadOnly(const QString&) const
{
    return m_readOnly;
}

void TableObject::onDestroy()
{
    m_table = nullptr;
    m_owned.reset();
}

} // namespace vd::script
