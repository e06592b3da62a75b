// A cube without widgets on the demo workspace: a statement that gains and loses columns,
// the customer's period and hierarchy, and the rows behind a cell grouped by the database.
#include "app/DemoFixture.h"
#include "data/TMemDataSet.h"
#include "viewers/CuboRuntime.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace vd::viewers;
using Eje = PivotEngine::Eje;

namespace {

void cambiarSentencia(vd::test::DemoFixture& demo, int conjunto, const QString& sentencia) {
  QString texto = sentencia;
  demo.onMetadata({QStringLiteral("update mn_conjunto_dato set Sentencias = '%1' where Id = %2")
                       .arg(texto.replace(QLatin1Char('\''), QLatin1String("''")))
                       .arg(conjunto)});
}

}  // namespace

TEST(CuboRuntime, ThePivotSurvivesAStatementThatGainsOrLosesAColumn) {
  auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  // The sales cube's statement gains the segment and loses the ticket.
  cambiarSentencia(
      *demo, 116,
      QStringLiteral("select c.Ciudad, c.Segmento, substr(f.Fecha, 1, 7) as Mes, f.Total "
                     "from <Prefijo_tablas>factura f join <Prefijo_tablas>cliente c on c.Id = f.Id_cliente"));
  CuboRuntime cubo(process);
  cubo.SetActualId(1);
  cubo.Actualizar();
  PivotEngine& p = cubo.Pivot();
  // The new column is offered as a hidden field; the lost one takes no part.
  const int segmento = p.indiceDe(QStringLiteral("Segmento"));
  ASSERT_GE(segmento, 0);
  EXPECT_FALSE(p.campo(segmento).visible);
  const int ticket = p.indiceDe(QStringLiteral("Ticket"));
  ASSERT_GE(ticket, 0);
  EXPECT_LT(p.columnaDe(ticket), 0);
  ASSERT_EQ(p.camposDato().size(), 1u);
  EXPECT_EQ(p.campo(p.camposDato()[0]).campo, QStringLiteral("Total"));
  // The offered column goes to the rows like any other.
  p.setVisible(segmento, true);
  p.mover(segmento, PivotArea::Fila, 0);
  EXPECT_EQ(p.camposFila().size(), 2u);
  EXPECT_GT(p.lineas(Eje::Filas).size(), 1u);
}

TEST(CuboRuntime, TheCustomersCubeTakesThePeriodAndTheHierarchyAtEveryRun) {
  auto demo = vd::test::DemoFixture::sqlite();
  demo->onMetadata(
      {QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                      "values (9019, 1, 5, 0, 'Periodo', "
                      "'select ''@Fecha_inicial'' as Desde, ''@FECHA_FINAL'' as Hasta, ''@Jerarquia'' as J, 1 as V')"),
       QStringLiteral("insert into mn_cubo (Id, vd_Estado, Id_conjunto_dato, Nombre, Datos, Cargar_inmediatamente) "
                      "values (19, 1, 9019, 'Periodo', "
                      "'FilaItems=3;Fila1=Desde;Fila2=Hasta;Fila3=J;ValorItems=1;Valor1=V;', 1)")});
  vd::data::Process process;
  demo->login(process, 1);
  process.session.workspace = QStringLiteral("ALDEBRA-CHILE");
  process.session.employeeHierarchy = QStringLiteral("001.0'02");  // a quote stays data
  CuboRuntime cubo(process);
  cubo.SetActualId(19);
  ASSERT_TRUE(cubo.ConPeriodo());
  const QDate hoy = QDate::currentDate();
  EXPECT_EQ(cubo.FechaInicial(), QDate(hoy.year(), hoy.month(), 1));
  EXPECT_EQ(cubo.FechaFinal(), QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
  const auto miembros = [&cubo] {
    PivotEngine& p = cubo.Pivot();
    p.expandirTodo(true);
    QStringList m;
    for (int n = p.lineas(Eje::Filas)[0].nodo; n > 0; n = p.padre(Eje::Filas, n))
      m.prepend(p.miembro(Eje::Filas, n).toString());
    return m;
  };
  cubo.SetPeriodo(QDate(2024, 2, 1), QDate(2024, 2, 29));
  cubo.Actualizar();
  EXPECT_EQ(miembros(), (QStringList{"20240201", "20240229", "001.0'02"}));
  // A new period reaches the next run: the markers stay in the stored statement.
  cubo.SetPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 31));
  cubo.Actualizar();
  EXPECT_EQ(miembros(), (QStringList{"20240301", "20240331", "001.0'02"}));

  // Elsewhere the same cube keeps its markers.
  process.session.workspace = QStringLiteral("DEMO");
  CuboRuntime otro(process);
  otro.SetActualId(19);
  EXPECT_FALSE(otro.ConPeriodo());
}

TEST(CuboRuntime, ACubeFlaggedForTheDatabaseFetchesTheRowsOfACellByItsMembers) {
  auto demo = vd::test::DemoFixture::sqlite();
  demo->onMetadata({QStringLiteral("update mn_cubo set Parametros = 'Agregar_en_servidor=1' where Id = 3")});
  vd::data::Process process;
  demo->login(process, 1);
  CuboRuntime servidor(process);
  servidor.SetActualId(3);
  servidor.Actualizar();
  ASSERT_TRUE(servidor.AgrupadoEnServidor());
  EXPECT_LT(servidor.FilasDelResultado(), 2000);  // groups, not the 200,000 movements
  PivotEngine& p = servidor.Pivot();
  const int nodo = p.lineas(Eje::Filas)[0].nodo;
  int cuenta = -1;
  for (size_t d = 0; d < p.camposDato().size(); ++d)
    if (p.campo(p.camposDato()[d]).resumen == PivotResumen::Contar) cuenta = int(d);
  ASSERT_GE(cuenta, 0);
  const auto detalle = servidor.Detalle(nodo, 0);
  EXPECT_EQ(double(detalle->RecordCount()), p.valor(nodo, 0, cuenta).value_or(-1));

  // A field the database did not group by asks it again.
  EXPECT_FALSE(servidor.NecesitaReagrupar());
  p.mover(p.indiceDe(QStringLiteral("Tipo")), PivotArea::Columna, 0);
  p.setVisible(p.indiceDe(QStringLiteral("Tipo")), true);
  EXPECT_FALSE(servidor.NecesitaReagrupar());  // the filter area is grouped too
  const int hidden = p.indiceDe(QStringLiteral("Monto"));
  p.mover(hidden, PivotArea::Fila, 1);
  EXPECT_TRUE(servidor.NecesitaReagrupar());
  servidor.Reagrupar();
  EXPECT_FALSE(servidor.NecesitaReagrupar());
  EXPECT_EQ(p.camposFila().size(), 2u);
}
