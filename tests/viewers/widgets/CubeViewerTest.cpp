// The cube viewer in its window, offscreen, on the demo's cubes: loading with the user's
// arrangement, moving fields, the chart and its remembered height, the rows behind a cell,
// the export, and the arrangement kept when the tab closes.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "app/PermissionTable.h"
#include "app/ProgressReporter.h"
#include "data/TMemDataSet.h"
#include "viewers/CuboConfiguracionUsuario.h"
#include "viewers/XlsxReader.h"
#include "viewers/widgets/CubeChart.h"
#include "viewers/widgets/CubeDetailView.h"
#include "viewers/widgets/CubeViewer.h"
#include "viewers/widgets/PivotFieldAreas.h"
#include "viewers/widgets/PivotView.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vd::viewers;
using Eje = PivotEngine::Eje;

namespace {

constexpr int kVentasPorMes = 1, kMovimientos = 3;

class CubeViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vd::test::widgetApp();
    demo_ = vd::test::DemoFixture::sqlite();
    loginAs(1);
  }
  void loginAs(int user) {
    demo_->login(process_, user);
    rights_.LeerPermisos(process_);
  }
  std::unique_ptr<CubeViewer> open(int cube) {
    auto viewer = std::make_unique<CubeViewer>(process_);
    viewer->PermisoOtorgado = [this](vd::app::ObjectKind t, int id, int c) {
      return rights_.PermisoOtorgado(t, id, c);
    };
    viewer->EjecutaCallBack = [this](const QString& m) { messages_ << m; };
    viewer->Informar = [this](const QString& m) { notices_ << m; };
    viewer->resize(1100, 720);
    viewer->SetActualId(cube);
    viewer->show();
    return viewer;
  }

  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
  vd::app::PermissionTable rights_;
  QStringList messages_, notices_;
};

}  // namespace

TEST_F(CubeViewerTest, ACubeOpensWithItsDefinitionAndTheChartKeepsThePivotsHeight) {
  auto viewer = open(kVentasPorMes);
  PivotEngine& p = viewer->runtime().Pivot();
  ASSERT_TRUE(viewer->runtime().TieneResultado());
  EXPECT_EQ(viewer->Nombre(), QStringLiteral("Ventas por mes y ciudad"));
  ASSERT_EQ(p.camposFila().size(), 1u);
  EXPECT_EQ(p.campo(p.camposFila()[0]).campo, QStringLiteral("Ciudad"));
  EXPECT_EQ(p.camposDato().size(), 2u);
  // 20 cities and the grand total; the response time reaches the status bar.
  EXPECT_EQ(p.lineas(Eje::Filas).size(), 21u);
  ASSERT_FALSE(messages_.isEmpty());
  EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("accion=ActualizarBarra;Mensaje=Tiempo de Respuesta: ")));

  // Chart on with the first height, the pivot resized, off and on again: the new height.
  viewer->SetGraficoVisible(true);
  EXPECT_EQ(viewer->botonGrafico()->text(), QStringLiteral("Desactivar Grafico"));
  auto* divisor = viewer->findChild<QSplitter*>();
  QApplication::processEvents();
  EXPECT_EQ(divisor->sizes().value(0), 300);
  vd::test::saveScreenshot(*viewer, QStringLiteral("cube-chart.png"));
  divisor->setSizes({220, divisor->height() - 220});
  const int alto = divisor->sizes().value(0);
  viewer->SetGraficoVisible(false);
  EXPECT_EQ(viewer->botonGrafico()->text(), QStringLiteral("Activar Grafico"));
  viewer->SetGraficoVisible(true);
  QApplication::processEvents();
  EXPECT_EQ(divisor->sizes().value(0), alto);
  // Coming back to the front turns the chart off.
  viewer->refreshOnActivation();
  EXPECT_FALSE(viewer->GraficoVisible());
}

