// The spreadsheet viewer's own formula evaluator: formulas over a small workbook of two sheets
// with the results the spreadsheet programs give, the moving of references when a formula is
// copied, and the recalculation of a workbook in dependency order.
#include "viewers/libro/CalculoLibro.h"
#include "viewers/libro/FormulaLibro.h"

#include <gtest/gtest.h>
#include <optional>

using namespace vd::viewers;

namespace {

ValorCelda N(double n) { return ValorCelda::deNumero(n); }
ValorCelda T(const char* t) { return ValorCelda::deTexto(QString::fromUtf8(t)); }
ValorCelda L(bool b) { return ValorCelda::deLogico(b); }
ValorCelda E(const char* codigo) { return ValorCelda::deError(QString::fromLatin1(codigo)); }
const std::optional<ValorCelda> kNoEvaluada;

std::string describir(const ValorCelda& v) {
  switch (v.tipo) {
    case ValorCelda::Tipo::Vacio: return "(vacio)";
    case ValorCelda::Tipo::Numero: return QString::number(v.numero, 'g', 17).toStdString();
    case ValorCelda::Tipo::Texto: return '"' + v.texto.toStdString() + '"';
    case ValorCelda::Tipo::Logico: return v.logico ? "TRUE" : "FALSE";
    case ValorCelda::Tipo::Error: return v.texto.toStdString();
  }
  return {};
}

void poner(Hoja& hoja, const char* celda, const ValorCelda& valor) {
  const auto p = referencia::celda(QString::fromLatin1(celda));
  hoja.celdaEditable(p->first, p->second).valor = valor;
}

void ponerFormula(Hoja& hoja, const QString& celda, const QString& formula, const ValorCelda& guardado = {}) {
  const auto p = referencia::celda(celda);
  Celda& c = hoja.celdaEditable(p->first, p->second);
  c.formula = formula;
  c.valor = guardado;
}

// Hoja1: A1 10, A2 20, A3 "3" (a text), A4 TRUE, A5 empty, A6 "abc", A7 -2.5,
//        B1 #DIV/0!, B2 0, C1 "Hola", C2 "hola".
// Mes d'Abril: A1 5, A2 7, B1 "x".
Libro libroDePrueba() {
  Libro libro;
  Hoja hoja1;
  hoja1.nombre = QStringLiteral("Hoja1");
  poner(hoja1, "A1", N(10));
  poner(hoja1, "A2", N(20));
  poner(hoja1, "A3", T("3"));
  poner(hoja1, "A4", L(true));
  poner(hoja1, "A6", T("abc"));
  poner(hoja1, "A7", N(-2.5));
  poner(hoja1, "B1", E("#DIV/0!"));
  poner(hoja1, "B2", N(0));
  poner(hoja1, "C1", T("Hola"));
  poner(hoja1, "C2", T("hola"));
  Hoja abril;
  abril.nombre = QStringLiteral("Mes d'Abril");
  poner(abril, "A1", N(5));
  poner(abril, "A2", N(7));
  poner(abril, "B1", T("x"));
  libro.hojas = {hoja1, abril};
  return libro;
}

}  // namespace

