// The spreadsheet viewer offscreen on the demo's stored workbook: its sheets as tabs, the
// merged title and frozen panes, typing with Enter and Tab, the formula bar, copy and paste
// of a block, emptying cells, and the ribbon's Grabar, Exportar (with the overwrite
// question) and Importar.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "support/QueryValue.h"
#include "viewers/libro/ArchivoLibro.h"
#include "viewers/libro/EscritorXlsx.h"
#include "viewers/widgets/SheetModel.h"
#include "viewers/widgets/SheetView.h"
#include "viewers/widgets/SpreadsheetViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vd::viewers;

namespace {

// Builds a two-sheet workbook. "Cuentas" has a merged title, bold headers, three amounts with
// their percentages, a total, and a TODAY() cell. "Resumen" reads the total from the first sheet.
Libro libroDeCuentas() {
  Libro libro;
  Hoja cuentas;
  cuentas.nombre = QStringLiteral("Cuentas");
  Celda titulo;
  titulo.valor = ValorCelda::deTexto(QStringLiteral("Distribución de remuneraciones"));
  titulo.formato.negrita = true;
  titulo.formato.alineacion = FormatoCelda::Alineacion::Centro;
  titulo.formato.colorFondo = QStringLiteral("DDEBF7");
  cuentas.celdaEditable(0, 0) = titulo;
  // Row 0, columns 0 to 2, so the title spans three columns, as the columnSpan check expects.
  cuentas.combinadas << RangoCeldas{0, 0, 0, 2};
  const char* encabezados[] = {"Centro de costo", "Monto", "Porcentaje"};
  for (int c = 0; c < 3; ++c) {
    cuentas.celdaEditable(1, c).valor = ValorCelda::deTexto(QString::fromUtf8(encabezados[c]));
    cuentas.celdaEditable(1, c).formato.negrita = true;
  }
  const char* centros[] = {"Administración", "Ventas", "Bodega"};
  for (int f = 0; f < 3; ++f) {
    cuentas.celdaEditable(2 + f, 0).valor = ValorCelda::deTexto(QString::fromUtf8(centros[f]));
    // Amounts for B3:B5 are 1,000,000, 2,000,000 and 3,000,000.
    cuentas.celdaEditable(2 + f, 1).valor = ValorCelda::deNumero(1000000 * (f + 1));
    cuentas.celdaEditable(2 + f, 1).formato.numero = QStringLiteral("#,##0");
    // Model row 2+f is sheet row 3+f, so each row divides its own amount by the absolute total in
    // B6. For example, Ventas gives B4/B$6 = 2,000,000/6,000,000, shown as 33.3%.
    cuentas.celdaEditable(2 + f, 2).formula = QStringLiteral("B%1/B$6").arg(3 + f);
    cuentas.celdaEditable(2 + f, 2).formato.numero = QStringLiteral("0.0%");
  }
  cuentas.celdaEditable(5, 0).valor = ValorCelda::deTexto(QStringLiteral("Total"));
  cuentas.celdaEditable(5, 1).formula = QStringLiteral("SUM(B3:B5)");
  cuentas.celdaEditable(5, 1).formato.numero = QStringLiteral("#,##0");
  // A function the evaluator does not know: the stored value stays, and the cell is marked.
  cuentas.celdaEditable(7, 0).formula = QStringLiteral("TODAY()");
  // The stored number is what the viewer must keep showing, through the dd-mm-yyyy format, since
  // the formula is not evaluated.
  cuentas.celdaEditable(7, 0).valor = ValorCelda::deNumero(46000);
  cuentas.celdaEditable(7, 0).formato.numero = QStringLiteral("dd-mm-yyyy");
  cuentas.anchoColumnas.insert(0, 22);
  cuentas.anchoColumnas.insert(1, 14);
  // Freezes the title and header rows.
  cuentas.filasFijas = 2;
  Hoja resumen;
  resumen.nombre = QStringLiteral("Resumen");
  resumen.celdaEditable(0, 0).valor = ValorCelda::deTexto(QStringLiteral("Total general"));
  // A cross-sheet reference with no number format, so it shows plain digits.
  resumen.celdaEditable(0, 1).formula = QStringLiteral("Cuentas!B6*1");
  libro.hojas << cuentas << resumen;
  return libro;
}

// Returns the display text the view's model gives for one cell, including number formatting.
QString mostrado(SheetView* vista, int fila, int columna) {
  return vista->model()->index(fila, columna).data().toString();
}

}  // namespace

