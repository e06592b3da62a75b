/*
 * Keeps a grid's per-column filter conditions, turns typed or stored values into operands, writes
 * the filter to and reads it from a JSON text, describes it for the filter bar, and tests cell
 * values through Matcher. Values reach a condition either from leerValor, which reads what the
 * user types, or from fromText, which runs every stored value through toOperand against the
 * column's kind. toText and fromText name columns by field name, so a filter only comes back when
 * fromText gets a column list with the same field names. A Matcher is built once per condition and
 * then asked about many values. Dates, times and logical values are compared as numbers through
 * numberOf.
 */
#include "GridFilter.h"

#include "app/InterfaceTexts.h"
#include "data/MemColumn.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace vd::viewers {

namespace {

using Frase = vd::app::InterfaceTexts::Frase;

// Pairs each operator with its stored key and with how the filter bar writes it; words is read
// only when symbol is null.
struct OpName {
  FilterOp op;
  const char* key;     // in the stored text
  const char* symbol;  // in the filter bar, or null when the operator is said in words
  Frase words;
};

// Each key appears once, so fromText's lookup by key finds at most one entry.
const OpName kOps[] = {
    {FilterOp::EnLista, "en", nullptr, Frase::OpEn},
    {FilterOp::Igual, "=", "=", Frase::OpEn},
    {FilterOp::Distinto, "<>", "<>", Frase::OpEn},
    {FilterOp::Menor, "<", "<", Frase::OpEn},
    {FilterOp::MenorIgual, "<=", "<=", Frase::OpEn},
    {FilterOp::Mayor, ">", ">", Frase::OpEn},
    {FilterOp::MayorIgual, ">=", ">=", Frase::OpEn},
    {FilterOp::Contiene, "contiene", nullptr, Frase::OpContiene},
    {FilterOp::ComienzaCon, "comienza", nullptr, Frase::OpComienzaCon},
    {FilterOp::Vacio, "vacio", nullptr, Frase::OpEstaVacio},
    {FilterOp::NoVacio, "novacio", nullptr, Frase::OpNoEstaVacio},
    {FilterOp::Entre, "entre", nullptr, Frase::OpEntre},
};

// Linear search over kOps; an operator that is not listed falls back to the first entry, EnLista.
const OpName& opName(FilterOp op) {
  for (const auto& o : kOps)
    if (o.op == op) return o;
  return kOps[0];
}

// The kinds that numberOf measures in milliseconds rather than by their own number.
bool isDateKind(ValueKind kind) {
  return kind == ValueKind::Fecha || kind == ValueKind::FechaHora || kind == ValueKind::Hora;
}

// Dates, date-times and times as the in-memory columns keep them: a date at midnight, a
// time on 30 December 1899.
QDateTime canonicalDateTime(const QVariant& value) {
  // Strings are tried as an ISO date-time with milliseconds, then as a date, then as a time, which
  // covers the form jsonOf writes. Anything else, and any other type, gives an invalid QDateTime
  // so that callers can refuse it. For a QDateTime, the date and clock time are kept and labelled
  // UTC.
  switch (value.typeId()) {
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
      if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
      const QDate d = QDate::fromString(text, Qt::ISODate);
      if (d.isValid()) return QDateTime(d, QTime(0, 0), Qt::UTC);
      const QTime t = QTime::fromString(text, Qt::ISODateWithMs);
      if (t.isValid()) return QDateTime(QDate(1899, 12, 30), t, Qt::UTC);
      return {};
    }
    default: return {};
  }
}

double numberOf(const QVariant& value, ValueKind kind) {
  if (isDateKind(kind)) return double(vd::data::dateTimeToMs(canonicalDateTime(value)));
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
  const double v = value.toDouble();
  // Turns -0.0 into 0.0, so both land on the same key in FNumbers.
  return v == 0 ? 0.0 : v;
}

