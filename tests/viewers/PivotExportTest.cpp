// The pivot's workbook and CSV over a small result whose cells are worked out by hand.
#include "GridTestData.h"
#include "viewers/PivotEngine.h"
#include "viewers/PivotExport.h"
#include "viewers/XlsxReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using vd::data::TFieldType;
using vd::viewers::PivotArea;
using vd::viewers::PivotEngine;
using vd::viewers::PivotExport;
using vd::viewers::PivotField;
using vd::viewers::PivotResumen;
using vd::viewers::XlsxReader;

namespace {

// Adds a caption and a number format on top of PivotField::en. The caption heads the data column,
// and the format is checked as the workbook writes it.
PivotField campo(const char* nombre, PivotArea area, int posicion, PivotResumen resumen = PivotResumen::Suma,
                 const char* titulo = "", const char* formato = "") {
  PivotField f = PivotField::en(QLatin1String(nombre), area, posicion, resumen);
  f.titulo = QString::fromUtf8(titulo);
  f.formato = QString::fromUtf8(formato);
  return f;
}

// Sales by region and city over two years; Antofagasta sold nothing in 2024 and Valdivia
// nothing in 2023. Ticket repeats the amount, averaged.
std::unique_ptr<vd::data::TMemDataSet> ventas() {
  // "Sur; Austral" holds the CSV separator, so the CSV must quote it.
  return vd::test::makeDataSet({{"Region", TFieldType::ftString},
                                {"Ciudad", TFieldType::ftString},
                                {"Anio", TFieldType::ftInteger},
                                {"Monto", TFieldType::ftFloat},
                                {"Ticket", TFieldType::ftFloat}},
                               {{"Norte", "Antofagasta", 2023, 30.0, 30.0},
                                {"Norte", "Copiapó", 2023, 10.0, 10.0},
                                {"Norte", "Copiapó", 2024, 20.0, 20.0},
                                {"Sur; Austral", "Temuco", 2023, 5.0, 5.0},
                                {"Sur; Austral", "Temuco", 2024, 15.0, 15.0},
                                {"Sur; Austral", "Valdivia", 2024, 25.0, 25.0}});
}

// Two row levels (Region, Ciudad), years on the columns and two data fields, so each year and the
// grand total get a Total column and a Promedio column.
void configurar(PivotEngine& p, const vd::data::TMemDataSet* datos) {
  p.setDatos(datos);
  p.setCampos({campo("Region", PivotArea::Fila, 0), campo("Ciudad", PivotArea::Fila, 1),
               campo("Anio", PivotArea::Columna, 0),
               campo("Monto", PivotArea::Dato, 0, PivotResumen::Suma, "Total", "#,##0 'CLP'"),
               campo("Ticket", PivotArea::Dato, 1, PivotResumen::Promedio, "Promedio")});
}

const QLocale kChile(QLocale::Spanish, QLocale::Chile);  // "," as the decimal point

// Every line as the pivot lays it out, fully expanded: the row headers, then per year and
// for the grand total the sum and the average (NAN for an empty cell).
struct Linea {
  const char* region;
  const char* ciudad;
  // Per line: 2023 sum, 2023 average, 2024 sum, 2024 average, grand total sum, grand total
  // average.
  double celdas[6];
  bool total;
  // The row's outline level in the workbook: 1 for city lines, 0 for total lines.
  int contorno;
};
// Traced: Norte Total for 2023 is 30+10 = 40, averaged over two rows = 20. The grand total's
// Ticket average is 105 over six rows = 17.5. Copiapó's grand total average is 30 over its two
// rows = 15.
const Linea kLineas[] = {
    {"Norte", "Antofagasta", {30, 30, NAN, NAN, 30, 30}, false, 1},
    {"", "Copiapó", {10, 10, 20, 20, 30, 15}, false, 1},
    {"Norte Total", "", {40, 20, 20, 20, 60, 20}, true, 0},
    {"Sur; Austral", "Temuco", {5, 5, 15, 15, 20, 10}, false, 1},
    {"", "Valdivia", {NAN, NAN, 25, 25, 25, 25}, false, 1},
    {"Sur; Austral Total", "", {5, 5, 40, 20, 45, 15}, true, 0},
    {"Total General", "", {45, 15, 60, 20, 105, 17.5}, true, 0},
};

}  // namespace

