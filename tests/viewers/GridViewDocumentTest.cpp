/*
 * Checks GridViewDocument both ways. Escribir turns a GridModel's display order, widths, grouping,
 * filter and summaries into tab-indented XML text with CRLF line ends. Aplicar reads such text
 * back onto a model. The store object saves that text per user and dataset through a logged-in
 * Process. Every model here is given the clientes dataset with setDataSet before it is changed or
 * read.
 */
#include "GridTestData.h"
#include "app/DemoFixture.h"
#include "data/TvdQuery.h"
#include "support/TestEnv.h"
#include "viewers/GridModel.h"
#include "viewers/GridViewDocument.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vd::viewers;
using vd::data::TFieldType;

namespace {

// Id, Nombre, Ciudad, Total as a dataset viewer would get them.
std::unique_ptr<vd::data::TMemDataSet> clientes() {
  return vd::test::makeDataSet({{QStringLiteral("Id"), TFieldType::ftInteger},
                                {QStringLiteral("Nombre"), TFieldType::ftString},
                                {QStringLiteral("Ciudad"), TFieldType::ftString},
                                {QStringLiteral("Total"), TFieldType::ftFloat}},
                               {{1, QStringLiteral("Ana"), QStringLiteral("Temuco"), 10.0},
                                {2, QStringLiteral("O'Ryan"), QStringLiteral("Santiago"), 20.0},
                                {3, QStringLiteral("Luis"), QStringLiteral("Temuco"), 30.0}});
}

// Maps displayOrder's column indexes to field names, so two models compare by which field sits at
// each place rather than by index.
QStringList fieldOrder(const GridModel& m) {
  QStringList names;
  for (const int c : m.displayOrder()) names << m.gridColumn(c).fieldName;
  return names;
}

// Wraps a body in the same declaration and root element that Escribir emits, so each case gives
// only the inner elements.
QString documento(const QString& cuerpo) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<CONFIGURACION_VISTA>") + cuerpo +
         QStringLiteral("</CONFIGURACION_VISTA>");
}

}  // namespace

TEST(GridViewDocument, WritesTheDocumentInItsOrder) {
  auto ds = clientes();
  GridModel m;
  m.setDataSet(ds.get());
  m.moveColumn(3, 1);  // Id, Total, Nombre, Ciudad
  // Widths are set by column index, not by display place: column 0 is Id and column 2 is Ciudad,
  // so Ciudad's CAMPO carries 180 although it is shown last.
  m.setColumnWidth(0, 64);
  m.setColumnWidth(2, 180);
  // Grouping by Ciudad alone shows up as INDICE_AGRUPACION 0 on Ciudad and -1 on every other
  // CAMPO.
  m.setGrouping({2});
  // COLUMNA stores the summary column's caption, not its field name, so this caption appears
  // escaped as &lt; and &gt; in the expected text.
  m.setCaption(3, QStringLiteral("Monto <neto>"));
  // These are given as Agrupamiento then General, yet the expected text writes General first. The
  // Contar summary has column -1, which leaves COLUMNA empty.
  m.setSummaries({{SummaryPlace::Agrupamiento, SummaryKind::Suma, QStringLiteral("#,#"), 3},
                  {SummaryPlace::General, SummaryKind::Contar, QString(), -1}});
  // POSICIONES and the CAMPO list both follow the display order. With no condition set, FILTROS is
  // written empty.
  const QString expected = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
      "<CONFIGURACION_VISTA>\r\n"
      "\t<POSICIONES>Id;Total;Nombre;Ciudad</POSICIONES>\r\n"
      "\t<CAMPOS>\r\n"
      "\t\t<CAMPO>\r\n\t\t\t<NOMBRE>Id</NOMBRE>\r\n\t\t\t<ANCHO>64</ANCHO>\r\n\t\t\t<INDICE_AGRUPACION>-1</"
      "INDICE_AGRUPACION>\r\n\t\t</CAMPO>\r\n"
      "\t\t<CAMPO>\r\n\t\t\t<NOMBRE>Total</NOMBRE>\r\n\t\t\t<ANCHO>0</ANCHO>\r\n\t\t\t<INDICE_AGRUPACION>-1</"
      "INDICE_AGRUPACION>\r\n\t\t</CAMPO>\r\n"
      "\t\t<CAMPO>\r\n\t\t\t<NOMBRE>Nombre</NOMBRE>\r\n\t\t\t<ANCHO>0</ANCHO>\r\n\t\t\t<INDICE_AGRUPACION>-1</"
      "INDICE_AGRUPACION>\r\n\t\t</CAMPO>\r\n"
      "\t\t<CAMPO>\r\n\t\t\t<NOMBRE>Ciudad</NOMBRE>\r\n\t\t\t<ANCHO>180</ANCHO>\r\n\t\t\t<INDICE_AGRUPACION>0</"
      "INDICE_AGRUPACION>\r\n\t\t</CAMPO>\r\n"
      "\t</CAMPOS>\r\n"
      "\t<FILTROS></FILTROS>\r\n"
      "\t<TOTALIZADORES>\r\n"
      "\t\t<TOTALIZADOR>\r\n\t\t\t<UBICACION>General</UBICACION>\r\n\t\t\t<TIPO>Contar</TIPO>\r\n\t\t\t<FORMATO></"
      "FORMATO>\r\n\t\t\t<COLUMNA></COLUMNA>\r\n\t\t</TOTALIZADOR>\r\n"
      "\t\t<TOTALIZADOR>\r\n\t\t\t<UBICACION>Agrupamiento</UBICACION>\r\n\t\t\t<TIPO>Suma</"
      "TIPO>\r\n\t\t\t<FORMATO>#,#</FORMATO>\r\n\t\t\t<COLUMNA>Monto &lt;neto&gt;</COLUMNA>\r\n\t\t</TOTALIZADOR>\r\n"
      "\t</TOTALIZADORES>\r\n"
      "</CONFIGURACION_VISTA>\r\n");
  EXPECT_EQ(GridViewDocument::Escribir(m), expected);
}