// The inverse of variantOf, used by toText: numbers and booleans stay JSON numbers and booleans,
// date-times become text with milliseconds that canonicalDateTime reads back, and any other type
// is written as its string.
QJsonValue jsonOf(const QVariant& operand) {
  if (operand.isNull()) return QJsonValue(QJsonValue::Null);
  switch (operand.typeId()) {
    case QMetaType::Double: return operand.toDouble();
    case QMetaType::Bool: return operand.toBool();
    case QMetaType::QDateTime: return operand.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    default: return operand.toString();
  }
}

// Every JSON number comes back as a double, even one that was written from an integer; toOperand
// then checks the value against the column's kind.
QVariant variantOf(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null: return QVariant();
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: return value.toString();
    default: return QVariant(QMetaType(QMetaType::QVariantMap));  // refused by toOperand
  }
}

}  // namespace

// A column keeps one condition. A second condition for the same column overwrites the first in
// place and keeps its position in the list; otherwise the condition is appended, so conditions
// stay in the order they were first set.
void GridFilter::set(const GridCondition& condition) {
  for (auto& c : FCondiciones) {
    if (c.column == condition.column) {
      c = condition;
      return;
    }
  }
  FCondiciones << condition;
}

// Removes the condition of that column, if there is one; other columns keep theirs.
void GridFilter::clear(int column) {
  FCondiciones.removeIf([column](const GridCondition& c) { return c.column == column; });
}

// The pointer points into FCondiciones, so it is only good until the next set or clear.
const GridCondition* GridFilter::conditionOf(int column) const {
  for (const auto& c : FCondiciones)
    if (c.column == column) return &c;
  return nullptr;
}

