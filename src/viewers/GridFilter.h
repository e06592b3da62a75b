#pragma once

#include "GridColumn.h"

#include <QCollator>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace vd::app {
class InterfaceTexts;
}

namespace vd::viewers {

enum class FilterOp {
  EnLista,  // one of the picked values (a null value picks the empty cells)
  Igual,
  Distinto,
  Menor,
  MenorIgual,
  Mayor,
  MayorIgual,
  Contiene,     // the text shown contains the operand, ignoring case
  ComienzaCon,  // the text shown begins with the operand, ignoring case
  Vacio,        // null, or a text of blanks
  NoVacio,
  Entre,  // between the two operands, both included
};

// The condition of one column.
struct GridCondition {
  int column = -1;
  FilterOp op = FilterOp::EnLista;
  QVariantList values;
};

// The filter of a grid: at most one condition per column, all of which a row must meet.
// Values are compared by kind: numbers and dates by value, texts by the collation (and
// "=" and "<>" on texts ignore case). Its text form is a small JSON document naming
// columns by field name, so a filter read back against columns that no longer fit it
// (a field gone, a value of the wrong kind) is refused as a whole.
class GridFilter {
 public:
  bool isEmpty() const { return FCondiciones.isEmpty(); }
  const QList<GridCondition>& condiciones() const { return FCondiciones; }
  // Replaces the condition of the column.
  void set(const GridCondition& condition);
  void clear(int column);
  void clear() { FCondiciones.clear(); }
  const GridCondition* conditionOf(int column) const;

  QString toText(const std::vector<GridColumn>& columns) const;
  static std::optional<GridFilter> fromText(const QString& text, const std::vector<GridColumn>& columns);
  // What the filter bar shows: "Ciudad en (Santiago; Temuco) y Total > 1000".
  QString description(const std::vector<GridColumn>& columns, const QLocale& locale,
                      const vd::app::InterfaceTexts* texts = nullptr) const;

  // Operand conversion for a column kind: false when the value cannot be one.
  static bool toOperand(const QVariant& value, ValueKind kind, FilterOp op, QVariant& out);
  static int operandCount(FilterOp op);  // -1: one or more
  // What a user typed as a value of a column of that kind, as the filter compares it:
  // numbers with "." or the locale's decimal point (and its grouping), dates as the grid
  // shows them ("dd-MM-yyyy", "dd-MM-yyyy HH:mm[:ss]") or ISO, times "HH:mm[:ss]", logical
  // values as "Sí"/"No"/"true"/"false"/"1"/"0"; texts as typed. None when it does not read.
  static std::optional<QVariant> leerValor(const QString& text, ValueKind kind, const QLocale& locale);

  // A condition made ready to test many values of a column.
  class Matcher {
   public:
    Matcher(const GridCondition& condition, ValueKind kind, const QCollator& collator);
    // value: the cell's value; text: what the cell shows (used by Contiene and ComienzaCon).
    bool matches(const QVariant& value, const QString& text) const;
    bool needsText() const;

   private:
    int compare(const QVariant& value, const QVariant& operand) const;
    GridCondition FCondition;
    ValueKind FKind;
    const QCollator& FCollator;
    QSet<QString> FTexts;   // EnLista on texts
    QSet<double> FNumbers;  // EnLista on numbers, logical values and dates (milliseconds)
    bool FNull = false;     // EnLista picks the empty cells
    QString FNeedle;        // Contiene, ComienzaCon
  };

 private:
  QList<GridCondition> FCondiciones;
};

}  // namespace vd::viewers
