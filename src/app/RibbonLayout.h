#pragma once

#include "app/DocumentOperations.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vd::app {

// What pressing a ribbon button or an application menu entry does.
struct RibbonCommand {
  enum class Kind {
    None,          // the button has no action
    Document,      // an operation on the document of the active tab
    FixedDataset,  // MostrarConjuntoDeDatos with a fixed number
    Shell,         // a command of the main window itself
  };
  enum class Shell { None, CambiarClave, Preferencias, AcercaDe, LimpiarTabla, Documentacion, Salir };

  Kind kind = Kind::None;
  DocumentOperation operation = DocumentOperation::Agregar;  // for Kind::Document
  int dataset = 0;                                           // for Kind::FixedDataset
  Shell shell = Shell::None;                                 // for Kind::Shell
  QString activateTab;  // a ribbon tab made current after the command ("Envios" goes back to Inicio)

  static RibbonCommand none() { return {}; }
  static RibbonCommand document(DocumentOperation op) { return {Kind::Document, op, 0, Shell::None, {}}; }
  static RibbonCommand fixedDataset(int id, const QString& thenTab = {}) {
    return {Kind::FixedDataset, DocumentOperation::Agregar, id, Shell::None, thenTab};
  }
  static RibbonCommand shellCommand(Shell s) { return {Kind::Shell, DocumentOperation::Agregar, 0, s, {}}; }
};

// One tab, group, button or application menu entry of the ribbon. The id is ASCII and
// stable: it is the widget's objectName and, prefixed with "FrmVendimarPrincipal.", the
// key of its text in the language table.
struct RibbonItem {
  enum class Kind { Tab, Group, LargeButton, SmallButton, MenuEntry };

  QString id;
  QString caption;
  Kind kind = Kind::LargeButton;
  QString parentId;            // tab of a group, group of a button; empty for unplaced buttons and menu entries
  bool hiddenAtStart = false;  // hidden when the main window is created
  RibbonCommand command;

  bool isButton() const { return kind == Kind::LargeButton || kind == Kind::SmallButton; }
};

// The static description of the main window's ribbon: its tabs in order, their groups,
// the buttons of each group, the two budget buttons that sit in no group, and the
// entries of the application menu.
class RibbonLayout {
 public:
  RibbonLayout();  // the main window's ribbon

  const QList<RibbonItem>& items() const { return items_; }
  const RibbonItem* find(const QString& id) const;
  bool contains(const QString& id) const { return find(id) != nullptr; }

  QStringList tabIds() const;
  QStringList groupIds(const QString& tabId) const;
  QStringList buttonIds(const QString& groupId) const;
  QStringList unplacedButtonIds() const;  // buttons of the ribbon that no group shows
  QStringList menuEntryIds() const;

  // None for an unknown id.
  RibbonCommand command(const QString& id) const;

  static QString translationKey(const QString& id);

 private:
  void add(RibbonItem::Kind kind, const QString& id, const QString& caption, const QString& parent,
           RibbonCommand command = {}, bool hiddenAtStart = false);
  QStringList idsOf(RibbonItem::Kind kind, const QString& parent) const;

  QList<RibbonItem> items_;
};

}  // namespace vd::app