TEST(GridViewDocument, AGridReadsBackItsOwnDocument) {
  auto ds = clientes();
  GridModel m;
  m.setDataSet(ds.get());
  // Id moves from the first place to the last: Nombre, Ciudad, Total, Id.
  m.moveColumn(0, 3);
  m.setColumnWidth(1, 222);
  // Grouping order is kept on reading: Ciudad, then Nombre.
  m.setGrouping({2, 1});
  // Condition on Nombre containing a single quote; of the three rows only O'Ryan matches, which
  // gives the 1 row checked below.
  m.setCondition({1, FilterOp::Contiene, {QStringLiteral("'")}});
  m.setSummaries({{SummaryPlace::General, SummaryKind::Promedio, QStringLiteral("0.00"), 3},
                  {SummaryPlace::Agrupamiento, SummaryKind::Maximo, QString(), 1}});
  const QString text = GridViewDocument::Escribir(m);

  GridModel other;
  other.setDataSet(ds.get());
  GridViewDocument::Aplicar(text, other);
  EXPECT_EQ(fieldOrder(other), fieldOrder(m));
  EXPECT_EQ(other.gridColumn(1).width, 222);
  EXPECT_EQ(other.groupColumns(), (std::vector<int>{2, 1}));
  EXPECT_EQ(other.filter().toText(other.columns()), m.filter().toText(m.columns()));
  EXPECT_EQ(other.dataRowCount(), 1) << "only O'Ryan";
  ASSERT_EQ(other.summaries().size(), 2u);
  EXPECT_EQ(other.summaries()[0].kind, SummaryKind::Promedio);
  EXPECT_EQ(other.summaries()[0].column, 3);
  EXPECT_EQ(other.summaries()[1].place, SummaryPlace::Agrupamiento);
  // Writing the read-back model gives the identical text, so Aplicar restores everything Escribir
  // puts out.
  EXPECT_EQ(GridViewDocument::Escribir(other), text);
}

