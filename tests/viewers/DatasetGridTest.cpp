/*
 * Tests ConjuntoDeDatos and DatasetGrid against the SQLite demo from DemoFixture, adding datasets
 * through onMetadata where a case needs one. Each test logs a Process in and shares one
 * SharedFormRecords. It then picks a dataset with SetActualId, runs it with EjecutarConsulta and
 * inspects the GridModel that the grid fills. Together they cover how the search text and the
 * table prefix are put into the statement, and how a rerun stores the view that another grid then
 * reads back. They also cover what a failing statement or a broken view leaves, the columns of the
 * large demo datasets, and how amounts are formatted.
 */
#include "app/DemoFixture.h"
#include "viewers/DatasetGrid.h"
#include "viewers/GridViewDocument.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace vd::viewers;

TEST(ConjuntoDeDatos, TheSearchTextIsTrimmedAndThePrefixReplacedInAnyCase) {
  auto demo = vd::test::DemoFixture::sqlite();
  // Dataset 900 quotes @Buscar between like wildcards and spells the prefix marker in three
  // different letter cases; all three must become mn_.
  demo->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                      "values (900, 1, 2, 0, 'Prueba', 'select ''%@Buscar%'' as b from <Prefijo_tablas>usuario, "
                      "<PREFIJO_TABLAS>grupo, <prefijo_Tablas>permiso')")});
  struct Case {
    QString buscar;
    QString sentencia;
  };
  // The first case trims spaces and a tab, the second shows an empty text leaving '%%', and the
  // third doubles a single quote so the SQL literal stays closed.
  const Case cases[] = {
      {QStringLiteral("  Temuco \t"), QStringLiteral("select '%Temuco%' as b from mn_usuario, mn_grupo, mn_permiso")},
      {QString(), QStringLiteral("select '%%' as b from mn_usuario, mn_grupo, mn_permiso")},
      {QStringLiteral(" O'Ryan "), QStringLiteral("select '%O''Ryan%' as b from mn_usuario, mn_grupo, mn_permiso")},
  };
  vd::data::Process process;
  SharedFormRecords compartidos;
  demo->login(process, 1);
  ConjuntoDeDatos conjunto(process, compartidos);
  conjunto.SetActualId(900);
  for (const auto& c : cases)
    EXPECT_EQ(conjunto.sentenciaParaEjecutar(c.buscar), c.sentencia) << c.buscar.toStdString();
}

TEST(DatasetGrid, ARunShowsTheSavedViewAndARerunKeepsTheLatestArrangement) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  SharedFormRecords compartidos;
  demo->login(process, 2);
  DatasetGrid grid(process, compartidos);
  grid.SetActualId(100);  // Clientes: Id, Rut, Nombre, Ciudad, Correo, Telefono, Fecha_alta, Limite_credito, Activo
  // The first run returns false because no view has been stored yet for this user and dataset; the
  // search text still narrows the rows.
  EXPECT_FALSE(grid.EjecutarConsulta(QStringLiteral("  Temuco  "))) << "nothing stored yet";
  GridModel& m = grid.model();
  const qsizetype temuco = m.dataRowCount();
  ASSERT_GT(temuco, 0);
  // Column 3 is Ciudad in the field order noted above, so every row must carry the trimmed search
  // text.
  for (const quint32 row : m.rows()) EXPECT_EQ(m.cellDisplayText(3, row), QStringLiteral("Temuco"));

  const int credito = m.columnOfFieldName(QStringLiteral("Limite_credito"));
  const int activo = m.columnOfFieldName(QStringLiteral("Activo"));
  // Groups on Activo, sums Limite_credito in each group, keeps only credits above 1,000,000 and
  // widens column 2; the filter must leave fewer rows than before.
  m.setGrouping({activo});
  m.addSummary({SummaryPlace::Agrupamiento, SummaryKind::Suma, QStringLiteral("#,#"), credito});
  m.setCondition({credito, FilterOp::Mayor, {1000000.0}});
  m.setColumnWidth(2, 250);
  const qsizetype filtered = m.dataRowCount();
  EXPECT_LT(filtered, temuco);

  // The re-run saves the view first and reads it back on the new result.
  EXPECT_TRUE(grid.EjecutarConsulta(QStringLiteral("Temuco")));
  // The rerun with the same search keeps the filter, the grouping and the width, so the count
  // matches the filtered count taken before it.
  EXPECT_EQ(m.dataRowCount(), filtered);
  EXPECT_EQ(m.groupColumns(), std::vector<int>{activo});
  EXPECT_EQ(m.gridColumn(2).width, 250);

  // Another viewer of the same user and dataset starts from the saved view.
  DatasetGrid other(process, compartidos);
  other.SetActualId(100);
  // An empty search covers every city, so the same stored filter finds more rows than the
  // Temuco-only count; the grouping and the summary come from storage, since this new grid's model
  // was never arranged.
  EXPECT_TRUE(other.EjecutarConsulta(QString()));
  EXPECT_GT(other.model().dataRowCount(), filtered) << "the filter applies to every city now";
  ASSERT_EQ(other.model().summaries().size(), 1u);
  EXPECT_GT(other.model().topGroupCount(), 0);
}

// A failing statement must throw out of EjecutarConsulta and leave the grid closed, so a later
// save writes no document for that dataset.
TEST(DatasetGrid, AStatementErrorLeavesTheGridDetached) {
  auto demo = vd::test::DemoFixture::sqlite();
  // Dataset 901 selects from a table that does not exist in the demo.
  demo->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                      "values (901, 1, 5, 0, 'Rota', 'select * from no_existe')")});
  vd::data::Process process;
  SharedFormRecords compartidos;
  demo->login(process, 1);
  DatasetGrid grid(process, compartidos);
  grid.SetActualId(901);
  EXPECT_ANY_THROW(grid.EjecutarConsulta(QString()));
  EXPECT_FALSE(grid.abierto());
  grid.GrabarConfiguracionVista();  // nothing open: nothing saved
  // An empty stored document shows that GrabarConfiguracionVista saved nothing for a grid that
  // never opened.
  EXPECT_TRUE(GridViewDocument(process, 901).LeerDocumento().isEmpty());
}

