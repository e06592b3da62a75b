// A cube grouped by its database gives the same cells as the same cube grouped in memory,
// and the rows behind a cell come back by their members, on SQLite and MariaDB.
#include "../support/TestEnv.h"
#include "data/TMemDataSet.h"
#include "data/mariadb/MariaDbConnection.h"
#include "data/sqlite/SqliteConnection.h"
#include "viewers/PivotServidor.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

using vd::viewers::PivotArea;
using vd::viewers::PivotEngine;
using vd::viewers::PivotField;
using vd::viewers::PivotResumen;
using vd::viewers::PivotServidor;
using Eje = PivotEngine::Eje;

namespace {

// Builds a field placed in an area at a position; a data field is summed unless another summary is
// given.
PivotField campo(const char* nombre, PivotArea area, int posicion, PivotResumen resumen = PivotResumen::Suma) {
  return PivotField::en(QLatin1String(nombre), area, posicion, resumen);
}

// Sales with a quote in a city's name, a null city and a null amount.
void llenar(vd::data::Connection& c) {
  // Unidades is an integer column; the grouped statement casts every data column to double before
  // it aggregates, as the expected SQL in the last test shows.
  c.execute(QStringLiteral("create table venta (Ciudad varchar(40), Anio int, Monto double, Unidades int)"));
  // The doubled quote is SQL's escape, so the stored city is O'Higgins with a single quote, and
  // member conditions built from it must escape it again.
  c.execute(QStringLiteral(
      "insert into venta values ('Norte', 2023, 10.5, 1), ('Norte', 2023, 20, 2), ('Norte', 2024, 5, 3), "
      "('O''Higgins', 2023, 7, 4), ('O''Higgins', 2024, null, 5), ('O''Higgins', 2024, 3, 6), "
      "(null, 2024, 100, 7), ('Sur', 2023, 1, 8)"));
}

// The statement ends in a semicolon although both builders nest it as a subquery named vd_cubo, so
// each database must accept what the builders make of it.
const QString kSentencia = QStringLiteral("select Ciudad, Anio, Monto, Unidades from venta;");

std::vector<PivotField> campos() {
  // Monto takes two roles, summed data field and filter field; Unidades is the second data field,
  // read with index 1 in the cell loop.
  return {campo("Ciudad", PivotArea::Fila, 0), campo("Anio", PivotArea::Columna, 0), campo("Monto", PivotArea::Dato, 0),
          campo("Unidades", PivotArea::Dato, 1, PivotResumen::DesviacionEstandard),
          campo("Monto", PivotArea::Filtro, 0)};
}

void comparar(vd::data::Connection& c, const QString& dialecto) {
  // filas holds the raw rows for the memory engine; grupos holds the one row per member
  // combination that the database returns.
  vd::data::TMemDataSet filas, grupos;
  c.select(kSentencia, filas);
  PivotEngine memoria;
  memoria.setDatos(&filas);
  memoria.setCampos(campos());
  // Sur is filtered out in both.
  memoria.setFiltro(0, {QStringLiteral("Sur")});

  // Per data field the grouped statement returns count, sum, sum of squares, min and max, which is
  // enough to rebuild sums and standard deviations without the raw rows.
  c.select(PivotServidor::sentenciaAgrupada(dialecto, kSentencia, campos()), grupos);
  PivotEngine servidor;
  servidor.setDatosAgrupados(&grupos);
  servidor.setCampos(campos());
  servidor.setFiltro(0, {QStringLiteral("Sur")});

  // Cells are compared by line index, not by member, so both engines must lay out the same lines
  // in the same order.
  ASSERT_EQ(memoria.lineas(Eje::Filas).size(), servidor.lineas(Eje::Filas).size());
  ASSERT_EQ(memoria.lineas(Eje::Columnas).size(), servidor.lineas(Eje::Columnas).size());
  ASSERT_EQ(servidor.lineas(Eje::Filas).size(), 4u);  // null, Norte, O'Higgins, grand total
  for (size_t f = 0; f < memoria.lineas(Eje::Filas).size(); ++f)
    for (size_t k = 0; k < memoria.lineas(Eje::Columnas).size(); ++k)
      for (int d = 0; d < 2; ++d) {
        const auto a = memoria.valor(memoria.lineas(Eje::Filas)[f].nodo, memoria.lineas(Eje::Columnas)[k].nodo, d);
        const auto b = servidor.valor(servidor.lineas(Eje::Filas)[f].nodo, servidor.lineas(Eje::Columnas)[k].nodo, d);
        // A cell with no values must be empty in both engines, never empty in one and zero in the
        // other.
        ASSERT_EQ(a.has_value(), b.has_value()) << f << "," << k << "," << d;
        if (a) {
          // The tolerance covers rounding differences between a deviation taken from the raw
          // values and one rebuilt from sums and sums of squares.
          EXPECT_NEAR(*a, *b, 1e-9) << f << "," << k << "," << d;
        }
      }

  // The rows behind O'Higgins in 2024 and behind the null city, fetched by their members.
  for (int linea : {0, 2}) {
    // Row index 0 is the null city and 2 is O'Higgins; column index 1 is 2024, after 2023.
    const int nodoFila = servidor.lineas(Eje::Filas)[size_t(linea)].nodo;
    const int nodoColumna = servidor.lineas(Eje::Columnas)[1].nodo;
    vd::data::TMemDataSet detalle;
    c.select(PivotServidor::sentenciaDetalle(dialecto, kSentencia, servidor.condicionesDe(nodoFila, nodoColumna)),
             detalle);
    // Each detail query is checked against the memory engine's own row list for the same cell.
    const int nodoMemoria = memoria.lineas(Eje::Filas)[size_t(linea)].nodo;
    EXPECT_EQ(detalle.RecordCount(),
              qsizetype(memoria.filasDe(nodoMemoria, memoria.lineas(Eje::Columnas)[1].nodo).size()));
  }
  vd::data::TMemDataSet todo;
  // Node 0 on both axes yields conditions that keep every row but Sur's, so only the filter
  // narrows this detail.
  c.select(PivotServidor::sentenciaDetalle(dialecto, kSentencia, servidor.condicionesDe(0, 0)), todo);
  EXPECT_EQ(todo.RecordCount(), 7);  // all but Sur; the null city stays
}

}  // namespace

