// The inventory ribbon group's commands against the demo workspace's real databases.
#include "../app/DemoFixture.h"
#include "data/EDatabaseError.h"
#include "modules/inventario/DocumentacionInventario.h"
#include "modules/inventario/LimpiarTablaInventario.h"

#include <gtest/gtest.h>
#include <QFile>

using vd::modules::DocumentacionInventario;
using vd::modules::LimpiarTablaInventario;

TEST(InventoryCommands, TheManualIsWrittenToAPdfFileOnlyWhenTheMetadataHoldsIt) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  demo->onMetadata({QStringLiteral("delete from mn_archivo where Id = 3")});
  EXPECT_TRUE(DocumentacionInventario(process).Extraer().isEmpty());

  demo->onMetadata({QStringLiteral(
      "insert into mn_archivo (Id, vd_Estado, Nombre, Datos) values (3, 1, 'manual.pdf', X'255044462D312E340A00FF')")});
  const QString file = DocumentacionInventario(process).Extraer();
  ASSERT_TRUE(file.endsWith(QLatin1String(".pdf"))) << file.toStdString();
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray::fromHex("255044462D312E340A00FF"));
  written.remove();
}

TEST(InventoryCommands, CleaningTheCountTableRunsOnTheInventoryDatabaseAndRaisesItsErrors) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  EXPECT_EQ(LimpiarTablaInventario::kSentencia, QStringLiteral("delete from TomaInventario.dbo.Inventario"));
  // Data source 8 of the demo is a SQLite database without the SQL Server table: the failure
  // reaches the caller, so the ribbon never reports a success that did not happen.
  EXPECT_THROW(LimpiarTablaInventario(process).Ejecutar(), vd::data::EDatabaseError);
}
