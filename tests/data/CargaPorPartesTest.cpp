// A result read on a worker thread and handed over in parts, on every back-end that can
// hold a large table here: SQLite files, MariaDB through Connector/C and through ODBC.
#include "data/CargaPorPartes.h"
#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"
#include "support/BackendKind.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

using namespace vd::data;

namespace {

using vd::test::Kind;
using vd::test::kindName;

constexpr int kFilas = 60000;

class CargaPorPartesTest : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() != Kind::Sqlite) {
      VD_REQUIRE_MARIADB();
      database_ = vd::test::createMariaDbDatabase(QStringLiteral("vdp"));
    }
    const auto registro = [](const char* conexion, const char* base, const QString& cadena) {
      return QStringLiteral(
                 "<Parametros_conexion><Tipo_conexion>%1</Tipo_conexion><Tipo_base_datos>%2</Tipo_base_datos>"
                 "<Cadena_conexion>%3</Cadena_conexion></Parametros_conexion>")
          .arg(QLatin1String(conexion), QLatin1String(base), cadena.toHtmlEscaped());
    };
    switch (GetParam()) {
      case Kind::Sqlite:
        record_ = registro("UNIDAC", "SQLITE",
                           QStringLiteral("Provider Name=sqlite;Database=%1/t.db;Encryption Key=clave;Force Create "
                                          "Database=True")
                               .arg(dir_.path()));
        break;
      case Kind::MariaDb: record_ = registro("UNIDAC", "MYSQL", vd::test::mariaDbConnectString(database_)); break;
      case Kind::Odbc: record_ = registro("ADO", "MYSQL", vd::test::mariaDbOdbcConnectString(database_)); break;
    }
    TvdQuery q(process_);
    q.SetParametrosConexion(record_);
    q.SetSQL(
        QStringLiteral("create table grande (Id int primary key, Ciudad varchar(40), Monto double, Alta date, "
                       "Nota varchar(2000))"));
    q.ExecSQL();
    // Cities repeat (a dictionary's case), notes are mostly unique, with nulls, empty texts,
    // accents and now and then a long text.
    const QStringList ciudades = {QStringLiteral("Santiago"), QStringLiteral("Ñuñoa"), QStringLiteral("São Paulo"),
                                  QString(), QStringLiteral("Concepción")};
    QStringList lote;
    for (int i = 1; i <= kFilas; ++i) {
      const QString ciudad = ciudades[i % ciudades.size()];
      const QString nota = i % 11 == 0    ? QStringLiteral("null")
                           : i % 997 == 0 ? QStringLiteral("'%1'").arg(QString(1500, QChar(u'á')))
                                          : QStringLiteral("'Nota %1 de O''Higgins'").arg(i);
      lote << QStringLiteral("(%1,%2,%3,%4,%5)")
                  .arg(i)
                  .arg(i % 13 == 0 ? QStringLiteral("null") : QStringLiteral("'%1'").arg(ciudad))
                  .arg(i % 7 == 0 ? QStringLiteral("null") : QString::number((i % 1000) * 1.5, 'f', 2))
                  .arg(QStringLiteral("'%1'").arg(QDate(2024, 1, 1).addDays(i % 400).toString(Qt::ISODate)))
                  .arg(nota);
      if (lote.size() == 1000) {
        q.SetSQL(QStringLiteral("insert into grande values ") + lote.join(QLatin1Char(',')));
        q.ExecSQL();
        lote.clear();
      }
    }
  }
  void TearDown() override {
    if (!database_.isEmpty()) vd::test::dropMariaDbDatabase(database_);
  }

  void completa(TMemDataSet& destino) {
    TvdQuery q(process_);
    q.SetParametrosConexion(record_);
    q.SetSQL(QString::fromLatin1(kSelect));
    q.Open();
    destino.Close();
    // The query's own dataset goes away with it: the rows are copied as parts of one.
    destino.AgregarFilas(q.DataSet());
  }

  static constexpr const char* kSelect = "select Id, Ciudad, Monto, Alta, Nota from grande order by Id";
  QTemporaryDir dir_;
  Process process_;
  QString database_;
  QString record_;
};

