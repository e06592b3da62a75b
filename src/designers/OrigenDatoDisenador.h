#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace vd::data {
class Process;
}

namespace vd::designers {

// The data source designer without its window: the four settings of one data source's
// connection record (Parametros of its origen_dato row), and the record written back with
// the elements the designer does not show (proxy settings and any other) kept after them.
class OrigenDatoDisenador {
 public:
  static const QStringList& tiposConexion();   // "ADO", "HTTP", "UNIDAC"
  static const QStringList& tiposBaseDatos();  // "MSSQL", "MYSQL", "ORACLE", "ACCESS", "SQLITE"

  explicit OrigenDatoDisenador(vd::data::Process& process) : process_(process) {}

  // Loads the record of that row (0: an empty connection string, nothing read). A record
  // that is not well-formed XML raises EDatabaseError with the parser's message.
  void SetActualId(int id);
  int ActualId() const { return id_; }

  QString tipoConexion = QStringLiteral("ADO");
  QString tipoBaseDatos = QStringLiteral("MSSQL");
  QString cadenaConexion;
  QString prefijoTablas;

  // The record as it will be stored.
  QString registro() const;
  // "Aceptar": the record into the row with the audit columns; false when the row is gone.
  bool Grabar();
  // Connects with a record through the data layer and runs the smallest statement of its
  // database: "" when it worked, else the database's own message.
  static QString probar(vd::data::Process& process, const QString& registro);

 private:
  vd::data::Process& process_;
  int id_ = 0;
  QDomDocument original_;  // the record as read, for the elements kept
};

}  // namespace vd::designers
