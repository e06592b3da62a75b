// The permission editor without its window, on the demo workspace: a row opens with its
// values chosen, each object type offers its viewer's functionalities, "Grabar" writes the
// grants as ticked (a new permission too) and refuses an incomplete choice, and
// "Sincronizar" copies the activity log to data source 8 in batches, resuming after the
// highest Idb already copied. Saving and copying also run on MariaDB.
#include "app/DemoFixture.h"
#include "data/TvdQuery.h"
#include "designers/PermisoEditor.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vd::data::TvdQuery;
using vd::designers::PermisoEditor;

namespace {

// Every row of a query on a data source, its columns joined by "|" (a null reads "<null>").
QStringList filas(vd::data::Process& process, int idOrigenDato, const QString& sql) {
  // Opens a query on the given data source, runs the SQL and walks it row by row until Eof, so an
  // empty result yields an empty list, which the empty-log test relies on.
  TvdQuery q(process);
  q.EstablecerConexion(idOrigenDato);
  q.SetSQL(sql);
  q.Open();
  QStringList resultado;
  for (; !q.Eof(); q.Next()) {
    QStringList columnas;
    for (int c = 0; c < q.DataSet().FieldCount(); ++c) {
      const vd::data::TField& f = q.DataSet().Field(c);
      // A null becomes "<null>" so that it stays distinct from an empty string. For example, a log
      // row with no Usuario reads "...|<null>|...".
      columnas << (f.IsNull() ? QStringLiteral("<null>") : f.AsString());
    }
    resultado << columnas.join(QLatin1Char('|'));
  }
  return resultado;
}

// Runs the statements in order on one query bound to the data source. An empty list runs nothing,
// which the failure cases use when one side needs no change.
void ejecutar(vd::data::Process& process, int idOrigenDato, const QStringList& sentencias) {
  TvdQuery q(process);
  q.EstablecerConexion(idOrigenDato);
  for (const QString& s : sentencias) {
    q.SetSQL(s);
    q.ExecSQL();
  }
}

// Each option is written as "nombre=codigo", so one expectation checks the shown text, the stored
// code and the order of the list together.
QStringList nombres(const QList<PermisoEditor::Opcion>& opciones) {
  QStringList lista;
  for (const auto& o : opciones) lista << QStringLiteral("%1=%2").arg(o.nombre).arg(o.codigo);
  return lista;
}

// Returns the position of the first option whose name matches exactly. An empty or unknown name
// gives kSinEleccion, which is how the incomplete-choice cases leave a box unchosen.
int indice(const QList<PermisoEditor::Opcion>& opciones, const QString& nombre) {
  for (int i = 0; i < opciones.size(); ++i)
    if (opciones[i].nombre == nombre) return i;
  return PermisoEditor::kSinEleccion;
}

// Chooses by the texts shown, as a person does.
void elegir(PermisoEditor& e, const QString& grupo, const QString& tipo, const QString& objeto,
            const QString& funcionalidad) {
  // The type is set before objects and functionalities are looked up, because those two lists come
  // from the type, and changing the type clears their choices.
  e.SetGrupo(indice(e.Grupos(), grupo));
  e.SetTipo(indice(PermisoEditor::Tipos(), tipo));
  e.SetObjeto(indice(e.Objetos(), objeto));
  e.SetFuncionalidad(indice(e.Funcionalidades(), funcionalidad));
}

// The placeholders are %1 group, %2 type, %3 object and %4 functionality. Rows are ordered by Id,
// so the expected lists follow insertion order, with the columns
// enabled|web|state|creator|modifier.
const QString kPermisos = QStringLiteral(
    "select Habilitado, Habilitado_web, vd_Estado, vd_Usuario_creacion, vd_Usuario_modificacion from mn_permiso "
    "where Id_grupo=%1 and Tipo_objeto=%2 and Id_objeto=%3 and Codigo_funcionalidad=%4 order by Id");

// A new combination keeps the boxes as they were left; an existing one gets them on every
// active row with its four values, whichever row the editor was opened on.
void grabarEscribeLasMarcas(vd::test::DemoFixture& demo) {
  vd::data::Process process;
  demo.login(process, 1);
  // The user id is switched to 7 after login, so audit columns written by Grabar show 7. Demo rows
  // show their own values.
  process.session.userId = 7;

  PermisoEditor nuevo(process);
  nuevo.Abrir();
  elegir(nuevo, QStringLiteral("Ventas"), QStringLiteral("Cubo"), QStringLiteral("Ventas por mes y ciudad"),
         QStringLiteral("Configurar"));
  nuevo.SetHabilitado(false);
  nuevo.SetHabilitadoWeb(true);
  EXPECT_EQ(nuevo.Grabar(), QString());
  // Ventas=2, Cubo=1, "Ventas por mes y ciudad"=1 and Configurar=4 give
  // arg(2).arg(1).arg(1).arg(4). The single row "0|1|1|7|7" is unticked on desktop, ticked on web,
  // active, and created and modified by 7.
  EXPECT_EQ(filas(process, 2, kPermisos.arg(2).arg(1).arg(1).arg(4)), QStringList{QStringLiteral("0|1|1|7|7")});

  // Cube 1 "Exportar" of Ventas is in the demo; a second active row and a deleted one join it.
  demo.onUsers(
      {QStringLiteral("insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, "
                      "Codigo_funcionalidad, Habilitado, Habilitado_web) values "
                      "(9001, 1, 2, 1, 1, 3, 1, 1), (9002, 0, 2, 1, 1, 3, 1, 1)")});
  // The IdRegistro parameter makes Abrir load row 9001 and choose its values.
  process.parametros.setText(QStringLiteral("IdRegistro=9001"));
  PermisoEditor existente(process);
  existente.Abrir();
  // The ASSERT stops the test if the row did not load, because the checks below would be
  // meaningless then.
  ASSERT_EQ(existente.Grupos().value(existente.Grupo()).nombre, QStringLiteral("Ventas"));
  existente.SetHabilitado(false);
  existente.SetHabilitadoWeb(false);
  EXPECT_EQ(existente.Grabar(), QString());
  // Three rows are expected. The demo's row (creator 1) and 9001 both take the unticked boxes with
  // modifier 7. Deleted row 9002 (state 0) keeps its boxes and null audit columns.
  EXPECT_EQ(filas(process, 2, kPermisos.arg(2).arg(1).arg(1).arg(3)),
            (QStringList{QStringLiteral("0|0|1|1|7"), QStringLiteral("0|0|1|<null>|7"),
                         QStringLiteral("1|1|0|<null>|<null>")}));

  // Another functionality on the opened row saves another permission; the row stays.
  existente.SetFuncionalidad(indice(existente.Funcionalidades(), QStringLiteral("Visualizar")));
  existente.SetHabilitado(true);
  EXPECT_EQ(existente.Grabar(), QString());
  // Row 9001 still has functionality 3 and enabled 0. Saving under Visualizar inserted a new
  // permission and left the opened row as it was.
  EXPECT_EQ(filas(process, 2, QStringLiteral("select Codigo_funcionalidad, Habilitado from mn_permiso where Id=9001")),
            QStringList{QStringLiteral("3|0")});
  // The new Visualizar row starts "1|0|", enabled but with web still unticked from before. Using
  // value(0) turns a missing row into an empty string, so the check fails instead of crashing.
  EXPECT_EQ(filas(process, 2, kPermisos.arg(2).arg(1).arg(1).arg(1)).value(0).left(4), QStringLiteral("1|0|"));
}

// Sincronizar copies every column but RecId, value for value, nulls included; it reads the
// source in batches of 100 from the highest Idb of the copy, and a second run copies nothing.
void sincronizarCopiaPorLotes(vd::test::DemoFixture& demo, const QString& limite) {
  vd::data::Process process;
  demo.login(process, 1);
  QTemporaryDir dir;
  // The run log goes to a temporary file so that the batch statements can be read back from it
  // below.
  process.runLog().setFileName(dir.filePath(QStringLiteral("run.log")));
  process.runLog().setEnabled(true);
  // All log columns except RecId are compared, because RecId is not copied.
  const QString columnas =
      QStringLiteral("Idb, Fecha, Id_usuario, Usuario, Accion, Tipo_objeto, Id_objeto, Detalle, Duracion");
  const QString origen = QStringLiteral("select %1 from de_actividad_bitacora order by Idb").arg(columnas);
  const QString copia = QStringLiteral("select %1 from de_actividad_bitacora_copy order by Idb").arg(columnas);

  PermisoEditor editor(process);
  QStringList estado;
  // The callback collects every status message. A successful run returns an empty string.
  EXPECT_EQ(editor.Sincronizar([&estado](const QString& s) { estado << s; }), QString());
  const QStringList demoFilas = filas(process, 2, origen);
  ASSERT_EQ(demoFilas.size(), 9);
  // The demo's last log row holds a null, so comparing the copy with the source also checks that
  // nulls are carried across.
  EXPECT_TRUE(demoFilas.last().contains(QLatin1String("<null>")));
  EXPECT_EQ(filas(process, 8, copia), demoFilas);
  // There is one message per copied row, numbered from 1 within the run.
  EXPECT_EQ(estado.first(), QStringLiteral("Grabando registro 1"));
  EXPECT_EQ(estado.last(), QStringLiteral("Grabando registro 9"));

  // 250 rows in the log, the copy already up to Idb 40.
  QStringList valores;
  // Builds Idb 1 to 250 with the day 1 + i % 28, zero-padded. For example, i=1 gives "02", i=27
  // gives "28" and i=28 gives "01". All other columns stay null.
  for (int i = 1; i <= 250; ++i)
    valores << QStringLiteral("(%1, '2024-05-%2 10:00:00', 'Accion %1', %1.5)")
                   .arg(i)
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
  demo.onUsers({QStringLiteral("delete from de_actividad_bitacora"),
                QStringLiteral("insert into de_actividad_bitacora (Idb, Fecha, Accion, Duracion) values ") +
                    valores.join(QLatin1Char(','))});
  // The copy on data source 8 is reset to a single row with Idb 40, so the next run must resume
  // after 40.
  ejecutar(process, 8,
           {QStringLiteral("delete from de_actividad_bitacora_copy"),
            QStringLiteral("insert into de_actividad_bitacora_copy (Idb, Accion) values (40, 'Copiada antes')")});
  // The previous run's log is removed so that lotes() sees only this run's statements.
  QFile::remove(process.runLog().fileName());
  estado.clear();
  EXPECT_EQ(editor.Sincronizar([&estado](const QString& s) { estado << s; }), QString());
  // 250 − 40 = 210 rows are copied, and the counter again starts at 1.
  EXPECT_EQ(estado.last(), QStringLiteral("Grabando registro 210"));
  const QStringList copiadas = filas(process, 8, copia);
  ASSERT_EQ(copiadas.size(), 211);
  // The row that was already there is kept untouched, and nothing overwrites it.
  EXPECT_EQ(copiadas.first(), QStringLiteral("40|<null>|<null>|<null>|Copiada antes|<null>|<null>|<null>|<null>"));
  // The copied rows match the source from its 41st row on, that is, Idb 41 to 250.
  EXPECT_EQ(copiadas.mid(1), filas(process, 2, origen).mid(40));

  // The batches, read from the statements of the run log.
  const auto lotes = [&process]() {
    QFile log(process.runLog().fileName());
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    // The static regex is compiled once and shared by every call of the lambda.
    static const QRegularExpression lote(
        QStringLiteral(R"(\[select \* from de_actividad_bitacora where Idb>(\d+) order by Idb (.*)\])"));
    QStringList encontrados;
    for (auto it = lote.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();) {
      const auto m = it.next();
      encontrados << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return encontrados;
  };
  // Batches read Idb>40 (41–140), >140 (141–240) and >240 (241–250, only 10 rows). The read at
  // >250 finds nothing and ends the copy.
  EXPECT_EQ(lotes(), (QStringList{QStringLiteral("40 ") + limite, QStringLiteral("140 ") + limite,
                                  QStringLiteral("240 ") + limite, QStringLiteral("250 ") + limite}));

  QFile::remove(process.runLog().fileName());
  estado.clear();
  // A second run copies nothing and issues one empty read from 250, with no status messages and
  // still 211 rows.
  EXPECT_EQ(editor.Sincronizar([&estado](const QString& s) { estado << s; }), QString());
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_EQ(lotes(), QStringList{QStringLiteral("250 ") + limite});
  EXPECT_EQ(filas(process, 8, copia).size(), 211);
}

// Each test gets a fresh SQLite demo workspace, with process_ logged in as user 1.
class PermisoEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = vd::test::DemoFixture::sqlite();
    demo_->login(process_, 1);
  }
  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
};

}  // namespace

