/*
 * Tests the grid viewer's model and its helpers over small in-memory datasets: which columns it
 * makes, sorting by value with Spanish collation, filters and their stored text form, grouping
 * into a tree with summaries, number patterns and the layout of a group row. Most tests start from
 * Fixture, which attaches the seven rows of ventas() to a GridModel set to the Chilean locale. The
 * expected decimal commas and day-month-year dates come from that locale. The filter test builds a
 * new Fixture for each case, while the sort test reuses one and replaces its keys each time.
 */
#include "GridTestData.h"
#include "app/InterfaceTexts.h"
#include "viewers/GridModel.h"
#include "viewers/GroupRowLayout.h"
#include "viewers/NumberFormat.h"

#include <gtest/gtest.h>

using namespace vd::viewers;
using vd::data::TFieldType;
using vd::test::makeDataSet;

namespace {

// A default QVariant is invalid. It stands for a null cell in the rows and for the empty entry
// picked in an EnLista filter.
const QVariant kNull;

// Id, Ciudad, Region, Fecha, Monto, Activo: texts with accents and letter case, a null in
// every column, equal values in every column.
std::unique_ptr<vd::data::TMemDataSet> ventas() {
  // Rows 1 and 7 share the date 2024-01-05, which the stable date sort and the picked-date filter
  // rely on. Row 4 has no Monto, row 5 has no Fecha, and row 7 has no Ciudad, Region or Activo.
  return makeDataSet({{QStringLiteral("Id"), TFieldType::ftInteger},
                      {QStringLiteral("Ciudad"), TFieldType::ftString},
                      {QStringLiteral("Region"), TFieldType::ftString},
                      {QStringLiteral("Fecha"), TFieldType::ftDate},
                      {QStringLiteral("Monto"), TFieldType::ftFloat},
                      {QStringLiteral("Activo"), TFieldType::ftBoolean}},
                     {
                         {1, QStringLiteral("Santiago"), QStringLiteral("RM"), QDate(2024, 1, 5), 100.5, true},
                         {2, QStringLiteral("Temuco"), QStringLiteral("Sur"), QDate(2024, 2, 10), 20.0, false},
                         {3, QStringLiteral("Ñuñoa"), QStringLiteral("RM"), QDate(2023, 12, 31), 100.0, true},
                         {4, QStringLiteral("Santiago"), QStringLiteral("RM"), QDate(2024, 1, 20), kNull, true},
                         {5, QStringLiteral("Ángol"), QStringLiteral("Sur"), kNull, 3.0, false},
                         {6, QStringLiteral("santiago"), QStringLiteral("RM"), QDate(2024, 3, 1), 7.25, true},
                         {7, kNull, kNull, QDate(2024, 1, 5), 50.0, kNull},
                     });
}

// These indexes are both field positions in ventas() and grid columns, because none of its fields
// is a RecId or Semaforo column, which are skipped.
enum Col { cId, cCiudad, cRegion, cFecha, cMonto, cActivo };

// The Id column of the rows in the order the grid shows them.
QList<int> shownIds(const GridModel& m) {
  QList<int> ids;
  // In the grouped test this lists all seven rows in group order although no group is expanded
  // yet, so the result does not depend on which groups are open.
  for (const quint32 row : m.rows()) ids << m.cellValue(cId, row).toInt();
  return ids;
}

struct Fixture {
  // Declared before model so that it is destroyed after it, since the model holds only the raw
  // pointer given at setDataSet.
  std::unique_ptr<vd::data::TMemDataSet> data = ventas();
  GridModel model;
  Fixture() {
    // Gives "100,5", "207,75" and "01-03-2024" in the tests below; with another locale those texts
    // would differ.
    model.setLocale(QLocale(QLocale::Spanish, QLocale::Chile));
    model.setDataSet(data.get());
  }
};

}  // namespace

