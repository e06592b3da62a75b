#pragma once

#include <QString>

namespace vd::data {

// The four settings a connection parameters record carries as the data source designer
// writes it: the XML declaration, the root element and one child a line, indented by
// three blanks, in the order connection type, database type, connection string, prefix.
// The local model cache writes the same elements without the declaration.
struct ParametrosConexion {
  QString tipoConexion;
  QString tipoBaseDatos;
  QString cadenaConexion;
  QString prefijoTablas;

  QString toXml(bool withDeclaration = true) const;
  // Reads the four settings back (absent elements stay empty); false when the text is
  // not a record.
  static bool fromXml(const QString& text, ParametrosConexion& out);
};

}  // namespace vd::data
