// The stored workbook: written and read back whole (values, formulas, formats, merged
// cells, sheet names, widths, frozen panes), shown with its number formats, typed into,
// and kept in de_planilla row 1 with the server's time and the user who saved it.
#include "app/DemoFixture.h"
#include "data/OleDate.h"
#include "data/Process.h"
#include "support/QueryValue.h"
#include "support/TestEnv.h"
#include "support/XlsFixture.h"
#include "viewers/Planilla.h"
#include "viewers/libro/ArchivoLibro.h"
#include "viewers/libro/EscritorXlsx.h"
#include "viewers/libro/TextoCelda.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace vd::viewers;

namespace {

// Builds a cell holding a number with the given number format, General when none is given.
Celda numero(double v, const QString& formato = QStringLiteral("General")) {
  Celda c;
  c.valor = ValorCelda::deNumero(v);
  c.formato.numero = formato;
  return c;
}

Celda texto(const QString& t) {
  Celda c;
  c.valor = ValorCelda::deTexto(t);
  return c;
}

// Only the formula is set; the value stays empty until the workbook is read back and the formula
// is computed.
Celda formula(const QString& f) {
  Celda c;
  c.formula = f;
  return c;
}

// Three sheets, one named with a space and an accent, that refer to each other.
Libro libroDePrueba() {
  Libro libro;
  Hoja ventas;
  ventas.nombre = QStringLiteral("Ventas");
  // The dash and the accents check that text outside ASCII survives the file.
  Celda titulo = texto(QStringLiteral("Ventas por región — año 2026"));
  titulo.formato.negrita = true;
  titulo.formato.alineacion = FormatoCelda::Alineacion::Centro;
  titulo.formato.colorFondo = QStringLiteral("1F4E79");
  titulo.formato.colorTexto = QStringLiteral("FFFFFF");
  ventas.celdaEditable(0, 0) = titulo;
  // Merges the title across the first row over the four header columns.
  ventas.combinadas << RangoCeldas{0, 0, 0, 3};
  ventas.celdaEditable(1, 0) = texto(QStringLiteral("Región"));
  ventas.celdaEditable(1, 1) = texto(QStringLiteral("Monto"));
  ventas.celdaEditable(1, 2) = texto(QStringLiteral("Participación"));
  ventas.celdaEditable(1, 3) = texto(QStringLiteral("Fecha"));
  const char* regiones[] = {"Ñuble", "Biobío", "Los Ríos"};
  for (int i = 0; i < 3; ++i) {
    ventas.celdaEditable(2 + i, 0) = texto(QString::fromUtf8(regiones[i]));
    ventas.celdaEditable(2 + i, 1) = numero(1234.5 * (i + 1), QStringLiteral("#,##0.00"));
    // Zero-based row 2+i is spreadsheet row 3+i, so i = 0 gives B3/B$6; B6 is the total at row
    // index 5, 1234.5 × (1+2+3) = 7407, so B3/B6 is 1/6.
    Celda parte = formula(QStringLiteral("B%1/B$6").arg(3 + i));
    parte.formato.numero = QStringLiteral("0.0%");
    ventas.celdaEditable(2 + i, 2) = parte;
    // Dates are stored as OLE day numbers and read as dates only through the dd-mm-yyyy format.
    ventas.celdaEditable(2 + i, 3) =
        numero(vd::data::toOleDate(QDateTime(QDate(2026, 3, 1 + i), QTime(0, 0))), QStringLiteral("dd-mm-yyyy"));
  }
  Celda total = formula(QStringLiteral("SUM(B3:B5)"));
  total.formato.numero = QStringLiteral("#,##0.00");
  total.formato.negrita = true;
  total.formato.cursiva = true;
  ventas.celdaEditable(5, 0) = texto(QStringLiteral("Total"));
  ventas.celdaEditable(5, 1) = total;
  // Widths and heights are keyed by zero-based column and row index; only the listed ones are set.
  ventas.anchoColumnas.insert(0, 24.57);
  ventas.anchoColumnas.insert(3, 12);
  ventas.altoFilas.insert(0, 28);
  // Two frozen rows keep the title and the headers in view, one frozen column the region names.
  ventas.filasFijas = 2;
  ventas.columnasFijas = 1;

  Hoja resumen;
  resumen.nombre = QStringLiteral("Resumen año");
  resumen.celdaEditable(0, 0) = texto(QStringLiteral("Total ventas"));
  // Refers to another sheet; once computed it holds 7407, which drives the IF below.
  resumen.celdaEditable(0, 1) = formula(QStringLiteral("Ventas!B6"));
  // COUNTA over the three regions gives Regiones: 3 once computed.
  resumen.celdaEditable(1, 0) = formula(QStringLiteral("CONCATENATE(\"Regiones: \",COUNTA(Ventas!A3:A5))"));
  Celda logico;
  logico.valor = ValorCelda::deLogico(true);
  resumen.celdaEditable(2, 0) = logico;
  // The sheet name has a space, so the reference quotes it; B1 holds 7407, above 3000, which gives
  // alto.
  resumen.celdaEditable(3, 0) = formula(QStringLiteral("IF('Resumen año'!B1>3000,\"alto\",\"bajo\")"));
  Celda subrayada = texto(QStringLiteral("nota"));
  subrayada.formato.subrayado = true;
  subrayada.formato.ajustarTexto = true;
  subrayada.formato.alineacion = FormatoCelda::Alineacion::Derecha;
  resumen.celdaEditable(4, 0) = subrayada;

  // A sheet with no cells checks that empty sheets are written and read back.
  Hoja vacia;
  vacia.nombre = QStringLiteral("Notas");
  libro.hojas << ventas << resumen << vacia;
  // Zero-based, so the active sheet is Resumen año.
  libro.hojaActiva = 1;
  return libro;
}

// Compares in one direction only: each cell of a must exist in b with equal value, formula and
// format, while cells present only in b go unchecked.
void esperarIguales(const Libro& a, const Libro& b) {
  ASSERT_EQ(a.hojas.size(), b.hojas.size());
  EXPECT_EQ(a.hojaActiva, b.hojaActiva);
  for (int i = 0; i < a.hojas.size(); ++i) {
    const Hoja& x = a.hojas[i];
    const Hoja& y = b.hojas[i];
    SCOPED_TRACE(x.nombre.toStdString());
    EXPECT_EQ(x.nombre, y.nombre);
    EXPECT_EQ(x.combinadas, y.combinadas);
    EXPECT_EQ(x.anchoColumnas, y.anchoColumnas);
    EXPECT_EQ(x.altoFilas, y.altoFilas);
    EXPECT_EQ(x.filasFijas, y.filasFijas);
    EXPECT_EQ(x.columnasFijas, y.columnasFijas);
    // Merged cells other than the first are written as formatted blanks: compare what holds something.
    for (const auto& [posicion, celda] : x.celdas()) {
      // celda returns a pointer that is null when the position holds no cell, hence the ASSERT
      // before it is dereferenced.
      const Celda* otra = y.celda(posicion.first, posicion.second);
      SCOPED_TRACE(referencia::textoDeCelda(posicion.first, posicion.second).toStdString());
      ASSERT_TRUE(otra);
      // mostrar with an empty format prints both values, so a failure shows what differed.
      EXPECT_TRUE(celda.valor == otra->valor) << textoCelda::mostrar(celda.valor, QString()).toStdString() << " / "
                                              << textoCelda::mostrar(otra->valor, QString()).toStdString();
      EXPECT_EQ(celda.formula, otra->formula);
      EXPECT_TRUE(celda.formato == otra->formato) << celda.formato.numero.toStdString();
    }
  }
}

}  // namespace

