/*
 * Holds a result as one typed MemColumn per field, with a cursor, eof/bof flags and a state among
 * Inactive, Browse, Edit and Insert. Back-ends append to the columns directly and finish with
 * EndLoad. While a CargaPorPartes is set, FilaCargada counts whole rows and EntregarParte swaps
 * the filled columns into a new dataset handed to the load, which AgregarFilas later joins onto
 * another dataset. Edits sit in buffer_, one value per column, and reach the columns only on Post,
 * which every navigation call runs first.
 */
#include "TMemDataSet.h"

#include "EDatabaseError.h"

#include <QStringList>
#include <algorithm>

namespace vd::data {

TMemDataSet::TMemDataSet() = default;
TMemDataSet::~TMemDataSet() = default;

// A duplicate name (compared case-insensitively) still gets its own field and column, but lookups
// by name keep finding the first one.
TField& TMemDataSet::AddField(const QString& name, TFieldType type, int size) {
  if (rows_ > 0)
    throw EDatabaseError(QStringLiteral("No se puede agregar el campo '%1' a un conjunto con filas").arg(name));
  const int position = static_cast<int>(fields_.size());
  fields_.push_back(std::make_unique<TField>(this, position, name, type, size));
  columns_.emplace_back(type);
  const QString key = name.toUpper();
  if (!index_.contains(key)) index_.insert(key, position);
  return *fields_.back();
}

void TMemDataSet::ClearFields() {
  fields_.clear();
  columns_.clear();
  index_.clear();
  rows_ = 0;
  cursor_ = 0;
  eof_ = bof_ = true;
  pendientes_ = 0;
}

TField* TMemDataSet::FindField(const QString& name) const {
  const auto it = index_.constFind(name.toUpper());
  return it == index_.constEnd() ? nullptr : fields_[*it].get();
}

TField& TMemDataSet::FieldByName(const QString& name) const {
  if (TField* field = FindField(name)) return *field;
  throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList TMemDataSet::FieldNames() const {
  QStringList names;
  for (const auto& field : fields_) names << field->FieldName();
  return names;
}

void TMemDataSet::Reserve(qsizetype rows) {
  for (auto& column : columns_) column.reserve(rows);
}

// With a part load, the rows left since the last part are handed over, and a result that never
// gave a part gives one so its fields reach the load; this dataset's rows_ is not changed. Without
// one, the row count is taken from the first column, so all columns must have been filled to the
// same length.
void TMemDataSet::EndLoad() {
  if (carga_) {
    if (pendientes_ > 0 || !entregoParte_) EntregarParte();
    state_ = State::Browse;
    First();
    return;
  }
  rows_ = columns_.empty() ? 0 : columns_.front().size();
  Squeeze();
  state_ = State::Browse;
  First();
}

void TMemDataSet::CopiarCampos(const TMemDataSet& de) {
  for (const auto& field : de.fields_) {
    TField& copia = AddField(field->FieldName(), field->DataType(), field->Size());
    if (field->DisplayLabel() != field->FieldName()) copia.SetDisplayLabel(field->DisplayLabel());
    copia.SetVisible(field->Visible());
  }
}

// After a cancel, the part in progress is still handed over once; every later call discards what
// was appended and hands nothing over.
void TMemDataSet::EntregarParte() {
  if (carga_->cancelada()) {
    if (cortadaTrasCancelar_) {  // rows after the cancel are not kept
      for (auto& column : columns_) column.clear();
      pendientes_ = 0;
      return;
    }
    cortadaTrasCancelar_ = true;
  }
  auto parte = std::make_unique<TMemDataSet>();
  parte->CopiarCampos(*this);
  // The columns' contents change places: the back-end goes on appending to the same
  // (now empty) columns.
  for (size_t i = 0; i < columns_.size(); ++i) std::swap(parte->columns_[i], columns_[i]);
  // A text column the result holds row by row (or that went so in this part) starts the
  // next part so too.
  const std::vector<bool> planas = carga_->columnasPlanas();
  for (size_t i = 0; i < columns_.size(); ++i) {
    if ((i < planas.size() && planas[i]) || !parte->columns_[i].diccionario()) columns_[i].dejarDiccionario();
  }
  // pendientes_ goes back to zero so the next part counts its own rows; entregoParte_ records that
  // at least one part has gone.
  parte->rows_ = pendientes_;
  parte->state_ = State::Browse;
  pendientes_ = 0;
  entregoParte_ = true;
  carga_->entregar(std::move(parte));
}

// Example: with pendientes_ 3 and a column holding 4 cells after a stop half way, that column
// loses its last cell so every column holds 3 rows before the hand-over. carga_ is cleared, so
// later FilaCargada calls hand nothing over.
void TMemDataSet::EntregarFilasCompletas() {
  if (!carga_) return;
  for (auto& column : columns_)
    while (column.size() > pendientes_) column.erase(column.size() - 1);
  if (pendientes_ > 0 || !entregoParte_) EntregarParte();
  carga_ = nullptr;
}

// The part's columns are moved in, so its rows_ is zeroed to match. First() runs only when this
// dataset was empty, so later parts do not reset a reader's cursor.
void TMemDataSet::AgregarFilas(TMemDataSet& parte) {
  if (fields_.empty() && rows_ == 0) CopiarCampos(parte);
  if (parte.columns_.size() != columns_.size())
    throw EDatabaseError(QStringLiteral("Una parte del resultado no tiene los campos del resultado"));
  const bool vacio = rows_ == 0;
  for (size_t i = 0; i < columns_.size(); ++i) columns_[i].anexar(std::move(parte.columns_[i]));
  rows_ += parte.rows_;
  parte.rows_ = 0;
  if (state_ == State::Inactive) state_ = State::Browse;
  if (vacio) First();
}

void TMemDataSet::Squeeze() {
  for (auto& column : columns_) column.shrink();
}

void TMemDataSet::Open() {
  state_ = State::Browse;
  First();
}

void TMemDataSet::Close() {
  ClearFields();
  buffer_.clear();
  state_ = State::Inactive;
}

void TMemDataSet::EmptyDataSet() {
  for (auto& column : columns_) column.clear();
  rows_ = 0;
  buffer_.clear();
  if (state_ != State::Inactive) state_ = State::Browse;
  First();
}

// recNo counts from 1 and is clamped: 0 goes to the first row, 100 in 10 rows to the last.
void TMemDataSet::SetRecNo(qsizetype recNo) {
  if (rows_ == 0) return;
  cursor_ = std::clamp<qsizetype>(recNo - 1, 0, rows_ - 1);
  eof_ = bof_ = false;
}

void TMemDataSet::First() {
  // Pending edits are posted before moving, here and in Last, Next and Prior.
  if (state_ == State::Edit || state_ == State::Insert) Post();
  cursor_ = 0;
  bof_ = true;
  eof_ = (rows_ == 0);
}

void TMemDataSet::Last() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  cursor_ = rows_ > 0 ? rows_ - 1 : 0;
  eof_ = true;
  bof_ = (rows_ == 0);
}

void TMemDataSet::Next() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  bof_ = false;
  // On the last row the cursor stays and eof_ is set, so a loop on Eof reads the last row once.
  if (cursor_ + 1 < rows_)
    ++cursor_;
  else
    eof_ = true;
}

