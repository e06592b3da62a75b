#pragma once

#include "CargaPorPartes.h"
#include "MemColumn.h"
#include "TField.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace vd::data {

// The one row container of the client: back-ends fill it, viewers and scripts walk it
// with First/Next/Eof and FieldByName, forms edit it with Edit/Append/Post.
class TMemDataSet {
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  TMemDataSet();
  ~TMemDataSet();
  TMemDataSet(const TMemDataSet&) = delete;
  TMemDataSet& operator=(const TMemDataSet&) = delete;

  // Structure. Adding fields is allowed while the dataset holds no rows.
  TField& AddField(const QString& name, TFieldType type, int size = 0);
  void ClearFields();
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Field(int index) { return *fields_[index]; }
  const TField& Field(int index) const { return *fields_[index]; }
  TField* FindField(const QString& name) const;
  TField& FieldByName(const QString& name) const;  // EDatabaseError when unknown
  QStringList FieldNames() const;

  // Loading: rows go straight into the typed columns.
  MemColumn& Column(int index) { return columns_[index]; }
  const MemColumn& Column(int index) const { return columns_[index]; }
  void Reserve(qsizetype rows);
  void EndLoad();  // marks the rows appended column by column as complete
  void Squeeze();  // gives back the spare capacity of a finished result

  // Loading in parts (see CargaPorPartes): while one is set, the rows a back-end appends are
  // handed over as they come, and EndLoad hands over the last of them (also the fields of an
  // empty result). Back-ends call FilaCargada after each whole row.
  void SetCargaPorPartes(CargaPorPartes* carga) { carga_ = carga; }
  void FilaCargada() {
    if (carga_ && carga_->toca(++pendientes_)) EntregarParte();
  }
  // After a load that stopped half way: the whole rows not handed over yet go, a row the
  // back-end left half appended is dropped, and a result that never had a part gives its
  // fields.
  void EntregarFilasCompletas();
  // Appends the rows of a later part of the same result; the first part of a dataset without
  // fields also gives it the fields. The part is left empty.
  void AgregarFilas(TMemDataSet& parte);

  void Open();
  void Close();         // drops rows and fields
  void EmptyDataSet();  // drops the rows, keeps the fields
  bool Active() const { return state_ != State::Inactive; }
  State GetState() const { return state_; }

  // Navigation.
  qsizetype RecordCount() const { return rows_; }
  qsizetype RecNo() const { return rows_ == 0 ? 0 : cursor_ + 1; }  // from 1
  void SetRecNo(qsizetype recNo);
  qsizetype CurrentRow() const { return cursor_; }
  void First();
  void Last();
  void Next();
  void Prior();
  void MoveBy(qsizetype distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return rows_ == 0; }

  // Editing the current row.
  void Edit();
  void Append();
  void Insert() { Append(); }
  void Post();
  void Cancel();
  void Delete();

  // Cell access used by fields and by views that read many rows.
  QVariant ValueAt(qsizetype row, int column) const;
  bool IsNullAt(qsizetype row, int column) const;
  QVariant CurrentValue(int column) const;
  // The column cell under the cursor, or null when the row is being edited (its values
  // are then in the edit buffer) or there is no row.
  const MemColumn* CurrentCell(int column, qsizetype& row) const {
    if (state_ != State::Browse || rows_ == 0) return nullptr;
    row = cursor_;
    return &columns_[column];
  }
  void SetCurrentValue(int column, const QVariant& value);

  qsizetype MemoryBytes() const;

 private:
  void requireActive() const;
  void EntregarParte();
  void CopiarCampos(const TMemDataSet& de);
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<MemColumn> columns_;
  QHash<QString, int> index_;  // upper-case name -> position
  qsizetype rows_ = 0;
  qsizetype cursor_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  State state_ = State::Inactive;
  std::vector<QVariant> buffer_;  // the row being edited or inserted
  CargaPorPartes* carga_ = nullptr;
  qsizetype pendientes_ = 0;  // whole rows appended since the last part
  bool entregoParte_ = false;
  bool cortadaTrasCancelar_ = false;
};

}  // namespace vd::data