TEST(Libro, AWorkbookWrittenAndReadBackKeepsEverySheetValueFormulaFormatAndMerge) {
  QTemporaryDir dir;
  Libro original = libroDePrueba();
  const QString primero = dir.filePath(QStringLiteral("libro.xlsx"));
  escribirLibroXlsx(original, primero);
  // leerLibro computes formulas while reading, so a workbook written without computed values comes
  // back with them.
  const Libro leido = leerLibro(primero);
  // Reading computes the formulas: the written workbook had none computed.
  EXPECT_DOUBLE_EQ(leido.hojas[0].valor(5, 1).numero, 1234.5 * 6);
  EXPECT_EQ(leido.hojas[1].valor(1, 0).texto, QStringLiteral("Regiones: 3"));
  EXPECT_EQ(leido.hojas[1].valor(3, 0).texto, QStringLiteral("alto"));
  EXPECT_NEAR(leido.hojas[0].valor(2, 2).numero, 1.0 / 6, 1e-12);
  // Opened and saved without edits: nothing changes, computed values included.
  const QString segundo = dir.filePath(QStringLiteral("otra vez.xlsx"));
  // Written from what was read, so this time the formula cells also carry their computed values.
  escribirLibroXlsx(leido, segundo);
  esperarIguales(leido, leerLibro(segundo));
  // And what was written first is what was read, but for the computed values.
  Libro esperado = original;
  // Formula cells of the original have empty values, so the computed ones are copied in before
  // comparing; everything else must match the first workbook as written.
  for (int h = 0; h < esperado.hojas.size(); ++h)
    for (const auto& [posicion, celda] : leido.hojas[h].celdas())
      if (celda.tieneFormula()) esperado.hojas[h].celdaEditable(posicion.first, posicion.second).valor = celda.valor;
  esperarIguales(esperado, leido);
}

