/*
 * Tests for PermissionTable, which loads a user's enabled rights, joined to the user's active
 * group memberships, through data source 2 and answers PermisoOtorgado by searching the loaded
 * rows. checkRights adds extra rights and memberships to the demo, then logs each user in, reloads
 * the table and checks every expected answer, the duplicate rows, the column names and the group
 * membership test. Other tests cover the table before any load, the statement text, the status
 * text and a query that fails.
 */
#include "DemoFixture.h"
#include "app/PermissionTable.h"
#include "data/EDatabaseError.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using vd::app::ObjectKind;
using vd::app::objectKindOf;
using vd::app::PermissionTable;
using vd::data::Process;
using vd::test::DemoFixture;

namespace {

// Beside the demo's rights: CONSULTA (3) also in Ventas (2), so both groups grant
// (6, 100, 1); a right of Consulta on dataset 3152 granted twice; a deleted right, a right
// with Habilitado 0, a deleted membership of INACTIVO (4) in Administradores (1).
const QStringList kExtraRights = {
    QStringLiteral("insert into mn_usuario_grupo (Id, vd_Estado, Id_usuario, Id_grupo) values (50, 1, 3, 2)"),
    QStringLiteral("insert into mn_usuario_grupo (Id, vd_Estado, Id_usuario, Id_grupo) values (51, 0, 4, 1)"),
    QStringLiteral("insert into de_usuario_grupo (Id, vd_Estado, Id_usuario, Id_grupo) values (50, 1, 3, 62)"),
    QStringLiteral("insert into de_usuario_grupo (Id, vd_Estado, Id_usuario, Id_grupo) values (51, 0, 4, 1)"),
    QStringLiteral(
        "insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, Codigo_funcionalidad, Habilitado) "
        "values (900, 1, 3, 6, 3152, 1, 1)"),
    QStringLiteral(
        "insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, Codigo_funcionalidad, Habilitado) "
        "values (901, 1, 2, 6, 3152, 1, 1)"),
    QStringLiteral(
        "insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, Codigo_funcionalidad, Habilitado) "
        "values (902, 0, 3, 6, 200, 1, 1)"),
    QStringLiteral(
        "insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, Codigo_funcionalidad, Habilitado) "
        "values (903, 1, 3, 6, 201, 1, 0)"),
};

// One expected answer: user, object type, object id, functionality code and whether the right is
// granted.
struct Right {
  int user;
  qint64 type, id, code;
  bool granted;
};

// Counts loaded rows matching a type, id and code; Field(1) and Field(2) are Id_objeto and
// Codigo_funcionalidad, by the column order checked below, and each match adds 1.
int recordsOf(PermissionTable& table, qint64 type, qint64 id, qint64 code) {
  auto& t = table.tabla();
  int n = 0;
  for (t.First(); !t.Eof(); t.Next())
    n += t.FieldByName(QStringLiteral("Tipo_objeto")).AsLargeInt() == type && t.Field(1).AsLargeInt() == id &&
         t.Field(2).AsLargeInt() == code;
  return n;
}

void checkRights(const DemoFixture& demo) {
  // The extra rows go in before any login, so every case sees them.
  demo.onUsers(kExtraRights);
  const Right rights[] = {
      {1, 6, 1, 10, true},                           // administrators: every functionality of the designer datasets
      {1, 11, 1, 2, true},   {2, 6, 100, 1, true},   // Ventas
      {2, 6, 100, 8, true},  {2, 6, 100, 5, false},  // no Eliminar
      {2, 6, 1, 1, false},                           // no designer dataset
      {2, 12, 3, 2, true},   {3, 6, 100, 1, true},   // Consulta, and Ventas through the second membership
      {3, 6, 101, 4, true},  {3, 6, 3152, 1, true},  {3, 6, 200, 1, false},  // deleted row
      {3, 6, 201, 1, false},                                                 // Habilitado 0
      {4, 6, 1, 1, false},                                                   // deleted membership
      {4, 6, 105, 1, true},  {99, 6, 100, 1, false},                         // nobody's member
  };
  // Each case gets a fresh Process and table, so nothing carries over between users.
  for (const Right& r : rights) {
    Process process;
    demo.login(process, r.user);
    PermissionTable table;
    table.LeerPermisos(process);
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.PermisoOtorgado(objectKindOf(r.type), r.id, r.code), r.granted)
        << "user " << r.user << " (" << r.type << ", " << r.id << ", " << r.code << ")";
  }

