#pragma once

#include "FieldType.h"
#include "PodBuffer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <string>
#include <string_view>
#include <vector>

namespace vd::data {

// How a column keeps its values: one typed vector per column instead of one object
// per cell, so a million rows cost little more than their raw bytes.
enum class MemStorage { Int, Real, Text, DateTime, Bytes };

MemStorage storageOf(TFieldType type);

// Date-times are kept as milliseconds of the naive (zone-less) date and time.
qint64 dateTimeToMs(const QDateTime& value);
QDateTime msToDateTime(qint64 ms);
qint64 dateToMs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

class MemColumn {
 public:
  explicit MemColumn(TFieldType type);

  MemStorage storage() const { return storage_; }
  TFieldType type() const { return type_; }
  qsizetype size() const { return static_cast<qsizetype>(nulls_.size()); }
  void reserve(qsizetype rows);
  void clear();
  void shrink();  // gives back spare capacity left by loading

  // Appending while a result is loaded.
  void appendNull();
  void appendInt(qint64 value);
  void appendReal(double value);
  void appendText(std::string_view utf8);
  void appendBytes(std::string_view bytes) { appendText(bytes); }
  void appendDateTimeMs(qint64 ms);
  void appendVariant(const QVariant& value);

  bool isNull(qsizetype row) const { return nulls_[row]; }
  qint64 intAt(qsizetype row) const;
  double realAt(qsizetype row) const;
  QString textAt(qsizetype row) const;
  std::string_view rawAt(qsizetype row) const;
  // The values themselves, for loops over a whole column: Int and DateTime columns give
  // intData, Real columns realData; null otherwise.
  const qint64* intData() const {
    return storage_ == MemStorage::Int || storage_ == MemStorage::DateTime ? ints_.data() : nullptr;
  }
  const double* realData() const { return storage_ == MemStorage::Real ? reals_.data() : nullptr; }
  QDateTime dateTimeAt(qsizetype row) const;
  QVariant variantAt(qsizetype row) const;

  void anexar(MemColumn&& parte);
  void set(qsizetype row, const QVariant& value);
  void erase(qsizetype row);
  void insertNullAt(qsizetype row);

  // Bytes held, for measuring what a result costs.
  qsizetype memoryBytes() const;

 private:
  void pushSlot();
  TFieldType type_;
  MemStorage storage_;
  std::vector<bool> nulls_;
  PodBuffer<qint64> ints_;  // Int and DateTime
  PodBuffer<double> reals_;
  PodBuffer<char> arena_;  // Text (UTF-8) and Bytes
  PodBuffer<quint64> offsets_;
  PodBuffer<quint32> lengths_;
};

}  // namespace vd::data