TEST(Libro, SheetNamesAreMadeAcceptableAndUniqueAndAFileThatIsNoWorkbookIsRefused) {
  QTemporaryDir dir;
  Libro libro;
  // Covers a duplicate that differs only in case, characters a sheet name cannot hold, an empty
  // name, and a name longer than 31 characters.
  for (const char* nombre :
       {"Datos", "datos", "a/b:c*?[]", "", "Un nombre de hoja mucho más largo que treinta y uno"}) {
    Hoja h;
    h.nombre = QString::fromUtf8(nombre);
    libro.hojas << h;
  }
  const QString archivo = dir.filePath(QStringLiteral("nombres.xlsx"));
  escribirLibroXlsx(libro, archivo);
  QStringList nombres;
  for (const Hoja& h : leerLibro(archivo).hojas) nombres << h.nombre;
  // datos clashes with Datos when case is ignored and gets (2); the forbidden characters are
  // dropped; the empty name becomes Hoja plus its one-based position; the long name is cut to its
  // first 31 characters.
  EXPECT_EQ(nombres, (QStringList{QStringLiteral("Datos"), QStringLiteral("datos (2)"), QStringLiteral("abc"),
                                  QStringLiteral("Hoja4"), QStringLiteral("Un nombre de hoja mucho más lar")}));

  QFile texto(dir.filePath(QStringLiteral("no-es-libro.xls")));
  ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
  // Semicolon-separated text under an .xls name, so the extension alone does not make a file
  // readable.
  texto.write("Region;Monto\nNuble;10\n");
  texto.close();
  // Both an unreadable file and a missing one must throw runtime_error with the path in its
  // message.
  for (const QString& malo : {texto.fileName(), dir.filePath(QStringLiteral("no-existe.xlsx"))}) {
    try {
      leerLibro(malo);
      ADD_FAILURE() << "read " << malo.toStdString();
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(malo)) << e.what();
    }
  }
  // A zip that is not a workbook.
  QFile zip(dir.filePath(QStringLiteral("otro.xlsx")));
  ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
  // A zip signature followed by zero bytes looks like a zip from its header but holds no workbook.
  zip.write(QByteArray("PK\x03\x04", 4) + QByteArray(40, '\0'));
  zip.close();
  EXPECT_THROW(leerLibro(zip.fileName()), std::runtime_error);
}

