// The web page viewer offscreen with the real browser: the demo's page with the user's Id,
// a local page whose link asks for a new window, a page that cannot load, and the keys.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "viewers/widgets/WebPageViewer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using vd::viewers::WebPageViewer;

namespace {

QString textoDe(QWebEngineView* vista) {
  QString texto;
  bool listo = false;
  vista->page()->toPlainText([&](const QString& t) {
    texto = t;
    listo = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return listo; }, 10000)) << "the page did not answer";
  return texto;
}

}  // namespace

TEST(WebPageViewer, TheDemoPageShowsTheUserAndLinksForANewWindowOpenATab) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 2);
  WebPageViewer viewer(process);
  viewer.resize(800, 500);
  viewer.show();
  QSignalSpy cargada(viewer.vista(), &QWebEngineView::loadFinished);
  viewer.SetActualId(3);
  ASSERT_TRUE(cargada.wait(20000));
  EXPECT_TRUE(cargada.first().first().toBool());
  EXPECT_EQ(viewer.Nombre(), QStringLiteral("Bienvenida"));
  EXPECT_EQ(viewer.vista()->title(), QStringLiteral("Bienvenida"));
  EXPECT_TRUE(textoDe(viewer.vista()).contains(QLatin1String("Usuario conectado: 2")));
  EXPECT_TRUE(viewer.offers(vd::app::DocumentOperation::Actualizar));
  vd::test::saveScreenshot(viewer, QStringLiteral("web-page.png"));

  // A local page whose link opens a new window: the address comes back for a new tab.
  QTemporaryDir dir;
  const QString archivo = dir.filePath(QStringLiteral("inicio.html"));
  QFile html(archivo);
  ASSERT_TRUE(html.open(QIODevice::WriteOnly));
  html.write(
      "<html><head><title>Inicio</title></head><body>"
      "<a id='enlace' href='https://ejemplo.local/otra' target='_blank'>otra</a>"
      "<a id='bajar' href='data:text/plain,hola' download='saludo.txt'>bajar</a></body></html>");
  html.close();
  QUrl pedida;
  viewer.AbrirEnPestana = [&](const QUrl& url) { pedida = url; };
  cargada.clear();
  viewer.SetURL(archivo);
  ASSERT_TRUE(cargada.wait(20000));
  EXPECT_EQ(viewer.vista()->title(), QStringLiteral("Inicio"));
  viewer.vista()->page()->runJavaScript(QStringLiteral("document.getElementById('enlace').click();"));
  QTRY_COMPARE_WITH_TIMEOUT(pedida.toString(), QStringLiteral("https://ejemplo.local/otra"), 10000);

  // A download goes where the person says.
  QString sugerido;
  viewer.ElegirArchivo = [&](const QString& nombre) {
    sugerido = nombre;
    return dir.filePath(QStringLiteral("bajado.txt"));
  };
  viewer.vista()->page()->runJavaScript(QStringLiteral("document.getElementById('bajar').click();"));
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("bajado.txt"))), 10000);
  EXPECT_EQ(sugerido, QStringLiteral("saludo.txt"));
  QFile bajado(dir.filePath(QStringLiteral("bajado.txt")));
  QTRY_VERIFY_WITH_TIMEOUT(bajado.size() == 4, 10000);

  // Ctrl++ zooms, Ctrl+0 goes back.
  QTest::keyClick(&viewer, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(viewer.vista()->zoomFactor(), 1.0);
  QTest::keyClick(&viewer, Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(viewer.vista()->zoomFactor(), 1.0);

  // Nothing listens on port 1: the browser says so on its own page, the tab is not blank.
  cargada.clear();
  viewer.SetURL(QStringLiteral("http://127.0.0.1:1/"));
  ASSERT_TRUE(cargada.wait(20000));
  EXPECT_FALSE(cargada.first().first().toBool());
  EXPECT_FALSE(textoDe(viewer.vista()).trimmed().isEmpty());
}