TEST_F(PermisoEditorTest, OpeningWithoutARowOffersTheGroupsAndTypesAndChoosesNothing) {
  // These parameter texts cover an empty text, no IdRegistro key, an empty value, a non-number and
  // zero. None of them names a row, so every one gives IdRegistro 0.
  for (const char* parametros : {"", "Buscar=x;", "IdRegistro=;", "IdRegistro=abc;", "IdRegistro=0;"}) {
    process_.parametros.setText(QLatin1String(parametros));
    PermisoEditor e(process_);
    e.Abrir();
    EXPECT_EQ(e.IdRegistro(), 0) << parametros;
    // Groups are sorted by name, not by code: Ventas=2 comes after Consulta=3.
    EXPECT_EQ(nombres(e.Grupos()), (QStringList{"Administradores=1", "Analistas=4", "Consulta=3", "Ventas=2"}));
    EXPECT_EQ(nombres(PermisoEditor::Tipos()), (QStringList{"Conjunto de Datos=6", "Cubo=1", "Formulario=11",
                                                            "Grafico=7", "Pagina Web=12", "Reporte=2"}));
    // Objects and functionalities stay empty until a type is chosen.
    EXPECT_TRUE(e.Objetos().isEmpty());
    EXPECT_TRUE(e.Funcionalidades().isEmpty());
    for (int eleccion : {e.Grupo(), e.Tipo(), e.Objeto(), e.Funcionalidad()})
      EXPECT_EQ(eleccion, PermisoEditor::kSinEleccion) << parametros;
    // A new permission starts granted; the person unticks what is not.
    EXPECT_TRUE(e.Habilitado());
    EXPECT_TRUE(e.HabilitadoWeb());
  }
}