TEST_F(CubeViewerTest, FieldsMoveOpenAndTheRowsBehindACellShow) {
  auto viewer = open(kVentasPorMes);
  PivotEngine& p = viewer->runtime().Pivot();
  const int mes = p.indiceDe(QStringLiteral("Mes"));
  // The month goes under the cities: each city opens on its months.
  viewer->areas()->mover(mes, PivotArea::Fila, 1);
  EXPECT_EQ(p.camposFila().size(), 2u);
  EXPECT_EQ(p.lineas(Eje::Columnas).size(), 1u);
  PivotView* vista = viewer->vista();
  vista->setFocus();
  vista->setCeldaActual(0, 0);
  QTest::keyClick(vista, Qt::Key_Plus);
  EXPECT_TRUE(p.expandido(Eje::Filas, p.padre(Eje::Filas, p.lineas(Eje::Filas)[0].nodo)));
  EXPECT_EQ(p.lineas(Eje::Filas)[0].nivel, 2);

  // Ctrl+C copies the selected cells as the grid shows them.
  vista->setCeldaActual(0, 0);
  vista->setCeldaActual(0, 1, true);
  QTest::keyClick(vista, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            vista->disposicion()->texto(0, 0) + QLatin1Char('\t') + vista->disposicion()->texto(0, 1));
  vd::test::saveScreenshot(*viewer, QStringLiteral("cube-pivot.png"));

  // The rows of the first month of the first city: as many as the cell counts.
  CubeDetailView* detalle = nullptr;
  qsizetype filas = 0;
  viewer->MostrarDialogoDetalle = [&](CubeDetailView& d) {
    detalle = &d;
    filas = d.model().rowCount();
  };
  viewer->MostrarDetalle(0, 0);
  ASSERT_NE(detalle, nullptr);
  const auto cuenta = p.filasDe(p.lineas(Eje::Filas)[0].nodo, 0).size();
  EXPECT_EQ(size_t(filas), cuenta);
  EXPECT_GT(cuenta, 0u);

  // ... and in a tab of their own.
  QWidget* pestana = nullptr;
  QString titulo;
  viewer->AbrirPestana = [&](QWidget* w, const QString& t) {
    pestana = w;
    titulo = t;
  };
  viewer->AbrirDetalleEnPestana(0, 0);
  ASSERT_NE(pestana, nullptr);
  EXPECT_EQ(titulo, QStringLiteral("Detalle de Ventas por mes y ciudad"));
  delete pestana;
}

TEST_F(CubeViewerTest, TheExportAndTheArrangementKeptWhenTheTabCloses) {
  QTemporaryDir dir;
  {
    auto viewer = open(kMovimientos);
    PivotEngine& p = viewer->runtime().Pivot();
    // The demo's stored arrangement gives the second amount a standard deviation.
    const int desviacion = p.indiceDe(QStringLiteral("Monto_desviacion"));
    ASSERT_GE(desviacion, 0);
    EXPECT_EQ(p.campo(desviacion).resumen, PivotResumen::DesviacionEstandard);
    // The user moves the warehouse to the columns and the month to the rows.
    viewer->areas()->mover(p.indiceDe(QStringLiteral("Bodega")), PivotArea::Columna, 0);
    viewer->areas()->mover(p.indiceDe(QStringLiteral("Mes")), PivotArea::Fila, 0);
    viewer->Archivo.ElegirArchivo = [&](const QString&, const QString&) { return dir.filePath("mov.xls"); };
    viewer->Exportar();
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join("\n").toStdString();
  }
  // The workbook (.xlsx whatever the name said) holds the totals of every warehouse.
  const XlsxReader::Sheet hoja = XlsxReader(dir.filePath("mov.xlsx")).sheet(0);
  ASSERT_NE(hoja.row(1), nullptr);
  bool granTotal = false;
  for (const auto& celda : hoja.row(1)->cells) granTotal |= celda.value.toString() == QLatin1String("Total General");
  EXPECT_TRUE(granTotal);
  EXPECT_GT(hoja.rows.size(), 36);  // every month of three years, expanded
  // Reopened, the warehouse is still in the columns.
  auto again = open(kMovimientos);
  PivotEngine& p = again->runtime().Pivot();
  ASSERT_EQ(p.camposColumna().size(), 1u);
  EXPECT_EQ(p.campo(p.camposColumna()[0]).campo, QStringLiteral("Bodega"));
}

