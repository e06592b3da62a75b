#pragma once

#include <QDomNode>
#include <QString>

namespace vd::data {

// The text of the element reached from the node by a "\"-separated path of element names
// ("Parametros_conexion\Tipo_conexion"); empty as soon as a name is not found.
QString xmlPathLookup(const QDomNode& node, const QString& path);

}  // namespace vd::data