TEST(GridModel, ColumnsSkipRecIdAndSemaforoAndFollowFieldPositions) {
  struct Case {
    QStringList fields;
    QStringList names;  // the columns made, as "name=caption"
  };
  // A column is named Campo plus its field position, so a skipped field leaves a gap: in the first
  // case Nombre at position 2 becomes Campo2. A dataset whose only field is RecId makes no
  // columns.
  const Case cases[] = {
      {{"Id", "SEMAFORO", "Nombre", "RecId"}, {"Campo0=Id", "Campo2=Nombre"}},
      {{"Semaforo", "recid", "Total"},
       {"Campo1=recid", "Campo2=Total"}},  // RecId is matched exactly, SEMAFORO in any case
      {{"RecId"}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<QString, TFieldType>> fields;
    for (const auto& f : c.fields) fields.push_back({f, TFieldType::ftString});
    // With no rows, the columns come from the field list alone.
    auto ds = makeDataSet(fields, {});
    GridModel m;
    m.setDataSet(ds.get());
    QStringList made;
    for (const auto& col : m.columns()) made << col.name + QLatin1Char('=') + col.caption;
    EXPECT_EQ(made, c.names) << c.fields.join(QLatin1Char(',')).toStdString();
  }
}

TEST(GridModel, ABlobColumnIsUnboundAndShowsNothing) {
  // The bytes are arbitrary. The column keeps its caption, but its display text is empty and its
  // edit value invalid, while column 0 still shows its value.
  auto ds = makeDataSet({{QStringLiteral("Id"), TFieldType::ftInteger}, {QStringLiteral("Foto"), TFieldType::ftBlob}},
                        {{1, QByteArray("\x89PNG")}});
  GridModel m;
  m.setDataSet(ds.get());
  ASSERT_EQ(m.columnCount(), 2);
  EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Foto"));
  EXPECT_EQ(m.gridColumn(1).name, QStringLiteral("Campo1"));
  EXPECT_TRUE(m.gridColumn(1).fieldName.isEmpty()) << "not bound to the field";
  EXPECT_EQ(m.data(m.index(0, 1)).toString(), QString());
  EXPECT_FALSE(m.data(m.index(0, 1), Qt::EditRole).isValid());
  EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("1"));
}

TEST(GridModel, SortsByValueWithTheReadersCollation) {
  struct Case {
    std::vector<GridModel::SortKey> keys;
    QList<int> ids;
  };
  // Traced Monto ascending: null(4), 3(5), 7.25(6), 20(2), 50(7), 100(3), 100.5(1). For Region
  // ascending with Monto descending, the null region (7) comes first, then RM as 100.5, 100, 7.25
  // and the null Monto (4) last, then Sur as 20, 3.
  const Case cases[] = {
      {{}, {1, 2, 3, 4, 5, 6, 7}},
      // Numbers by value (100 after 20), the null first.
      {{{cMonto, Qt::AscendingOrder}}, {4, 5, 6, 2, 7, 3, 1}},
      // Dates by value, equal dates keep the statement's order, the null last when descending.
      {{{cFecha, Qt::DescendingOrder}}, {6, 2, 4, 1, 7, 3, 5}},
      // Spanish order: Á with A, Ñ after N, lower case before upper case.
      {{{cCiudad, Qt::AscendingOrder}}, {7, 5, 3, 6, 1, 4, 2}},
      {{{cRegion, Qt::AscendingOrder}, {cMonto, Qt::DescendingOrder}}, {7, 1, 3, 6, 4, 2, 5}},
  };
  // The first case, with no keys, must show the statement's order.
  Fixture f;
  for (const auto& c : cases) {
    f.model.setSortKeys(c.keys);
    EXPECT_EQ(shownIds(f.model), c.ids);
  }
  // sort() takes a single column and direction. It puts 100.5 first, shown with the locale's
  // comma.
  f.model.sort(cMonto, Qt::DescendingOrder);
  EXPECT_EQ(f.model.data(f.model.index(0, cMonto)).toString(),
            QStringLiteral("100.5").replace(QLatin1Char('.'), QLatin1Char(',')))
      << "the Chilean decimal comma";
}