TEST_F(CubeViewerTest, ConsultaMaySeeButNotExportNorConfigure) {
  loginAs(3);
  auto viewer = open(kVentasPorMes);
  using Op = vd::app::DocumentOperation;
  EXPECT_TRUE(viewer->offers(Op::Grafico));
  EXPECT_FALSE(viewer->offers(Op::Exportar));
  EXPECT_FALSE(viewer->offers(Op::Configurar));
  EXPECT_FALSE(viewer->offers(Op::Actualizar));
  for (QPushButton* b : viewer->findChildren<QPushButton*>()) {
    if (b->text() == QLatin1String("Exportar")) {
      EXPECT_FALSE(b->isEnabled());
    }
  }
}

namespace {

// The status bar of the main window as the cube sees it.
class ProgresoCubo : public vd::app::ProgressReporter {
 public:
  QStringList avances;
  QString inicio, resultado;
  bool cancelar = false;
  void ActualizaProgreso(std::optional<bool>, int, int, int) override {}
  void IniciarTrabajo(const QString& texto) override { inicio = texto; }
  bool Cancelado() const override { return cancelar; }
  void TerminarTrabajo(const QString& texto) override { resultado = texto; }
  void MostrarAvance(const QString& texto) override {
    avances << texto;
    if (cancelarTrasAvance) cancelar = true;
  }
  bool cancelarTrasAvance = false;
};

}  // namespace

// The cube's rows come on a worker thread with their count in the status bar; cancelled, the
// pivot is built on the rows that came and says so.
TEST_F(CubeViewerTest, TheRowsComeWithTheirCountAndACancelKeepsThoseThatCame) {
  ProgresoCubo progreso;
  auto viewer = std::make_unique<CubeViewer>(process_);
  viewer->PermisoOtorgado = [](vd::app::ObjectKind, int, int) { return true; };
  viewer->Progreso = &progreso;
  viewer->SetActualId(kMovimientos);
  viewer->runtime().Actualizar();
  const qsizetype todas = viewer->runtime().FilasDelResultado();
  ASSERT_GT(todas, 1000);
  EXPECT_FALSE(viewer->runtime().Cancelada());
  EXPECT_TRUE(progreso.inicio.startsWith(QStringLiteral("Ejecutando «"))) << progreso.inicio.toStdString();
  ASSERT_FALSE(progreso.avances.isEmpty());
  EXPECT_TRUE(progreso.avances.first().startsWith(QStringLiteral("Cargando «")))
      << progreso.avances.first().toStdString();
  EXPECT_TRUE(progreso.resultado.endsWith(QStringLiteral(" filas"))) << progreso.resultado.toStdString();

  progreso = ProgresoCubo();
  progreso.cancelarTrasAvance = true;
  viewer->runtime().Actualizar();
  const qsizetype parte = viewer->runtime().FilasDelResultado();
  EXPECT_TRUE(viewer->runtime().Cancelada());
  EXPECT_GT(parte, 0);
  EXPECT_LT(parte, todas);
  EXPECT_TRUE(viewer->runtime().TieneResultado()) << "the pivot is built on the rows that came";
  EXPECT_TRUE(progreso.resultado.startsWith(QStringLiteral("Consulta cancelada: «")))
      << progreso.resultado.toStdString();
  const auto& datos = viewer->runtime().Consulta().DataSet();
  for (int c = 0; c < datos.FieldCount(); ++c) EXPECT_EQ(datos.Column(c).size(), parte);

  // The status bar speaks the session's language.
  vd::app::InterfaceTexts ingles;
  ingles.aplicarIdioma(QStringLiteral("English"));
  viewer->Textos = &ingles;
  progreso = ProgresoCubo();
  viewer->runtime().Actualizar();
  EXPECT_TRUE(progreso.inicio.startsWith(QStringLiteral("Running “"))) << progreso.inicio.toStdString();
  ASSERT_FALSE(progreso.avances.isEmpty());
  EXPECT_TRUE(progreso.avances.first().startsWith(QStringLiteral("Loading “")))
      << progreso.avances.first().toStdString();
  EXPECT_TRUE(progreso.resultado.endsWith(QStringLiteral(" rows"))) << progreso.resultado.toStdString();
}
