/*
 * Shows a web page in an embedded QWebEngineView with a hidden find bar below it, keyboard
 * shortcuts, and handling for new-window links and downloads. A PaginaWeb holds the object's id
 * and address: SetActualId and SetURL update it, then navegar loads the address. The page class
 * drops script console messages and turns each new-window request into a call to AbrirEnPestana.
 * Downloads arrive through the shared default profile, so the handler filters them by page before
 * asking for a destination.
 */
#include "WebPageViewer.h"

#include "app/widgets/BusyCursor.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace vd::viewers {

namespace {

// The page keeps the script console to itself and hands a new window's address to the viewer.
class PaginaSilenciosa : public QWebEnginePage {
 public:
  PaginaSilenciosa(QWebEngineProfile* perfil, WebPageViewer* visor) : QWebEnginePage(perfil, visor), visor_(visor) {}

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
  QWebEnginePage* createWindow(WebWindowType) override {
    // A page of its own learns where the link goes, tells the viewer and goes away.
    auto* nueva = new QWebEnginePage(profile(), visor_);
    connect(nueva, &QWebEnginePage::urlChanged, visor_, [this, nueva](const QUrl& url) {
      // An empty URL is ignored and the page is kept until a real address arrives; being parented
      // to the viewer, it is freed with the viewer if none ever does.
      if (url.isEmpty()) return;
      if (visor_->AbrirEnPestana) visor_->AbrirEnPestana(url);
      nueva->deleteLater();
    });
    return nueva;
  }

 private:
  WebPageViewer* visor_;
};

}  // namespace

WebPageViewer::WebPageViewer(vd::data::Process& process, QWidget* parent) : QWidget(parent), pagina_(process) {
  setObjectName(QStringLiteral("FrmMostrarPaginaWeb"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  vista_ = new QWebEngineView(this);
  // The page uses the default profile, which every viewer shares, which is why the download
  // handler below checks the page.
  auto* pagina = new PaginaSilenciosa(QWebEngineProfile::defaultProfile(), this);
  vista_->setPage(pagina);
  layout->addWidget(vista_, 1);

  barraBuscar_ = new QWidget(this);
  auto* barra = new QHBoxLayout(barraBuscar_);
  barra->setContentsMargins(6, 3, 6, 3);
  buscado_ = new QLineEdit(barraBuscar_);
  buscado_->setObjectName(QStringLiteral("txtBuscarEnPagina"));
  buscado_->setPlaceholderText(QStringLiteral("Buscar en la página"));
  auto* anterior = new QPushButton(QStringLiteral("Anterior"), barraBuscar_);
  auto* siguiente = new QPushButton(QStringLiteral("Siguiente"), barraBuscar_);
  auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), barraBuscar_);
  barra->addWidget(new QLabel(QStringLiteral("Buscar"), barraBuscar_));
  barra->addWidget(buscado_, 1);
  barra->addWidget(anterior);
  barra->addWidget(siguiente);
  barra->addWidget(cerrar);
  // The bar starts hidden; Ctrl+F shows it, and Escape or Cerrar hides it.
  barraBuscar_->hide();
  layout->addWidget(barraBuscar_);
  connect(buscado_, &QLineEdit::returnPressed, this, [this] { buscar(); });
  // Searching on every text change moves to a match while typing; Enter and Siguiente search
  // forward again, and Anterior searches backward.
  connect(buscado_, &QLineEdit::textChanged, this, [this] { buscar(); });
  connect(siguiente, &QPushButton::clicked, this, [this] { buscar(); });
  connect(anterior, &QPushButton::clicked, this, [this] { buscar(true); });
  connect(cerrar, &QPushButton::clicked, this, [this] {
    // findText with an empty string clears the highlighted matches before the bar hides.
    vista_->findText(QString());
    barraBuscar_->hide();
    vista_->setFocus();
  });

  // The keys work wherever the focus is inside the viewer, the page included.
  auto atajo = [this](const QKeySequence& tecla, auto accion) {
    auto* a = new QAction(this);
    a->setShortcut(tecla);
    // WidgetWithChildrenShortcut fires the action while focus is on the viewer or any child, the
    // web view included, but not elsewhere in the window.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, accion);
    addAction(a);
  };
  atajo(QKeySequence(Qt::Key_F5), [this] { Actualizar(); });
  atajo(QKeySequence::Find, [this] {
    barraBuscar_->show();
    buscado_->setFocus();
    buscado_->selectAll();
  });
  atajo(QKeySequence(Qt::Key_Escape), [this] {
    vista_->findText(QString());
    barraBuscar_->hide();
  });
  // Ctrl + and Ctrl - zoom by a tenth, between a quarter and five times; Ctrl 0 goes back to 100 %.
  auto zoom = [this](double factor) {
    return
        [this, factor] { vista_->setZoomFactor(factor == 0 ? 1.0 : qBound(0.25, vista_->zoomFactor() * factor, 5.0)); };
  };
  atajo(QKeySequence::ZoomIn, zoom(1.1));
  // Ctrl+= is added next to the standard ZoomIn sequence so the unshifted key also zooms in.
  atajo(QKeySequence(Qt::CTRL | Qt::Key_Equal), zoom(1.1));
  atajo(QKeySequence::ZoomOut, zoom(1 / 1.1));
  atajo(QKeySequence(Qt::CTRL | Qt::Key_0), zoom(0));

  // Downloads of this viewer's page are saved where the person says.
  connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, this,
          [this](QWebEngineDownloadRequest* descarga) {
            // The default profile reports downloads from every page that uses it, so each viewer
            // handles only its own.
            if (descarga->page() != vista_->page()) return;
            const QString sugerido = descarga->suggestedFileName();
            const QString destino =
                ElegirArchivo
                    ? ElegirArchivo(sugerido)
                    : QFileDialog::getSaveFileName(this, QStringLiteral("Guardar descarga"),
                                                   QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
                                                       QLatin1Char('/') + sugerido);
            // An empty answer, from a cancelled dialog or from ElegirArchivo, cancels the
            // download.
            if (destino.isEmpty()) {
              descarga->cancel();
              return;
            }
            const QFileInfo info(destino);
            // The chosen path is split into the directory and the file name that the request takes
            // separately; both are set before accept().
            descarga->setDownloadDirectory(info.absolutePath());
            descarga->setDownloadFileName(info.fileName());
            descarga->accept();
          });
}

void WebPageViewer::SetActualId(int id) {
  // The busy cursor lasts until the function returns, covering the read of the page object and the
  // start of the load.
  const vd::app::BusyCursor espera;
  pagina_.SetActualId(id);
  navegar(pagina_.URL());
}

void WebPageViewer::SetURL(const QString& direccion) {
  pagina_.SetURL(direccion);
  navegar(direccion);
}

void WebPageViewer::navegar(const QString& direccion) {
  // A blank or whitespace-only address leaves the current page as it is.
  if (direccion.trimmed().isEmpty()) return;
  vista_->load(PaginaWeb::direccion(direccion));
}

void WebPageViewer::Actualizar() { vista_->reload(); }

void WebPageViewer::buscar(bool haciaAtras) {
  // Empty FindFlags searches forward.
  vista_->findText(buscado_->text(), haciaAtras ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

bool WebPageViewer::offers(vd::app::DocumentOperation operation) const {
  // Actualizar is the only operation this viewer answers; perform ignores every other.
  return operation == vd::app::DocumentOperation::Actualizar;
}

void WebPageViewer::perform(vd::app::DocumentOperation operation) {
  if (operation == vd::app::DocumentOperation::Actualizar) Actualizar();
}

}  // namespace vd::viewers