TEST(DatasetGrid, TheDemoDatasetsShowTheirColumnsAndTheLargeTable) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  SharedFormRecords compartidos;
  demo->login(process, 1);
  struct Case {
    int id;
    QStringList columns;  // name=caption
  };
  // Names are Campo followed by a number and captions carry the field name; for 113 the numbers
  // skip 1 and 3, so a column's number is not simply its place in this list.
  const Case cases[] = {
      {113,
       {"Campo0=Id", "Campo2=Numero", "Campo4=Fecha", "Campo5=Cliente", "Campo6=Ciudad", "Campo7=Total",
        "Campo8=Estado_pago"}},
      {112,
       {"Campo0=Id", "Campo1=Fecha", "Campo2=Bodega", "Campo3=Tipo", "Campo4=Codigo", "Campo5=Producto",
        "Campo6=Categoria", "Campo7=Cantidad", "Campo8=Costo_unitario", "Campo9=Monto"}},
  };
  for (const auto& c : cases) {
    DatasetGrid grid(process, compartidos);
    grid.SetActualId(c.id);
    grid.EjecutarConsulta(QString());
    QStringList made;
    for (const auto& column : grid.model().columns()) made << column.name + QLatin1Char('=') + column.caption;
    EXPECT_EQ(made, c.columns) << c.id;
    // Each of these datasets must return more than 10,000 rows.
    EXPECT_GT(grid.model().dataRowCount(), 10000) << c.id;
  }
}

TEST(DatasetGrid, AViewThatCannotBeReadIsReportedAndTheRunGoesOn) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  SharedFormRecords compartidos;
  demo->login(process, 2);
  // The stored view is cut off right after <CAMPOS>, so reading it fails partway through.
  GridViewDocument(process, 110)
      .GrabarDocumento(QStringLiteral("<CONFIGURACION_VISTA><POSICIONES>Region</POSICIONES><CAMPOS>"));
  DatasetGrid grid(process, compartidos);
  grid.SetActualId(110);
  grid.EjecutarConsulta(QString());
  // The read failure is kept in errorVista instead of making the run throw.
  EXPECT_FALSE(grid.errorVista().isEmpty());
  EXPECT_EQ(grid.model().dataRowCount(), 20) << "the dataset stays displayed";
  // POSICIONES was read before the fault, so Region comes first in display order.
  EXPECT_EQ(grid.model().gridColumn(grid.model().displayOrder().front()).fieldName, QStringLiteral("Region"))
      << "what was read before the fault applies";
}

// Amounts read as amounts: a dataset's number columns take the FORMATO of its table's
// definition, or the one the dataset lists itself for what it computes, in its cells and
// in a total that has no format of its own.
TEST(DatasetGrid, AmountsShowWithTheColumnsDisplayFormat) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  SharedFormRecords compartidos;
  demo->login(process, 1);
  DatasetGrid grid(process, compartidos);
  GridModel& m = grid.model();
  // Chilean Spanish groups thousands with a dot, which the pattern below expects: 1234567 shows as
  // 1.234.567.
  m.setLocale(QLocale(QLocale::Spanish, QLocale::Chile));
  // Matches an optional minus and at least one group of three digits after a dot, so a value shown
  // without grouping does not match.
  const QRegularExpression amount(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})+$)"));
  struct Case {
    int dataset;
    const char* field;
  };
  // The same grid and model are reused for all three datasets, so the locale set once applies to
  // each run.
  for (const Case c : {Case{100, "Limite_credito"}, Case{101, "Credito_total"}, Case{105, "Total"}}) {
    grid.SetActualId(c.dataset);
    grid.EjecutarConsulta(QString());
    const int column = m.columnOfFieldName(QLatin1String(c.field));
    ASSERT_GE(column, 0) << c.field;
    const quint32 row = m.rows().front();
    // A value of at least 1000 makes sure the shown text has a group separator to match.
    ASSERT_GE(m.cellValue(column, row).toDouble(), 1000.0) << c.field;
    EXPECT_TRUE(amount.match(m.cellDisplayText(column, row)).hasMatch())
        << c.field << ": " << m.cellDisplayText(column, row).toStdString();
    // A general sum with an empty format must take the column's format; clearing the summaries
    // afterwards makes each dataset start without them.
    m.setSummaries({{SummaryPlace::General, SummaryKind::Suma, QString(), column}});
    EXPECT_TRUE(amount.match(m.footerTexts(column).value(0)).hasMatch())
        << c.field << " total: " << m.footerTexts(column).value(0).toStdString();
    m.setSummaries({});
  }
  // Dataset 105 is still loaded after the loop; its Anio column shows four characters, so a year
  // is not grouped as 2.024.
  EXPECT_EQ(m.cellDisplayText(m.columnOfFieldName(QStringLiteral("Anio")), m.rows().front()).size(), 4)
      << "texts keep their own form";
  grid.SetActualId(100);
  grid.EjecutarConsulta(QString());
  const int id = m.columnOfFieldName(QStringLiteral("Id"));
  // The Id key of dataset 100 shows no thousands separator even under the Chilean locale.
  EXPECT_FALSE(m.cellDisplayText(id, m.rows().front()).contains(QLatin1Char('.'))) << "a key has no format";
}