TEST_F(PermisoEditorTest, OpeningARowChoosesItsValuesAndLeavesUnknownOnesEmpty) {
  // 9001 is complete. 9002 points at a dataset 999 that does not exist. 9003 has an unknown group
  // 77, object 0, and functionality 2 on Grafico, which offers no functionalities.
  demo_->onUsers(
      {QStringLiteral("insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, "
                      "Codigo_funcionalidad, Habilitado, Habilitado_web) values "
                      "(9001, 1, 2, 1, 2, 3, 0, 1), (9002, 1, 4, 6, 999, 10, 1, 0), "
                      "(9003, 1, 77, 7, 0, 2, 1, 1)")});
  // Deactivating cube 3 leaves only cubes 1 and 2 in the object list checked at the end.
  demo_->onMetadata({QStringLiteral("update mn_cubo set vd_Estado = 0 where Id = 3")});
  const struct {
    int id;
    const char* grupo;
    const char* tipo;
    const char* objeto;
    const char* funcionalidad;
    bool habilitado, habilitadoWeb;
  } cases[] = {
      {9001, "Ventas", "Cubo", "Unidades por familia y año", "Exportar", false, true},
      {9002, "Analistas", "Conjunto de Datos", nullptr, "Importar", true, false},  // no dataset 999
      {9003, nullptr, "Grafico", nullptr, nullptr, true, true},                    // no group 77, no chart code
      {99999, nullptr, nullptr, nullptr, nullptr, false, false},                   // the row is gone
  };
  for (const auto& c : cases) {
    process_.parametros.setText(QStringLiteral("IdRegistro=%1").arg(c.id));
    PermisoEditor e(process_);
    e.Abrir();
    EXPECT_EQ(e.IdRegistro(), c.id);
    const auto elegido = [](const QList<PermisoEditor::Opcion>& lista, int i) {
      return i == PermisoEditor::kSinEleccion ? QString() : lista.at(i).nombre;
    };
    EXPECT_EQ(elegido(e.Grupos(), e.Grupo()), QString::fromUtf8(c.grupo)) << c.id;
    EXPECT_EQ(elegido(PermisoEditor::Tipos(), e.Tipo()), QString::fromUtf8(c.tipo)) << c.id;
    EXPECT_EQ(elegido(e.Objetos(), e.Objeto()), QString::fromUtf8(c.objeto)) << c.id;
    EXPECT_EQ(elegido(e.Funcionalidades(), e.Funcionalidad()), QString::fromUtf8(c.funcionalidad)) << c.id;
    EXPECT_EQ(e.Habilitado(), c.habilitado) << c.id;
    EXPECT_EQ(e.HabilitadoWeb(), c.habilitadoWeb) << c.id;
  }
  // The objects of a type are its active rows, sorted by name.
  process_.parametros.setText(QStringLiteral("IdRegistro=9001"));
  PermisoEditor e(process_);
  e.Abrir();
  // Code 2 precedes code 1 because the list is sorted by name.
  EXPECT_EQ(nombres(e.Objetos()), (QStringList{"Unidades por familia y año=2", "Ventas por mes y ciudad=1"}));
}

