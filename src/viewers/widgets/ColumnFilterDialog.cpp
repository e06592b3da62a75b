/*
 * Builds a two-page filter dialog for one grid column: a values page where distinct values are
 * ticked, and a condition page with an operator and up to two typed operands. The constructor
 * loads the distinct values and their display texts from the model once, keeps the ticks in
 * picked_ indexed like distinct_, and preloads whichever page matches the column's current
 * condition. fillList rebuilds the visible list from picked_ on every search change, and item
 * edits write back to picked_, so ticks survive filtering. accept turns the current page into
 * result_, staying open when an operand does not parse.
 */
#include "ColumnFilterDialog.h"

#include "app/InterfaceTexts.h"
#include "viewers/GridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vd::viewers {

namespace {
// The list shows at most this many values at once; the search reaches all of them.
constexpr int kShown = 5000;

using F = vd::app::InterfaceTexts::Frase;

// Maps a column's kind to the phrase used both as the operand placeholder and in the parse
// warning; Fecha and FechaHora share one hint, and any kind not listed falls back to UnTexto.
F kindHint(ValueKind kind) {
  switch (kind) {
    case ValueKind::Numero: return F::UnNumero;
    case ValueKind::Fecha:
    case ValueKind::FechaHora: return F::UnaFecha;
    case ValueKind::Hora: return F::UnaHora;
    case ValueKind::Logico: return F::SiONo;
    default: return F::UnTexto;
  }
}
}  // namespace

ColumnFilterDialog::ColumnFilterDialog(const GridModel& model, int column, QWidget* parent)
    : QDialog(parent), model_(model), column_(column) {
  setObjectName(QStringLiteral("FrmFiltroColumna"));
  setWindowTitle(frase(F::FiltrarColumna).arg(model.gridColumn(column).caption));
  // distinct_ and texts_ are treated as parallel lists: fillList walks texts_ and indexes
  // distinct_ and picked_ at the same position, so both must come back with the same order and
  // length.
  distinct_ = model.distinctValues(column);
  texts_ = model.distinctTexts(column);
  picked_.assign(size_t(distinct_.size()), false);
  // Only an EnLista condition restores ticks, each distinct value ticked when the stored list
  // contains it; a stored value that is no longer among the distinct values is not carried into
  // the next accept.
  const GridCondition* current = model.filter().conditionOf(column);
  if (current && current->op == FilterOp::EnLista)
    for (qsizetype i = 0; i < distinct_.size(); ++i) picked_[size_t(i)] = current->values.contains(distinct_[i]);

  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);

  auto* valuesPage = new QWidget(this);
  auto* valuesLayout = new QVBoxLayout(valuesPage);
  search_ = new QLineEdit(valuesPage);
  search_->setObjectName(QStringLiteral("edtBuscarValor"));
  search_->setPlaceholderText(frase(F::Buscar));
  search_->setClearButtonEnabled(true);
  all_ = new QCheckBox(frase(F::SeleccionarTodos), valuesPage);
  all_->setObjectName(QStringLiteral("chkTodos"));
  list_ = new QListWidget(valuesPage);
  list_->setObjectName(QStringLiteral("lstValores"));
  more_ = new QLabel(valuesPage);
  more_->setWordWrap(true);
  valuesLayout->addWidget(search_);
  valuesLayout->addWidget(all_);
  valuesLayout->addWidget(list_, 1);
  valuesLayout->addWidget(more_);
  tabs_->addTab(valuesPage, frase(F::PestanaValores));
  // Every keystroke rebuilds the items from scratch; the ticks live in picked_, so clearing the
  // items loses nothing.
  connect(search_, &QLineEdit::textChanged, this, [this] { fillList(); });
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // UserRole holds the item's index into distinct_, set in fillList, so a tick lands on the
    // right value whatever the search shows.
    picked_[size_t(item->data(Qt::UserRole).toInt())] = item->checkState() == Qt::Checked;
  });
  // "Select all" ticks or unticks the values the search shows.
  connect(all_, &QCheckBox::clicked, this, [this](bool checked) {
    // Each setCheckState fires itemChanged, whose handler updates picked_; values hidden by the
    // search or past kShown keep their ticks.
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  });

  auto* conditionPage = new QWidget(this);
  auto* form = new QFormLayout(conditionPage);
  op_ = new QComboBox(conditionPage);
  op_->setObjectName(QStringLiteral("cmbCondicion"));
  const QList<QPair<QString, FilterOp>> ops = {
      {frase(F::CondIgual), FilterOp::Igual},     {frase(F::CondDistinto), FilterOp::Distinto},
      {frase(F::CondMenor), FilterOp::Menor},     {frase(F::CondMenorIgual), FilterOp::MenorIgual},
      {frase(F::CondMayor), FilterOp::Mayor},     {frase(F::CondMayorIgual), FilterOp::MayorIgual},
      {frase(F::OpContiene), FilterOp::Contiene}, {frase(F::OpComienzaCon), FilterOp::ComienzaCon},
      {frase(F::OpEstaVacio), FilterOp::Vacio},   {frase(F::OpNoEstaVacio), FilterOp::NoVacio},
      {frase(F::OpEntre), FilterOp::Entre}};
  // The operator travels as the item's data, an int of FilterOp, which operationChanged, the
  // reopening code and accept read back.
  for (const auto& o : ops) op_->addItem(o.first, int(o.second));
  first_ = new QLineEdit(conditionPage);
  first_->setObjectName(QStringLiteral("edtValor1"));
  first_->setPlaceholderText(frase(kindHint(model.gridColumn(column).kind)));
  second_ = new QLineEdit(conditionPage);
  second_->setObjectName(QStringLiteral("edtValor2"));
  second_->setPlaceholderText(first_->placeholderText());
  form->addRow(frase(F::Condicion), op_);
  form->addRow(frase(F::Valor), first_);
  secondLabel_ = new QLabel(frase(F::Y), conditionPage);
  form->addRow(secondLabel_, second_);
  tabs_->addTab(conditionPage, frase(F::PestanaCondicion));
  connect(op_, &QComboBox::currentIndexChanged, this, [this] { operationChanged(); });

  // An existing condition opens on its own page, filled in as it stands.
  if (current && current->op != FilterOp::EnLista) {
    op_->setCurrentIndex(op_->findData(int(current->op)));
    // Operands read back as the user would type them.
    auto shown = [this](const QVariant& v) {
      if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
      if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
      if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
      if (v.typeId() == QMetaType::Bool) return frase(v.toBool() ? F::Si : F::No);
      return v.toString();
    };
    if (!current->values.isEmpty()) first_->setText(shown(current->values.value(0)));
    if (current->values.size() > 1) second_->setText(shown(current->values.value(1)));
    // Index 1 is the condition page, the second tab added.
    tabs_->setCurrentIndex(1);
  }
  // Called directly because setCurrentIndex emits nothing when the index stays at 0, as for a new
  // filter; this sets the operand boxes for the first operator.
  operationChanged();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(frase(F::Aceptar));
  buttons->button(QDialogButtonBox::Cancel)->setText(frase(F::Cancelar));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  // Runs last, once all_ and more_ exist, because fillList sets both.
  fillList();
  resize(380, 460);
  search_->setFocus();
}

