/*
 * Gives model cells a fixed drop-down list when the model returns a non-empty string list for the
 * cell under listRole_; other cells fall back to the default editor. The current value is selected
 * on opening, and each choice is written back to the model as it is made.
 */
#include "FixedListDelegate.h"

#include <QComboBox>

namespace vd::designers {

QWidget* FixedListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  const QStringList lista = index.data(listRole_).toStringList();
  if (lista.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* combo = new QComboBox(parent);
  combo->addItems(lista);
  // The choice reaches the model at once, not only when the cell is left.
  auto* self = const_cast<FixedListDelegate*>(this);
  connect(combo, &QComboBox::activated, self, [self, combo] { Q_EMIT self->commitData(combo); });
  return combo;
}

void FixedListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) return QStyledItemDelegate::setEditorData(editor, index);
  // A model value missing from the list leaves the combo with no selection.
  combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
}

void FixedListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) return QStyledItemDelegate::setModelData(editor, model, index);
  // With nothing selected, nothing is written and the model keeps its value.
  if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
}

}  // namespace vd::designers
