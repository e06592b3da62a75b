/*
 * Builds select, insert and update text from a StatementParts for the dialect named in
 * tipoBaseDatos, taking each literal's form from the dialect helpers. Select and the update where
 * clause share conditionValue, so a text filter is escaped and wrapped in parts.comillas the same
 * way in both. Inserts and the ADO and HTTP updates share insertValue, whose ado flag picks the
 * ADO date literals or the general ones. The parameterised update puts ":name" placeholders in the
 * text and moves every value into the caller's parameter list instead.
 */
#include "StatementBuilder.h"

#include "SqlDialect.h"

#include <QLocale>

namespace vd::data {

// Shortest text that reads back as the same double, so no digits are lost or padded; 2.5 gives
// "2.5".
QString StatementBuilder::number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Text filters are escaped and wrapped in comillas, integers and reals are written as numbers, and
// any other value type is written as its ValorCadena as it stands.
QString StatementBuilder::conditionValue(const StatementParts& parts, const TvdTipoCampo& filter) {
  switch (filter.TipoValor) {
    case TvdTipoValor::vdtvCadena:
      return parts.comillas + dialect::escapeText(parts.tipoBaseDatos, filter.ValorCadena) + parts.comillas;
    case TvdTipoValor::vdtvEntero: return QString::number(filter.ValorEntero);
    case TvdTipoValor::vdtvReal: return number(filter.ValorReal);
    default: return filter.ValorCadena;
  }
}

// Example: no campos, one integer filter id with Operador "=" and value 5, and one orden entry
// name with ValorCadena "desc" give "select * from <prefijo>T where 1=1 and id = 5 order by name
// desc ", the empty range leaving the trailing space.
QString StatementBuilder::select(const StatementParts& parts) {
  QStringList fields;
  for (const auto& field : parts.campos) fields << field.Campo;
  const QString fieldPart = fields.isEmpty() ? QStringLiteral("*") : fields.join(QLatin1Char(','));

  QStringList conditions;
  for (const auto& filter : parts.filtros)
    conditions << QStringLiteral("and ") + filter.Campo + QLatin1Char(' ') + filter.Operador + QLatin1Char(' ') +
                      conditionValue(parts, filter);
  // The leading 1=1 lets every condition, the first included, start with "and".
  const QString filterPart =
      conditions.isEmpty() ? QString() : QStringLiteral("where 1=1 ") + conditions.join(QLatin1Char(' '));

  QStringList order;
  for (const auto& entry : parts.orden) order << entry.Campo + QLatin1Char(' ') + entry.ValorCadena;
  const QString orderPart = order.isEmpty() ? QString() : QStringLiteral("order by ") + order.join(QLatin1Char(','));

  // A range is added only for HTTP connections with both rango1 and rango2 set; -1 in either
  // leaves it out, and rango2 is passed as the row count.
  QString rangePart;
  if (parts.tipoConexion == QLatin1String("HTTP") && parts.rango1 != -1 && parts.rango2 != -1)
    rangePart = dialect::rowRange(parts.rango1, parts.rango2);

  return QStringLiteral("select %1 from %2%3 %4 %5 %6")
      .arg(fieldPart, parts.prefijoTablas, parts.tableName, filterPart, orderPart, rangePart);
}

// Value text of one field for inserts and updates. AgregarComillas false leaves an escaped text
// unquoted. A Fecha keeps only its date for the general literal but gives the whole date-time to
// the ADO one.
static QString insertValue(const StatementParts& parts, const TvdTipoCampo& field, bool ado) {
  const QString& d = parts.tipoBaseDatos;
  switch (field.TipoValor) {
    case TvdTipoValor::vdtvCadena: {
      const QString escaped = dialect::escapeText(d, field.ValorCadena);
      return field.AgregarComillas ? parts.comillas + escaped + parts.comillas : escaped;
    }
    case TvdTipoValor::vdtvEntero: return QString::number(field.ValorEntero);
    case TvdTipoValor::vdtvBlob: return dialect::binaryLiteral(d, field.ValorStream);
    case TvdTipoValor::vdtvReal: return QString::number(field.ValorReal, 'g', QLocale::FloatingPointShortest);
    case TvdTipoValor::vdtvFecha:
      return ado ? dialect::adoDateLiteral(d, field.ValorFechaHora)
                 : dialect::dateLiteral(d, field.ValorFechaHora.date());
    case TvdTipoValor::vdtvFechaHora:
      return ado ? dialect::adoDateTimeLiteral(d, field.ValorFechaHora)
                 : dialect::dateTimeLiteral(d, field.ValorFechaHora);
    case TvdTipoValor::vdtvNinguno: break;
  }
  // A select-list entry has no value of its own: write null rather than broken SQL.
  return QStringLiteral("null");
}

// Names and values are gathered in one loop, so the nth value always lines up with the nth column
// name.
static QString buildInsert(const StatementParts& parts, bool ado) {
  QStringList names, values;
  for (const auto& field : parts.campos) {
    names << field.Campo;
    values << insertValue(parts, field, ado);
  }
  return QStringLiteral("insert into %1%2 (%3) values(%4)")
      .arg(parts.prefijoTablas, parts.tableName, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

QString StatementBuilder::insert(const StatementParts& parts) { return buildInsert(parts, false); }
QString StatementBuilder::insertAdo(const StatementParts& parts) { return buildInsert(parts, true); }

// Update conditions always use "=" and ignore Operador; with no filters the where part is empty,
// so the update applies to every row of the table.
QString StatementBuilder::whereForUpdate(const StatementParts& parts) {
  QStringList conditions;
  for (const auto& filter : parts.filtros)
    conditions << filter.Campo + QLatin1Char('=') + conditionValue(parts, filter);
  return conditions.isEmpty() ? QString() : QStringLiteral("where ") + conditions.join(QStringLiteral(" and "));
}

// Text values go through quoteAdoText, so they are single-quoted whatever comillas or
// AgregarComillas say. A blob asks memoColumn, when one is given, whether its column is memo, to
// get the text cast. Every other type goes through insertValue with the ADO date forms.
QString StatementBuilder::updateAdo(const StatementParts& parts,
                                    const std::function<bool(const QString&)>& memoColumn) {
  QStringList sets;
  const QString& d = parts.tipoBaseDatos;
  for (const auto& field : parts.campos) {
    QString value;
    switch (field.TipoValor) {
      case TvdTipoValor::vdtvCadena: value = dialect::quoteAdoText(field.ValorCadena); break;
      case TvdTipoValor::vdtvBlob:
        value = dialect::binaryLiteral(d, field.ValorStream, memoColumn && memoColumn(field.Campo));
        break;
      default: value = insertValue(parts, field, true); break;
    }
    sets << field.Campo + QLatin1Char('=') + value;
  }
  return QStringLiteral("update %1%2 set %3 %4")
      .arg(parts.prefijoTablas, parts.tableName, sets.join(QLatin1Char(',')), whereForUpdate(parts));
}

// Like the ADO update but with the general date literals, and text quoted with the parts' comillas
// unless AgregarComillas is false.
QString StatementBuilder::updateHttp(const StatementParts& parts) {
  QStringList sets;
  for (const auto& field : parts.campos) sets << field.Campo + QLatin1Char('=') + insertValue(parts, field, false);
  return QStringLiteral("update %1%2 set %3 %4")
      .arg(parts.prefijoTablas, parts.tableName, sets.join(QLatin1Char(',')), whereForUpdate(parts));
}

// parameters is cleared first, then gets one entry per field in field order, named after its
// column so the ":name" in the set list binds to it; vdtvNinguno leaves a null value and sets no
// type.
QString StatementBuilder::updateParameterised(const StatementParts& parts, QList<BoundParameter>& parameters) {
  QStringList sets;
  parameters.clear();
  for (const auto& field : parts.campos) {
    sets << field.Campo + QStringLiteral("=:") + field.Campo;
    BoundParameter p;
    p.name = field.Campo;
    switch (field.TipoValor) {
      case TvdTipoValor::vdtvCadena:
        p.value = field.ValorCadena;
        p.type = TFieldType::ftString;
        break;
      case TvdTipoValor::vdtvEntero:
        p.value = field.ValorEntero;
        p.type = TFieldType::ftInteger;
        break;
      case TvdTipoValor::vdtvBlob:
        p.value = field.ValorStream;
        p.type = TFieldType::ftBlob;
        break;
      case TvdTipoValor::vdtvReal:
        p.value = field.ValorReal;
        p.type = TFieldType::ftFloat;
        break;
      case TvdTipoValor::vdtvFecha:
        p.value = field.ValorFechaHora.date();
        p.type = TFieldType::ftDate;
        break;
      case TvdTipoValor::vdtvFechaHora:
        p.value = field.ValorFechaHora;
        p.type = TFieldType::ftDateTime;
        break;
      case TvdTipoValor::vdtvNinguno: p.value = QVariant(); break;
    }
    parameters << p;
  }
  return QStringLiteral("update %1%2 set %3 %4")
      .arg(parts.prefijoTablas, parts.tableName, sets.join(QLatin1Char(',')), whereForUpdate(parts));
}

}  // namespace vd::data
