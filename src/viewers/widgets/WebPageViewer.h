#pragma once

#include "app/DocumentOperations.h"
#include "viewers/PaginaWeb.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QWebEngineView;

namespace vd::viewers {

// TFrmMostrarPaginaWeb: a web page object, or an address from a command message, in the
// embedded browser. "Actualizar" (and F5) reloads; Ctrl+F finds in the page, Ctrl++ and
// Ctrl+- zoom (Ctrl+0 back to 100 %); links that ask for a new window open in a new tab;
// a download asks where to save; script errors stay silent; a page that fails to load shows
// the browser's own error page.
class WebPageViewer : public QWidget, public vd::app::DocumentOperations {
  Q_OBJECT
 public:
  explicit WebPageViewer(vd::data::Process& process, QWidget* parent = nullptr);

  void SetActualId(int id);
  void SetURL(const QString& direccion);
  QString Nombre() const { return pagina_.Nombre(); }
  const PaginaWeb& pagina() const { return pagina_; }
  QWebEngineView* vista() const { return vista_; }
  void Actualizar();

  // A link that asks for a new window: the main window opens it in a tab.
  std::function<void(const QUrl&)> AbrirEnPestana;
  // Where a download goes ("" cancels it); a save dialog unless a test answers.
  std::function<QString(const QString& nombreSugerido)> ElegirArchivo;

  bool offers(vd::app::DocumentOperation operation) const override;
  void perform(vd::app::DocumentOperation operation) override;
  int objectId() const override { return pagina_.ActualId(); }

 private:
  void navegar(const QString& direccion);
  void buscar(bool haciaAtras = false);
  PaginaWeb pagina_;
  QWebEngineView* vista_;
  QWidget* barraBuscar_;
  QLineEdit* buscado_;
};

}  // namespace vd::viewers