// The trimmed text is tried against each format of its kind in turn, and the first format that
// gives a valid value wins; nullopt means nothing could be read.
std::optional<QVariant> GridFilter::leerValor(const QString& typed, ValueKind kind, const QLocale& locale) {
  const QString text = typed.trimmed();
  switch (kind) {
    case ValueKind::Texto:
    // Texts keep the untrimmed input, so leading and trailing blanks stay part of the operand.
    case ValueKind::Blob: return QVariant(typed);
    case ValueKind::Numero: {
      bool ok = false;
      // The C locale is tried first, so "1.500" reads as 1.5 even where the session locale groups
      // thousands with a dot; only text that the C locale refuses is read with the session locale.
      double v = QLocale::c().toDouble(text, &ok);
      if (!ok) v = locale.toDouble(text, &ok);
      if (!ok) return std::nullopt;
      return QVariant(v);
    }
    case ValueKind::Logico: {
      // What the filter dialog shows in any session language is read back.
      static const QStringList si = {QStringLiteral("sí"),  QStringLiteral("si"),   QStringLiteral("yes"),
                                     QStringLiteral("sim"), QStringLiteral("true"), QStringLiteral("1")};
      static const QStringList no = {QStringLiteral("no"), QStringLiteral("não"), QStringLiteral("nao"),
                                     QStringLiteral("false"), QStringLiteral("0")};
      // Matching is by whole word after lowercasing, so "Sí" and "SI" both read as true; a word in
      // neither list gives nullopt.
      const QString t = text.toLower();
      if (si.contains(t)) return QVariant(true);
      if (no.contains(t)) return QVariant(false);
      return std::nullopt;
    }
    case ValueKind::Hora: {
      for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid()) return QVariant(t);
      }
      return std::nullopt;
    }
    // Plain dates are tried before date-times, so text without a time comes back as a QDate and
    // text with one as a QDateTime; a time on its own does not read for these kinds.
    case ValueKind::Fecha:
    case ValueKind::FechaHora: {
      for (const char* format : {"dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid()) return QVariant(d);
      }
      for (const char* format : {"dd-MM-yyyy HH:mm:ss", "dd-MM-yyyy HH:mm", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm",
                                 "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid()) return QVariant(dt);
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The number of operands fromText demands for each operator: -1 for EnLista, meaning at least one,
// 0 for the emptiness tests, 2 for Entre and 1 for the rest.
int GridFilter::operandCount(FilterOp op) {
  switch (op) {
    case FilterOp::EnLista: return -1;
    case FilterOp::Vacio:
    case FilterOp::NoVacio: return 0;
    case FilterOp::Entre: return 2;
    default: return 1;
  }
}

// Blob columns take no operand at all. Contiene and ComienzaCon take only a string, whatever the
// column's kind, because they test the shown text. A null operand is accepted only by EnLista,
// where it stands for the empty cells.
bool GridFilter::toOperand(const QVariant& value, ValueKind kind, FilterOp op, QVariant& out) {
  if (kind == ValueKind::Blob) return false;
  if (op == FilterOp::Contiene || op == FilterOp::ComienzaCon) {
    if (value.isNull() || value.typeId() != QMetaType::QString) return false;
    out = value.toString();
    return true;
  }
  if (value.isNull()) {
    out = QVariant();
    return op == FilterOp::EnLista;
  }
  switch (kind) {
    case ValueKind::Numero: {
      bool ok = false;
      const double v =
          value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
      if (!ok || value.typeId() == QMetaType::Bool) return false;
      out = v;
      return true;
    }
    case ValueKind::Logico: {
      if (value.typeId() == QMetaType::Bool) {
        out = value.toBool();
        return true;
      }
      // Only the stored spellings 1, true, 0 and false are accepted here, not the session-language
      // words that leerValor takes.
      const QString t = value.toString().trimmed().toLower();
      if (t == QLatin1String("1") || t == QLatin1String("true"))
        out = true;
      else if (t == QLatin1String("0") || t == QLatin1String("false"))
        out = false;
      else
        return false;
      return true;
    }
    case ValueKind::Fecha:
    case ValueKind::FechaHora:
    case ValueKind::Hora: {
      // A QDate from leerValor becomes midnight UTC, and an ISO string from stored text is read
      // the same way, so both sides of a comparison share one form.
      const QDateTime dt = canonicalDateTime(value);
      if (!dt.isValid()) return false;
      out = dt;
      return true;
    }
    case ValueKind::Texto:
      // Strings and doubles are accepted and kept as text; a bool or a date is refused.
      if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Double) return false;
      out = value.toString();
      return true;
    case ValueKind::Blob: return false;
  }
  return false;
}

QString GridFilter::toText(const std::vector<GridColumn>& columns) const {
  // With no conditions the text is empty, and fromText reads that back as an empty filter.
  if (FCondiciones.isEmpty()) return QString();
  QJsonArray list;
  for (const auto& c : FCondiciones) {
    // A condition whose column is out of range is left out, rather than failing the whole text.
    if (c.column < 0 || c.column >= int(columns.size())) continue;
    QJsonArray values;
    for (const auto& v : c.values) values.append(jsonOf(v));
    QJsonObject o;
    // Columns are named by field name; a Blob column has an empty one, which fromText never
    // matches.
    o.insert(QStringLiteral("campo"), columns[size_t(c.column)].fieldName);
    o.insert(QStringLiteral("operador"), QString::fromUtf8(opName(c.op).key));
    o.insert(QStringLiteral("valores"), values);
    list.append(o);
  }
  QJsonObject root;
  // With the single condition Total > 1000, the result is
  // {"condiciones":[{"campo":"Total","operador":">","valores":[1000]}],"version":1}; fromText
  // reads only condiciones.
  root.insert(QStringLiteral("version"), 1);
  root.insert(QStringLiteral("condiciones"), list);
  return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<GridFilter> GridFilter::fromText(const QString& text, const std::vector<GridColumn>& columns) {
  GridFilter filter;
  // Blank text is a valid, empty filter; only malformed or unfitting text gives nullopt.
  if (text.trimmed().isEmpty()) return filter;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  // From here on, any failure rejects the whole text, not just the condition at fault.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonValue list = doc.object().value(QStringLiteral("condiciones"));
  if (!list.isArray()) return std::nullopt;
  for (const QJsonValue& item : list.toArray()) {
    if (!item.isObject()) return std::nullopt;
    const QJsonObject o = item.toObject();
    const QString campo = o.value(QStringLiteral("campo")).toString();
    const QString operador = o.value(QStringLiteral("operador")).toString();
    int column = -1;
    // An empty campo matches no column, so it fails the check below.
    for (size_t i = 0; i < columns.size() && !campo.isEmpty(); ++i) {
      if (columns[i].fieldName == campo) {
        column = int(i);
        break;
      }
    }
    const OpName* op = nullptr;
    for (const auto& candidate : kOps)
      if (operador == QLatin1String(candidate.key)) op = &candidate;
    if (column < 0 || !op) return std::nullopt;
    const QJsonArray values = o.value(QStringLiteral("valores")).toArray();
    const int wanted = operandCount(op->op);
    // EnLista needs at least one value, and every other operator needs exactly operandCount
    // values; Entre with a single value, for instance, is refused.
    if ((wanted < 0 && values.isEmpty()) || (wanted >= 0 && values.size() != wanted)) return std::nullopt;
    GridCondition condition;
    condition.column = column;
    condition.op = op->op;
    for (const QJsonValue& v : values) {
      QVariant operand;
      // Each value is checked against the current kind of the column it names, so a field whose
      // kind has changed is refused.
      if (!toOperand(variantOf(v), columns[size_t(column)].kind, op->op, operand)) return std::nullopt;
      condition.values << operand;
    }
    // set keeps one condition per column, so when two items name the same field, the later one
    // stays.
    filter.set(condition);
  }
  return filter;
}

// Builds one part per condition whose column is in range, in list order. Each part is the caption,
// the operator and the values, and the parts are joined with the Y phrase.
QString GridFilter::description(const std::vector<GridColumn>& columns, const QLocale& locale,
                                const vd::app::InterfaceTexts* texts) const {
  const auto frase = [texts](Frase f) { return vd::app::InterfaceTexts::frase(texts, f); };
  // A value reads the same whether it came from the filter dialog (a date) or from a
  // stored view read back (a date and time).
  auto shown = [&locale, &frase](const QVariant& v) -> QString {
    if (v.isNull()) return frase(Frase::Vacio);
    switch (v.typeId()) {
      // Up to 15 significant digits, written with the locale's number symbols.
      case QMetaType::Double: return locale.toString(v.toDouble(), 'g', 15);
      case QMetaType::Bool: return frase(v.toBool() ? Frase::Si : Frase::No);
      case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
      case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
      case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // The date on which times are stored shows as the time alone, and midnight shows as the
        // date alone, so a stored 1899-12-30 10:30 reads "10:30:00".
        if (dt.date() == QDate(1899, 12, 30)) return dt.time().toString(QStringLiteral("HH:mm:ss"));
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd-MM-yyyy"));
        return dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
      }
      // Texts and any other type are quoted, as in 'Santiago'.
      default: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    }
  };
  const QString y = QLatin1Char(' ') + frase(Frase::Y) + QLatin1Char(' ');
  QStringList parts;
  for (const auto& c : FCondiciones) {
    if (c.column < 0 || c.column >= int(columns.size())) continue;
    const OpName& op = opName(c.op);
    QString part = columns[size_t(c.column)].caption + QLatin1Char(' ') +
                   (op.symbol ? QString::fromLatin1(op.symbol) : frase(op.words));
    if (c.op == FilterOp::EnLista) {
      QStringList values;
      for (const auto& v : c.values) values << shown(v);
      part += QStringLiteral(" (") + values.join(QStringLiteral("; ")) + QLatin1Char(')');
    } else if (c.op == FilterOp::Entre && c.values.size() == 2) {
      part += QLatin1Char(' ') + shown(c.values[0]) + y + shown(c.values[1]);
    } else if (!c.values.isEmpty()) {
      part += QLatin1Char(' ') + shown(c.values[0]);
    }
    parts << part;
  }
  return parts.join(y);
}

// --- Matcher -------------------------------------------------------------------------

GridFilter::Matcher::Matcher(const GridCondition& condition, ValueKind kind, const QCollator& collator)
    : FCondition(condition), FKind(kind), FCollator(collator) {
  // EnLista values go into sets once, so that matches is a single lookup per value. The Matcher
  // keeps the collator by reference, so that collator must outlive it.
  if (condition.op == FilterOp::EnLista) {
    for (const auto& v : condition.values) {
      if (v.isNull())
        FNull = true;
      else if (kind == ValueKind::Texto)
        FTexts.insert(v.toString());
      else
        FNumbers.insert(numberOf(v, kind));
    }
  }
  // Only the first operand is used as the needle.
  if ((condition.op == FilterOp::Contiene || condition.op == FilterOp::ComienzaCon) && !condition.values.isEmpty())
    FNeedle = condition.values.first().toString();
}

// The operators whose answer depends on the cell's shown text; applyFilter builds that text only
// for these.
bool GridFilter::Matcher::needsText() const {
  return FCondition.op == FilterOp::Contiene || FCondition.op == FilterOp::ComienzaCon ||
         FCondition.op == FilterOp::Vacio || FCondition.op == FilterOp::NoVacio;
}

// Texts compare by the collation, and every other kind by numberOf, so two dates compare by their
// milliseconds.
int GridFilter::Matcher::compare(const QVariant& value, const QVariant& operand) const {
  if (FKind == ValueKind::Texto) return FCollator.compare(value.toString(), operand.toString());
  const double a = numberOf(value, FKind), b = numberOf(operand, FKind);
  return a < b ? -1 : a > b ? 1 : 0;
}

bool GridFilter::Matcher::matches(const QVariant& value, const QString& text) const {
  const bool null = value.isNull();
  const auto& ops = FCondition.values;
  switch (FCondition.op) {
    // A cell is empty when it is null or shows only blanks; "  " passes Vacio.
    case FilterOp::Vacio: return null || text.trimmed().isEmpty();
    case FilterOp::NoVacio: return !null && !text.trimmed().isEmpty();
    case FilterOp::EnLista:
      if (null) return FNull;
      if (FKind == ValueKind::Texto) return FTexts.contains(value.toString());
      return FNumbers.contains(numberOf(value, FKind));
    case FilterOp::Contiene: return !null && text.contains(FNeedle, Qt::CaseInsensitive);
    case FilterOp::ComienzaCon: return !null && text.startsWith(FNeedle, Qt::CaseInsensitive);
    default: break;
  }
  // A null cell differs from any operand, so only Distinto accepts it, while every ordering
  // operator and Entre reject it.
  if (null) return FCondition.op == FilterOp::Distinto;
  if (ops.isEmpty()) return false;
  // = and <> on texts ignore case but not the collation, so "abc" equals "ABC".
  if (FKind == ValueKind::Texto && (FCondition.op == FilterOp::Igual || FCondition.op == FilterOp::Distinto)) {
    const bool equal = value.toString().compare(ops[0].toString(), Qt::CaseInsensitive) == 0;
    return FCondition.op == FilterOp::Igual ? equal : !equal;
  }
  const int c = compare(value, ops[0]);
  switch (FCondition.op) {
    case FilterOp::Igual: return c == 0;
    case FilterOp::Distinto: return c != 0;
    case FilterOp::Menor: return c < 0;
    case FilterOp::MenorIgual: return c <= 0;
    case FilterOp::Mayor: return c > 0;
    case FilterOp::MayorIgual: return c >= 0;
    // Both ends are included: with operands 10 and 20, the values 10 and 20 pass and 21 does not.
    case FilterOp::Entre: return ops.size() == 2 && c >= 0 && compare(value, ops[1]) <= 0;
    default: return false;
  }
}

}  // namespace vd::viewers
