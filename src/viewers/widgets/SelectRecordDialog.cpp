/*
 * Runs a caller-given SQL statement on data source idOrigenDatos, with each @Buscar replaced by
 * the typed text, and shows the rows in a read-only grid. The first run happens on the first show.
 * Later runs come from the Buscar button or Enter in the search box, and activating a row accepts.
 * The dialog owns the query through query_, and the model reads the query's dataset directly.
 * IdSeleccionado reads the current row's Id from that dataset, with 0 meaning none.
 */
#include "SelectRecordDialog.h"

#include "app/widgets/ErrorReport.h"
#include "data/SqlDialect.h"
#include "data/TvdQuery.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/GridView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <QVBoxLayout>

namespace vd::viewers {

SelectRecordDialog::SelectRecordDialog(vd::data::Process& process, int idOrigenDatos, const QString& sentencia,
                                       QWidget* parent)
    : QDialog(parent), query_(std::make_unique<vd::data::TvdQuery>(process)), sentencia_(sentencia) {
  setObjectName(QStringLiteral("FrmFormularioSeleccionar"));
  setWindowTitle(QStringLiteral("Seleccionar"));
  setSizeGripEnabled(true);
  query_->EstablecerConexion(idOrigenDatos);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Buscar"), this));
  buscar_ = new QLineEdit(this);
  buscar_->setObjectName(QStringLiteral("edtBuscar"));
  // What is typed goes in upper case, as the searched codes are kept.
  connect(buscar_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText moves the cursor to the end; restoring it lets typing in the middle continue in
    // place.
    const int cursor = buscar_->cursorPosition();
    buscar_->setText(text.toUpper());
    buscar_->setCursorPosition(cursor);
  });
  row->addWidget(buscar_, 1);
  auto* buscar = new QPushButton(QStringLiteral("Buscar"), this);
  buscar->setAutoDefault(false);
  row->addWidget(buscar);
  layout->addLayout(row);
  model_ = new GridModel(this);
  view_ = new GridView(this);
  view_->setModel(model_);
  view_->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(view_, 1);
  auto* buttons = new QDialogButtonBox(this);
  // With no auto-default button, Enter in the search box only runs the search and does not also
  // accept the dialog.
  buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setAutoDefault(false);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setAutoDefault(false);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // SQL errors are shown by reportErrors instead of escaping the slot.
  const auto search = [this] { vd::app::reportErrors(this, [this] { Buscar(); }); };
  connect(buscar, &QPushButton::clicked, this, search);
  connect(buscar_, &QLineEdit::returnPressed, this, search);
  connect(view_, &GridView::rowActivated, this, &QDialog::accept);
  resize(760, 480);
}

SelectRecordDialog::~SelectRecordDialog() = default;

QString SelectRecordDialog::sentenciaPara(const QString& sentencia, const QString& buscar,
                                          const QString& tipoBaseDatos) {
  // Compiled once. The match ignores case, so "@buscar" also matches, and replace() substitutes
  // every occurrence.
  static const QRegularExpression marker(QStringLiteral("@Buscar"), QRegularExpression::CaseInsensitiveOption);
  // The text is data: its quotes are doubled for the quoted text it stands in.
  QString result = sentencia;
  // Trimmed first, so "  O'BRIEN " in LIKE '@Buscar%' becomes LIKE 'O''BRIEN%'.
  result.replace(marker, vd::data::dialect::escapeText(tipoBaseDatos, buscar.trimmed()));
  return result;
}

void SelectRecordDialog::Buscar() {
  // The model is detached before the query closes, so it never reads a closing dataset. If Open
  // throws, the grid stays empty.
  model_->setDataSet(nullptr);
  query_->Close();
  query_->SetSQL(sentenciaPara(sentencia_, buscar_->text(), query_->TipoBaseDatos()));
  query_->Open();
  model_->setDataSet(&query_->DataSet());
  view_->applyColumnsFromModel();
  view_->bestFitAll();
  // Making the first row current lets "Aceptar" return an Id without a click.
  if (model_->rowCount() > 0) view_->view()->setCurrentIndex(model_->index(0, 0));
}

int SelectRecordDialog::IdSeleccionado() const {
  // Inactive before any search runs, or after a failed one, so the result is 0.
  if (!query_->DataSet().Active()) return 0;
  const vd::data::TField* id = query_->DataSet().FindField(QStringLiteral("Id"));
  const qsizetype row = model_->sourceRowOfIndex(view_->view()->currentIndex());
  // A missing Id column or no current row gives 0, as does a null Id below.
  if (!id || row < 0) return 0;
  const vd::data::MemColumn& column = query_->DataSet().Column(id->Index());
  return column.isNull(row) ? 0 : int(column.intAt(row));
}

void SelectRecordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // showEvent fires each time the dialog is shown; only the first show runs the search.
  if (shown_) return;
  shown_ = true;
  vd::app::reportErrors(this, [this] { Buscar(); });
}

}  // namespace vd::viewers
