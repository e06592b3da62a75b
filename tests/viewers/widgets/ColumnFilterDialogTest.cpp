// The filter dialog of a grid column: the value list with its search, and conditions typed
// the way the grid shows values.
#include "../../session/widgets/WidgetTestSupport.h"
#include "../GridTestData.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/ColumnFilterDialog.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

using namespace vd::viewers;
using vd::data::TFieldType;

namespace {

// Four rows over a string, a date and a float column; the last row has a null city.
struct Grid {
  Grid() {
    // Creates the widget application before any widget is made.
    vd::test::widgetApp();
    data = vd::test::makeDataSet({{QStringLiteral("Ciudad"), TFieldType::ftString},
                                  {QStringLiteral("Fecha"), TFieldType::ftDate},
                                  {QStringLiteral("Monto"), TFieldType::ftFloat}},
                                 {{QStringLiteral("Temuco"), QDate(2024, 1, 15), 1500.5},
                                  {QStringLiteral("Talca"), QDate(2024, 2, 1), 20.0},
                                  {QStringLiteral("Santiago"), QDate(2023, 12, 31), 100.0},
                                  {QVariant(), QDate(2024, 3, 9), 7.25}});
    model.setDataSet(data.get());
  }
  // data is declared before model, so model is destroyed first while the dataset it reads still
  // exists.
  std::unique_ptr<vd::data::TMemDataSet> data;
  GridModel model;
};

}  // namespace

TEST(ColumnFilterDialog, TheSearchNarrowsTheValuesAndSelectAllTicksWhatItShows) {
  Grid g;
  ColumnFilterDialog dialog(g.model, 0);
  // Three cities plus (vacío) for the null one, which comes first.
  EXPECT_EQ(dialog.values()->count(), 4);
  EXPECT_EQ(dialog.values()->item(0)->text(), QStringLiteral("(vacío)"));
  // The search ignores case; Temuco holds no a.
  dialog.search()->setText(QStringLiteral("A"));  // Talca, Santiago, (vacío)
  ASSERT_EQ(dialog.values()->count(), 3);
  // Select-all ticks only the three values the search shows.
  dialog.findChild<QCheckBox*>(QStringLiteral("chkTodos"))->click();
  dialog.search()->clear();
  EXPECT_EQ(dialog.values()->count(), 4) << "picks stay while the search changes";
  dialog.show();
  vd::test::saveScreenshot(dialog, QStringLiteral("column-filter.png"));
  dialog.accept();
  ASSERT_TRUE(dialog.condicion().has_value());
  g.model.setCondition(*dialog.condicion());
  EXPECT_EQ(g.model.dataRowCount(), 3) << "Talca, Santiago and the empty city";

  // Opening again shows what is picked; unticking everything clears the filter.
  ColumnFilterDialog again(g.model, 0);
  // Unticking the three picked values leaves nothing ticked, which gives no condition at all
  // rather than one that hides every row.
  for (const char* city : {"Talca", "Santiago", "(vacío)"}) again.pick(QString::fromUtf8(city), false);
  again.accept();
  EXPECT_FALSE(again.condicion().has_value());
}

TEST(ColumnFilterDialog, ConditionsReadValuesAsTheGridShowsThem) {
  Grid g;
  struct Case {
    int column;
    FilterOp op;
    const char* first;
    const char* second;
    int rows;
  };
  // Dates are typed as 15-01-2024, 1/1/2024 or 2024-02-28 and numbers with a thousands comma:
  // three dates fall from 15 January on, two fall between 1 January and 28 February, 1500.5 and
  // 100 exceed 99.5, three amounts are below 1000.25, and MU matches only Temuco, ignoring case.
  const Case cases[] = {
      {1, FilterOp::MayorIgual, "15-01-2024", "", 3},
      {1, FilterOp::Entre, "1/1/2024", "2024-02-28", 2},
      {2, FilterOp::Mayor, "99.5", "", 2},
      {2, FilterOp::Menor, "1,000.25", "", 3},
      {0, FilterOp::Contiene, "MU", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Clears the previous case's filter so every count starts from all four rows.
    g.model.clearFilter();
    ColumnFilterDialog dialog(g.model, c.column);
    // Page 1 is where conditions are typed.
    dialog.tabs()->setCurrentIndex(1);
    // The operation is chosen by its data, the FilterOp value, not by its position in the list.
    dialog.operation()->setCurrentIndex(dialog.operation()->findData(int(c.op)));
    dialog.firstValue()->setText(QString::fromUtf8(c.first));
    dialog.secondValue()->setText(QString::fromUtf8(c.second));
    dialog.accept();
    ASSERT_TRUE(dialog.condicion().has_value());
    g.model.setCondition(*dialog.condicion());
    EXPECT_EQ(g.model.dataRowCount(), c.rows);
    // The condition opens again on its page, as it stands.
    ColumnFilterDialog again(g.model, c.column);
    EXPECT_EQ(again.tabs()->currentIndex(), 1);
    EXPECT_EQ(again.operation()->currentData().toInt(), int(c.op));
  }
}

TEST(ColumnFilterDialog, AValueThatDoesNotReadKeepsTheDialogOpen) {
  Grid g;
  ColumnFilterDialog dialog(g.model, 1);
  dialog.tabs()->setCurrentIndex(1);
  // February has no 31st, so this date cannot be read.
  dialog.firstValue()->setText(QStringLiteral("31-02-2024"));
  dialog.show();
  // Answers the message box so accept does not block.
  vd::test::MessageBoxAnswerer answerer;
  dialog.accept();
  ASSERT_EQ(answerer.texts.size(), 1);
  EXPECT_EQ(answerer.texts.first(), QStringLiteral("«31-02-2024» no es una fecha (dd-mm-aaaa)."));
  EXPECT_TRUE(dialog.isVisible());
  // A value that cannot be read leaves no condition.
  EXPECT_FALSE(dialog.condicion().has_value());
}
