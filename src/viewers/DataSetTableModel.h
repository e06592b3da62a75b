#pragma once

#include <QAbstractTableModel>
#include <vector>

namespace vd::data {
class TMemDataSet;
}

namespace vd::viewers {

// A table view of an in-memory dataset without copying its rows: cells are read from
// the dataset's columns when the view paints them. "RecId" and "SEMAFORO" get no column;
// blob columns show nothing. Sorting orders a row index by the values themselves
// (numbers and dates by value, texts by their text).
class DataSetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DataSetTableModel(QObject* parent = nullptr);

  void setDataSet(const vd::data::TMemDataSet* dataSet);  // null detaches
  const vd::data::TMemDataSet* dataSet() const { return dataSet_; }
  int fieldOfColumn(int column) const { return columns_[size_t(column)]; }
  qsizetype rowOfIndex(int row) const { return order_.empty() ? row : order_[size_t(row)]; }
  QString columnName(int column) const;  // "Campo%d" by field position

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  static QString displayText(const QVariant& value);

 private:
  const vd::data::TMemDataSet* dataSet_ = nullptr;
  std::vector<int> columns_;       // field position of each column
  std::vector<qsizetype> order_;   // row of the dataset shown at each position; empty = natural
};

}  // namespace vd::viewers