TEST(GridViewDocument, ReadingFollowsTheStoredRules) {
  struct Case {
    const char* what;
    QString body;
    QStringList order;          // fields in display order after reading
    std::vector<int> grouping;  // the grid had grouped Ciudad (2), then Nombre (1)
    std::vector<int> widths;    // Id, Nombre, Ciudad, Total
    int summaries;              // the grid's own footer summary is always gone
    int summaryColumn;          // of the first summary read
    qsizetype rows;             // after the filter
  };
  const QStringList natural = {"Id", "Nombre", "Ciudad", "Total"};
  // Traced: in the second case, the second CAMPO has no ancho, so Nombre inherits Ciudad's 90. Its
  // group index 0 and Ciudad's 1 give grouping {1, 2}. In the fifth case, lowercase general and
  // uppercase SUMA match nothing, so only the Agrupamiento Suma on caption Total (column 3) is
  // read. The last case keeps the two Temuco rows.
  const Case cases[] = {
      {"a field that is gone: the others take the first places, unlisted ones follow",
       QStringLiteral("<POSICIONES>Total;Gone;Ciudad</POSICIONES>"),
       {"Total", "Ciudad", "Id", "Nombre"},
       {2, 1},
       {0, 0, 0, 0},
       0,
       -1,
       3},
      {"element names in lower case are read; a missing element keeps the previous CAMPO's value",
       QStringLiteral("<posiciones>Nombre</posiciones><campos><campo><nombre>Ciudad</nombre><ancho>90</ancho>"
                      "<indice_agrupacion>1</indice_agrupacion></campo><campo><nombre>Nombre</nombre>"
                      "<indice_agrupacion>0</indice_agrupacion></campo></campos>"),
       {"Nombre", "Id", "Ciudad", "Total"},
       {1, 2},
       {0, 90, 90, 0},
       0,
       -1,
       3},
      {"INDICE_AGRUPACION -1 ungroups; an unreadable width counts as 0; unknown names are skipped",
       QStringLiteral(
           "<CAMPOS><CAMPO><NOMBRE>Ciudad</NOMBRE><ANCHO>x</ANCHO><INDICE_AGRUPACION>-1</INDICE_AGRUPACION></CAMPO>"
           "<CAMPO><NOMBRE>Comuna</NOMBRE><ANCHO>50</ANCHO><INDICE_AGRUPACION>0</INDICE_AGRUPACION></CAMPO></CAMPOS>"),
       natural,
       {1},
       {0, 0, 0, 0},
       0,
       -1,
       3},
      {"a footer summary whose column matches no caption has none",
       QStringLiteral(
           "<TOTALIZADORES><TOTALIZADOR><UBICACION>General</UBICACION><TIPO>Contar</TIPO><FORMATO>#,#</FORMATO>"
           "<COLUMNA>Importe</COLUMNA></TOTALIZADOR></TOTALIZADORES>"),
       natural,
       {2, 1},
       {0, 0, 0, 0},
       1,
       -1,
       3},
      {"placements and kinds are matched exactly",
       QStringLiteral(
           "<TOTALIZADORES><TOTALIZADOR><UBICACION>general</UBICACION><TIPO>Suma</TIPO><COLUMNA>Total</COLUMNA>"
           "</TOTALIZADOR><TOTALIZADOR><UBICACION>General</UBICACION><TIPO>SUMA</TIPO><COLUMNA>Total</COLUMNA>"
           "</TOTALIZADOR><TOTALIZADOR><UBICACION>Agrupamiento</UBICACION><TIPO>Suma</TIPO><COLUMNA>Total</COLUMNA>"
           "</TOTALIZADOR></TOTALIZADORES>"),
       natural,
       {2, 1},
       {0, 0, 0, 0},
       1,
       3,
       3},
      {"a filter that no longer fits is dropped",
       QStringLiteral(
           "<FILTROS>{\"condiciones\":[{\"campo\":\"Comuna\",\"operador\":\"=\",\"valores\":[\"x\"]}]}</FILTROS>"),
       natural,
       {2, 1},
       {0, 0, 0, 0},
       0,
       -1,
       3},
      {"a filter that fits is loaded",
       QStringLiteral("<FILTROS>{\"condiciones\":[{\"campo\":\"Ciudad\",\"operador\":\"en\",\"valores\":[\"Temuco\"]}]}"
                      "</FILTROS>"),
       natural,
       {2, 1},
       {0, 0, 0, 0},
       0,
       -1,
       2},
  };
  auto ds = clientes();
  for (const auto& c : cases) {
    GridModel m;
    m.setDataSet(ds.get());
    // Each model starts grouped and with its own summary, so each case shows what Aplicar keeps:
    // grouping survives when no CAMPO changes it, while the summary list is replaced even when the
    // body has no TOTALIZADORES.
    m.setGrouping({2, 1});
    m.addSummary({SummaryPlace::General, SummaryKind::Suma, QString(), 3});
    GridViewDocument::Aplicar(documento(c.body), m);
    EXPECT_EQ(fieldOrder(m), c.order) << c.what;
    EXPECT_EQ(m.groupColumns(), c.grouping) << c.what;
    std::vector<int> widths;
    // Widths are gathered by column index, not display order, to match Case::widths.
    for (const auto& column : m.columns()) widths.push_back(column.width);
    EXPECT_EQ(widths, c.widths) << c.what;
    // ASSERT stops the case before summaries()[0] is read from an empty list.
    ASSERT_EQ(int(m.summaries().size()), c.summaries) << c.what;
    if (c.summaries > 0) {
      EXPECT_EQ(m.summaries()[0].column, c.summaryColumn) << c.what;
    }
    EXPECT_EQ(m.dataRowCount(), c.rows) << c.what;
  }
}

