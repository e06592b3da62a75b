#pragma once

#include "app/InterfaceTexts.h"
#include "viewers/GridFilter.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace vd::viewers {

class GridModel;

// The filter of one grid column: pick values from its distinct values (with a search box
// and "select all"), or write a condition. What the user types is read as the column's
// kind (dates as the grid shows them, numbers with either decimal point); a value that
// does not read keeps the dialog open with a message.
class ColumnFilterDialog : public QDialog {
  Q_OBJECT
 public:
  ColumnFilterDialog(const GridModel& model, int column, QWidget* parent = nullptr);

  // The condition chosen; no condition (the column's filter is cleared) when nothing is
  // picked. Valid once the dialog was accepted.
  std::optional<GridCondition> condicion() const { return result_; }

  // For tests and the keyboard: the parts of the dialog.
  QTabWidget* tabs() const { return tabs_; }
  QLineEdit* search() const { return search_; }
  QListWidget* values() const { return list_; }
  QComboBox* operation() const { return op_; }
  QLineEdit* firstValue() const { return first_; }
  QLineEdit* secondValue() const { return second_; }
  // Ticks or unticks the value shown with that text.
  void pick(const QString& text, bool picked);

  void accept() override;

 private:
  void fillList();
  void operationChanged();
  QString frase(vd::app::InterfaceTexts::Frase f) const;

  const GridModel& model_;
  int column_;
  QVariantList distinct_;
  QStringList texts_;
  std::vector<bool> picked_;
  QTabWidget* tabs_;
  QLineEdit* search_;
  QCheckBox* all_;
  QListWidget* list_;
  QLabel* more_;
  QComboBox* op_;
  QLineEdit* first_;
  QLabel* secondLabel_;
  QLineEdit* second_;
  std::optional<GridCondition> result_;
};

}  // namespace vd::viewers
