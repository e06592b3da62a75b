#pragma once

#include "DiccionarioTextos.h"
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

// A text column starts as a dictionary: a code per row and each distinct text once. While
// the column fills, the dictionary is given up for good (texts then kept row by row, as a
// binary column always is) once it stops paying: when a new text makes more than
// kEntradasSinJuicio entries and more entries than half the rows.
class MemColumn {
 public:
  // Entries a dictionary may take before it is weighed against the rows: a column whose
  // first rows are all different may still repeat them all afterwards.
  static constexpr quint32 kEntradasSinJuicio = 65536;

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
  // Text columns held as a dictionary: codigos gives each row's entry (null otherwise;
  // the code of a null row means nothing), numbered in the order the texts first came.
  // After edits some entries may be used by no row.
  bool diccionario() const { return diccionario_; }
  const quint32* codigos() const { return diccionario_ ? codes_.data() : nullptr; }
  quint32 entradas() const { return diccionario_ ? dict_.entradas() : 0; }
  std::string_view entrada(quint32 codigo) const { return dict_.entrada(codigo); }
  QDateTime dateTimeAt(qsizetype row) const;
  QVariant variantAt(qsizetype row) const;

  void set(qsizetype row, const QVariant& value);
  void erase(qsizetype row);
  void insertNullAt(qsizetype row);

  // Appends the rows of another column of the same type (a later part of the same result)
  // and leaves it empty. The rows read as if appended one by one.
  void anexar(MemColumn&& parte);
  // Gives up the dictionary for good: the texts are kept row by row from now on. A part's
  // column starts so when the result it joins already holds that column row by row.
  void dejarDiccionario();

  // Bytes held, for measuring what a result costs.
  qsizetype memoryBytes() const;

 private:
  void pushSlot();
  bool diccionarioSinProvecho() const;
  void appendCode(std::string_view utf8);
  void setText(qsizetype row, std::string_view utf8);
  void anexarDiccionario(const MemColumn& parte);
  void anexarPlano(const MemColumn& parte);
  TFieldType type_;
  MemStorage storage_;
  bool diccionario_ = false;
  std::vector<bool> nulls_;
  PodBuffer<qint64> ints_;  // Int and DateTime
  PodBuffer<double> reals_;
  PodBuffer<char> arena_;  // Text (UTF-8) kept row by row, and Bytes
  PodBuffer<quint64> offsets_;
  PodBuffer<quint32> lengths_;
  PodBuffer<quint32> codes_;  // Text held as a dictionary
  DiccionarioTextos dict_;
};

}  // namespace vd::data