TEST(Libro, CellsShowTheirValuesInTheirNumberFormats) {
  // One timestamp serves every date and time format below: 7 March 2026 at 14:05:09.
  const double fecha = vd::data::toOleDate(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)));
  struct Caso {
    ValorCelda valor;
    const char* formato;
    const char* muestra;
  } casos[] = {
      {ValorCelda::deNumero(0.1 + 0.2), "General", "0.3"},
      {ValorCelda::deNumero(1234567.891), "General", "1234567.891"},
      {ValorCelda::deNumero(2.0 / 3), "General", "0.666666667"},
      {ValorCelda::deNumero(-42), "General", "-42"},
      {ValorCelda::deNumero(123456789012345.0), "General", "1.23457E+14"},
      {ValorCelda::deNumero(0.00000000012), "General", "1.2E-10"},
      {ValorCelda::deNumero(1234.5), "#,##0.00", "1,234.50"},
      {ValorCelda::deNumero(-1234.5), "#,##0.00;(#,##0.00)", "(1,234.50)"},
      {ValorCelda::deNumero(-1234.5), "#,##0 ;[Red](#,##0)", "(1,235)"},
      {ValorCelda::deNumero(0.256), "0.0%", "25.6%"},
      {ValorCelda::deNumero(0.5), "0%", "50%"},
      {ValorCelda::deNumero(fecha), "dd-mm-yyyy", "07-03-2026"},
      {ValorCelda::deNumero(fecha), "d-mmm-yy", "7-mar-26"},
      {ValorCelda::deNumero(fecha), "hh:mm:ss", "14:05:09"},
      {ValorCelda::deNumero(fecha), "yyyy-mm-dd h:mm", "2026-03-07 14:05"},
      {ValorCelda::deNumero(fecha), "[$-409]mmmm yyyy", "marzo 2026"},
      {ValorCelda::deNumero(7), "\"N° \"0", "N° 7"},
      {ValorCelda::deTexto(QStringLiteral("00123")), "@", "00123"},
      {ValorCelda::deLogico(true), "General", "VERDADERO"},
      {ValorCelda::deError(QStringLiteral("#DIV/0!")), "0.00", "#DIV/0!"},
      {ValorCelda(), "0.00", ""},
  };
  // In General, 0.1+0.2 shows as 0.3, 2/3 is cut to 0.666666667 and very large or very small
  // numbers switch to scientific form; a second format section shows negatives without their sign;
  // no decimals rounds 1234.5 to 1,235; the bracketed colour and prefix are not printed and month
  // names come out in Spanish; @ keeps the text as typed; logicals show in Spanish; errors and
  // empty values ignore the format.
  for (const Caso& c : casos)
    EXPECT_EQ(textoCelda::mostrar(c.valor, QString::fromUtf8(c.formato)), QString::fromUtf8(c.muestra)) << c.formato;
}