TEST(GridModel, FiltersCompareByKindAndCombineWithAnd) {
  struct Case {
    const char* what;
    QList<GridCondition> conditions;
    QList<int> ids;
  };
  const QVariant santiago = QStringLiteral("Santiago");
  // Trace for "<>": the comparison ignores case, so rows 1, 4 and 6 drop out and the null row 7
  // stays. "Between" with 7.25 and 100 keeps 20, 100, 7.25 and 50, both ends included.
  const Case cases[] = {
      {"picked values, the empty one too", {{cCiudad, FilterOp::EnLista, {santiago, kNull}}}, {1, 4, 7}},
      {"= on texts ignores case", {{cCiudad, FilterOp::Igual, {QStringLiteral("SANTIAGO")}}}, {1, 4, 6}},
      {"<> lets the empty cells through", {{cCiudad, FilterOp::Distinto, {QStringLiteral("santiago")}}}, {2, 3, 5, 7}},
      {"> on numbers by value", {{cMonto, FilterOp::Mayor, {20.0}}}, {1, 3, 7}},
      {"between includes both ends", {{cMonto, FilterOp::Entre, {7.25, 100.0}}}, {2, 3, 6, 7}},
      {"< on dates", {{cFecha, FilterOp::Menor, {QDate(2024, 1, 6)}}}, {1, 3, 7}},
      {"a picked date", {{cFecha, FilterOp::EnLista, {QDateTime(QDate(2024, 1, 5), QTime(0, 0))}}}, {1, 7}},
      {"contains ignores case", {{cCiudad, FilterOp::Contiene, {QStringLiteral("ÑU")}}}, {3}},
      {"begins with", {{cCiudad, FilterOp::ComienzaCon, {QStringLiteral("san")}}}, {1, 4, 6}},
      {"is empty", {{cCiudad, FilterOp::Vacio, {}}}, {7}},
      {"is not empty", {{cMonto, FilterOp::NoVacio, {}}}, {1, 2, 3, 5, 6, 7}},
      {"> on texts by the collation", {{cCiudad, FilterOp::Mayor, {santiago}}}, {2}},
      {"= on logical values", {{cActivo, FilterOp::Igual, {true}}}, {1, 3, 4, 6}},
      {"two columns",
       {{cRegion, FilterOp::EnLista, {QStringLiteral("RM")}}, {cMonto, FilterOp::Mayor, {50.0}}},
       {1, 3}},
  };
  for (const auto& c : cases) {
    Fixture f;
    GridFilter filter;
    for (const auto& condition : c.conditions) {
      // The copy keeps the column and operator. Its values are replaced by ones converted to the
      // column's kind, and every value must convert or the case fails.
      GridCondition operand = condition;
      operand.values.clear();
      for (const auto& v : condition.values) {
        QVariant converted;
        ASSERT_TRUE(GridFilter::toOperand(v, f.model.gridColumn(condition.column).kind, condition.op, converted))
            << c.what;
        operand.values << converted;
      }
      // Each set() adds one condition; the "two columns" case shows they combine with AND: RM rows
      // 1, 3, 4, 6 and Monto above 50 leave 1 and 3.
      filter.set(operand);
    }
    f.model.setFilter(filter);
    EXPECT_EQ(shownIds(f.model), c.ids) << c.what;
    // The text form reads back into the same filter.
    const auto again = GridFilter::fromText(filter.toText(f.model.columns()), f.model.columns());
    ASSERT_TRUE(again.has_value()) << c.what;
    // Clearing first means the second result comes only from the filter read back from text.
    f.model.clearFilter();
    f.model.setFilter(*again);
    EXPECT_EQ(shownIds(f.model), c.ids) << c.what << " (read back)";
  }
}

// The filter bar says the same right after the dialog applies a filter (dates as typed
// read into a date) and after the stored view is read back (dates as date and time), in
// the session's language.
TEST(GridModel, TheFilterBarReadsTheSameBeforeAndAfterTheViewIsStored) {
  // leerValor reads the typed text with the model's Chilean locale, day first, so "05-01-2024" is
  // January 5.
  Fixture f;
  GridFilter filter;
  filter.set(
      {cFecha,
       FilterOp::Entre,
       {*GridFilter::leerValor(QStringLiteral("05-01-2024"), f.model.gridColumn(cFecha).kind, f.model.locale()),
        *GridFilter::leerValor(QStringLiteral("06-01-2024"), f.model.gridColumn(cFecha).kind, f.model.locale())}});
  filter.set(
      {cActivo, FilterOp::Igual, {*GridFilter::leerValor(QStringLiteral("Sí"), ValueKind::Logico, f.model.locale())}});
  f.model.setFilter(filter);
  const QString applied = f.model.filterDescription();
  EXPECT_TRUE(applied.contains(QStringLiteral("entre 05-01-2024 y 06-01-2024"))) << applied.toStdString();
  // The Activo condition, set last, closes the description.
  EXPECT_TRUE(applied.endsWith(QStringLiteral("= Sí"))) << applied.toStdString();

  f.model.setFilter(*GridFilter::fromText(filter.toText(f.model.columns()), f.model.columns()));
  EXPECT_EQ(f.model.filterDescription(), applied);

  vd::app::InterfaceTexts english;
  english.aplicarIdioma(QStringLiteral("English"));
  f.model.setInterfaceTexts(&english);
  EXPECT_TRUE(f.model.filterDescription().contains(QStringLiteral("between 05-01-2024 and 06-01-2024")));
  // The model's locale is still Chilean here, and the English word for the logical value still
  // reads as true.
  EXPECT_EQ(GridFilter::leerValor(QStringLiteral("Yes"), ValueKind::Logico, f.model.locale()), QVariant(true));
}