TEST(PivotServidor, GroupedBySqliteItGivesTheCellsOfMemory) {
  QTemporaryDir dir;
  // Force Create Database makes the file inside the temporary directory, which goes away with dir
  // at the end of the test.
  vd::data::SqliteConnection c(QStringLiteral("Provider Name=sqlite;Force Create Database=True;Database=") +
                               dir.filePath("v.db"));
  llenar(c);
  comparar(c, QStringLiteral("SQLITE"));
}

TEST(PivotServidor, GroupedByMariaDbItGivesTheCellsOfMemory) {
  VD_REQUIRE_MARIADB();
  const QString base = vd::test::createMariaDbDatabase(QStringLiteral("pivot"));
  {
    // The connection lives in its own block so it is closed before the database is dropped.
    vd::data::MariaDbConnection c(vd::test::mariaDbConnectString(base));
    llenar(c);
    comparar(c, QStringLiteral("MYSQL"));
  }
  vd::test::dropMariaDbDatabase(base);
}

TEST(PivotServidor, NamesAreQuotedAndMembersEscaped) {
  std::vector<PivotField> cs = {campo("Ciu`dad", PivotArea::Fila, 0), campo("Monto", PivotArea::Dato, 0)};
  // The backtick in the name is doubled inside MySQL quoting, and one data field yields five
  // aggregate columns that all end in _1.
  EXPECT_EQ(PivotServidor::sentenciaAgrupada(QStringLiteral("MYSQL"), QStringLiteral("select 1"), cs),
            QStringLiteral("select vd_cubo.`Ciu``dad` as `Ciu``dad`, count(vd_cubo.`Monto`) as `vd_n_1`, "
                           "sum(cast(vd_cubo.`Monto` as double)) as `vd_s_1`, "
                           "sum(cast(vd_cubo.`Monto` as double) * cast(vd_cubo.`Monto` as double)) as `vd_q_1`, "
                           "min(cast(vd_cubo.`Monto` as double)) as `vd_min_1`, "
                           "max(cast(vd_cubo.`Monto` as double)) as `vd_max_1` "
                           "from (select 1) vd_cubo group by vd_cubo.`Ciu``dad`"));
  // MSSQL quotes names with brackets; every single quote in a member is doubled so the whole text
  // stays one literal, and a null member becomes is null rather than = null.
  EXPECT_EQ(PivotServidor::sentenciaDetalle(QStringLiteral("MSSQL"), QStringLiteral("select x from t"),
                                            {{QStringLiteral("Ciudad"), QStringLiteral("a' or '1'='1"), {}},
                                             {QStringLiteral("Anio"), QVariant(), {}}}),
            QStringLiteral("select * from (select x from t) vd_cubo where vd_cubo.[Ciudad] = 'a'' or ''1''=''1' "
                           "and vd_cubo.[Anio] is null"));
}