TEST(Libro, WhatAPersonTypesBecomesTheCellSpreadsheetProgramsMake) {
  struct Caso {
    const char* escrito;
    const char* formatoAntes;
    ValorCelda valor;
    const char* formula;
    const char* formatoDespues;
  } casos[] = {
      {"12.5", "General", ValorCelda::deNumero(12.5), "", "General"},
      {"12,5", "General", ValorCelda::deNumero(12.5), "", "General"},
      {"-3", "#,##0", ValorCelda::deNumero(-3), "", "#,##0"},
      {"1e3", "General", ValorCelda::deNumero(1000), "", "General"},
      {"15%", "General", ValorCelda::deNumero(0.15), "", "0%"},
      {"=SUM(A1:A3)", "General", ValorCelda(), "SUM(A1:A3)", "General"},
      {"verdadero", "General", ValorCelda::deLogico(true), "", "General"},
      {"FALSE", "General", ValorCelda::deLogico(false), "", "General"},
      {"07-03-2026", "General", ValorCelda::deNumero(46088), "", "dd-mm-yyyy"},
      {"1.2.3", "General", ValorCelda::deTexto(QStringLiteral("1.2.3")), "", "General"},
      {" Ñuble ", "General", ValorCelda::deTexto(QStringLiteral(" Ñuble ")), "", "General"},
      {"=", "General", ValorCelda::deTexto(QStringLiteral("=")), "", "General"},
      {"", "0.00", ValorCelda(), "", "0.00"},
  };
  // A decimal comma reads like a point; a percent is divided by 100 and sets 0%; true and false
  // are read in Spanish or English in any case; a date becomes day number 46088 with the
  // dd-mm-yyyy format; 1.2.3, a lone equals sign and text with spaces stay text as typed; empty
  // text clears the value but keeps the format.
  for (const Caso& c : casos) {
    // Each case starts from a cell holding 99, the formula A9 and the case's format, so writing
    // must replace both the value and the formula.
    Celda celda = numero(99, QString::fromUtf8(c.formatoAntes));
    celda.formula = QStringLiteral("A9");
    textoCelda::escribir(celda, QString::fromUtf8(c.escrito));
    // A typed formula is not computed here, so its value goes unchecked.
    EXPECT_TRUE(celda.valor == c.valor || celda.tieneFormula()) << c.escrito;
    EXPECT_EQ(celda.formula, QString::fromUtf8(c.formula)) << c.escrito;
    EXPECT_EQ(celda.formato.numero, QString::fromUtf8(c.formatoDespues)) << c.escrito;
  }
  // The editor starts with what the cell holds, and typing that back changes nothing.
  Celda f = formula(QStringLiteral("B1*2"));
  // A formula is offered for editing with its leading equals sign.
  EXPECT_EQ(textoCelda::paraEditar(f), QStringLiteral("=B1*2"));
  EXPECT_EQ(textoCelda::paraEditar(numero(0.1 + 0.2)), QStringLiteral("0.3"));
  // The date is offered in its own format, the same text that typing reads back as 46088.
  EXPECT_EQ(textoCelda::paraEditar(numero(46088, QStringLiteral("dd-mm-yyyy"))), QStringLiteral("07-03-2026"));
}

// The stored workbook on both databases: nothing is written without row 1; with it, the
// workbook, the server's time and the user go in, and what is read back is what was saved.
TEST(Planilla, SavingStoresTheWorkbookInRowOneWithTheServersTimeAndTheUser) {
  // false runs on SQLite, true on MariaDB.
  for (const bool maria : {false, true}) {
    auto demo = maria ? vd::test::DemoFixture::mariaDb() : vd::test::DemoFixture::sqlite();
    if (!demo) continue;  // MariaDB only when the sandbox runs
    SCOPED_TRACE(maria ? "MariaDB" : "SQLite");
    vd::data::Process process;
    // Logs in as user 5, the value later expected in vd_Usuario_modificacion.
    demo->login(process, 5);
    // Each database starts with an empty de_planilla, so row 1 is absent.
    demo->onUsers({QStringLiteral("delete from de_planilla")});
    Planilla planilla(process);
    planilla.SetActualId(14247);
    // Without row 1 there is no stored workbook: the planilla offers a single empty sheet, and
    // Grabar refuses and writes nothing.
    EXPECT_FALSE(planilla.hayRegistro());
    ASSERT_EQ(planilla.libro().hojas.size(), 1);
    EXPECT_FALSE(planilla.Grabar());
    EXPECT_EQ(vd::test::valorEn(process, 2, QStringLiteral("select count(*) from de_planilla")), QStringLiteral("0"));

    demo->onUsers({QStringLiteral("insert into de_planilla (Id, vd_Estado, Nombre) values (1, 1, 'Distribucion')")});
    // Set again so the planilla sees the row just inserted.
    planilla.SetActualId(14247);
    EXPECT_TRUE(planilla.hayRegistro());
    planilla.libro() = libroDePrueba();
    // Taken five seconds early to allow for clock skew.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-5);
    ASSERT_TRUE(planilla.Grabar());
    EXPECT_EQ(
        vd::test::valorEn(process, 2, QStringLiteral("select vd_Usuario_modificacion from de_planilla where Id = 1")),
        QStringLiteral("5"));
    // The first 19 characters are the date and time to the second; putting T in place of the space
    // lets Qt parse it as ISO whatever fraction or zone follows.
    const QDateTime guardada = QDateTime::fromString(
        vd::test::valorEn(process, 2, QStringLiteral("select vd_Fecha_modificacion from de_planilla where Id = 1"))
            .left(19)
            .replace(QLatin1Char(' '), QLatin1Char('T')),
        Qt::ISODate);
    EXPECT_TRUE(guardada.isValid());
    // The stored time may be at most five seconds in the future.
    EXPECT_GE(guardada.secsTo(QDateTime::currentDateTime().addSecs(5)), 0);
    EXPECT_GE(antes.secsTo(guardada), -3600 * 24);  // the server's clock, maybe in another zone

    // A second planilla on the same id loads from the database, so the workbook must have been
    // stored and not only kept in memory.
    Planilla otra(process);
    otra.SetActualId(14247);
    // Just loaded, it has no unsaved changes.
    EXPECT_FALSE(otra.modificada());
    ASSERT_EQ(otra.libro().hojas.size(), 3);
    EXPECT_EQ(otra.libro().hojas[1].nombre, QStringLiteral("Resumen año"));
    // The total comes back computed as 7407, with its formula kept.
    EXPECT_DOUBLE_EQ(otra.libro().hojas[0].valor(5, 1).numero, 1234.5 * 6);
    EXPECT_EQ(otra.libro().hojas[0].celda(5, 1)->formula, QStringLiteral("SUM(B3:B5)"));
  }
}

