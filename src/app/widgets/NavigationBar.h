#pragma once

#include "app/NavigationModel.h"

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vd::app {

class InterfaceTexts;

// The quick-access list: a heading per group, the permitted objects under it, and the
// filter box above. A click (or Enter) on an entry asks the shell to open it.
class NavigationBar : public QWidget {
  Q_OBJECT
 public:
  explicit NavigationBar(QWidget* parent = nullptr);

  void setModel(const NavigationModel& model);  // CargarAccesoRapido
  void FiltrarAccesoRapido(const QString& text);
  QLineEdit* filterBox() const { return filter_; }
  QLabel* filterLabel() const { return filterLabel_; }
  QTreeWidget* list() const { return tree_; }
  int visibleEntryCount() const;
  // The filter's label, hint and button in the session's language.
  void traducir(const InterfaceTexts& texts);

 Q_SIGNALS:
  void openRequested(vd::app::ObjectKind tipo, int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void activate(QTreeWidgetItem* item);
  QLabel* filterLabel_;
  QLineEdit* filter_;
  QAction* clearFilter_;
  QTreeWidget* tree_;
};

}  // namespace vd::app
