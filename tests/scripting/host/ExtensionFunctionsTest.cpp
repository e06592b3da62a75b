/*
 * Checks the extension functions the host adds to scripts, mostly by running short scripts through
 * HostUnderTest and reading their output, messages or process state. Covered are the address shape
 * check, the integer choice SI and setting entries of the process parameters. Also covered are
 * reading and writing the session employee id, dates as SQL literals per database type, MD5
 * digests, record selection with and without a picker, and the host's string lists.
 */
#include "HostTestSupport.h"

#include "scripting/host/HostDialogs.h"
#include "scripting/host/TextFunctions.h"

using namespace vd::script;
using vd::test::HostUnderTest;

TEST(ExtensionFunctions, EsCorreoChecksTheShapeOfAnAddress) {
  const struct {
    const char* text;
    bool wellFormed;
  } cases[] = {
      {"ana@acme.cl", true},
      {"ana.maria_rojas-2@ventas.acme.com", true},
      {"ana@acme.c", false},    // one-letter last label
      {"ana@@acme.cl", false},  // a second "@"
      {"ana..rojas@acme.cl", false},
      {"@acme.cl", false},
      {"ana rojas@acme.cl", false},
      {"ana@.acme.cl", false},
      {"ana@acme.cl.", false},
      {"ana@cl", false},  // no full stop in the domain
      {"ana@a.", false},
      {"anaacme.cl", false},
      {"añá@acme.cl", false},
      {"", false},
  };
  // The check is first called directly, then the same function is called from a script.
  for (const auto& c : cases) EXPECT_EQ(TextFunctions::esCorreo(QString::fromUtf8(c.text)), c.wellFormed) << c.text;

  HostUnderTest t;
  // This host writes the two Booleans as 1 and 0, with no separator between them.
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(vdEsCorreo('ana@acme.cl'), vdEsCorreo('ana@acme.c')); end.")),
            QStringLiteral("10\n"));
}

TEST(ExtensionFunctions, SiAnswersOneOfItsIntegers) {
  HostUnderTest t;
  // SI answers its second argument when the condition holds, else its third: 1 > 2 fails, giving
  // 20.
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(SI(1 > 2, 10, 20), ' ', SI(True, 10, 20)); end.")),
            QStringLiteral("20 10\n"));
}

TEST(ExtensionFunctions, AsignarVariableSetsOneEntryOfTheScriptVariables) {
  HostUnderTest t;
  t.process.parametros.setText(QStringLiteral("Buscar=ana;IdRegistro=7;"));
  // Names match without regard to case: 'region' replaces 'Region' in place under the new
  // spelling, 'IDREGISTRO' replaces IdRegistro, and an empty value removes Buscar, leaving two
  // entries.
  t.run(
      QStringLiteral("begin\n"
                     "  vdAsignarVariable('Region', 'Maule');\n"
                     "  vdAsignarVariable('region', 'Biobio');\n"
                     "  vdAsignarVariable('IDREGISTRO', '8');\n"
                     "  vdAsignarVariable('Buscar', '');\n"
                     "end."));
  EXPECT_EQ(t.process.parametros.StringList().Entries(),
            (QStringList{QStringLiteral("IDREGISTRO=8"), QStringLiteral("region=Biobio")}));
  // FieldByName finds the entry whatever the case of the name.
  EXPECT_EQ(t.process.parametros.FieldByName(QStringLiteral("Region")).AsString(), QStringLiteral("Biobio"));
}

TEST(ExtensionFunctions, PivotalIdEmpleadoIsTheSessionValue) {
  HostUnderTest t;
  t.process.session.crmEmployeeId = 41;
  // Assigning vdPivotalIdEmpleado writes back into the session, so 41 + 1 leaves 42 there.
  EXPECT_EQ(
      t.run(QStringLiteral("begin WriteLn(vdPivotalIdEmpleado); vdPivotalIdEmpleado := vdPivotalIdEmpleado + 1; end.")),
      QStringLiteral("41\n"));
  EXPECT_EQ(t.process.session.crmEmployeeId, 42);
}

TEST(ExtensionFunctions, DatesBecomeSqlLiteralsOfTheDatabaseType) {
  HostUnderTest t;
  // For 5 March 2024 14:07:09.045: Oracle gets to_date with dd-mm-yyyy and MSSQL gets yyyymmdd for
  // the date alone.
  const QString out =
      t.run(QStringLiteral("var F: TDateTime;\n"
                           "begin\n"
                           "  F := EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);\n"
                           "  WriteLn(vdFecha2SQLString(F, 'ORACLE'));\n"
                           "  WriteLn(vdFecha2SQLString(F, 'MSSQL'));\n"
                           "  WriteLn(vdFechaHora2SQLString(F, 'MYSQL'));\n"
                           "  WriteLn(vdFechaHora2SQLString(F, 'MSSQL'));\n"
                           "end."));
  // MySQL date-times are written without zero padding and drop the milliseconds, while MSSQL pads
  // every part and keeps .045.
  EXPECT_EQ(out, QStringLiteral("to_date('05-03-2024','dd-mm-yyyy')\n"
                                "20240305\n"
                                "str_to_date('2024-3-5 14:7:9', '%Y-%m-%d %H:%i:%s')\n"
                                "20240305 14:07:09.045\n"));
}

TEST(ExtensionFunctions, CalcularMd5IsTheLowerCaseHexDigest) {
  HostUnderTest t;
  // The digest is 32 lower-case hex digits, and the empty string is hashed too rather than
  // rejected.
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(vdCalcularMD5('abc')); WriteLn(vdCalcularMD5('')); end.")),
            QStringLiteral("900150983cd24fb0d6963f7d28e17f72\nd41d8cd98f00b204e9800998ecf8427e\n"));
}

TEST(ExtensionFunctions, SeleccionarRegistroShowsTheStatementOrAsksThePicker) {
  HostUnderTest t;
  // With no dialogs set, the statement is shown as a message and the function answers 0.
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(vdSeleccionarRegistro('select Id from cliente')); end.")),
            QStringLiteral("0\n"));
  EXPECT_EQ(t.ui.messages, QStringList{QStringLiteral("Sentencia:[select Id from cliente]")});

  // Once a dialog is set, selectRecord receives the statement and its return value becomes the
  // result.
  class Picker : public HostDialogs {
   public:
    int selectRecord(const QString& statement) override {
      asked = statement;
      return 17;
    }
    bool openDocument(const QString&) override { return false; }
    QString asked;
  } picker;
  t.host.setDialogs(&picker);
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(vdSeleccionarRegistro('select 1')); end.")), QStringLiteral("17\n"));
  EXPECT_EQ(picker.asked, QStringLiteral("select 1"));
}

TEST(ExtensionFunctions, StringListsOfTheHostTakeAddAndClear) {
  HostUnderTest t;
  // A message Body and a TStringList both take Add, Count and Clear from script code.
  EXPECT_EQ(t.run(QStringLiteral(
                "var M: TIdMessage; L: TStringList;\n"
                "begin\n"
                "  M := TIdMessage.Create(nil); M.Body.Add('uno'); M.Body.Add('dos'); WriteLn(M.Body.Count);\n"
                "  M.Body.Clear; WriteLn(M.Body.Count); M.Free;\n"
                "  L := TStringList.Create; L.Add('x'); L.Clear; WriteLn(L.Count); L.Free;\n"
                "end.")),
            QStringLiteral("2\n0\n0\n"));
}