// Every case is evaluated on Hoja1. The tricky ones follow the documented behaviour of the
// spreadsheet programs: the sign binds tighter than ^ (-2^2 is 4), ^ goes left to right
// (2^3^2 is 64), SUM skips texts and logical values in references but takes "3" and TRUE given
// directly, COUNT ignores errors, numbers compare to 15 digits (0.1+0.2=0.3 is TRUE), ROUND works
// on the decimal value (ROUND(2.675,2) is 2.68).
TEST(FormulaLibro, EvaluatesFormulasAsTheSpreadsheetProgramsDo) {
  const Libro libro = libroDePrueba();
  const struct {
    const char* formula;
    std::optional<ValorCelda> esperado;  // nothing: not evaluated
  } casos[] = {
      // Literals.
      {"1.5", N(1.5)},
      {"=1e3", N(1000)},
      {".5", N(0.5)},
      {"\"a\"\"b\"", T("a\"b")},
      {"TRUE", L(true)},
      {"false", L(false)},
      {"#N/A", E("#N/A")},
      {" 1 +\n2 ", N(3)},
      // Precedence.
      {"1+2*3", N(7)},
      {"(1+2)*3", N(9)},
      {"-2^2", N(4)},
      {"2^3^2", N(64)},
      {"2^-1", N(0.5)},
      {"50%", N(0.5)},
      {"10*20%", N(2)},
      {"1+2&3", T("33")},
      {"3-2-1", N(0)},
      {"8/2/2", N(2)},
      {"--A1", N(10)},
      {"1<2=TRUE", L(true)},
      // Comparisons: case-insensitive texts, numbers < texts < logical values, empty as 0 or "".
      {"\"abc\"=\"ABC\"", L(true)},
      {"\"a\"<\"B\"", L(true)},
      {"C1<>C2", L(false)},
      {"1<\"a\"", L(true)},
      {"\"z\"<FALSE", L(true)},
      {"A5=0", L(true)},
      {"A5=\"\"", L(true)},
      {"A3=3", L(false)},
      {"0.1+0.2=0.3", L(true)},
      {"0.1+0.2-0.3", N(0)},
      // Numbers as text.
      {"0.1+0.2&\"\"", T("0.3")},
      {"1/3&\"\"", T("0.333333333333333")},
      {"10^15&\"\"", T("1E+15")},
      {"10^14&\"\"", T("100000000000000")},
      {"2^50&\"\"", T("1.12589990684262E+15")},
      {"1.5E-7&\"\"", T("1.5E-07")},
      {"-0.00012&\"\"", T("-0.00012")},
      {"2.50&\"\"", T("2.5")},
      {"TRUE&1", T("TRUE1")},
      {"A5&\"x\"", T("x")},
      // Coercions in arithmetic.
      {"A3+1", N(4)},
      {"A4+1", N(2)},
      {"A5+1", N(1)},
      {"\" 2 \"*2", N(4)},
      {"\"50%\"*2", N(1)},
      {"A6+1", E("#VALUE!")},
      {"\"\"+1", E("#VALUE!")},
      // Errors.
      {"1/0", E("#DIV/0!")},
      {"1/A5", E("#DIV/0!")},
      {"B1+1", E("#DIV/0!")},
      {"A6+B1", E("#VALUE!")},
      {"\"a\"&#N/A", E("#N/A")},
      {"(-8)^(1/3)", E("#NUM!")},
      {"0^0", E("#NUM!")},
      {"#REF!+1", E("#REF!")},
      {"B1=1", E("#DIV/0!")},
      // References.
      {"$A$1+A$2", N(30)},
      {"hoja1!a1", N(10)},
      {"'Mes d''Abril'!A1*2", N(10)},
      {"SUM('Mes d''Abril'!A1:A2)", N(12)},
      {"Inexistente!A1", E("#REF!")},
      {"'Otra hoja'!A1+1", E("#REF!")},
      {"Hoja1!#REF!", E("#REF!")},
      {"A5", N(0)},
      {"C1", T("Hola")},
      {"SUM(A:A)", N(27.5)},
      {"SUM(Hoja1!$A:$A)", N(27.5)},
      {"SUM(2:2)", N(20)},
      // SUM, AVERAGE, MIN, MAX: references give numbers only, direct arguments are converted.
      {"SUM(A1:A7)", N(27.5)},
      {"sum(a1:a2)", N(30)},
      {"SUM(A1,A3,A4)", N(10)},
      {"SUM(1,\"3\",TRUE)", N(5)},
      {"SUM(\"abc\")", E("#VALUE!")},
      {"SUM(A1:B2)", E("#DIV/0!")},
      {"SUM(1,,2)", N(3)},
      {"AVERAGE(A1:A7)", N(27.5 / 3)},
      {"AVERAGE(A5:A6)", E("#DIV/0!")},
      {"MIN(A1:A7)", N(-2.5)},
      {"MAX(A5:A6)", N(0)},
      {"MAX(A1:A7,100)", N(100)},
      {"MIN(\"-5\",A1)", N(-5)},
      // COUNT counts numbers and skips errors; COUNTA counts what is not empty.
      {"COUNT(A1:A7)", N(3)},
      {"COUNT(A1:B2,\"1\",\"x\",TRUE)", N(5)},
      {"COUNT(1/0)", N(0)},
      {"COUNTA(A1:A7)", N(6)},
      {"COUNTA(A1:C2,\"\")", N(7)},
      // IF takes only its branch; its result may be a reference.
      {"IF(A1>5,\"grande\",\"chico\")", T("grande")},
      {"IF(A1<5,1)", L(false)},
      {"IF(FALSE,1/0,2)", N(2)},
      {"IF(TRUE,3,B1)", N(3)},
      {"IF(A5,1,2)", N(2)},
      {"IF(A6,1,2)", E("#VALUE!")},
      {"IF(B1,1,2)", E("#DIV/0!")},
      {"IF(TRUE,,2)", N(0)},
      {"SUM(IF(A1>5,A1:A2,B2))", N(30)},
      // ROUND: half away from zero, on the decimal value; digits truncated; tens with negatives.
      {"ROUND(2.5,0)", N(3)},
      {"ROUND(-2.5,0)", N(-3)},
      {"ROUND(0.5,0)", N(1)},
      {"ROUND(1234.5,-2)", N(1200)},
      {"ROUND(5,-1)", N(10)},
      {"ROUND(-1.45,1)", N(-1.5)},
      {"ROUND(2.675,2)", N(2.68)},
      {"ROUND(1.005,2)", N(1.01)},
      {"ROUND(1.23456,3.9)", N(1.235)},
      {"ROUND(A3,0)", N(3)},
      {"ROUND(\"x\",1)", E("#VALUE!")},
      {"ABS(-3)", N(3)},
      {"ABS(A7)", N(2.5)},
      // AND, OR: texts in references are skipped; nothing to judge is #VALUE!.
      {"AND(TRUE,1)", L(true)},
      {"AND(A1:A7)", L(true)},
      {"AND(A1,B2)", L(false)},
      {"OR(FALSE,0)", L(false)},
      {"OR(A5:A6)", E("#VALUE!")},
      {"OR(B1,TRUE)", E("#DIV/0!")},
      {"AND(\"x\")", E("#VALUE!")},
      {"CONCATENATE(C1,\" \",A1,A4,1/4)", T("Hola 10TRUE0.25")},
      {"CONCATENATE(\"a\",B1)", E("#DIV/0!")},
      // What the evaluator does not know, or no formula at all: the stored value stays.
      {"FOO(1)", kNoEvaluada},
      {"VLOOKUP(1,A1:B2,2)", kNoEvaluada},
      {"_xlfn.CONCAT(\"a\")", kNoEvaluada},
      {"MiNombre+1", kNoEvaluada},
      {"Tabla1[Columna]", kNoEvaluada},
      {"{1,2}", kNoEvaluada},
      {"SUM(Hoja1:Hoja2!A1)", kNoEvaluada},
      {"SUM('Hoja1:Hoja2'!A1)", kNoEvaluada},
      {"[1]Hoja1!A1", kNoEvaluada},
      {"R1C1", kNoEvaluada},
      {"A1:A3", kNoEvaluada},
      {"A1 A2", kNoEvaluada},
      {"SUM((A1,A2))", kNoEvaluada},
      {"CONCATENATE(A1:A2)", kNoEvaluada},
      {"IF(1)", kNoEvaluada},
      {"ROUND(1)", kNoEvaluada},
      {"@A1", kNoEvaluada},
      {"SUM(1;2)", kNoEvaluada},
      {"1+", kNoEvaluada},
      {"SUM(1", kNoEvaluada},
      {"\"abc", kNoEvaluada},
      {"=", kNoEvaluada},
      {"", kNoEvaluada},
      {"1e999", kNoEvaluada},
      {"A1048577", kNoEvaluada},
  };
  for (const auto& caso : casos) {
    const QString formula = QString::fromUtf8(caso.formula);
    const ResultadoFormula r = FormulaLibro::evaluar(formula, libro, 0);
    EXPECT_EQ(r.evaluada, caso.esperado.has_value()) << caso.formula;
    if (caso.esperado && r.evaluada) {
      EXPECT_EQ(r.valor, *caso.esperado) << caso.formula << " gave " << describir(r.valor) << ", expected "
                                         << describir(*caso.esperado);
    }
  }

  // Whatever the text, reading it never fails hard.
  const QString basura = QStringLiteral("((((") + QString(5000, QLatin1Char('(')) + QStringLiteral("1") +
                         QString(5000, QLatin1Char('-')) + QStringLiteral("'!#\"");
  for (int largo = 0; largo < basura.size(); largo += 97)
    EXPECT_FALSE(FormulaLibro::evaluar(basura.left(largo), libro, 0).evaluada);
}