QString ColumnFilterDialog::frase(vd::app::InterfaceTexts::Frase f) const {
  return vd::app::InterfaceTexts::frase(model_.interfaceTexts(), f);
}

void ColumnFilterDialog::fillList() {
  const QString needle = search_->text().trimmed();
  // Keeps itemChanged quiet while items are created and ticked, so the rebuild does not run the
  // handler that writes into picked_.
  QSignalBlocker block(list_);
  list_->clear();
  int matching = 0;
  bool allPicked = true;
  for (qsizetype i = 0; i < texts_.size(); ++i) {
    // A null value shows as the Vacio phrase, so the search finds it by that phrase rather than by
    // an empty text.
    const QString text = distinct_[i].isNull() ? frase(F::Vacio) : texts_[i];
    if (!needle.isEmpty() && !text.contains(needle, Qt::CaseInsensitive)) continue;
    // matching counts every hit, shown or not, so the label can give the total: with 7000 matches
    // only 5000 items are created and the label reports 5000 of 7000.
    if (++matching > kShown) continue;
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, int(i));
    item->setCheckState(picked_[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    allPicked = allPicked && picked_[size_t(i)];
  }
  // The select-all box shows ticked only when at least one item is shown and every shown one is
  // ticked; an empty search result leaves it unticked.
  all_->setChecked(list_->count() > 0 && allPicked);
  more_->setVisible(matching > kShown);
  more_->setText(frase(F::MasValores).arg(kShown).arg(matching));
}

void ColumnFilterDialog::operationChanged() {
  // The operand count drives the form: 0 disables the first box, 2 shows the second row with its
  // label.
  const int operands = GridFilter::operandCount(FilterOp(op_->currentData().toInt()));
  first_->setEnabled(operands != 0);
  secondLabel_->setVisible(operands == 2);
  second_->setVisible(operands == 2);
}

// Matches the displayed text, so a null answers to the Vacio phrase, and values filtered out by
// the search or beyond kShown cannot be reached; each match updates picked_ through itemChanged.
void ColumnFilterDialog::pick(const QString& text, bool picked) {
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->text() == text) list_->item(i)->setCheckState(picked ? Qt::Checked : Qt::Unchecked);
}

void ColumnFilterDialog::accept() {
  GridCondition condition;
  condition.column = column_;
  // Page 0 builds an EnLista from picked_ in distinct_ order; with nothing ticked result_ is left
  // empty, which clears the column's filter.
  if (tabs_->currentIndex() == 0) {
    condition.op = FilterOp::EnLista;
    for (size_t i = 0; i < picked_.size(); ++i)
      if (picked_[i]) condition.values << distinct_[qsizetype(i)];
    result_ = condition.values.isEmpty() ? std::nullopt : std::optional<GridCondition>(condition);
    QDialog::accept();
    return;
  }
  condition.op = FilterOp(op_->currentData().toInt());
  const ValueKind kind = model_.gridColumn(column_).kind;
  // Contiene and ComienzaCon look at the text the grid shows, whatever the column's kind.
  const bool asText = condition.op == FilterOp::Contiene || condition.op == FilterOp::ComienzaCon;
  const int operands = GridFilter::operandCount(condition.op);
  // Reads only as many boxes as operandCount gives: with 0 the loop ends at once, with 1 only
  // first_ is read.
  for (QLineEdit* edit : {first_, second_}) {
    if (condition.values.size() >= operands) break;
    const auto value = GridFilter::leerValor(edit->text(), asText ? ValueKind::Texto : kind, model_.locale());
    if (!value) {
      // The warning names the typed text and the column's kind (even when the value was read as
      // text), then focus returns to that box with its text selected and result_ stays untouched.
      QMessageBox::warning(this, windowTitle(), frase(F::NoEs).arg(edit->text(), frase(kindHint(kind))));
      edit->setFocus();
      edit->selectAll();
      return;
    }
    condition.values << *value;
  }
  // The condition page always yields a condition, even one with no operands.
  result_ = condition;
  QDialog::accept();
}

}  // namespace vd::viewers