TEST(PivotExport, TheWorkbookHoldsTheExpandedPivotWithTypedCellsBoldTotalsAndOutlines) {
  QTemporaryDir dir;
  auto datos = ventas();
  PivotEngine p;
  configurar(p, datos.get());
  // Collapsed as the viewer leaves it; the export opens every level.
  p.expandirTodo(false);
  const QString escrito = PivotExport::Xlsx(p, kChile, dir.filePath(QStringLiteral("ventas.xlsx")), "Ventas");
  ASSERT_EQ(escrito, dir.filePath(QStringLiteral("ventas.xlsx")));

  const XlsxReader reader(escrito);
  EXPECT_EQ(reader.sheetNames(), QStringList{QStringLiteral("Ventas")});
  const XlsxReader::Sheet hoja = reader.sheet(0);
  // A missing row fails the expectation and yields an empty row, so the checks that follow still
  // run instead of dereferencing null.
  auto fila = [&hoja](int n) {
    const XlsxReader::Row* r = hoja.row(n);
    static const XlsxReader::Row vacia;
    EXPECT_NE(r, nullptr) << "row " << n;
    return r ? *r : vacia;
  };

  // The years over their two data columns, merged; the data fields' captions below, and the
  // row fields' captions in the corner.
  const QList<QVariant> encabezado1 = {QVariant(), QVariant(), "2023",          QVariant(),
                                       "2024",     QVariant(), "Total General", QVariant()};
  const QList<QVariant> encabezado2 = {"Region", "Ciudad",   "Total", "Promedio",
                                       "Total",  "Promedio", "Total", "Promedio"};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(fila(1).value(c), encabezado1[c]) << "column " << c;
    EXPECT_EQ(fila(2).value(c), encabezado2[c]) << "column " << c;
    EXPECT_TRUE(fila(2).bold(c));
  }
  // Each column header spans its two data columns.
  EXPECT_EQ(hoja.merges, (QStringList{"C1:D1", "E1:F1", "G1:H1"}));

  for (int i = 0; i < int(std::size(kLineas)); ++i) {
    const Linea& l = kLineas[i];
    // Data lines start at row 3, below the two header rows.
    const XlsxReader::Row r = fila(3 + i);
    SCOPED_TRACE(QStringLiteral("line %1").arg(i).toStdString());
    EXPECT_EQ(r.value(0).toString(), QString::fromUtf8(l.region));
    EXPECT_EQ(r.value(1).toString(), QString::fromUtf8(l.ciudad));
    EXPECT_EQ(r.outlineLevel, l.contorno);
    for (int c = 0; c < 6; ++c) {
      if (std::isnan(l.celdas[c])) {
        // Cells with no value (NAN here) are written with no value at all.
        EXPECT_FALSE(r.value(2 + c).isValid()) << "an empty cell stays empty, column " << c;
        continue;
      }
      EXPECT_EQ(r.value(2 + c), QVariant(l.celdas[c])) << "column " << c;
      // Even columns are Monto, whose single-quoted literal is expected in double quotes in the
      // workbook. Odd columns are Promedio, which has no format and gets "#,##0.00".
      EXPECT_EQ(r.format(2 + c), c % 2 == 0 ? QStringLiteral("#,##0 \"CLP\"") : QStringLiteral("#,##0.00"));
      // Bold for the subtotal and grand total lines, and for the grand total's two columns (c of 4
      // and 5).
      EXPECT_EQ(r.bold(2 + c), l.total || c >= 4) << "totals, of lines and of columns, are bold; column " << c;
    }
  }
  // Two header rows plus the seven lines, with nothing after them.
  EXPECT_EQ(hoja.rows.size(), 2 + int(std::size(kLineas)));
}

TEST(PivotExport, TheCsvRepeatsTheHeadersOnEveryLineAndWritesPlainNumbers) {
  QTemporaryDir dir;
  auto datos = ventas();
  PivotEngine p;
  configurar(p, datos.get());
  const QString archivo = dir.filePath(QStringLiteral("ventas.csv"));
  vd::viewers::CsvOpciones opciones;
  // The byte order mark is expected as the file's first three bytes.
  opciones.bom = true;
  QList<QPair<qint64, qint64>> progreso;
  ASSERT_TRUE(PivotExport::Csv(p, kChile, archivo, opciones,
                               [&progreso](qint64 maximo, qint64 paso) { progreso << qMakePair(maximo, paso); }));
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Unlike the workbook, the CSV repeats the region and year on every line. Values holding ";" are
  // quoted, empty cells stay empty, and numbers use "." despite the Chilean locale (17.5).
  const QByteArray esperado =
      "\xEF\xBB\xBF"
      ";;2023;2023;2024;2024;Total General;Total General\r\n"
      "Region;Ciudad;Total;Promedio;Total;Promedio;Total;Promedio\r\n"
      "Norte;Antofagasta;30;30;;;30;30\r\n"
      "Norte;Copiapó;10;10;20;20;30;15\r\n"
      "Norte Total;;40;20;20;20;60;20\r\n"
      "\"Sur; Austral\";Temuco;5;5;15;15;20;10\r\n"
      "\"Sur; Austral\";Valdivia;;;25;25;25;25\r\n"
      "\"Sur; Austral Total\";;5;5;40;20;45;15\r\n"
      "Total General;;45;15;60;20;105;17.5\r\n";
  EXPECT_EQ(f.readAll(), esperado);
  // A single report: seven lines out of seven.
  EXPECT_EQ(progreso, (QList<QPair<qint64, qint64>>{{7, 7}}));
}

TEST(PivotExport, AWorkbookNamedXlsIsWrittenAsXlsx) {
  QTemporaryDir dir;
  auto datos = ventas();
  PivotEngine p;
  configurar(p, datos.get());
  const struct {
    const char* pedido;
    const char* escrito;
  } casos[] = {{"a.xls", "a.xlsx"}, {"b.XLS", "b.XLSX"}, {"c.xlsx", "c.xlsx"}, {"d.xls.bak", "d.xls.bak"}};
  for (const auto& c : casos) {
    const QString escrito = PivotExport::Xlsx(p, kChile, dir.filePath(QLatin1String(c.pedido)));
    EXPECT_EQ(escrito, dir.filePath(QLatin1String(c.escrito)));
    EXPECT_EQ(XlsxReader(escrito).sheet(0).row(2)->value(0), QVariant(QStringLiteral("Region")));
    if (QLatin1String(c.pedido) != QLatin1String(c.escrito)) {
      // The requested .xls name itself must not be created.
      EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(c.pedido))));
    }
  }
  // Cancelled, nothing is written.
  EXPECT_TRUE(
      PivotExport::Xlsx(p, kChile, dir.filePath(QStringLiteral("e.xls")), {}, {}, [] { return true; }).isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("e.xlsx"))));
}
