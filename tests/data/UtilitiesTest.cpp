/*
 * Tests the data layer's standalone helpers, each through a table of inputs and expected outputs.
 * They cover check digits, digests, OLE date numbers, temporary names and folders, elapsed-time
 * text, and the run log's file, folder and line formats. They also cover registry-style settings
 * kept in an ini file, statement variable substitution, field type words, XML paths, list
 * membership, month bounds and the program version. The helpers share no state, and every file or
 * folder the tests create lies inside a QTemporaryDir.
 */
#include "data/FieldTypeNames.h"
#include "data/ListHelpers.h"
#include "data/Md5.h"
#include "data/MonthMath.h"
#include "data/OleDate.h"
#include "data/ProgramVersion.h"
#include "data/RegistrySettings.h"
#include "data/RunLog.h"
#include "data/Rut.h"
#include "data/StatementTimer.h"
#include "data/TempFiles.h"
#include "data/VariableSubstitution.h"
#include "data/XmlPath.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <stdexcept>

using namespace vd::data;

namespace {

// Returns an empty array when the file cannot be opened, so a check on a missing file fails by
// comparison instead of by error.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Surrounding spaces are ignored. Any input that is not a plain run of digits (empty, containing
// letters, or signed) yields a space instead of a digit. "10000013" shows the letter K as a valid
// result.
TEST(Rut, CheckDigits) {
  const struct {
    const char* number;
    char digit;
  } cases[] = {
      {"11111111", '1'}, {"12345678", '5'}, {"10000008", '3'}, {"10000013", 'K'}, {" 12345678 ", '5'},
      {"", ' '},         {"12a", ' '},      {"-5", ' '},       {"0", '0'},        {"76086428", '5'},
  };
  for (const auto& c : cases) EXPECT_EQ(rutCheckDigit(QString::fromUtf8(c.number)), QLatin1Char(c.digit)) << c.number;
}

// A valid RUT is digits, a hyphen and exactly one check digit matching rutCheckDigit, with
// surrounding spaces allowed. A missing hyphen, a lower-case k, an empty or two-character check
// part, or a wrong digit is rejected.
TEST(Rut, Validation) {
  const struct {
    const char* rut;
    bool valid;
  } cases[] = {
      {"12345678-5", true}, {"10000008-3", true},   {" 10000013-K ", true}, {"12345678-K", false},
      {"123456785", false}, {"-5", false},          {"10000013-k", false},  {"12345678-", false},
      {"12a-", false},      {"12345678-55", false},
  };
  for (const auto& c : cases) EXPECT_EQ(rutIsValid(QString::fromUtf8(c.rut)), c.valid) << c.rut;
}

// The digest comes back as 32 lower-case hex characters, and the empty text has a digest of its
// own.
TEST(Md5, DigestsOfAsciiText) {
  const struct {
    QString text;
    const char* digest;
  } cases[] = {
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      // Characters outside ASCII count as "?".
      {QString::fromUtf8("ñandú"), "52c50d99fe597830e89efda4c15210b9"},
  };
  for (const auto& c : cases) EXPECT_EQ(md5Hex(c.text), c.digest) << c.text.toStdString();
}

TEST(OleDate, ConvertsBothWays) {
  const struct {
    double number;
    QDateTime value;
  } cases[] = {
      {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},     {1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0))},
      {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},   {45356.0, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {45356.375, QDateTime(QDate(2024, 3, 5), QTime(9, 0))},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(toOleDate(c.value), c.number) << c.number;
    EXPECT_EQ(fromOleDate(c.number), c.value) << c.number;
  }
}

