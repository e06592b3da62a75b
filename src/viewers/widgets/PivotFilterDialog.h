#pragma once

#include "viewers/PivotEngine.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace vd::viewers {

// The members of a field with a tick each: the unticked ones are left out of the pivot. A
// search box narrows the list; "Todos" and "Ninguno" tick or untick what is listed.
class PivotFilterDialog : public QDialog {
  Q_OBJECT
 public:
  PivotFilterDialog(PivotEngine& engine, int campo, QWidget* parent = nullptr);

  QList<QVariant> excluidos() const;
  QListWidget* lista() const { return FLista; }

 private:
  void buscar(const QString& texto);
  void marcarVisibles(bool marcar);

  QLineEdit* FBuscar;
  QListWidget* FLista;
  std::vector<PivotEngine::Miembro> FMiembros;
};

}  // namespace vd::viewers