TEST(SpreadsheetViewer, TheStoredWorkbookIsShownEditedSavedExportedAndImported) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  // Leaves de_planilla with the single row Id 1 that the workbook is saved into and read back
  // from.
  demo->onUsers({QStringLiteral("delete from de_planilla"),
                 QStringLiteral("insert into de_planilla (Id, vd_Estado, Nombre) values (1, 1, 'Distribucion')")});
  {
    // Scoped so this writer is gone before the viewer loads the row.
    Planilla inicial(process);
    inicial.SetActualId(1);
    inicial.libro() = libroDeCuentas();
    ASSERT_TRUE(inicial.Grabar());
  }

  SpreadsheetViewer viewer(process);
  viewer.resize(900, 480);
  viewer.show();
  viewer.SetActualId(14247);
  ASSERT_EQ(viewer.hojas()->count(), 2);
  EXPECT_EQ(viewer.hojas()->tabText(0), QStringLiteral("Cuentas"));
  EXPECT_EQ(viewer.hojas()->tabText(1), QStringLiteral("Resumen"));
  EXPECT_EQ(viewer.objectId(), 14247);
  SheetView* vista = viewer.hojaActual();
  ASSERT_TRUE(vista);
  EXPECT_EQ(vista->columnSpan(0, 0), 3);
  // SUM(B3:B5) = 1,000,000 + 2,000,000 + 3,000,000, formatted by #,##0.
  EXPECT_EQ(mostrado(vista, 5, 1), QStringLiteral("6,000,000"));
  EXPECT_EQ(mostrado(vista, 3, 2), QStringLiteral("33.3%"));
  // Column A was given width 22, while column C keeps the default.
  EXPECT_GT(vista->columnWidth(0), vista->columnWidth(2));
  EXPECT_EQ(mostrado(vista, 7, 0), QStringLiteral("09-12-2025"));
  // Only the TODAY() cell carries the not-evaluated mark; the SUM cell was computed.
  EXPECT_TRUE(vista->model()->index(7, 0).data(SheetModel::kRolNoEvaluada).toBool());
  EXPECT_FALSE(vista->model()->index(5, 1).data(SheetModel::kRolNoEvaluada).toBool());

  // Typing replaces the cell; Enter moves down and the formulas follow, on the other sheet too.
  vista->setFocus();
  vista->setCurrentIndex(vista->model()->index(2, 1));
  // Typing "4" and then "000000" puts 4,000,000 in B3.
  QTest::keyClick(vista, Qt::Key_4);  // the first key opens the editor with itself
  QWidget* editor = vista->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("4"));
  QTest::keyClicks(editor, QStringLiteral("000000"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(vista->currentIndex().row(), 3);
  // The new total is 4,000,000 + 2,000,000 + 3,000,000.
  EXPECT_EQ(mostrado(vista, 5, 1), QStringLiteral("9,000,000"));
  auto* resumen = qobject_cast<SheetView*>(viewer.hojas()->widget(1));
  // The other sheet is recomputed too, and shows 9000000 without separators because its cell sets
  // no number format.
  EXPECT_EQ(mostrado(resumen, 0, 1), QStringLiteral("9000000"));
  EXPECT_TRUE(viewer.planilla().modificada());

  // The formula bar shows what the cell holds and writes what is typed there.
  vista->setCurrentIndex(vista->model()->index(5, 1));
  // The model stores formulas without the leading "=", and the bar adds it for display.
  EXPECT_EQ(viewer.barraFormula()->text(), QStringLiteral("=SUM(B3:B5)"));
  vista->setCurrentIndex(vista->model()->index(6, 0));
  // Written into A7: 9,000,000 / 3.
  viewer.barraFormula()->setText(QStringLiteral("=B6/3"));
  QTest::keyClick(viewer.barraFormula(), Qt::Key_Return);
  EXPECT_EQ(mostrado(vista, 6, 0), QStringLiteral("3000000"));

  // A block copied and pasted as tab-separated text; Delete empties it again.
  vista->setCurrentIndex(vista->model()->index(2, 0));
  // Selects A3:B4, the first two rows of centres and amounts.
  vista->selectionModel()->select(QItemSelection(vista->model()->index(2, 0), vista->model()->index(3, 1)),
                                  QItemSelectionModel::ClearAndSelect);
  vista->copiar();
  // The copy uses displayed text, with tabs between cells and a newline after each row, trailing
  // one included.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Administración\t4,000,000\nVentas\t2,000,000\n"));
  QApplication::clipboard()->setText(QStringLiteral("Casa matriz\t150\nSucursal\t=E10*2\n"));
  // Pasting at D10 puts the second row in D11:E11. "=E10*2" there reads the 150 just pasted into
  // E10, giving 300.
  vista->setCurrentIndex(vista->model()->index(9, 3));
  vista->pegar();
  EXPECT_EQ(mostrado(vista, 9, 3), QStringLiteral("Casa matriz"));
  EXPECT_EQ(mostrado(vista, 10, 4), QStringLiteral("300"));
  // One Delete must clear both pasted cells, so it acts on the pasted block and not only on the
  // current cell.
  QTest::keyClick(vista, Qt::Key_Delete);
  EXPECT_EQ(mostrado(vista, 9, 3), QString());
  EXPECT_EQ(mostrado(vista, 10, 4), QString());
  vd::test::saveScreenshot(viewer, QStringLiteral("spreadsheet.png"));

  // Grabar keeps it in row 1 for the next one who opens it.
  viewer.perform(vd::app::DocumentOperation::Grabar);
  // Saving clears the modified flag.
  EXPECT_FALSE(viewer.planilla().modificada());
  Planilla guardada(process);
  guardada.SetActualId(1);
  // B3 read back from row 1 holds the typed 4,000,000.
  EXPECT_DOUBLE_EQ(guardada.libro().hojas[0].valor(2, 1).numero, 4000000);
  // The modifying user recorded is the one logged in as 1.
  EXPECT_EQ(
      vd::test::valorEn(process, 2, QStringLiteral("select vd_Usuario_modificacion from de_planilla where Id = 1")),
      QStringLiteral("1"));

  // Exportar asks before overwriting; "No" leaves the file as it was.
  QTemporaryDir dir;
  // The existing file is placed at the ".xlsx" name, so the overwrite question must be asked about
  // the name actually written.
  const QString destino = dir.filePath(QStringLiteral("distribucion.xls"));  // written as .xlsx
  QFile previo(destino + QLatin1Char('x'));
  ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
  previo.write("anterior");
  previo.close();
  QStringList preguntas;
  bool respuesta = false;
  viewer.ElegirArchivoParaGuardar = [&] { return destino; };
  // Records each question asked and answers with the current value of respuesta, starting with No.
  viewer.Confirmar = [&](const QString& pregunta) {
    preguntas << pregunta;
    return respuesta;
  };
  // The first export is refused, so exactly one question is asked and the old bytes stay.
  viewer.perform(vd::app::DocumentOperation::Exportar);
  EXPECT_EQ(preguntas, QStringList{QStringLiteral("El archivo ya existe. ¿Desea sobreescribirlo?")});
  ASSERT_TRUE(previo.open(QIODevice::ReadOnly));
  EXPECT_EQ(previo.readAll(), QByteArray("anterior"));
  previo.close();
  respuesta = true;
  viewer.perform(vd::app::DocumentOperation::Exportar);
  const Libro exportado = leerLibro(destino + QLatin1Char('x'));
  // The exported file keeps the formula text, not just its value.
  EXPECT_EQ(exportado.hojas[0].celda(5, 1)->formula, QStringLiteral("SUM(B3:B5)"));

  // Importar shows another workbook; it is stored only by Grabar.
  Libro otro;
  Hoja h;
  h.nombre = QStringLiteral("Importada");
  h.celdaEditable(0, 0).valor = ValorCelda::deNumero(7);
  otro.hojas << h;
  const QString origen = dir.filePath(QStringLiteral("otro.xlsx"));
  escribirLibroXlsx(otro, origen);
  viewer.ElegirArchivoParaAbrir = [&] { return origen; };
  viewer.perform(vd::app::DocumentOperation::Importar);
  // The imported workbook replaces both tabs with its single sheet.
  ASSERT_EQ(viewer.hojas()->count(), 1);
  EXPECT_EQ(viewer.hojas()->tabText(0), QStringLiteral("Importada"));
  EXPECT_TRUE(viewer.planilla().modificada());
  Planilla sinCambios(process);
  sinCambios.SetActualId(1);
  // A fresh read of row 1 still finds two sheets, because the import was not saved.
  EXPECT_EQ(sinCambios.libro().hojas.size(), 2);
}
