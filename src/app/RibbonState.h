#pragma once

#include "app/DocumentOperations.h"
#include "app/ObjectKind.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace vd::app {

class RibbonLayout;

// What ActualizarCinta looks at: the active tab and the session.
struct RibbonInput {
  ObjectKind kind = ObjectKind::None;  // ribbon kind of the active tab: none, cube, dataset, chart or form
  int objectId = 0;                    // the active document's object Id; 0 for none and for a chart tab
  bool designMode = false;             // the active document is a form runtime in design mode
  int userId = 0;                      // 0 before a login
  QString workspace;
  // PermisoOtorgado(type, id, code) on the session's permission table.
  PermisoOtorgado permisoOtorgado;
  bool permissionTableOpen = false;  // false until the permissions of a login are loaded
  // PerteneceAGrupo(62): asks the database, so it is only called where the rules need it.
  std::function<bool()> perteneceAGrupo62;
};

// The visible and enabled flags of every tab, group, button and menu entry of the ribbon,
// keyed by item id. Tabs and groups are only shown or hidden; a button shows when it,
// its group and its tab are all visible.
class RibbonState {
 public:
  struct Flags {
    bool visible = true;
    bool enabled = true;
    bool operator==(const Flags&) const = default;
  };

  RibbonState() = default;
  // The ribbon as the main window leaves it once created, before its first update.
  static RibbonState afterCreation(const RibbonLayout& layout);

  // ActualizarCinta: the state for the given active tab and session, computed from this
  // one. Items that were shown once (Agregar, Actualizar, Grabar, Cambiar Clave, the group
  // Extraer Información, the tab Servipag) are never hidden again.
  RibbonState ActualizarCinta(const RibbonInput& input) const;
  // The permission load shows Agregar; whether it is enabled is the update's business.
  void showAfterPermissionLoad();

  // The state as shown: no button stays enabled whose command would do nothing now (an
  // operation the active document does not offer, a button with no command) and a button
  // that opens a dataset the metadata does not hold is hidden. datasetExists may be empty
  // before a session knows its datasets.
  RibbonState sinBotonesMuertos(const RibbonLayout& layout, const std::function<bool(DocumentOperation)>& offers,
                                const std::function<bool(int)>& datasetExists) const;

  bool isVisible(const QString& id) const;
  bool isEnabled(const QString& id) const;
  void setVisible(const QString& id, bool visible);
  void setEnabled(const QString& id, bool enabled);
  QStringList ids() const { return flags_.keys(); }
  const QHash<QString, Flags>& flags() const { return flags_; }
  bool operator==(const RibbonState&) const = default;

  // Workspaces of the customer whose budget, inventory and payment tabs the ribbon offers.
  static bool isCustomerWorkspace(const QString& workspace);

 private:
  QHash<QString, Flags> flags_;
};

}  // namespace vd::app
