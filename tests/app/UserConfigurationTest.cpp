/*
 * Tests the user-configuration record. IniText parses and writes the profile-style text kept in
 * the record. UserConfiguration turns a window description and session preferences into that text
 * with textoRegistro and back with leerRegistro. LeerConfiguracionUsuario and
 * GrabarConfiguracionUsuario read and save the record in the configuracion_usuario table of
 * whichever data source the session uses. The database tests log a demo user in through
 * DemoFixture, save, and then inspect the stored rows directly; reading reports database errors
 * through error(), while saving lets them propagate.
 */
#include "DemoFixture.h"
#include "app/IniText.h"
#include "app/LocalModelCache.h"
#include "app/UserConfiguration.h"
#include "data/EDatabaseError.h"
#include "data/TvdQuery.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using vd::app::IniText;
using vd::app::UserConfiguration;
using vd::data::Process;
using vd::session::SessionPreferences;
using vd::test::DemoFixture;

namespace {

// Result of mainWindowRows: how many rows match the main window's key, and the Datos of the first
// of them, empty when there is none.
struct Rows {
  qint64 count;
  QString datos;
};

// Queries data source `source` for user `user`'s rows under object type 0, object 0 and an empty
// component, the key that most saves in this file use; the table name takes the connection's
// prefix from PrefijoTablas.
Rows mainWindowRows(Process& process, int source, int user) {
  vd::data::TvdQuery q(process);
  q.EstablecerConexion(source);
  q.SetSQL(QStringLiteral("select Datos from %1configuracion_usuario where Id_empleado = %2 and Tipo_objeto = 0 "
                          "and Id_objeto = 0 and Componente = ''")
               .arg(q.PrefijoTablas())
               .arg(user));
  q.Open();
  // Datos is read as bytes and decoded as UTF-8, so non-ASCII font names compare as text; when
  // nothing matched, Eof is true and no field is read.
  return {q.RecordCount(), q.Eof() ? QString() : QString::fromUtf8(q.FieldByName(QStringLiteral("Datos")).AsBytes())};
}

}  // namespace