// IF reads only the branch it takes, through the caller's reader; the cells a formula refers
// to list both branches, once each, without the sheets the workbook does not have.
TEST(FormulaLibro, ReadsOnlyTheCellsItNeedsAndListsEveryReference) {
  const Libro libro = libroDePrueba();
  QStringList leidas;
  const auto lector = [&](int hoja, int fila, int columna) {
    leidas << QString::number(hoja) + QLatin1Char('!') + referencia::textoDeCelda(fila, columna);
    return libro.hojas[hoja].valor(fila, columna);
  };
  const QString formula = QStringLiteral("IF(A1>5,A2,'Mes d''Abril'!A1/0)");
  EXPECT_EQ(FormulaLibro::evaluar(formula, libro, 0, lector).valor, N(20));
  EXPECT_EQ(leidas, (QStringList{"0!A1", "0!A2"}));

  const auto rango = [](const char* texto) { return *referencia::rango(QString::fromLatin1(texto)); };
  const FormulaLibro f(QStringLiteral("SUM(A1:B2,Hoja1!B2:A1)+'Mes d''Abril'!C3+Otra!A1+COUNT($B:C)+") + formula, libro,
                       0);
  ASSERT_TRUE(f.entendida());
  RangoCeldas columnas = rango("B1:C1");
  columnas.fila2 = 1048575;
  const QList<ReferenciaFormula> esperadas = {{0, rango("A1:B2")}, {1, rango("C3")}, {0, columnas},
                                              {0, rango("A1")},    {0, rango("A2")}, {1, rango("A1")}};
  EXPECT_EQ(f.referencias(), esperadas);
  EXPECT_TRUE(FormulaLibro(QStringLiteral("FOO(A1)"), libro, 0).referencias().isEmpty());
}

