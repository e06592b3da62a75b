#pragma once

#include "Connection.h"
#include "TvdTipoCampo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace vd::data {

// What a statement is built from: the parts a caller gathered in a query object.
struct StatementParts {
  QString prefijoTablas;
  QString tableName;
  QList<TvdTipoCampo> campos;
  QList<TvdTipoCampo> filtros;
  QList<TvdTipoCampo> orden;
  QString comillas = QStringLiteral("'");
  QString tipoBaseDatos;
  QString tipoConexion;
  int rango1 = -1;
  int rango2 = -1;
};

// Generated SQL text of the query facade. Text values in conditions are escaped for
// the dialect, so a value can never change what the statement does.
class StatementBuilder {
 public:
  static QString select(const StatementParts& parts);
  static QString insert(const StatementParts& parts);  // HTTP and UNIDAC
  static QString insertAdo(const StatementParts& parts);
  // ADO: memoColumn tells, from the table's structure probe, which columns are memo.
  static QString updateAdo(const StatementParts& parts, const std::function<bool(const QString&)>& memoColumn);
  static QString updateHttp(const StatementParts& parts);
  // UNIDAC: values travel as named parameters.
  static QString updateParameterised(const StatementParts& parts, QList<BoundParameter>& parameters);

 private:
  static QString conditionValue(const StatementParts& parts, const TvdTipoCampo& filter);
  static QString whereForUpdate(const StatementParts& parts);
  static QString number(double value);
};

}  // namespace vd::data