TEST(GridModel, AFilterThatNoLongerFitsIsRefusedWhole) {
  Fixture f;
  // Each text below is refused whole: a valid condition next to an unknown field, a word for a
  // number, a range with one value, an unknown operator, a word for a date, and text that is not
  // JSON.
  const QString ok = QStringLiteral(R"({"version":1,"condiciones":[{"campo":"Monto","operador":">","valores":[10]}]})");
  ASSERT_TRUE(GridFilter::fromText(ok, f.model.columns()).has_value());
  const QString cases[] = {
      QStringLiteral(
          R"({"condiciones":[{"campo":"Monto","operador":">","valores":[10]},{"campo":"Gone","operador":"=","valores":[1]}]})"),
      QStringLiteral(R"({"condiciones":[{"campo":"Monto","operador":">","valores":["diez"]}]})"),
      QStringLiteral(R"({"condiciones":[{"campo":"Monto","operador":"entre","valores":[1]}]})"),
      QStringLiteral(R"({"condiciones":[{"campo":"Monto","operador":"parecido","valores":[1]}]})"),
      QStringLiteral(R"({"condiciones":[{"campo":"Fecha","operador":"<","valores":["ayer"]}]})"),
      QStringLiteral("Monto > 10"),
  };
  for (const auto& text : cases)
    EXPECT_FALSE(GridFilter::fromText(text, f.model.columns()).has_value()) << text.toStdString();
}