TEST(IniText, ReadsTheWayProfileFunctionsDo) {
  // The text mixes LF and CRLF line ends and contains blanks around a key and its value, a key
  // before any section, a repeated key, a quoted value, and a header with no closing bracket.
  const IniText ini = IniText::parse(QStringLiteral(
      "; comment\nHuerfana=1\n[Acceso Rapido]\r\n  ocultar automaticamente = 1 \r\nAncho=abc\nAncho=300\n"
      "[VENDIMAR]\nNombreLetra=\"Segoe UI\"\nTamanoLetra=-3\n[sin cierre\nNada\n"));
  // Each case names a section and key and gives the expected text and integer.
  const struct {
    const char* section;
    const char* key;
    QString text;
    qint64 number;  // read with fallback 42
  } cases[] = {
      {"Acceso Rapido", "Ocultar Automaticamente", "1", 1},
      {"acceso rapido", "ANCHO", "abc", 42},  // the first of repeated keys, not a number
      {"Vendimar", "NombreLetra", "Segoe UI", 42},
      {"Vendimar", "TamanoLetra", "-3", -3},
      {"Vendimar", "Huerfana", "", 42},
      {"Otra", "Ancho", "", 42},
  };
  // Sections and keys match regardless of case and surrounding blanks, so "acceso rapido"/"ANCHO"
  // finds Ancho. Quotes around a value are removed, a key before any section belongs to no
  // section, and where readInteger cannot parse the text, such as "abc" or a missing key, it
  // returns the fallback 42.
  for (const auto& c : cases) {
    EXPECT_EQ(ini.read(QLatin1String(c.section), QLatin1String(c.key)), c.text) << c.section << "/" << c.key;
    EXPECT_EQ(ini.readInteger(QLatin1String(c.section), QLatin1String(c.key), 42), c.number)
        << c.section << "/" << c.key;
  }
  EXPECT_TRUE(ini.readBool(QStringLiteral("Acceso Rapido"), QStringLiteral("Ocultar Automaticamente"), false));
  // readBool takes a non-zero number as true, so TamanoLetra=-3 reads true, while a missing key
  // gives the fallback.
  EXPECT_TRUE(ini.readBool(QStringLiteral("Vendimar"), QStringLiteral("TamanoLetra"), false));
  EXPECT_FALSE(ini.readBool(QStringLiteral("Vendimar"), QStringLiteral("Falta"), false));

  IniText written;
  written.write(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
  written.write(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
  // Writing a/X replaces the value of A/x in place: the text keeps the first spelling, [A] and x,
  // and the section keeps its place before [B].
  written.write(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("3"));  // replaces, keeps its place
  // Written text uses CRLF line ends and a blank line between sections, with none after the last
  // one.
  EXPECT_EQ(written.text(), QStringLiteral("[A]\r\nx=3\r\n\r\n[B]\r\ny=2\r\n"));
  // Parsing the written text and writing it again must give the identical text.
  EXPECT_EQ(IniText::parse(written.text()).text(), written.text());
}

TEST(UserConfiguration, RecordTextAndItsDefaults) {
  // Ventana holds, in order, the auto-hide flag, the panel width and the skin name.
  UserConfiguration::Ventana ventana{true, 250, QStringLiteral("Office2007Blue")};
  SessionPreferences prefs;
  prefs.fontName = QStringLiteral("Tahoma");
  prefs.fontSize = 9;
  prefs.fieldSpacing = false;
  // Booleans are written as 1 and 0, and the three sections come in a fixed order.
  EXPECT_EQ(UserConfiguration::textoRegistro(ventana, prefs),
            QStringLiteral("[Acceso Rapido]\r\nOcultar Automaticamente=1\r\nAncho=250\r\n\r\n"
                           "[Apariencia]\r\nNombre=Office2007Blue\r\n\r\n"
                           "[Vendimar]\r\nNombreLetra=Tahoma\r\nTamanoLetra=9\r\nSeparacionCampos=0\r\n"));

  // Each case gives leerRegistro a record text and lists what the window and the preferences must
  // hold afterwards.
  const struct {
    const char* name;
    const char* text;
    bool autoHide;
    int width;
    const char* font;
    int size;
    bool spacing;
  } cases[] = {
      {"empty record", "", false, 200, "Arial", 10, true},
      {"no Vendimar section", "[Acceso Rapido]\nOcultar Automaticamente=1\nAncho=250\n", true, 250, "Arial", 10, true},
      {"everything",
       "[Acceso Rapido]\nOcultar Automaticamente=0\nAncho=180\n[Apariencia]\nNombre=Otra\n"
       "[Vendimar]\nNombreLetra=Verdana\nTamanoLetra=12\nSeparacionCampos=0\n",
       false, 180, "Verdana", 12, false},
      {"unreadable numbers",
       "[Acceso Rapido]\nOcultar Automaticamente=si\nAncho=ancho\n[Vendimar]\nTamanoLetra=grande\n", false, 200,
       "Arial", 10, true},
  };
  for (const auto& c : cases) {
    // The starting values differ from every expected result, which shows what leerRegistro
    // overwrites. A missing or unreadable value takes its default (auto-hide off, width 200,
    // Arial, size 10, spacing on) rather than keeping the old one, while the skin and the language
    // are left untouched.
    UserConfiguration::Ventana v{true, 999, QStringLiteral("Office2007Pink")};
    SessionPreferences p;
    p.language = QStringLiteral("English");
    UserConfiguration::leerRegistro(QString::fromUtf8(c.text), v, p);
    EXPECT_EQ(v.ocultarAutomaticamente, c.autoHide) << c.name;
    EXPECT_EQ(v.ancho, c.width) << c.name;
    EXPECT_EQ(v.apariencia, QStringLiteral("Office2007Pink")) << c.name << ": the skin is not read back";
    EXPECT_EQ(p.fontName, QString::fromUtf8(c.font)) << c.name;
    EXPECT_EQ(p.fontSize, c.size) << c.name;
    EXPECT_EQ(p.fieldSpacing, c.spacing) << c.name;
    EXPECT_EQ(p.language, QStringLiteral("English")) << c.name;
  }
}

TEST(UserConfiguration, UserOneKeepsTheRecordInDataSourceTwo) {
  auto demo = DemoFixture::sqlite();
  Process process;
  demo->login(process, 1);
  UserConfiguration config(process);

  // Without a record the window stays as designed.
  UserConfiguration::Ventana v;
  SessionPreferences p;
  // With no stored record the read returns false with no error and leaves v and p at their
  // constructed values, width 337 among them; leerRegistro, by contrast, would have put in its
  // defaults.
  EXPECT_FALSE(config.LeerConfiguracionUsuario(v, p));
  EXPECT_TRUE(config.error().isEmpty());
  EXPECT_EQ(v.ancho, 337);
  EXPECT_FALSE(v.ocultarAutomaticamente);
  EXPECT_TRUE(p.fontName.isEmpty());
  EXPECT_EQ(p.fontSize, 10);
  EXPECT_FALSE(p.fieldSpacing);

  v = {true, 250, QStringLiteral("Office2007Blue")};
  p.fontName = QStringLiteral("Ñandú Sans");
  p.fontSize = 11;
  // The key is user 1, object type 0, object 0 and an empty component, the same key mainWindowRows
  // looks for.
  config.GrabarConfiguracionUsuario(1, 0, 0, QString(), v, p);
  p.fontSize = 12;
  config.GrabarConfiguracionUsuario(1, 0, 0, QString(), v, p);  // the second save updates the row
  // User 1's record lives in data source 2, and its Datos must equal textoRegistro of the values
  // last saved, with font size 12.
  const Rows rows = mainWindowRows(process, 2, 1);
  EXPECT_EQ(rows.count, 1);
  EXPECT_EQ(rows.datos, UserConfiguration::textoRegistro(v, p));

  UserConfiguration::Ventana read;
  SessionPreferences readPrefs;
  ASSERT_TRUE(config.LeerConfiguracionUsuario(read, readPrefs));
  EXPECT_TRUE(read.ocultarAutomaticamente);
  EXPECT_EQ(read.ancho, 250);
  EXPECT_EQ(readPrefs.fontName, QStringLiteral("Ñandú Sans"));
  EXPECT_EQ(readPrefs.fontSize, 12);
  // fieldSpacing is never set here, so it must come back as whatever p held when it was saved.
  EXPECT_TRUE(readPrefs.fieldSpacing == p.fieldSpacing);

  // Two rows with the key: the save updates both, the read takes the first.
  demo->onUsers(
      {QStringLiteral("insert into mn_configuracion_usuario (Id_empleado, Tipo_objeto, Id_objeto, Componente, Datos) "
                      "values (1, 0, 0, '', 'viejo')")});
  p.fontSize = 14;
  // The extra row 'viejo' has the same key. After this save both rows carry TamanoLetra=14, so the
  // update covers every matching row.
  config.GrabarConfiguracionUsuario(1, 0, 0, QString(), v, p);
  vd::data::TvdQuery q(process);
  q.EstablecerConexion(2);
  q.SetSQL(QStringLiteral(
      "select count(*) as n from mn_configuracion_usuario where Id_empleado = 1 and Datos like '%TamanoLetra=14%'"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 2);
  ASSERT_TRUE(config.LeerConfiguracionUsuario(read, readPrefs));
  EXPECT_EQ(readPrefs.fontSize, 14);

  // A component with a quote is a value like any other.
  config.GrabarConfiguracionUsuario(1, 6, 100, QStringLiteral("Gri'lla"), v, p);
  // Inside the SQL literal the doubled quote stands for the single quote in Gri'lla; exactly one
  // row must exist under that component with object 100.
  q.SetSQL(QStringLiteral(
      "select count(*) as n from mn_configuracion_usuario where Componente = 'Gri''lla' and Id_objeto = 100"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 1);
}

TEST(UserConfiguration, WithTheLocalModelTheRecordLivesInTheCache) {
  auto demo = DemoFixture::sqlite();
  QTemporaryDir dir;
  Process process;
  demo->login(process, 2);
  process.modeloLocal = true;
  vd::app::LocalModelCache cache(process, dir.filePath(QStringLiteral("cache")), QStringLiteral("k"));
  // The cache must report Descargado before the configuration is used, since with the local model
  // the record is saved there.
  ASSERT_EQ(cache.DescargarModeloLocal(), vd::app::LocalModelCache::Resultado::Descargado);

  UserConfiguration config(process);
  UserConfiguration::Ventana v{false, 310, QStringLiteral("Office2007Blue")};
  SessionPreferences p;
  p.fontName = QStringLiteral("Tahoma");
  config.GrabarConfiguracionUsuario(2, 0, 0, QString(), v, p);
  // With modeloLocal set, user 2's row lands in data source 1, and data source 2 gets none.
  EXPECT_EQ(mainWindowRows(process, 1, 2).count, 1);
  EXPECT_EQ(mainWindowRows(process, 2, 2).count, 0);

  UserConfiguration::Ventana read;
  SessionPreferences readPrefs;
  ASSERT_TRUE(config.LeerConfiguracionUsuario(read, readPrefs));
  EXPECT_EQ(read.ancho, 310);
  EXPECT_EQ(readPrefs.fontName, QStringLiteral("Tahoma"));
}

TEST(UserConfiguration, ReadErrorsAreSwallowedAndSaveErrorsRaised) {
  QTemporaryDir dir;
  Process process;
  process.session.userId = 2;
  // The session points at a SQLite file that does not exist, without Force Create Database, so
  // every use of that data source is expected to fail.
  process.session.record =
      QStringLiteral(
          "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
          "<Cadena_conexion>Provider Name=sqlite;Database=%1</Cadena_conexion></Parametros_conexion>")
          .arg(dir.filePath(QStringLiteral("no-existe.db")));
  UserConfiguration config(process);
  UserConfiguration::Ventana v{true, 123, QStringLiteral("x")};
  SessionPreferences p;
  p.fontName = QStringLiteral("Tahoma");
  // The read reports failure and keeps the message in error(), leaving v and p as they were.
  EXPECT_FALSE(config.LeerConfiguracionUsuario(v, p));
  EXPECT_FALSE(config.error().isEmpty());
  EXPECT_EQ(v.ancho, 123);
  EXPECT_EQ(p.fontName, QStringLiteral("Tahoma"));
  // Saving to the same unreachable source raises EDatabaseError.
  EXPECT_THROW(config.GrabarConfiguracionUsuario(2, 0, 0, QString(), v, p), vd::data::EDatabaseError);
}
