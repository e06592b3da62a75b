/*
 * Checks two parts. WorkspaceTable parses the XML workspace list: each entry's ';'-separated names
 * match without case, ${VAR} and ${VAR:-default} expand into the connection record with XML
 * escaping, and broken, deeply nested or huge files are refused with an error. SeedScript splits
 * SQL seed text into statements and fills its markers for each database.
 */
#include "session/SeedScript.h"
#include "session/WorkspaceTable.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace vd::session;

TEST(WorkspaceTable, NamesMatchWithoutCaseAndVariablesExpand) {
  // The value holds '&' and '<', so the record shows that expanded values are escaped as &amp; and
  // &lt;.
  qputenv("VD_TEST_SECRET", "a&b<c");
  // Unset, so ':-' supplies the default; the set variable ignores its ':-no' default.
  qunsetenv("VD_TEST_UNSET");
  const auto table = WorkspaceTable::fromText(
      QStringLiteral("<Espacios_de_trabajo><Espacio><Nombres> Uno ; dos </Nombres><Parametros_conexion>"
                     "<Tipo_conexion>UNIDAC</Tipo_conexion><Cadena_conexion>Database=${DEMO_DIR}/"
                     "x.db;Password=${VD_TEST_SECRET};Url=${VD_TEST_UNSET:-http://h:1/t};Token=${VD_TEST_SECRET:-no}"
                     "</Cadena_conexion>"
                     "</Parametros_conexion></Espacio></Espacios_de_trabajo>"),
      QStringLiteral("/datos"));
  ASSERT_TRUE(table.find(QStringLiteral("DOS")).has_value());
  EXPECT_FALSE(table.find(QStringLiteral("tres")).has_value());
  const QString record = table.find(QStringLiteral("uno"))->record;
  EXPECT_TRUE(
      record.contains(QLatin1String("Database=/datos/x.db;Password=a&amp;b&lt;c;Url=http://h:1/t;Token=a&amp;b&lt;c")))
      << record.toStdString();

  QString error;
  // Text that is not well-formed XML gives no entries and a non-empty error.
  EXPECT_TRUE(WorkspaceTable::fromText(QStringLiteral("<roto"), QString(), &error).entries().isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

// A hostile or damaged table is refused with an error naming the file instead of taking
// the process down (deep nesting) or minutes (a huge file); UTF-16 from some editors reads.
TEST(WorkspaceTable, DeepOrHugeFilesAreRefusedAndUtf16WithAMarkReads) {
  QTemporaryDir dir;
  const auto write = [&dir](const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QByteArray entry =
      "<Espacios_de_trabajo><Espacio><Nombres>UNO</Nombres><Parametros_conexion>"
      "<Tipo_conexion>UNIDAC</Tipo_conexion></Parametros_conexion></Espacio></Espacios_de_trabajo>";
  // 5000 nested elements inside the connection parameters.
  const QString deep =
      write("profundo.xml", "<Espacios_de_trabajo><Espacio><Nombres>UNO</Nombres><Parametros_conexion>" +
                                QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000) +
                                "</Parametros_conexion></Espacio></Espacios_de_trabajo>");
  // 200000 eight-byte comments add 1,600,000 bytes after a valid entry.
  const QString huge = write("enorme.xml", entry + QByteArray("<!-- -->").repeated(200000));
  // UTF-16 little-endian with a byte order mark: each ASCII byte is followed by a zero byte.
  QByteArray utf16 = "\xFF\xFE";
  for (const char c : entry) utf16 += QByteArray(1, c) + QByteArray(1, '\0');
  const QString wide = write("utf16.xml", utf16);
  for (const QString& file : {deep, huge}) {
    QString error;
    const auto table = WorkspaceTable::load(file, QString(), &error);
    EXPECT_TRUE(table.entries().isEmpty()) << file.toStdString();
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
  }
  QString error;
  EXPECT_TRUE(WorkspaceTable::load(wide, QString(), &error).find(QStringLiteral("uno")).has_value())
      << error.toStdString();
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// Only a ';' at a line end closes a statement, so 'a;b' stays whole, and the comment line yields
// no statement though it ends in ';'. The closing ';' is dropped from each statement.
TEST(SeedScript, SplitsAtLineEndSemicolonsAndFillsMarkers) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("t.xml")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<a>O'Brien \\ x</a>");
  f.close();
  const QString text = QStringLiteral(
      "-- a comment;\n"
      "create table t (\n  Id @AUTOID@,\n  Datos longtext\n);\n\n"
      "insert into t (Datos) values ('a;b'), (@FILE:t.xml@), (@PARAMETROS:2@);\n");
  // @AUTOID@ becomes a MySQL auto-increment key. @FILE:t.xml@ is the file's text read from the
  // given directory and quoted, and @PARAMETROS:2@ is the callback's result for 2, quoted with its
  // quote doubled.
  SeedScript::Target mysql{QStringLiteral("MYSQL"), dir.path(),
                           [](int id) { return QStringLiteral("rec%1'").arg(id); }};
  const QStringList statements = SeedScript::statements(text, mysql);
  ASSERT_EQ(statements.size(), 2);
  EXPECT_EQ(statements[0],
            QStringLiteral("create table t (\n  Id int not null auto_increment primary key,\n  Datos longtext\n)"));
  // MySQL sessions run with NO_BACKSLASH_ESCAPES: quotes doubled, the backslash as it is
  EXPECT_EQ(statements[1],
            QStringLiteral("insert into t (Datos) values ('a;b'), ('<a>O''Brien \\ x</a>'), ('rec2''')"));
  // SQLite gets the same quoting of file text: quotes doubled, backslash unchanged.
  SeedScript::Target sqlite{QStringLiteral("SQLITE"), dir.path(), [](int) { return QString(); }};
  EXPECT_TRUE(SeedScript::statements(text, sqlite)[1].contains(QLatin1String("'<a>O''Brien \\ x</a>'")));
}