TEST_F(PermisoEditorTest, EachTypeOffersItsViewersFunctionalitiesInListOrder) {
  const struct {
    const char* tipo;
    QStringList funcionalidades;
  } cases[] = {
      {"Reporte", {"001=1", "002=2", "003=3", "004=4"}},
      {"Conjunto de Datos",
       {"Visualizar=1", "Actualizar=2", "Agregar=3", "Modificar=4", "Eliminar=5", "Exportar=6", "Totalizadores=7",
        "Grabar=8", "Historial=9", "Importar=10"}},
      {"Cubo", {"Visualizar=1", "Actualizar=2", "Exportar=3", "Configurar=4"}},
      {"Formulario", {"Visualizar=1", "Grabar=2"}},
      {"Pagina Web", {"Visualizar=1", "Actualizar=2"}},
      {"Grafico", {}},
  };
  // One editor is reused, and each SetTipo clears the chosen object and functionality.
  PermisoEditor e(process_);
  e.Abrir();
  for (const auto& c : cases) {
    e.SetTipo(indice(PermisoEditor::Tipos(), QLatin1String(c.tipo)));
    EXPECT_EQ(nombres(e.Funcionalidades()), c.funcionalidades) << c.tipo;
    EXPECT_EQ(e.Objeto(), PermisoEditor::kSinEleccion);
    EXPECT_EQ(e.Funcionalidad(), PermisoEditor::kSinEleccion);
  }
  // The loop ends on Grafico, so these objects are the demo's charts.
  EXPECT_EQ(nombres(e.Objetos()), (QStringList{"Clientes por ciudad=4", "Facturas por estado de pago=2",
                                               "Unidades por categoria y estado de pago=3", "Ventas mensuales 2024=1"}))
      << "the demo's charts, though none offers a functionality to grant";
  e.SetTipo(indice(PermisoEditor::Tipos(), QStringLiteral("Pagina Web")));
  EXPECT_EQ(nombres(e.Objetos()), (QStringList{"Bienvenida=3", "Mapa de Chile=1", "Regiones de Chile=2"}));
}

