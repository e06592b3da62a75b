// The data source designer in its window, offscreen: the demo's business data source with
// its prefix changed and back, and a MySQL source whose password is never shown, rebuilt in
// the connection string dialog and tried there.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "data/TvdQuery.h"
#include "designers/widgets/ConnectionStringDialog.h"
#include "designers/widgets/DataSourceDesignerDialog.h"
#include "support/QueryValue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using vd::designers::ConnectionStringDialog;
using vd::designers::DataSourceDesignerDialog;

// Runs two passes on data source 5, first setting the prefix "neg_" and then the empty prefix, so
// the source has no prefix again when the query on cliente runs at the end.
TEST(DataSourceDesignerDialog, ThePrefixOfTheBusinessSourceChangesAndComesBack) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  for (const char* prefijo : {"neg_", ""}) {
    // Each pass builds a new dialog, so SetActualId reloads the parameters the previous pass
    // stored rather than keeping widget state.
    DataSourceDesignerDialog dialog(process);
    dialog.SetActualId(5);
    EXPECT_EQ(dialog.tipoConexion()->currentText(), QStringLiteral("UNIDAC"));
    EXPECT_EQ(dialog.tipoBaseDatos()->currentText(), QStringLiteral("SQLITE"));
    dialog.prefijo()->setText(QLatin1String(prefijo));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The stored row is read back through data source 1, where mn_origen_dato lives, not through
    // the source being edited.
    const QString registro =
        vd::test::valorEn(process, 1, QStringLiteral("select Parametros from mn_origen_dato where Id = 5"));
    // For the empty prefix the XML may hold either an empty pair of tags or the self-closing form;
    // the second branch accepts the latter only when prefijo is "" (so !*prefijo is true).
    EXPECT_TRUE(registro.contains(QStringLiteral("<Prefijo_tablas>%1</Prefijo_tablas>").arg(QLatin1String(prefijo))) ||
                (!*prefijo && registro.contains(QLatin1String("<Prefijo_tablas/>"))))
        << registro.toStdString();
    EXPECT_TRUE(registro.contains(QLatin1String("<Tipo_base_datos>SQLITE</Tipo_base_datos>")));
  }
  // The business data answers again with its own prefix.
  vd::data::TvdQuery q(process);
  // Source 5 is the one just edited, so this query goes through the prefix it now has.
  q.EstablecerConexion(5);
  q.SetSQL(QStringLiteral("select count(*) from cliente"));
  q.Open();
  // A positive count shows the source still reaches the demo's cliente table after the prefix
  // changed and came back.
  EXPECT_GT(q.DataSet().Field(0).AsInteger(), 0);
}

TEST(DataSourceDesignerDialog, APasswordStaysHiddenAndWholeThroughTheConnectionStringDialog) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  {
    vd::data::TvdQuery q(process);
    // The row goes into the metadata through source 1; its password holds a ';', so the connection
    // string carries it in braces.
    q.EstablecerConexion(1);
    q.SetSQL(QStringLiteral(
        "insert into mn_origen_dato (Id, vd_Estado, Nombre, Parametros) values (42, 1, 'Ventas central', "
        "'<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>"
        "<Cadena_conexion>Provider Name=MySQL;Data Source=127.0.0.1;Port=1;Database=ventas;User ID=app;"
        "Password={s3c;reta}</Cadena_conexion><Prefijo_tablas></Prefijo_tablas></Parametros_conexion>')"));
    q.ExecSQL();
  }
  // The driver list is fixed to one entry, so what the connection string dialog offers does not
  // depend on the machine.
  ConnectionStringDialog::controladores = [] { return QStringList{QStringLiteral("MariaDB Unicode")}; };
  DataSourceDesignerDialog dialog(process);
  dialog.SetActualId(42);
  dialog.show();
  // Only the masked form reaches the designer's field; no part of the secret may appear there.
  EXPECT_FALSE(dialog.cadena()->text().contains(QLatin1String("s3c")));
  EXPECT_TRUE(dialog.cadena()->text().contains(QLatin1String("Password=****")));
  vd::test::saveScreenshot(dialog, QStringLiteral("data-source-designer.png"));

  // The port is fixed in the connection string dialog; the password arrives there whole.
  QString probado;
  // ejecutarCadena replaces running the dialog; the lambda drives it and returns Accepted as a
  // modal run would, so ElegirCadena carries on with its fields.
  dialog.ejecutarCadena = [&](ConnectionStringDialog& cadena) {
    cadena.show();
    // The dialog gets the password unbraced and whole, even though the designer shows only
    // asterisks.
    EXPECT_EQ(cadena.campo(QStringLiteral("txtClave"))->text(), QStringLiteral("s3c;reta"));
    EXPECT_EQ(cadena.campo(QStringLiteral("txtClave"))->echoMode(), QLineEdit::Password);
    // The file field is hidden for a MYSQL source.
    EXPECT_FALSE(cadena.campo(QStringLiteral("txtArchivo"))->isVisible());
    cadena.campo(QStringLiteral("txtPuerto"))->setText(QStringLiteral("2"));
    probado = cadena.Probar();  // nothing listens on port 2: the database layer says so
    vd::test::saveScreenshot(cadena, QStringLiteral("connection-string.png"));
    return int(QDialog::Accepted);
  };
  // Opens the connection string dialog through the hook set above, then takes its result back into
  // the designer.
  dialog.ElegirCadena();
  EXPECT_FALSE(probado.isEmpty());
  // Probar returns a message either way; here it must not be the success text.
  EXPECT_NE(probado, QStringLiteral("Conexión correcta"));
  // The port changed in the sub-dialog comes back into the masked string the designer shows.
  EXPECT_TRUE(dialog.cadena()->text().contains(QLatin1String("Port=2")));
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
  const QString registro =
      vd::test::valorEn(process, 1, QStringLiteral("select Parametros from mn_origen_dato where Id = 42"));
  EXPECT_TRUE(registro.contains(QLatin1String("Port=2"))) << registro.toStdString();
  // The stored string keeps the real password with its braces, so the masking never reaches the
  // record.
  EXPECT_TRUE(registro.contains(QLatin1String("Password={s3c;reta}"))) << registro.toStdString();
}