// The summary at position 0 applies to groups; positions 1 to 6 are General and are the indexes
// given to footerValue and summaryText below.
TEST(GridModel, GroupsFormATreeWithCountsSummariesAndRows) {
  Fixture f;
  f.model.setGrouping({cRegion, cCiudad});
  f.model.setSummaries({{SummaryPlace::Agrupamiento, SummaryKind::Suma, QStringLiteral("#,#.00"), cMonto},
                        {SummaryPlace::General, SummaryKind::Suma, QStringLiteral("#,#.00"), cMonto},
                        {SummaryPlace::General, SummaryKind::Promedio, QStringLiteral("0.0"), cMonto},
                        {SummaryPlace::General, SummaryKind::Contar, QString(), cMonto},
                        {SummaryPlace::General, SummaryKind::Contar, QString(), -1},
                        {SummaryPlace::General, SummaryKind::Minimo, QString(), cCiudad},
                        {SummaryPlace::General, SummaryKind::Maximo, QString(), cFecha}});
  GridModel& m = f.model;
  // Region values after sorting are null, RM, Sur; the null row forms the first group.
  ASSERT_EQ(m.rowCount(), 3) << "Region: the empty one, RM, Sur";
  const QModelIndex rm = m.index(1, 0);
  EXPECT_TRUE(m.data(rm, GridModel::IsGroupRole).toBool());
  EXPECT_EQ(m.data(rm, GridModel::GroupValueRole).toString(), QStringLiteral("RM"));
  EXPECT_EQ(m.data(rm, GridModel::GroupCountRole).toLongLong(), 4);
  EXPECT_EQ(m.data(rm).toString(), QStringLiteral("Region: RM (4)"));
  // RM holds rows 1, 3, 4, 6. Its Monto sum is 100.5 + 100 + 7.25 = 207.75, since row 4's null
  // adds nothing, written with the "#,#.00" pattern and a decimal comma.
  EXPECT_EQ(m.data(m.index(1, cMonto)).toString(), QStringLiteral("207,75")) << "the group summary under its column";
  // Grouping tells santiago from Santiago, unlike the case-blind "=" filter. The lower-case one
  // sorts first, putting Santiago at index 2.
  ASSERT_EQ(m.rowCount(rm), 3) << "Ñuñoa, santiago, Santiago";
  const QModelIndex santiago = m.index(2, 0, rm);
  EXPECT_EQ(m.data(santiago, GridModel::GroupLevelRole).toInt(), 1);
  EXPECT_EQ(m.data(santiago, GridModel::GroupValueRole).toString(), QStringLiteral("Santiago"));
  ASSERT_EQ(m.rowCount(santiago), 2);
  EXPECT_EQ(m.data(m.index(0, cId, santiago)).toString(), QStringLiteral("1"));
  EXPECT_EQ(m.data(m.index(1, cId, santiago)).toString(), QStringLiteral("4"));
  EXPECT_FALSE(m.data(m.index(1, cId, santiago), GridModel::IsGroupRole).toBool());
  EXPECT_EQ(m.rowCount(m.index(0, 0, santiago)), 0);
  EXPECT_EQ(m.parent(m.index(1, cMonto, santiago)), santiago);
  EXPECT_EQ(m.parent(santiago), rm);
  EXPECT_FALSE(m.parent(rm).isValid());
  EXPECT_EQ(shownIds(m), (QList<int>{7, 3, 6, 1, 4, 5, 2}));

  // The sum of the six Monto values is 280.75. The average divides by those six, not seven rows:
  // 46.79 shown as "46,8".
  EXPECT_EQ(m.summaryText(1, m.footerValue(1)), QStringLiteral("280,75"));
  EXPECT_EQ(m.summaryText(2, m.footerValue(2)), QStringLiteral("46,8"));
  EXPECT_EQ(m.summaryText(3, m.footerValue(3)), QStringLiteral("6")) << "Contar counts the values";
  EXPECT_EQ(m.summaryText(4, m.footerValue(4)), QStringLiteral("7")) << "without a column it counts rows";
  // Minimum by collation: Ángol sorts with A, ahead of Ñuñoa, Santiago and Temuco.
  EXPECT_EQ(m.summaryText(5, m.footerValue(5)), QStringLiteral("Ángol"));
  EXPECT_EQ(m.summaryText(6, m.footerValue(6)), QStringLiteral("01-03-2024"));
  // footerTexts gives only the General summaries on Monto, in list order; the group summary is not
  // among them.
  EXPECT_EQ(m.footerTexts(cMonto),
            (QStringList{QStringLiteral("280,75"), QStringLiteral("46,8"), QStringLiteral("6")}));

  // Sorting a grouped column turns its groups around; the rows inside follow the sort keys.
  m.setSortKeys({{cRegion, Qt::DescendingOrder}, {cMonto, Qt::DescendingOrder}});
  EXPECT_EQ(m.data(m.index(0, 0), GridModel::GroupValueRole).toString(), QStringLiteral("Sur"));
  // Only the Region groups flip: inside Sur the city groups stay ascending (Ángol 5, Temuco 2).
  // Within Santiago, Monto descending gives 1 then the null 4, and the null region comes last.
  EXPECT_EQ(shownIds(m), (QList<int>{5, 2, 3, 6, 1, 4, 7}));

  // A filter rebuilds the groups; an expanded group stays expanded.
  m.setExpanded(m.index(0, 0), true);
  // Monto above 10 leaves rows 1, 2, 3 and 7, which still fall into three regions. Sur, expanded
  // above, is still first and still expanded.
  m.setCondition({cMonto, FilterOp::Mayor, {10.0}});
  EXPECT_EQ(m.rowCount(), 3);
  EXPECT_TRUE(m.data(m.index(0, 0), GridModel::GroupExpandedRole).toBool());
  EXPECT_FALSE(m.data(m.index(1, 0), GridModel::GroupExpandedRole).toBool());
  m.setGrouping({});
  // Without grouping, the four filtered rows are top-level rows.
  EXPECT_EQ(m.rowCount(), 4);
}

TEST(GridModel, EveryIndexFindsItsParent) {
  Fixture f;
  // Both grouping levels include the null values of row 7, so empty groups are walked too.
  f.model.setGrouping({cActivo, cRegion});
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int r = 0; r < f.model.rowCount(parent); ++r) {
      for (int c = 0; c < f.model.columnCount(); ++c) {
        const QModelIndex i = f.model.index(r, c, parent);
        ASSERT_TRUE(i.isValid());
        EXPECT_EQ(f.model.parent(i), parent);
      }
      // Recursion uses the column 0 index; data rows have no children, which ends it.
      walk(f.model.index(r, 0, parent));
    }
  };
  walk({});
}