TEST_F(PermisoEditorTest, GrabarWritesTheBoxesAsTheyAreTicked) { grabarEscribeLasMarcas(*demo_); }

TEST(PermisoEditorMariaDb, GrabarWritesTheBoxesAsTheyAreTicked) {
  VD_REQUIRE_MARIADB();
  grabarEscribeLasMarcas(*vd::test::DemoFixture::mariaDb());
}

TEST_F(PermisoEditorTest, AnIncompleteChoiceIsNamedAndNothingIsWritten) {
  const QString contar = QStringLiteral("select count(*) from mn_permiso");
  // The permission count is taken before the cases and compared after them, which proves that no
  // refused save wrote a row.
  const QStringList antes = filas(process_, 2, contar);
  const struct {
    const char *grupo, *tipo, *objeto, *funcionalidad;
    QString mensaje;
  } cases[] = {
      {"", "Cubo", "Ventas por mes y ciudad", "Exportar", PermisoEditor::kFaltaGrupo},
      {"Ventas", "", "", "", PermisoEditor::kFaltaTipo},
      {"Ventas", "Cubo", "", "Exportar", PermisoEditor::kFaltaObjeto},
      {"Ventas", "Cubo", "Ventas por mes y ciudad", "", PermisoEditor::kFaltaFuncionalidad},
      {"Ventas", "Grafico", "", "", PermisoEditor::TipoSinFuncionalidades(QStringLiteral("Grafico"))},
  };
  for (const auto& c : cases) {
    PermisoEditor e(process_);
    e.Abrir();
    elegir(e, QString::fromUtf8(c.grupo), QString::fromUtf8(c.tipo), QString::fromUtf8(c.objeto),
           QString::fromUtf8(c.funcionalidad));
    EXPECT_EQ(e.Grabar(), c.mensaje);
  }
  // The message for a type without functionalities names that type.
  EXPECT_TRUE(PermisoEditor::TipoSinFuncionalidades(QStringLiteral("Grafico")).contains(QLatin1String("Grafico")));
  EXPECT_EQ(filas(process_, 2, contar), antes);
}