void esperarIguales(const TMemDataSet& a, const TMemDataSet& b) {
  ASSERT_EQ(a.FieldCount(), b.FieldCount());
  ASSERT_EQ(a.RecordCount(), b.RecordCount());
  for (int c = 0; c < a.FieldCount(); ++c) {
    EXPECT_EQ(a.Field(c).FieldName(), b.Field(c).FieldName());
    EXPECT_EQ(a.Field(c).DataType(), b.Field(c).DataType());
    ASSERT_EQ(b.Column(c).size(), b.RecordCount()) << "column " << c << " is out of step";
    for (qsizetype r = 0; r < a.RecordCount(); ++r) {
      if (a.ValueAt(r, c) != b.ValueAt(r, c) || a.IsNullAt(r, c) != b.IsNullAt(r, c)) {
        ADD_FAILURE() << "row " << r << " column " << c << ": " << a.ValueAt(r, c).toString().left(40).toStdString()
                      << " vs " << b.ValueAt(r, c).toString().left(40).toStdString();
        return;
      }
    }
  }
}

double suma(const TMemDataSet& datos, int columna) {
  double total = 0;
  for (qsizetype r = 0; r < datos.RecordCount(); ++r)
    if (!datos.IsNullAt(r, columna)) total += datos.Column(columna).realAt(r);
  return total;
}

}  // namespace

// The parts come on a worker thread while this one takes them, as the grid does: together
// they are exactly the complete load, row for row, in order, with the same totals.
TEST_P(CargaPorPartesTest, PartsTakenWhileTheyComeGiveTheCompleteLoad) {
  TMemDataSet completo;
  completa(completo);
  ASSERT_EQ(completo.RecordCount(), kFilas);

  TvdQuery q(process_);
  q.SetParametrosConexion(record_);
  q.SetSQL(QString::fromLatin1(kSelect));
  CargaPorPartes carga;
  // The first notice waits until this thread took the first part, so that part is seen
  // alone; the others come as they come.
  std::atomic<qsizetype> primeras{-1};
  std::atomic<int> avisos{0};
  carga.avisar = [&] {
    if (++avisos == 1)
      while (primeras < 0) std::this_thread::yield();
  };
  TMemDataSet recibido;
  std::atomic<bool> listo{false};
  std::exception_ptr error;
  std::thread trabajo([&] {
    try {
      q.AbrirPorPartes(carga);
    } catch (...) {
      error = std::current_exception();
    }
    listo = true;
  });
  int tomas = 0;
  while (!listo) {
    if (carga.recibir(recibido) > 0) {
      ++tomas;
      if (primeras < 0) primeras = recibido.RecordCount();
    }
    std::this_thread::yield();
  }
  trabajo.join();
  if (error) std::rethrow_exception(error);
  carga.recibir(recibido);
  EXPECT_TRUE(q.DataSet().IsEmpty()) << "the query's own dataset is not touched";
  EXPECT_GT(tomas, 1) << "the rows came in several parts";
  EXPECT_EQ(primeras.load(), 64) << "the first part is a screen of rows";
  esperarIguales(completo, recibido);
  EXPECT_DOUBLE_EQ(suma(completo, 2), suma(recibido, 2));
  EXPECT_FALSE(recibido.Eof());
  EXPECT_EQ(recibido.FieldByName(QStringLiteral("Id")).AsInteger(), 1) << "the dataset stands on its first row";
}

// Cancelled half way, the load ends without an error and keeps whole rows: every column as
// long as the row count, the rows those of the complete result's start, nothing after the
// cancel.
TEST_P(CargaPorPartesTest, ACancelledLoadKeepsAConsistentStart) {
  TMemDataSet completo;
  completa(completo);

  TvdQuery q(process_);
  q.SetParametrosConexion(record_);
  q.SetSQL(QString::fromLatin1(kSelect));
  CargaPorPartes carga;
  // The user cancels as the first part is told (on the loading thread, here this one).
  carga.avisar = [&] {
    carga.cancelar();
    q.CancelarSentencia();
  };
  ASSERT_NO_THROW(q.AbrirPorPartes(carga)) << "a cancelled load is no error";
  TMemDataSet recibido;
  carga.recibir(recibido);
  ASSERT_GE(recibido.RecordCount(), 64);
  ASSERT_LE(recibido.RecordCount(), 65) << "the rows read after the cancel are not kept";
  TMemDataSet inicio;
  for (int c = 0; c < completo.FieldCount(); ++c)
    inicio.AddField(completo.Field(c).FieldName(), completo.Field(c).DataType(), completo.Field(c).Size());
  inicio.Open();
  for (qsizetype r = 0; r < recibido.RecordCount(); ++r) {
    inicio.Append();
    for (int c = 0; c < completo.FieldCount(); ++c) inicio.Field(c).SetValue(completo.ValueAt(r, c));
    inicio.Post();
  }
  esperarIguales(inicio, recibido);
}