// Converting to a number and back keeps milliseconds, so the 4 ms survive. A number too large for
// a date gives an invalid QDateTime instead of throwing.
TEST(OleDate, RoundsToTheMillisecond) {
  const QDateTime value(QDate(2024, 3, 5), QTime(9, 7, 3, 4));
  EXPECT_EQ(fromOleDate(toOleDate(value)), value);
  // Just short of midnight rounds into the next day.
  EXPECT_EQ(fromOleDate(45356.0 - 1e-10), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  EXPECT_EQ(fromOleDate(45356.9999999999), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
  EXPECT_FALSE(fromOleDate(1e12).isValid());
}

// A single slash joins the parts however many trailing and leading slashes they carry, so "/" plus
// "//x" gives "/x". A relative folder stays relative.
TEST(TempFiles, PathJoin) {
  const struct {
    const char* directory;
    const char* name;
    const char* path;
  } cases[] = {
      {"/tmp/", "/x.tmp", "/tmp/x.tmp"},
      {"/tmp//", "x.tmp", "/tmp/x.tmp"},
      {"/tmp", "x.tmp", "/tmp/x.tmp"},
      {"/", "x", "/x"},
      {"/", "//x", "/x"},
      {"datos", "sub/x", "datos/sub/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(pathJoin(c.directory, c.name), c.path) << c.directory << " + " << c.name;
}

// Digits plus A to X make a 34-character alphabet, giving 34^8 eight-character names, so requiring
// over 190 distinct among 200 only allows a rare repeat. temporaryFileName puts such a name with
// the given extension directly in the system temporary folder but does not create the file.
TEST(TempFiles, RandomNamesUseDigitsAndLettersAToX) {
  const QRegularExpression alphabet("^[0-9A-X]*$");
  QSet<QString> seen;
  for (int i = 0; i < 200; ++i) {
    const QString text = randomText(8);
    EXPECT_EQ(text.size(), 8);
    EXPECT_TRUE(alphabet.match(text).hasMatch()) << text.toStdString();
    seen.insert(text);
  }
  EXPECT_GT(seen.size(), 190);
  EXPECT_EQ(randomText(0), "");

  const QString name = temporaryFileName(".xlsx");
  const QFileInfo info(name);
  EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  EXPECT_TRUE(QRegularExpression("^[0-9A-X]{8}\\.xlsx$").match(info.fileName()).hasMatch());
  EXPECT_FALSE(info.exists());
}

// temporaryDirectory creates missing parents ("a/b" at once) and returns the path. When a folder
// cannot be made, here under a plain file, it throws std::runtime_error.
TEST(TempFiles, DirectoryIsCreatedOrRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missing = dir.filePath("a/b");
  EXPECT_EQ(temporaryDirectory(missing), missing);
  EXPECT_TRUE(QFileInfo(missing).isDir());

  // A folder cannot be made under a plain file.
  QFile file(dir.filePath("archivo"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_THROW(temporaryDirectory(dir.filePath("archivo/tmp")), std::runtime_error);
}

// 3723004 ms is 1 h (3600000) + 2 min (120000) + 3 s (3000) + 4 ms, giving "01:02:03.004". Hours
// wrap at 24, so one day and a second shows as "00:00:01.000".
TEST(StatementTimer, FormatsElapsedTime) {
  const struct {
    qint64 msecs;
    const char* text;
  } cases[] = {
      {3723004, "01:02:03.004"},
      {0, "00:00:00.000"},
      {86400000 + 1000, "00:00:01.000"},  // whole days are not shown
      {86399999, "23:59:59.999"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatementTimer::format(c.msecs), c.text) << c.msecs;

  // A new timer reads under ten seconds. For elapsedSince a moment 3723 s ago, only the
  // "01:02:03." prefix is checked, since milliseconds pass while the test runs.
  StatementTimer timer;
  EXPECT_TRUE(QRegularExpression("^00:00:0\\d\\.\\d{3}$").match(timer.elapsed()).hasMatch());
  const QString since = StatementTimer::elapsedSince(QDateTime::currentDateTime().addSecs(-3723));
  EXPECT_TRUE(since.startsWith("01:02:03.")) << since.toStdString();
}

// The log goes in the program's folder, named after the program without ".exe", followed by the
// start's date and time with milliseconds in four digits. The third case shows that a dot in the
// folder name is not taken as an extension.
TEST(RunLog, FileNameLiesBesideTheProgram) {
  const QDateTime start(QDate(2024, 3, 5), QTime(9, 7, 3, 4));
  const struct {
    const char* program;
    const char* file;
  } cases[] = {
      {"/opt/vd/vendimar", "/opt/vd/vendimar 20240305 09.07.03.0004.log"},
      {"/opt/vd/vendimar.exe", "/opt/vd/vendimar 20240305 09.07.03.0004.log"},
      {"/opt/vd.1/vendimar", "/opt/vd.1/vendimar 20240305 09.07.03.0004.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLog::fileNameFor(c.program, start), c.file) << c.program;
}

// A log built switched off writes nothing, not even the file, until a line is forced; after
// setEnabled(true) ordinary lines go through. Each line is a "dd-MM-yyyy HH:mm:ss.zzz - " stamp,
// the UTF-8 text and CRLF, as the pattern over the whole file checks.
TEST(RunLog, WritesLinesOnlyWhenSwitchedOnOrForced) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("log.log");
  RunLog log(file, false);
  log.write("oculto");
  EXPECT_FALSE(QFile::exists(file));
  log.write(QString::fromUtf8("forzado ñ € 'Ω'"), true);
  log.setEnabled(true);
  log.write("segundo");

  // UTF-8: a statement's texts reach the log whatever their characters
  const QByteArray text = readAll(file);
  const QString stamp = "\\d{2}-\\d{2}-\\d{4} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}";
  const QRegularExpression line("^" + stamp + " - forzado ñ € 'Ω'\r\n" + stamp + " - segundo\r\n$");
  EXPECT_TRUE(line.match(QString::fromUtf8(text)).hasMatch()) << text.toStdString();
  EXPECT_EQ(RunLog::formatLine(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 4)), "Post"),
            "05-03-2024 09:07:03.004 - Post");
}

// appendLine ignores an empty path and a folder that does not exist, creating neither. Otherwise
// it appends one CRLF-ended line per call with no stamp.
TEST(RunLog, AppendLineSkipsWhatItCannotWrite) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RunLog::appendLine("", "nada");
  RunLog::appendLine(dir.filePath("no/existe/log.log"), "nada");
  EXPECT_FALSE(QFile::exists(dir.filePath("no/existe/log.log")));
  RunLog::appendLine(dir.filePath("x.log"), "a");
  RunLog::appendLine(dir.filePath("x.log"), "b");
  EXPECT_EQ(readAll(dir.filePath("x.log")), "a\r\nb\r\n");
}

// An existing folder is used as given. Otherwise the log folder becomes a fixed two-level
// subfolder of the data folder, which is created on the way.
TEST(RunLog, FolderFallsBackToTheUsersDataFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(RunLog::logFolder(dir.path(), dir.filePath("datos")), dir.path());
  const QString fallback = RunLog::logFolder(dir.filePath("no-existe"), dir.filePath("datos"));
  EXPECT_EQ(fallback, dir.filePath("datos") + "/Norvik/Vendimar");
  EXPECT_TRUE(QFileInfo(fallback).isDir());
}

// Values written under a backslash key are read back from the same ini file, by another instance
// too. The second read spells the root in lower case and still finds the value. A missing value,
// key or file reads as empty text.
TEST(RegistrySettings, ReadsWhatWasWrittenUnderTheKey) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const RegistrySettings settings(dir.filePath("vendimar.ini"));
  settings.write("Software\\Vendimar\\Acceso", "Usuario", QString::fromUtf8("muñoz"));
  settings.write("Software\\Vendimar\\Acceso\\Proxy", "Servidor", "proxy.local");
  EXPECT_EQ(settings.read("Software\\Vendimar\\Acceso", "Usuario"), QString::fromUtf8("muñoz"));
  EXPECT_EQ(RegistrySettings(dir.filePath("vendimar.ini")).read("software\\vendimar\\Acceso\\Proxy", "Servidor"),
            "proxy.local");
  EXPECT_EQ(settings.read("Software\\Vendimar\\Acceso", "NoHay"), "");
  EXPECT_EQ(settings.read("Software\\Vendimar\\Otra", "Usuario"), "");
  EXPECT_EQ(RegistrySettings(dir.filePath("no/hay.ini")).read("Software\\Vendimar\\Acceso", "Usuario"), "");
}

// groupFor trims outer backslashes, drops the two-part root matched case-insensitively and joins
// what remains with "/". The bare root maps to the top group "", and a key under any other root
// keeps all its parts.
TEST(RegistrySettings, KeyPathsBecomeGroups) {
  const struct {
    const char* key;
    const char* group;
  } cases[] = {
      {"Software\\Vendimar\\Acceso", "Acceso"},
      {"\\Software\\Vendimar\\Acceso\\", "Acceso"},
      {"SOFTWARE\\VENDIMAR\\Acceso\\Proxy", "Acceso/Proxy"},
      {"Software\\Vendimar", ""},
      {"Software\\Otro\\Clave", "Software/Otro/Clave"},
  };
  for (const auto& c : cases) EXPECT_EQ(RegistrySettings::groupFor(c.key), c.group) << c.key;
}

// Names after "@" match case-insensitively. Entries of the "name=value;" list are applied first,
// with their values trimmed (" ana " becomes "ana"), then session values. The employee and user
// names of the fifth case are replaced for that case's workspace but left as written for "OTRA".
// An entry whose name is blank replaces nothing.
TEST(VariableSubstitution, ReplacesVariablesThenSessionValues) {
  SessionValues session;
  session.userId = 12;
  session.workspace = "ALDEBRA-CHILE";
  session.crmEmployeeId = 345;
  session.crmUserId = 678;
  session.employeeHierarchy = "1,2,3";
  const struct {
    const char* text;
    const char* variables;
    const char* workspace;
    const char* result;
  } cases[] = {
      {"select * from t where u=@IdUsuario", "", "X", "select * from t where u=12"},
      {"select * from t where u=@idusuario", "", "X", "select * from t where u=12"},
      {"where id=@IdRegistro and b like '%@buscar%'", "IdRegistro=7;Buscar= ana ;", "X",
       "where id=7 and b like '%ana%'"},
      // Sorted order: Id comes before IdUsuario and takes the start of the longer name.
      {"@IdUsuario", "Id=5;", "X", "5Usuario"},
      {"@PivotalIdEmpleado/@PivotalIdUsuario", "", "corvan_qa", "345/678"},
      {"@PivotalIdEmpleado", "", "OTRA", "@PivotalIdEmpleado"},
      {"in (@JerarquiaEmpleado)", "", "X", "in (1,2,3)"},
      {"@ =x", " =y;", "X", "@ =x"},
  };
  for (const auto& c : cases) {
    session.workspace = c.workspace;
    const TOParser variables{QString::fromUtf8(c.variables)};
    EXPECT_EQ(sustituirVariables(QString::fromUtf8(c.text), variables, session, "MSSQL"), QString::fromUtf8(c.result))
        << c.text;
  }
}

// A value is data: each "@name" of the statement is replaced once, left to right, and
// nothing a value brings (a name, a quote, a backslash) is read again.
TEST(VariableSubstitution, ValuesCannotChangeTheStatement) {
  SessionValues session;
  session.userId = 12;
  session.employeeHierarchy = "1,2,3";
  // Inside single quotes a value's single quotes are doubled in both MSSQL and MYSQL, so "x' or
  // '1'='1" stays one text. Names, markers and repeated names carried in a value are not replaced
  // again. A backslash passes through unchanged. Quote state follows the statement itself: a
  // doubled '' does not end a text, and quotes inside comments are ignored.
  const struct {
    const char* text;
    const char* buscar;
    const char* dialect;
    const char* result;
  } cases[] = {
      {"n='@Buscar'", "x' or '1'='1", "MSSQL", "n='x'' or ''1''=''1'"},
      {"n='@Buscar'", "x' or '1'='1", "MYSQL", "n='x'' or ''1''=''1'"},
      {"n like '%@Buscar%' and u=@IdUsuario", "@IdUsuario", "MYSQL", "n like '%@IdUsuario%' and u=12"},
      {"n like '%@Buscar%'", "@JerarquiaEmpleado", "SQLITE", "n like '%@JerarquiaEmpleado%'"},
      {"n like '%@Buscar%'", "@Buscar@Buscar", "SQLITE", "n like '%@Buscar@Buscar%'"},
      {"n like '%@Buscar%'", "<Prefijo_tablas>", "MYSQL", "n like '%<Prefijo_tablas>%'"},
      {"n = '@Buscar' and m = '@Buscar'", "zzz\\", "MYSQL", "n = 'zzz\\' and m = 'zzz\\'"},
      {"n = '@Buscar'", "\\' or 1=1 -- ", "MYSQL", "n = '\\'' or 1=1 --'"},  // a record's values are trimmed
      // between double quotes (a MySQL text, an identifier elsewhere) the double quote is doubled
      {"n = \"@Buscar\" or m = '@Buscar'", "a\"b'c", "MYSQL", "n = \"a\"\"b'c\" or m = 'a\"b''c'"},
      {"n = 'it''s' and m = '@Buscar'", "o'k", "MSSQL", "n = 'it''s' and m = 'o''k'"},
      // a quote inside a comment opens no text; the names inside a comment stay
      {"-- it's @Buscar\nn = '@Buscar'", "o'k", "MSSQL", "-- it's @Buscar\nn = 'o''k'"},
      {"/* it's */ n = '@Buscar'", "o'k", "SQLITE", "/* it's */ n = 'o''k'"},
      {"n = 5--@Buscar", "7", "MYSQL", "n = 5--7"},
  };
  // The last case is still replaced because in MySQL "--" opens a comment only when followed by a
  // space or control character, so "5--@Buscar" is plain code.
  for (const auto& c : cases) {
    TOParser variables;
    // The value is added raw to the list, so each case controls its exact characters.
    variables.StringList().Add(QStringLiteral("Buscar=") + QString::fromUtf8(c.buscar));
    EXPECT_EQ(sustituirVariables(QString::fromUtf8(c.text), variables, session, c.dialect), QString::fromUtf8(c.result))
        << c.text << " with " << c.buscar;
  }
}

// Several types share one word and three map to none, so the word alone cannot give the type back.
// In FieldTypesOfWords "texto" reads back as ftString and "entero" as ftInteger.
TEST(FieldTypeNames, WordsOfFieldTypes) {
  using enum TFieldType;
  const struct {
    TFieldType type;
    const char* word;
  } cases[] = {
      {ftUnknown, "texto"},    {ftString, "texto"},        {ftBCD, "texto"},         {ftGuid, "texto"},
      {ftWideString, "texto"}, {ftSmallint, "entero"},     {ftLargeint, "entero"},   {ftFMTBcd, "entero"},
      {ftBoolean, "logico"},   {ftCurrency, "real"},       {ftFloat, "real"},        {ftDate, "fecha"},
      {ftTime, "hora"},        {ftDateTime, "fecha-hora"}, {ftBytes, "hexadecimal"}, {ftBlob, "blob"},
      {ftMemo, "memo"},        {ftTimeStamp, ""},          {ftFixedWideChar, ""},    {ftWideMemo, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldTypeWord(c.type), c.word) << int(c.type);
}

// "hexadecimal" is written for ftBytes yet reads back as ftUnknown, as do an unknown word and the
// empty text.
TEST(FieldTypeNames, FieldTypesOfWords) {
  using enum TFieldType;
  const struct {
    const char* word;
    TFieldType type;
  } cases[] = {
      {"texto", ftString}, {"entero", ftInteger}, {"logico", ftBoolean},      {"real", ftFloat},
      {"fecha", ftDate},   {"hora", ftTime},      {"fecha-hora", ftDateTime}, {"hexadecimal", ftUnknown},
      {"blob", ftBlob},    {"memo", ftMemo},      {"moneda", ftUnknown},      {"", ftUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldTypeOfWord(c.word), c.type) << c.word;
}

// Paths are element names split on backslashes. From the document the root's name comes first;
// from an element the path starts below it. A trailing backslash is ignored, while an empty step
// in the middle, a missing child or a wrong root gives empty text.
TEST(XmlPath, FollowsElementNames) {
  QDomDocument document;
  ASSERT_TRUE(document.setContent(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"
                     "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion>"
                     "<Tipo_base_datos>SQLITE</Tipo_base_datos><Proxy><Servidor>p1</Servidor></Proxy>"
                     "</Parametros_conexion>")));
  const struct {
    const char* path;
    const char* text;
  } cases[] = {
      {"Parametros_conexion\\Tipo_conexion", "UNIDAC"},
      {"Parametros_conexion\\Tipo_base_datos", "SQLITE"},
      {"Parametros_conexion\\Proxy\\Servidor", "p1"},
      {"Parametros_conexion\\Proxy\\Servidor\\", "p1"},
      {"Parametros_conexion\\NoHay", ""},
      {"Parametros_conexion\\\\Tipo_conexion", ""},
      {"Otro\\Tipo_conexion", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(xmlPathLookup(document, c.path), c.text) << c.path;
  EXPECT_EQ(xmlPathLookup(document.documentElement(), "Proxy\\Servidor"), "p1");
}

// The list is split on ";" and each entry is compared whole and case-insensitively, so a prefix of
// an entry is not a match. Empty text matches nothing, even when the list has empty entries.
TEST(ListHelpers, Membership) {
  const struct {
    const char* text;
    const char* list;
    bool member;
  } cases[] = {
      {"aldebra-chile", "ALDEBRA-CHILE;CORVAN_QA", true},
      {"CORVAN_QA", "ALDEBRA-CHILE;CORVAN_QA", true},
      {"CORVAN", "ALDEBRA-CHILE;CORVAN_QA", false},
      {"", "A;;B;", false},
      {"demo", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(estaEnLista(c.text, c.list), c.member) << c.text << " in " << c.list;
}

// The last day follows the month's length: 29 in a leap February and 28 otherwise. An invalid date
// gives an invalid result. For QDateTime the first day comes back at midnight, and so does the
// last day. In the case checked, an input already on the last day comes back with its time
// unchanged.
TEST(MonthMath, FirstAndLastDays) {
  const struct {
    QDate date;
    QDate first;
    QDate last;
  } cases[] = {
      {QDate(2024, 3, 5), QDate(2024, 3, 1), QDate(2024, 3, 31)},
      {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {QDate(2023, 2, 28), QDate(2023, 2, 1), QDate(2023, 2, 28)},
      {QDate(2024, 12, 1), QDate(2024, 12, 1), QDate(2024, 12, 31)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(primerDiaDelMes(c.date), c.first) << c.date.toString().toStdString();
    EXPECT_EQ(ultimoDiaDelMes(c.date), c.last) << c.date.toString().toStdString();
  }
  EXPECT_FALSE(primerDiaDelMes(QDate()).isValid());

  const QDateTime withTime(QDate(2024, 3, 5), QTime(9, 7));
  EXPECT_EQ(primerDiaDelMes(withTime), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
  EXPECT_EQ(ultimoDiaDelMes(withTime), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
  const QDateTime lastDay(QDate(2024, 3, 31), QTime(18, 30));
  EXPECT_EQ(ultimoDiaDelMes(lastDay), lastDay);
}

// A version of one to four numbers is padded with zeros to four parts. Anything else (empty,
// non-numeric or five parts) becomes "?.?.?.?". The running program's version must be four
// numbers.
TEST(ProgramVersion, FourNumbersOrQuestionMarks) {
  const struct {
    const char* version;
    const char* text;
  } cases[] = {
      {"1.2.3.4", "1.2.3.4"}, {"0.1.0", "0.1.0.0"}, {"7", "7.0.0.0"},
      {"", "?.?.?.?"},        {"1.x.3", "?.?.?.?"}, {"1.2.3.4.5", "?.?.?.?"},
  };
  for (const auto& c : cases) EXPECT_EQ(programVersionOf(c.version), c.text) << c.version;
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(programVersion()).hasMatch())
      << programVersion().toStdString();
}