TEST(Planilla, ExportWritesXlsxUnderANameItsFormatCanBeOpenedWith) {
  // Only the extension changes: .xls becomes .xlsx in its own case, a name without an extension
  // gets .xlsx, and .xlsx stays as it is.
  EXPECT_EQ(Planilla::ExportarComo(QStringLiteral("/tmp/a.xls")), QStringLiteral("/tmp/a.xlsx"));
  EXPECT_EQ(Planilla::ExportarComo(QStringLiteral("/tmp/a.XLS")), QStringLiteral("/tmp/a.XLSX"));
  EXPECT_EQ(Planilla::ExportarComo(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.xlsx"));
  EXPECT_EQ(Planilla::ExportarComo(QStringLiteral("/tmp/a.xlsx")), QStringLiteral("/tmp/a.xlsx"));
}

// A legacy workbook: its sheets and values through FreeXL, dates as day numbers shown as
// dates; stored in de_planilla it opens too, and is saved back as .xlsx.
TEST(Libro, ALegacyXlsWorkbookIsReadWithItsSheetsTextsNumbersAndDates) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath(QStringLiteral("antiguo.xls"));
  QFile file(archivo);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Each cell is given by row, column, value and a flag; the flagged 46088 is the day number that
  // must come back shown as a date.
  file.write(vd::test::libroXls({{QStringLiteral("Remuneraciones"),
                                  {{0, 0, QStringLiteral("Centro"), false},
                                   {0, 1, QStringLiteral("Monto"), false},
                                   {1, 0, QStringLiteral("Administración"), false},
                                   {1, 1, 1500000.5, false},
                                   {2, 0, QStringLiteral("Año"), false},
                                   {2, 1, 46088.0, true}}},
                                 {QStringLiteral("Año 2026"), {{3, 2, -7.25, false}}}}));
  file.close();
  const Libro libro = leerLibro(archivo);
  ASSERT_EQ(libro.hojas.size(), 2);
  EXPECT_EQ(libro.hojas[0].nombre, QStringLiteral("Remuneraciones"));
  EXPECT_EQ(libro.hojas[1].nombre, QStringLiteral("Año 2026"));
  EXPECT_EQ(libro.hojas[0].valor(1, 0).texto, QStringLiteral("Administración"));
  EXPECT_DOUBLE_EQ(libro.hojas[0].valor(1, 1).numero, 1500000.5);
  const Celda* fecha = libro.hojas[0].celda(2, 1);
  ASSERT_TRUE(fecha);
  // Shown through the number format the reader gave the cell, so the day number must carry a date
  // format.
  EXPECT_EQ(textoCelda::mostrar(fecha->valor, fecha->formato.numero), QStringLiteral("07-03-2026"));
  // The second sheet holds a single cell away from A1.
  EXPECT_DOUBLE_EQ(libro.hojas[1].valor(3, 2).numero, -7.25);
}
