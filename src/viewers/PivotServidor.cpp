/*
 * Builds the SQL that runs a pivot on the database side. The grouped statement returns one row per
 * combination of member fields, with the raw aggregates of each data field. The detail statement
 * returns the rows behind one cell. Both wrap the cube's own statement as a subquery aliased
 * vd_cubo, after stripping its trailing semicolons, and qualify every column with that alias;
 * identifiers and values go through the dialect helpers.
 */
#include "PivotServidor.h"

#include "data/SqlDialect.h"

#include <QDateTime>

namespace vd::viewers {

namespace dialect = vd::data::dialect;

namespace {
const QString kAlias = QStringLiteral("vd_cubo");

// A statement's own trailing ";" would end the subquery early.
QString sinPuntoYComa(QString sentencia) {
  sentencia = sentencia.trimmed();
  while (sentencia.endsWith(QLatin1Char(';'))) sentencia = sentencia.chopped(1).trimmed();
  return sentencia;
}
}  // namespace

QStringList PivotServidor::dimensiones(const std::vector<PivotField>& campos) {
  QStringList d;
  for (const PivotField& f : campos)
    if (f.visible && f.area != PivotArea::Dato && !d.contains(f.campo, Qt::CaseInsensitive)) d << f.campo;
  return d;
}

QString PivotServidor::sentenciaAgrupada(const QString& dialecto, const QString& sentencia,
                                         const std::vector<PivotField>& campos) {
  const QStringList dims = dimensiones(campos);
  QStringList columnas, grupo;
  for (const QString& d : dims) {
    // Each dimension is grouped by its qualified column and returned under its bare name.
    const QString c = kAlias + QLatin1Char('.') + dialect::quoteIdentifier(dialecto, d);
    columnas << c + QStringLiteral(" as ") + dialect::quoteIdentifier(dialecto, d);
    grupo << c;
  }
  using A = PivotEngine::Acumulado;
  // The aggregate column names carry i, the field's index among all of campos rather than among
  // data fields alone, so PivotEngine::columnaAcumulado names them the same way when reading
  // results back.
  for (size_t i = 0; i < campos.size(); ++i) {
    const PivotField& f = campos[i];
    if (!f.visible || f.area != PivotArea::Dato) continue;
    const QString x = kAlias + QLatin1Char('.') + dialect::quoteIdentifier(dialecto, f.campo);
    const QString real = dialect::castToReal(dialecto, x);
    const auto como = [&](A que) {
      return dialect::quoteIdentifier(dialecto, PivotEngine::columnaAcumulado(que, int(i)));
    };
    // The count runs on the raw column, so it counts non-null values of any type; the sums,
    // minimum and maximum use the value cast to real.
    columnas << QStringLiteral("count(%1) as %2").arg(x, como(A::Cuenta))
             << QStringLiteral("sum(%1) as %2").arg(real, como(A::Suma))
             << QStringLiteral("sum(%1 * %1) as %2").arg(real, como(A::Cuadrados))
             << QStringLiteral("min(%1) as %2").arg(real, como(A::Minimo))
             << QStringLiteral("max(%1) as %2").arg(real, como(A::Maximo));
  }
  // With no dimension and no data field the select list would be empty, so the row count is
  // returned instead.
  if (columnas.isEmpty())
    columnas << QStringLiteral("count(*) as ") + dialect::quoteIdentifier(dialecto, QStringLiteral("vd_filas"));
  QString sql = QStringLiteral("select %1 from (%2) %3")
                    .arg(columnas.join(QStringLiteral(", ")), sinPuntoYComa(sentencia), kAlias);
  // Without dimensions no group by is added, and the database returns one row of totals over the
  // whole cube.
  if (!grupo.isEmpty()) sql += QStringLiteral(" group by ") + grupo.join(QStringLiteral(", "));
  return sql;
}

QString PivotServidor::literal(const QString& dialecto, const QVariant& valor) {
  if (valor.isNull()) return QStringLiteral("null");
  switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Every integer type goes out through a 64-bit signed conversion.
    case QMetaType::ULongLong: return QString::number(valor.toLongLong());
    // Seventeen significant digits keep a double's exact value when the database parses it back.
    case QMetaType::Double: return QString::number(valor.toDouble(), 'g', 17);
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate: return dialect::dateLiteral(dialecto, valor.toDate());
    case QMetaType::QDateTime: return dialect::dateTimeLiteral(dialecto, valor.toDateTime());
    default: return dialect::quoteConditionText(dialecto, valor.toString());
  }
}

QString PivotServidor::sentenciaDetalle(const QString& dialecto, const QString& sentencia,
                                        const std::vector<PivotEngine::Condicion>& condiciones) {
  QStringList donde;
  for (const PivotEngine::Condicion& c : condiciones) {
    const QString x = kAlias + QLatin1Char('.') + dialect::quoteIdentifier(dialecto, c.campo);
    // A non-empty excluded list is a filter condition; otherwise the condition is a single member
    // that must match.
    if (!c.excluidos.isEmpty()) {
      QStringList valores;
      bool nulo = false;
      for (const QVariant& v : c.excluidos) {
        if (v.isNull())
          nulo = true;
        else
          valores << literal(dialecto, v);
      }
      // Example: excluding null and 3 gives "x is not null and x not in (3)"; excluding only null
      // gives "x is not null"; excluding only 3 gives "(x is null or x not in (3))".
      QString condicion = nulo ? x + QStringLiteral(" is not null") : QString();
      if (!valores.isEmpty()) {
        // A null value is not "not in" anything: it stays unless the filter leaves it out.
        const QString fuera = QStringLiteral("%1 not in (%2)").arg(x, valores.join(QStringLiteral(", ")));
        condicion =
            nulo ? condicion + QStringLiteral(" and ") + fuera : QStringLiteral("(%1 is null or %2)").arg(x, fuera);
      }
      donde << condicion;
    } else if (c.valor.isNull()) {
      // A null member needs "is null" because "= null" matches no row.
      donde << x + QStringLiteral(" is null");
    } else {
      donde << x + QStringLiteral(" = ") + literal(dialecto, c.valor);
    }
  }
  QString sql = QStringLiteral("select * from (%1) %2").arg(sinPuntoYComa(sentencia), kAlias);
  // Conditions are joined by and, so a row must meet every member and filter of the cell.
  if (!donde.isEmpty()) sql += QStringLiteral(" where ") + donde.join(QStringLiteral(" and "));
  return sql;
}

}  // namespace vd::viewers
