#pragma once

#include <QHash>
#include <QString>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// The display formats of a dataset's number columns, by field name (compared without
// case): first the FORMATO of each field of the dataset's table definition, then those
// the dataset itself lists in conjunto_dato.Datos_adicionales, written the way a table
// definition lists its fields (CAMPOS, CAMPO, NOMBRE, FORMATO), which win. This is how a
// dataset without a table, or a computed column, reads "#,##0" as an amount. A definition
// that does not read gives no formats and says why in the run log.
class FormatosColumnas {
 public:
  static QHash<QString, QString> leer(vd::data::Process& process, int idConjunto, int idTabla);
  // The formats a definition's text lists; keys in upper case.
  static void agregar(QHash<QString, QString>& formatos, const QString& definicion);
};

}  // namespace vd::viewers
