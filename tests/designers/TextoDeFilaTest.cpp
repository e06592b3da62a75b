// The text designers without their window: a dataset's statements, a chart's definition and
// a script read from and stored into their row (with and without the audit columns), and the
// external editor run as a real program on a temporary file.
#include "app/DemoFixture.h"
#include "data/TvdQuery.h"
#include "designers/EditorExterno.h"
#include "designers/TextoDeFila.h"
#include "support/QueryValue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using vd::designers::EditorExterno;
using vd::designers::TextoDeFila;

namespace {

class TextoDeFilaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = vd::test::DemoFixture::sqlite();
    demo_->login(process_, 1);
  }
  // Returns one value of a query on data source 1.
  QString leer(const QString& sql) { return vd::test::valorEn(process_, 1, sql); }
  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
};

QCoreApplication& app() {
  // argc and argv are static because QCoreApplication keeps references to them for as long as it
  // lives. The application is created only once for all tests.
  static int argc = 1;
  static char nombre[] = "test_designers";
  static char* argv[] = {nombre, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

}  // namespace

TEST_F(TextoDeFilaTest, EachDesignerReadsAndStoresItsColumn) {
  struct Caso {
    TextoDeFila::Clase clase;
    const char* tabla;
    const char* columna;
    bool auditoria;
  } casos[] = {
      {TextoDeFila::Clase::Configuracion, "conjunto_dato", "Sentencias", true},
      {TextoDeFila::Clase::Configuracion, "grafico", "Datos", true},
      {TextoDeFila::Clase::Script, "formulario", "Codigo_script", false},
  };
  {
    // Chart row 100 is inserted because the loop needs a row with Id ≥ 100 in each table.
    vd::data::TvdQuery grafico(process_);
    grafico.EstablecerConexion(1);
    grafico.SetSQL(QStringLiteral(
        "insert into mn_grafico (Id, vd_Estado, Nombre, Datos) values (100, 1, 'Ventas', 'Tipo=Barras')"));
    grafico.ExecSQL();
  }
  for (const Caso& c : casos) {
    const QString tabla = QLatin1String(c.tabla);
    const int id = leer(QStringLiteral("select min(Id) from mn_%1 where Id >= 100").arg(tabla)).toInt();
    ASSERT_GT(id, 0) << c.tabla;
    vd::data::TvdQuery marca(process_);
    marca.EstablecerConexion(1);
    // Setting modifier 77 and state 0 beforehand makes the audit check show whether Grabar touched
    // those columns.
    marca.SetSQL(QStringLiteral("update mn_%1 set vd_Usuario_modificacion = 77, vd_Estado = 0 where Id = %2")
                     .arg(tabla)
                     .arg(id));
    marca.ExecSQL();

    TextoDeFila fila(process_, c.clase);
    fila.SetTabla(tabla);
    EXPECT_EQ(fila.columna(), QLatin1String(c.columna));
    const QString antes = fila.Leer(id);
    EXPECT_EQ(antes, leer(QStringLiteral("select %1 from mn_%2 where Id = %3").arg(fila.columna(), tabla).arg(id)));
    // Id 0 reads an empty text.
    EXPECT_TRUE(fila.Leer(0).isEmpty());
    ASSERT_TRUE(fila.Grabar(id, antes + QStringLiteral("\n-- revisado")));
    EXPECT_EQ(fila.Leer(id), antes + QStringLiteral("\n-- revisado")) << c.tabla;
    const QString auditoria =
        leer(QStringLiteral("select vd_Usuario_modificacion || '/' || vd_Estado from mn_%1 where Id = %2")
                 .arg(tabla)
                 .arg(id));
    // Audited tables end as "1/1", modified by the logged-in user and active again. The script
    // table keeps "77/0".
    EXPECT_EQ(auditoria, c.auditoria ? QStringLiteral("1/1") : QStringLiteral("77/0")) << c.tabla;
    // A row that is gone is not made again.
    EXPECT_FALSE(fila.Grabar(999999, QStringLiteral("x")));
    // Grabar on a missing id fails without inserting a row.
    EXPECT_EQ(leer(QStringLiteral("select count(*) from mn_%1 where Id = 999999").arg(tabla)), QStringLiteral("0"));
  }
}

TEST(EditorExterno, TheProgramEditsATemporaryFileWhileTheClientKeepsRunning) {
  app();
  QTemporaryDir dir;
  // An "editor" that appends a line to the file it is given and takes a moment.
  const QString editor = dir.filePath(QStringLiteral("editor con espacio.sh"));
  QFile script(editor);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script sleeps 0.3 s, writes an ls -l of its second argument (the temporary file) to its
  // first argument plus ".permisos", then appends "order by 1".
  script.write("#!/bin/sh\nsleep 0.3\nls -l \"$2\" > \"$1.permisos\"\nprintf 'order by 1\\n' >> \"$2\"\n");
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  int latidos = 0;
  QTimer latido;
  QObject::connect(&latido, &QTimer::timeout, [&] { ++latidos; });
  // A 20 ms timer over the 0.3 s wait should tick about 15 times if events keep running, hence the
  // check for more than 5.
  latido.start(20);
  // The editor is given "marca" as its own argument, so the temporary file arrives as $2.
  const QString programa = QStringLiteral("\"%1\" %2").arg(editor, dir.filePath(QStringLiteral("marca")));
  const QString resultado = EditorExterno::editar(programa, QStringLiteral("select ñandú\n"), QStringLiteral(".sql"));
  EXPECT_EQ(resultado, QStringLiteral("select ñandú\norder by 1\n"));
  EXPECT_GT(latidos, 5) << "the client's events ran while the editor was open";
  QFile permisos(dir.filePath(QStringLiteral("marca.permisos")));
  ASSERT_TRUE(permisos.open(QIODevice::ReadOnly));
  const QString linea = QString::fromUtf8(permisos.readAll());
  // The temporary file is readable and writable by its owner only.
  EXPECT_TRUE(linea.startsWith(QLatin1String("-rw-------"))) << linea.toStdString();
  // The last field of the ls line is the file path, and its suffix comes from the third argument
  // to editar.
  const QString archivo = linea.section(QLatin1Char(' '), -1).trimmed();
  EXPECT_TRUE(archivo.endsWith(QLatin1String(".sql")));
  EXPECT_FALSE(QFile::exists(archivo)) << "the temporary file is removed";

  // A program that does not exist, or an empty program text, makes editar throw.
  EXPECT_THROW(
      EditorExterno::editar(dir.filePath(QStringLiteral("no-existe")), QStringLiteral("x"), QStringLiteral(".pas")),
      std::runtime_error);
  EXPECT_THROW(EditorExterno::editar(QString(), QStringLiteral("x"), QStringLiteral(".pas")), std::runtime_error);
}