  // User 3 is in Consulta and Ventas, so rights both groups grant come back twice: the statement's
  // distinct includes Id_grupo, which tells the rows apart.
  Process process;
  demo.login(process, 3);
  PermissionTable table;
  table.LeerPermisos(process);
  // Two groups grant it: two records, and the check behaves as with one.
  EXPECT_EQ(recordsOf(table, 6, 100, 1), 2);
  EXPECT_EQ(recordsOf(table, 6, 3152, 1), 2);
  // The loaded table keeps four columns, without Id_grupo.
  EXPECT_EQ(table.tabla().FieldNames(),
            (QStringList{"Tipo_Objeto", "Id_objeto", "Codigo_funcionalidad", "Habilitado"}));
  // The search leaves the table on the match.
  ASSERT_TRUE(table.PermisoOtorgado(ObjectKind::Dataset, 110, 1));
  EXPECT_EQ(table.tabla().FieldByName(QStringLiteral("Id_objeto")).AsLargeInt(), 110);

  // Reloading for a user with no memberships replaces the rows: the table stays open and is empty.
  demo.login(process, 99);
  table.LeerPermisos(process);
  EXPECT_TRUE(table.isOpen());
  EXPECT_EQ(table.tabla().RecordCount(), 0);

  const struct {
    int user, group;
    bool member;
  } groups[] = {{1, 1, true}, {2, 2, true}, {2, 1, false}, {3, 62, true}, {4, 1, false}, {4, 3, true}};
  for (const auto& g : groups) {
    demo.login(process, g.user);
    EXPECT_EQ(PermissionTable::PerteneceAGrupo(process, g.group), g.member) << g.user << " in " << g.group;
  }
}

}  // namespace

// Before LeerPermisos the table is closed and refuses every right.
TEST(PermissionTable, ClosedAndGrantingNothingBeforeTheFirstLoad) {
  PermissionTable table;
  EXPECT_FALSE(table.isOpen());
  EXPECT_FALSE(table.PermisoOtorgado(ObjectKind::Dataset, 100, 1));
}

TEST(PermissionTable, StatementJoinsRightsAndMembershipsUnderThePrefix) {
  // The conditions on t2 in the where clause drop rows that have no membership, so only rights of
  // the user's active groups are selected.
  EXPECT_EQ(
      PermissionTable::sentenciaPermisos(QStringLiteral("mn_"), 7),
      QStringLiteral("select distinct t1.Id_grupo, t1.Tipo_objeto, t1.Id_objeto, t1.Codigo_funcionalidad, "
                     "t1.Habilitado from mn_permiso as t1 left join mn_usuario_grupo as t2 on t2.Id_grupo=t1.Id_grupo "
                     "where 1=1 and t1.vd_Estado=1 and t2.vd_Estado=1 and t1.Habilitado=1 and t2.Id_usuario=7"));
  vd::data::SessionValues s;
  s.workspace = QStringLiteral("DEMO");
  s.userName = QStringLiteral("Vendedor de prueba");
  EXPECT_EQ(PermissionTable::textoEstado(s), QStringLiteral("Espacio de Trabajo: DEMO - Usuario: Vendedor de prueba"));
}

TEST(PermissionTable, DemoRightsOnSqlite) { checkRights(*DemoFixture::sqlite()); }

TEST(PermissionTable, DemoRightsOnMariaDb) {
  VD_REQUIRE_MARIADB();
  checkRights(*DemoFixture::mariaDb());
}

// Data source 2 is pointed at a database file that does not exist. LeerPermisos raises
// EDatabaseError, but the table is left open and empty, so later checks refuse every right.
TEST(PermissionTable, FailingQueryRaisesAndLeavesTheTableEmpty) {
  auto demo = DemoFixture::sqlite();
  // Data source 2 names a database that is not there.
  demo->onMetadata(
      {QStringLiteral(
           "update mn_origen_dato set Parametros = "
           "'<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
           "<Cadena_conexion>Provider Name=sqlite;Database=%1</Cadena_conexion>"
           "<Prefijo_tablas>mn_</Prefijo_tablas></Parametros_conexion>' where Id = 2")
           .arg(demo->path(QStringLiteral("no-existe.db")))});
  Process process;
  demo->login(process, 2);
  PermissionTable table;
  EXPECT_THROW(table.LeerPermisos(process), vd::data::EDatabaseError);
  EXPECT_TRUE(table.isOpen());
  EXPECT_EQ(table.tabla().RecordCount(), 0);
  EXPECT_FALSE(table.PermisoOtorgado(ObjectKind::Dataset, 100, 1));
}