TEST_F(PermisoEditorTest, SincronizarOnAnEmptyLogCopiesAndSaysNothing) {
  // An empty log means success with no status message and nothing in the copy.
  demo_->onUsers({QStringLiteral("delete from de_actividad_bitacora")});
  PermisoEditor e(process_);
  QStringList estado;
  EXPECT_EQ(e.Sincronizar([&estado](const QString& s) { estado << s; }), QString());
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_TRUE(filas(process_, 8, QStringLiteral("select Idb from de_actividad_bitacora_copy")).isEmpty());
}

TEST_F(PermisoEditorTest, SincronizarCopiesInBatchesAndResumesAfterTheHighestIdb) {
  sincronizarCopiaPorLotes(*demo_, QStringLiteral("limit 100"));
}

TEST(PermisoEditorMariaDb, SincronizarCopiesInBatchesAndResumesAfterTheHighestIdb) {
  VD_REQUIRE_MARIADB();
  // MariaDB's run log writes the limit with an offset, "limit 0,100", while SQLite writes "limit
  // 100".
  sincronizarCopiaPorLotes(*vd::test::DemoFixture::mariaDb(), QStringLiteral("limit 0,100"));
}

// A failure ends the copy with "Error"; the rows copied before it stay.
TEST_F(PermisoEditorTest, SincronizarReportsAFailureAsErrorAndKeepsWhatItCopied) {
  const struct {
    const char* caso;
    QStringList enMetadatos;
    QStringList enDestino;
    int copiadas;
  } cases[] = {
      {"the copy refuses row 5",
       {},
       {QStringLiteral("create trigger rechazar before insert on de_actividad_bitacora_copy when NEW.Idb = 5 "
                       "begin select raise(abort, 'rechazada'); end")},
       4},
      {"no copy table", {}, {QStringLiteral("drop table de_actividad_bitacora_copy")}, -1},
      {"no data source 8", {QStringLiteral("delete from mn_origen_dato where Id = 8")}, {}, 0},
  };
  for (const auto& c : cases) {
    // Each case gets its own demo because it alters the workspace.
    auto demo = vd::test::DemoFixture::sqlite();
    vd::data::Process process;
    demo->login(process, 1);
    // Destination statements run before the metadata change, while data source 8 is still defined.
    ejecutar(process, 8, c.enDestino);
    demo->onMetadata(c.enMetadatos);
    QStringList estado;
    EXPECT_EQ(PermisoEditor(process).Sincronizar([&estado](const QString& s) { estado << s; }), QStringLiteral("Error"))
        << c.caso;
    // There is one status message per row copied before the failure, and qMax turns -1 into 0. For
    // the trigger case, Idb 1–4 are copied, giving 4 messages and a maximum Idb of 4.
    EXPECT_EQ(estado.size(), qMax(c.copiadas, 0)) << c.caso;
    if (c.copiadas > 0) {
      EXPECT_EQ(filas(process, 8, QStringLiteral("select max(Idb) from de_actividad_bitacora_copy")),
                QStringList{QString::number(c.copiadas)})
          << c.caso;
    }
  }
}