// A statement without rows still gives its fields; one the server refuses reaches the caller.
TEST_P(CargaPorPartesTest, AnEmptyResultHasItsFieldsAndAnErrorIsNotSwallowed) {
  TvdQuery q(process_);
  q.SetParametrosConexion(record_);
  q.SetSQL(QStringLiteral("select Id, Ciudad from grande where Id < 0"));
  CargaPorPartes carga;
  q.AbrirPorPartes(carga);
  TMemDataSet recibido;
  carga.recibir(recibido);
  EXPECT_TRUE(carga.hayEstructura());
  EXPECT_EQ(recibido.FieldNames(), (QStringList{QStringLiteral("Id"), QStringLiteral("Ciudad")}));
  EXPECT_TRUE(recibido.Active());
  EXPECT_TRUE(recibido.Eof());

  q.SetSQL(QStringLiteral("select Nada from grande"));
  CargaPorPartes otra;
  EXPECT_ANY_THROW(q.AbrirPorPartes(otra));
}

INSTANTIATE_TEST_SUITE_P(Data, CargaPorPartesTest, testing::Values(Kind::Sqlite, Kind::MariaDb, Kind::Odbc), kindName);

// Once the result holds a column of distinct texts row by row, the parts that follow bring
// that column row by row too (no dictionary built only to be copied out), while a column of
// few values stays a dictionary; the rows are still exactly those loaded.
TEST(CargaPorPartes, APartStartsAColumnInTheLayoutTheResultTookForIt) {
  CargaPorPartes carga;
  TMemDataSet cargando;
  cargando.AddField(QStringLiteral("Nombre"), TFieldType::ftString, 40);
  cargando.AddField(QStringLiteral("Ciudad"), TFieldType::ftString, 40);
  cargando.SetCargaPorPartes(&carga);
  bool entregada = false;
  carga.avisar = [&] { entregada = true; };
  TMemDataSet recibido;
  const qsizetype filas = 3 * MemColumn::kEntradasSinJuicio;
  bool vistaPlana = false;  // a part started after the result's column went plain
  for (qsizetype r = 0; r < filas; ++r) {
    cargando.Column(0).appendText(QStringLiteral("Nombre %1").arg(r).toStdString());
    cargando.Column(1).appendText(r % 3 == 0 ? "Talca" : r % 3 == 1 ? "Linares" : "Curicó");
    cargando.FilaCargada();
    if (!entregada) continue;
    entregada = false;
    const bool resultadoPlano = recibido.RecordCount() > 0 && !recibido.Column(0).diccionario();
    carga.recibir(recibido);
    // The loading side learns the layout with the next part it starts.
    if (resultadoPlano && cargando.Column(0).size() == 0) vistaPlana = !cargando.Column(0).diccionario();
    EXPECT_TRUE(cargando.Column(1).diccionario()) << "a column of three values keeps its dictionary";
  }
  cargando.EndLoad();
  carga.recibir(recibido);
  EXPECT_TRUE(vistaPlana) << "the parts after the switch came row by row";
  ASSERT_EQ(recibido.RecordCount(), filas);
  EXPECT_FALSE(recibido.Column(0).diccionario());
  EXPECT_TRUE(recibido.Column(1).diccionario());
  for (qsizetype r = 0; r < filas; r += 997) {
    EXPECT_EQ(recibido.ValueAt(r, 0).toString(), QStringLiteral("Nombre %1").arg(r));
    EXPECT_EQ(recibido.ValueAt(r, 1).toString(), r % 3 == 0   ? QStringLiteral("Talca")
                                                 : r % 3 == 1 ? QStringLiteral("Linares")
                                                              : QStringLiteral("Curicó"));
  }
  EXPECT_EQ(recibido.ValueAt(filas - 1, 0).toString(), QStringLiteral("Nombre %1").arg(filas - 1));
}