void TMemDataSet::Prior() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
  eof_ = false;
  if (cursor_ > 0)
    --cursor_;
  else
    bof_ = true;
}

// Steps one row at a time, each step posting like Next and Prior, and stops early at eof or bof.
void TMemDataSet::MoveBy(qsizetype distance) {
  for (; distance > 0 && !eof_; --distance) Next();
  for (; distance < 0 && !bof_; ++distance) Prior();
}

void TMemDataSet::requireActive() const {
  if (state_ == State::Inactive)
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TMemDataSet::Edit() {
  requireActive();
  if (state_ == State::Edit || state_ == State::Insert) return;
  // Editing an empty dataset starts an insert instead.
  if (rows_ == 0) {
    Append();
    return;
  }
  // The buffer starts as a copy of the current row, so fields left untouched are written back
  // unchanged on Post.
  buffer_.assign(columns_.size(), QVariant());
  for (size_t c = 0; c < columns_.size(); ++c) buffer_[c] = columns_[c].variantAt(cursor_);
  state_ = State::Edit;
}

void TMemDataSet::Append() {
  requireActive();
  if (state_ == State::Edit || state_ == State::Insert) Post();
  buffer_.assign(columns_.size(), QVariant());
  state_ = State::Insert;
  eof_ = bof_ = false;
}

void TMemDataSet::Post() {
  if (state_ == State::Insert) {
    for (size_t c = 0; c < columns_.size(); ++c) {
      // A null buffer value, a field never set included, is appended as a null cell.
      if (buffer_[c].isNull())
        columns_[c].appendNull();
      else
        columns_[c].appendVariant(buffer_[c]);
    }
    ++rows_;
    // An inserted row always goes at the end, whichever row the cursor was on, and the cursor
    // moves onto it.
    cursor_ = rows_ - 1;
  } else if (state_ == State::Edit) {
    for (size_t c = 0; c < columns_.size(); ++c) columns_[c].set(cursor_, buffer_[c]);
  } else {
    return;
  }
  buffer_.clear();
  state_ = State::Browse;
  eof_ = bof_ = false;
}

void TMemDataSet::Cancel() {
  if (state_ == State::Edit || state_ == State::Insert) {
    buffer_.clear();
    state_ = State::Browse;
    // Cancelling an insert leaves the cursor where it was.
    eof_ = bof_ = (rows_ == 0);
  }
}

void TMemDataSet::Delete() {
  requireActive();
  // In insert state only the unsaved row is dropped.
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  if (rows_ == 0) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  buffer_.clear();
  state_ = State::Browse;
  for (auto& column : columns_) column.erase(cursor_);
  --rows_;
  // Deleting the last row moves the cursor back: 3 rows with the cursor on index 2 leave 2 rows
  // and the cursor on index 1.
  if (cursor_ >= rows_ && cursor_ > 0) --cursor_;
  eof_ = bof_ = (rows_ == 0);
}

QVariant TMemDataSet::ValueAt(qsizetype row, int column) const { return columns_[column].variantAt(row); }

bool TMemDataSet::IsNullAt(qsizetype row, int column) const { return columns_[column].isNull(row); }

QVariant TMemDataSet::CurrentValue(int column) const {
  // While editing, reads come from the buffer, so a field shows its unsaved value.
  if (state_ == State::Edit || state_ == State::Insert) return buffer_[column];
  if (rows_ == 0 || state_ == State::Inactive) return QVariant();
  return columns_[column].variantAt(cursor_);
}

void TMemDataSet::SetCurrentValue(int column, const QVariant& value) {
  if (state_ != State::Edit && state_ != State::Insert)
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
  buffer_[column] = value;
}

// Sums what each column reports; the edit buffer and the fields are not counted.
qsizetype TMemDataSet::MemoryBytes() const {
  qsizetype total = 0;
  for (const auto& column : columns_) total += column.memoryBytes();
  return total;
}

}  // namespace vd::data
