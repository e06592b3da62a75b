#pragma once

#include <QStyledItemDelegate>

namespace vd::designers {

// Edits a cell by choosing from the fixed list its model gives under a role (a drop-down
// list that takes no typed text); cells without a list edit as usual.
class FixedListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  FixedListDelegate(int listRole, QObject* parent = nullptr) : QStyledItemDelegate(parent), listRole_(listRole) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  int listRole_;
};

}  // namespace vd::designers