// Copying a formula moves its relative references; "$" parts stay, strings and names are kept,
// and a reference pushed off the sheet becomes #REF!.
TEST(FormulaLibro, MovesRelativeReferencesWhenCopied) {
  const struct {
    const char* formula;
    int filas;
    int columnas;
    const char* esperada;
  } casos[] = {
      {"A1+$B$2+C$3+$D4", 1, 1, "B2+$B$2+D$3+$D5"},
      {"=SUM(A1:B2)*2", 2, 0, "=SUM(A3:B4)*2"},
      {"$A$1:B$2", 5, 5, "$A$1:G$2"},
      {"'Mes d''Abril'!A1&\"A1\"", 0, 1, "'Mes d''Abril'!B1&\"A1\""},
      {"Hoja2!B3 + hoja2!c4", -1, -1, "Hoja2!A2 + hoja2!B3"},
      {"A1-1", -1, 0, "#REF!-1"},
      {"Hoja2!A1:B2", 0, -1, "Hoja2!#REF!"},
      {"XFD1+$XFD1", 0, 1, "#REF!+$XFD1"},
      {"A1048576", 1, 0, "#REF!"},
      {"SUM(A:A)+SUM($1:2)", 1, 1, "SUM(B:B)+SUM($1:3)"},
      {"LOG10(A1)+_xlfn.X1(1)+Total+TRUE", 1, 0, "LOG10(A2)+_xlfn.X1(1)+Total+TRUE"},
      {"1E3+A1+1.5", 1, 0, "1E3+A2+1.5"},
      {"FOO(\"Z9\",Z9", 1, 0, "FOO(\"Z9\",Z10"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(FormulaLibro::desplazar(QString::fromUtf8(caso.formula), caso.filas, caso.columnas),
              QString::fromUtf8(caso.esperada))
        << caso.formula;
}

// A workbook recalculated in dependency order, across sheets and through a chain of ten
// thousand cells; a circular reference and an unknown function keep their stored values and
// are marked, and a cell that reads them takes those values.
TEST(CalculoLibro, RecalculatesInDependencyOrderAndKeepsWhatItCannotCompute) {
  Libro libro;
  libro.hojas.resize(2);
  Hoja& hoja1 = libro.hojas[0];
  Hoja& resumen = libro.hojas[1];
  hoja1.nombre = QStringLiteral("Hoja1");
  resumen.nombre = QStringLiteral("Resumen 2");
  // A1 comes first in the sheet but reads a later sheet, which reads a later cell of Hoja1.
  ponerFormula(hoja1, QStringLiteral("A1"), QStringLiteral("'Resumen 2'!B5*2"));
  ponerFormula(hoja1, QStringLiteral("A2"), QStringLiteral("SUM(A1,'Resumen 2'!B5)"));
  poner(hoja1, "C9", N(4));
  ponerFormula(resumen, QStringLiteral("B5"), QStringLiteral("Hoja1!C9+1"));
  ponerFormula(resumen, QStringLiteral("D1"), QStringLiteral("Hoja1!C9"));
  constexpr int kCadena = 10000;
  for (int fila = 2; fila <= kCadena; ++fila)
    ponerFormula(resumen, QStringLiteral("D%1").arg(fila), QStringLiteral("D%1+1").arg(fila - 1));
  // C1 and D1 read each other; F1 reads itself through its range; G1 calls an unknown function.
  ponerFormula(hoja1, QStringLiteral("C1"), QStringLiteral("D1+1"), N(7));
  ponerFormula(hoja1, QStringLiteral("D1"), QStringLiteral("C1+1"), N(8));
  ponerFormula(hoja1, QStringLiteral("E1"), QStringLiteral("C1*2"));
  ponerFormula(hoja1, QStringLiteral("F1"), QStringLiteral("SUM(F1:F2)"), N(3));
  ponerFormula(hoja1, QStringLiteral("G1"), QStringLiteral("FOO(A1)"), T("viejo"));
  ponerFormula(hoja1, QStringLiteral("H1"), QStringLiteral("G1&\"!\""));
  ponerFormula(hoja1, QStringLiteral("I1"), QStringLiteral("A1+1"));
  hoja1.celdaEditable(0, 8).noEvaluada = true;  // marked by an earlier calculation
  // Each L cell divides a computed J cell by the total of the J column; M keeps a running total.
  for (int fila = 1; fila <= 20; ++fila) {
    hoja1.celdaEditable(fila - 1, 10).valor = N(fila);
    ponerFormula(hoja1, QStringLiteral("J%1").arg(fila), QStringLiteral("K%1*2").arg(fila));
    ponerFormula(hoja1, QStringLiteral("L%1").arg(fila), QStringLiteral("J%1/SUM($J$1:$J$20)").arg(fila));
    ponerFormula(hoja1, QStringLiteral("M%1").arg(fila), QStringLiteral("SUM($J$1:J%1)").arg(fila));
  }

  const ResumenCalculo r = CalculoLibro::recalcular(libro);
  EXPECT_EQ(r.formulas, 9 + 60 + 1 + kCadena);
  EXPECT_EQ(r.circulares, 3);
  EXPECT_EQ(r.noEvaluadas, 4);
  const auto celda = [&](int hoja, const char* texto) {
    const auto p = referencia::celda(QString::fromLatin1(texto));
    return *libro.hojas[hoja].celda(p->first, p->second);
  };
  EXPECT_EQ(celda(0, "A1").valor, N(10));
  EXPECT_EQ(celda(0, "A2").valor, N(15));
  EXPECT_EQ(celda(1, "D10000").valor, N(4 + kCadena - 1));
  for (const char* circular : {"C1", "D1", "F1", "G1"}) EXPECT_TRUE(celda(0, circular).noEvaluada) << circular;
  EXPECT_EQ(celda(0, "C1").valor, N(7));
  EXPECT_EQ(celda(0, "D1").valor, N(8));
  EXPECT_EQ(celda(0, "F1").valor, N(3));
  EXPECT_EQ(celda(0, "G1").valor, T("viejo"));
  EXPECT_EQ(celda(0, "E1").valor, N(14));
  EXPECT_EQ(celda(0, "H1").valor, T("viejo!"));
  EXPECT_FALSE(celda(0, "E1").noEvaluada);
  EXPECT_FALSE(celda(0, "I1").noEvaluada);
  EXPECT_EQ(celda(0, "I1").valor, N(11));
  EXPECT_EQ(celda(0, "L5").valor, N(10.0 / 420));
  EXPECT_EQ(celda(0, "L20").valor, N(40.0 / 420));
  EXPECT_EQ(celda(0, "M7").valor, N(56));
  EXPECT_EQ(celda(0, "M20").valor, N(420));

  // The user types 5 into C9: everything that reads it, however far, follows.
  hoja1.celdaEditable(8, 2).valor = N(5);
  CalculoLibro::recalcular(libro);
  EXPECT_EQ(celda(0, "A1").valor, N(12));
  EXPECT_EQ(celda(0, "I1").valor, N(13));
  EXPECT_EQ(celda(1, "D10000").valor, N(5 + kCadena - 1));
}