TEST(GridViewDocument, AMalformedDocumentIsReportedAfterWhatWasRead) {
  auto ds = clientes();
  GridModel m;
  m.setDataSet(ds.get());
  try {
    // The text ends inside an open CAMPO, so reading fails after POSICIONES has already been
    // applied.
    GridViewDocument::Aplicar(QStringLiteral("<CONFIGURACION_VISTA><POSICIONES>Total</POSICIONES><CAMPOS><CAMPO>"), m);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
  }
  // The order read before the error stays on the model.
  EXPECT_EQ(fieldOrder(m).first(), QStringLiteral("Total"));
}

namespace {

void storesViewsOn(vd::test::DemoFixture& demo) {
  vd::data::Process process;
  demo.login(process, 2);
  auto ds = clientes();
  GridModel m;
  m.setDataSet(ds.get());
  // One store per dataset object (100 here) for the user logged into process.
  GridViewDocument store(process, 100);
  ASSERT_EQ(store.origenDato(), 2);
  // Nothing is stored yet, so reading reports false and leaves the model as it is.
  EXPECT_FALSE(store.LeerConfiguracionVista(m)) << "first run: nothing stored, the columns are fitted";

  // Quotes in captions and filter values travel as they are: the document is bound.
  m.setCaption(3, QStringLiteral("Total 'neto'"));
  m.setCondition({1, FilterOp::EnLista, {QStringLiteral("O'Ryan")}});
  m.addSummary({SummaryPlace::General, SummaryKind::Suma, QStringLiteral("#,#"), 3});
  store.GrabarConfiguracionVista(m);
  m.moveColumn(0, 3);
  // Saved twice with a changed order; the stored text must be the second save's.
  store.GrabarConfiguracionVista(m);
  EXPECT_EQ(store.LeerDocumento(), GridViewDocument::Escribir(m));

  vd::data::TvdQuery q(process);
  q.EstablecerConexion(2);
  // Counts the stored rows for employee 2, object type 6, object 100 and component Grilla.
  // PrefijoTablas fills in the connection's table prefix.
  q.SetSQL(
      QStringLiteral("select count(*) as n from <P>configuracion_usuario where Id_empleado = 2 and Tipo_objeto = 6 "
                     "and Id_objeto = 100 and Componente = 'Grilla'")
          .replace(QStringLiteral("<P>"), q.PrefijoTablas()));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 1) << "the second save updates the row";

  GridModel again;
  again.setDataSet(ds.get());
  // Summaries are matched by caption, so the caption must exist before reading. Without it the
  // summary's column would read as -1.
  again.setCaption(3, QStringLiteral("Total 'neto'"));
  ASSERT_TRUE(store.LeerConfiguracionVista(again));
  EXPECT_EQ(fieldOrder(again), fieldOrder(m));
  // The stored EnLista filter on O'Ryan leaves one row.
  EXPECT_EQ(again.dataRowCount(), 1);
  ASSERT_EQ(again.summaries().size(), 1u);
  EXPECT_EQ(again.summaries()[0].column, 3);

  // Same process and user but object 101, which has no stored row.
  GridViewDocument otherUser(process, 101);
  GridModel untouched;
  untouched.setDataSet(ds.get());
  EXPECT_FALSE(otherUser.LeerConfiguracionVista(untouched)) << "another dataset has its own row";
}

}  // namespace

TEST(GridViewDocument, StoresOneRowPerUserAndDatasetOnSqlite) {
  auto demo = vd::test::DemoFixture::sqlite();
  storesViewsOn(*demo);
}

TEST(GridViewDocument, StoresOneRowPerUserAndDatasetOnMariaDb) {
  VD_REQUIRE_MARIADB();
  auto demo = vd::test::DemoFixture::mariaDb();
  storesViewsOn(*demo);
}
