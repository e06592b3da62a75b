#pragma once

#include "FieldType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vd::data {

class TMemDataSet;

// One column of a dataset as seen at the dataset's current row. Reading follows the
// cursor; writing is allowed while the dataset is in edit or insert state.
class TField {
 public:
  TField(TMemDataSet* dataSet, int index, QString name, TFieldType type, int size);

  const QString& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  int Size() const { return size_; }
  int Index() const { return index_; }
  QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
  void SetDisplayLabel(const QString& label) { label_ = label; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsBlob() const;

  bool IsNull() const;
  QVariant Value() const;
  QString AsString() const;
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  bool AsBoolean() const;
  QDateTime AsDateTime() const;
  QByteArray AsBytes() const;

  void SetValue(const QVariant& value);
  void SetAsString(const QString& value) { SetValue(value); }
  void SetAsInteger(qint64 value) { SetValue(value); }
  void SetAsFloat(double value) { SetValue(value); }
  void SetAsBoolean(bool value) { SetValue(value); }
  void SetAsDateTime(const QDateTime& value) { SetValue(value); }
  void Clear() { SetValue(QVariant()); }

 private:
  TMemDataSet* dataSet_;
  int index_;
  QString name_;
  TFieldType type_;
  int size_;
  QString label_;
  bool visible_ = true;
};

}  // namespace vd::data