TEST(NumberFormat, WritesTheGridFormats) {
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  };
  // "#,#" has no required digit, so 0 is written as nothing. "#,##0.00" forces the zero. The
  // double nearest 2.675 lies just below it, so "2.68" shows the pattern rounds the decimal value
  // half away from zero. The three sections are positive, negative and zero. 99999 rounds up to
  // 10.0 and carries into the exponent as "1.0E+05".
  const Case cases[] = {
      {"#,#", 1234567, "1,234,567"},
      {"#,#", 0, ""},
      {"#,#", -1234.4, "-1,234"},
      {"#,#.00", 1234.5, "1,234.50"},
      {"#,#.00", 0.5, ".50"},
      {"#,#.00", 2350625, "2,350,625.00"},
      {"#,#.00", 1e15, "1,000,000,000,000,000.00"},
      {"#,##0.00", 0.5, "0.50"},
      {"0.00", 2.675, "2.68"},
      {"0.00", -2.675, "-2.68"},
      {"0", -0.4, "0"},
      {"000", 7, "007"},
      {"#.###", 1.5, "1.5"},
      {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
      {"0;-0;'cero'", 0, "cero"},
      {"$ #,#", 1500, "$ 1,500"},
      {"0.0E+00", 12345, "1.2E+04"},
      {"0.00E-0", 0.00012, "1.20E-4"},
      {"0.0E+00", 99999, "1.0E+05"},
      {"", 1234.5, "1234.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberFormat(QString::fromUtf8(c.pattern)).format(c.value), QString::fromUtf8(c.text))
        << c.pattern << " " << c.value;
  // The extra arguments set the decimal and group separators, giving the Chilean-style "1.234,50".
  EXPECT_EQ(NumberFormat(QStringLiteral("#,#.00")).format(1234.5, QLatin1Char(','), QLatin1Char('.')),
            QStringLiteral("1.234,50"));
  // A quoted literal in single quotes is rewritten in double quotes for the workbook.
  EXPECT_EQ(NumberFormat(QStringLiteral("0;-0;'cero'")).workbookFormat(), QStringLiteral("0;-0;\"cero\""));
}

// A group row's summaries: under their columns where there is room, after the group's text
// where the text covers the column's start, never hidden.
TEST(GroupRowLayout, SummariesStandUnderTheirColumnsOrFollowTheGroupText) {
  // Each character is 7 pixels wide, so text width follows its length alone.
  const auto width = [](const QString& s) { return int(s.size()) * 7; };
  using Celda = GroupRowLayout::Celda;
  const std::vector<Celda> cells = {
      {0, 80, QStringLiteral("Id"), QString()},
      {80, 120, QStringLiteral("Monto"), QStringLiteral("1.234")},
      {200, 100, QStringLiteral("Saldo"), QStringLiteral("56")},
      {400, 100, QStringLiteral("Cupo"), QStringLiteral("7")},
  };
  // A short text: every summary under its column.
  GroupRowLayout layout = GroupRowLayout::place(60, cells, width);
  EXPECT_TRUE(layout.appended.isEmpty());
  // The text ends at 60, before Monto's start at 80. The three cells with a summary stay under
  // their columns, and Id, with none, is left out.
  ASSERT_EQ(layout.underColumns.size(), 3u);
  EXPECT_EQ(layout.underColumns[0].left, 80);
  // A text reaching into Monto: Monto's total follows the text, which then covers Saldo's
  // start too; Cupo's stays under its column.
  layout = GroupRowLayout::place(150, cells, width);
  // The text ends at 150, inside Monto. Appending "  Monto: 1.234" (14 characters, 98 pixels)
  // moves the end to 248, past Saldo's start at 200. Appending "  Saldo: 56" then reaches 325,
  // before Cupo's start at 400.
  EXPECT_EQ(layout.appended, QStringLiteral("  Monto: 1.234  Saldo: 56"));
  ASSERT_EQ(layout.underColumns.size(), 1u);
  EXPECT_EQ(layout.underColumns[0].text, QStringLiteral("7"));
  // A text across the whole row: all follow it.
  layout = GroupRowLayout::place(900, cells, width);
  EXPECT_EQ(layout.appended, QStringLiteral("  Monto: 1.234  Saldo: 56  Cupo: 7"));
  EXPECT_TRUE(layout.underColumns.empty());
}
