/*
 * Shows a TMemDataSet as a flat Qt table and reads each cell from the dataset's columns when it is
 * asked for. `columns_` maps each view column to a field position and skips RecId and SEMAFORO.
 * `order_` maps each view row to a dataset row once sort has run. setDataSet resets both, so a new
 * dataset shows in its natural order. The model keeps only the pointer, so the dataset must stay
 * alive while it is attached.
 */
#include "DataSetTableModel.h"

#include "data/TMemDataSet.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace vd::viewers {

using vd::data::MemColumn;
using vd::data::MemStorage;
using vd::data::TFieldType;

DataSetTableModel::DataSetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetTableModel::setDataSet(const vd::data::TMemDataSet* dataSet) {
  beginResetModel();
  dataSet_ = dataSet;
  columns_.clear();
  order_.clear();
  if (dataSet_) {
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
      const QString name = dataSet_->Field(i).FieldName();
      // RecId is matched exactly, SEMAFORO in any case.
      if (name == QLatin1String("RecId") || name.toUpper() == QLatin1String("SEMAFORO")) continue;
      columns_.push_back(i);
    }
  }
  endResetModel();
}

// The name comes from the field position, not the view column: with RecId at position 0, view
// column 0 is "Campo1".
QString DataSetTableModel::columnName(int column) const { return QStringLiteral("Campo%1").arg(columns_[size_t(column)]); }

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !dataSet_ ? 0 : int(dataSet_->RecordCount());
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QString DataSetTableModel::displayText(const QVariant& value) {
  if (value.isNull()) return QString();
  switch (value.typeId()) {
    // The shortest text that reads back as the same double: 0.1 shows as "0.1".
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default: return value.toString();
  }
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
  if (!dataSet_ || !index.isValid()) return {};
  const int field = columns_[size_t(index.column())];
  const auto& column = dataSet_->Column(field);
  const qsizetype row = rowOfIndex(index.row());
  switch (role) {
    case Qt::DisplayRole:
      // Blob columns show no text, but EditRole still answers their value.
      if (column.storage() == MemStorage::Bytes) return {};
      return displayText(column.variantAt(row));
    case Qt::EditRole: return column.variantAt(row);
    case Qt::TextAlignmentRole:
      // Integer and real columns align right; every other storage aligns left.
      if (column.storage() == MemStorage::Int || column.storage() == MemStorage::Real)
        return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
  }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!dataSet_ || role != Qt::DisplayRole) return {};
  // Rows are numbered from 1 by their view position, whatever the sort.
  if (orientation == Qt::Vertical) return section + 1;
  return dataSet_->Field(columns_[size_t(section)]).DisplayLabel();
}

void DataSetTableModel::sort(int column, Qt::SortOrder order) {
  if (!dataSet_ || column < 0 || column >= columnCount()) return;
  Q_EMIT layoutAboutToBeChanged();
  const MemColumn& c = dataSet_->Column(columns_[size_t(column)]);
  // The index starts from the identity on every sort, so a sort orders by one column only and does
  // not build on the last one.
  order_.resize(size_t(dataSet_->RecordCount()));
  std::iota(order_.begin(), order_.end(), qsizetype(0));
  // Nulls first; equal values keep their order.
  auto less = [&c](qsizetype a, qsizetype b) {
    const bool na = c.isNull(a), nb = c.isNull(b);
    // Nulls come before values, and two nulls compare equal.
    if (na || nb) return na && !nb;
    switch (c.storage()) {
      // Date-time values are compared by their integer storage.
      case MemStorage::Int: case MemStorage::DateTime: return c.intAt(a) < c.intAt(b);
      case MemStorage::Real: return c.realAt(a) < c.realAt(b);
      default: return c.rawAt(a) < c.rawAt(b);
    }
  };
  if (order == Qt::AscendingOrder) std::stable_sort(order_.begin(), order_.end(), less);
  else std::stable_sort(order_.begin(), order_.end(), [&less](qsizetype a, qsizetype b) { return less(b, a); });
  Q_EMIT layoutChanged();
}

}  // namespace vd::viewers
