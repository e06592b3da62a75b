#pragma once

#include "scripting/engine/Object.h"

#include <QString>

namespace vd::script {

class HostRegistry;

// A script object that stands for a component: it has the Name and Tag every
// component of the forms has. Host classes (queries, tables, mail clients, the
// tab page, later editors and grids) derive from it.
class ComponentObject : public Object {
public:
    ComponentObject(const ClassInfo* classInfo, const QString& name) : Object(classInfo), m_name(name) {}

    virtual QString name() const { return m_name; }
    virtual void setName(const QString& name) { m_name = name; }
    virtual qint64 tag() const { return m_tag; }
    virtual void setTag(qint64 tag) { m_tag = tag; }

    // TComponent with Name and Tag; the host's classes derive from it.
    static void registerClass(HostRegistry& registry);

private:
    QString m_name;
    qint64 m_tag = 0;
};

} // namespace vd::script
