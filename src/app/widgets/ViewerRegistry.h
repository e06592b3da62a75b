#pragma once

#include "app/ObjectKind.h"
#include "app/widgets/RowDesignerRegistry.h"
#include "session/widgets/FormTranslator.h"

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace vd::app {

struct ClientContext;
class LanguageTable;
class ProgressReporter;
class TabSheet;

// What the main window asks a viewer to open.
struct DocumentRequest {
  ObjectKind kind = ObjectKind::None;
  int id = 0;              // the object's Id (0 for a web page given by address)
  QString tabla;           // forms: the table the form belongs to
  bool disenando = false;  // forms: open in design mode
  QString url;             // web pages given by address
  QString titulo;          // ... and their caption
};

// What the main window lends every document it opens.
struct DocumentEnvironment {
  ClientContext& context;
  std::function<void(const QString&)> callBackPrincipal;  // command messages to the main window
  ProgressReporter* progreso = nullptr;                   // the status bar's progress panel
  PermisoOtorgado permisoOtorgado;                        // the session's rights
  std::function<const LanguageTable*()> idioma;           // the session's language table
  vd::session::FormTranslator::Lookup lookup;             // translates the document's own texts
  const RowDesignerRegistry* disenadores = nullptr;       // the designers of metadata rows
  // Opens a document the viewer made itself (the rows behind a cube's cell) in a new tab.
  std::function<void(QWidget* documento, const QString& titulo)> abrirPestana;
};

// The viewers this client has, by object kind, and beside them the designers of metadata
// rows. Each viewer and designer folder registers its own at start-up; the main window
// opens every object through the registry and knows no viewer.
class ViewerRegistry {
 public:
  // Makes the document of a request inside the sheet (TabSheet::setDocument) and loads it;
  // answers the tab's caption. An error while loading leaves the document in its tab.
  using Factory = std::function<QString(const DocumentRequest&, const DocumentEnvironment&, TabSheet& sheet)>;

  void add(ObjectKind kind, Factory factory);
  bool has(ObjectKind kind) const { return factories_.contains(tipoObjeto(kind)); }
  // The factory of a kind; a kind with no viewer raises ENoViewerError, which tells the
  // user that this client does not open such objects yet.
  const Factory& factory(ObjectKind kind) const;

  RowDesignerRegistry& disenadores() { return disenadores_; }
  const RowDesignerRegistry& disenadores() const { return disenadores_; }

 private:
  QHash<int, Factory> factories_;
  RowDesignerRegistry disenadores_;
};

}  // namespace vd::app
