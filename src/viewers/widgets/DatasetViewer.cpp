#include "DatasetViewer.h"

#include "app/widgets/ErrorReport.h"
#include "viewers/DataSetTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vd::viewers {

namespace {
// The hourglass while a statement runs, restored on every path.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

DatasetViewer::DatasetViewer(vd::data::Process& process, QWidget* parent) : QWidget(parent), conjunto_(process) {
  setObjectName(QStringLiteral("FrmMostrarConjuntoDato"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);

  auto* bar = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Filtro"), this);
  label->setObjectName(QStringLiteral("lblFiltro"));
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("edtFiltro"));
  filter_->setPlaceholderText(QStringLiteral("Texto a buscar; Enter para actualizar"));
  filter_->setClearButtonEnabled(true);
  filter_->installEventFilter(this);
  label->setBuddy(filter_);
  auto* refresh = new QPushButton(QStringLiteral("&Actualizar"), this);
  refresh->setObjectName(QStringLiteral("btnActualizar"));
  connect(refresh, &QPushButton::clicked, this, [this] { vd::app::reportErrors(this, [this] { EjecutarConsulta(); }); });
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblFilas"));
  bar->addWidget(label);
  bar->addWidget(filter_, 1);
  bar->addWidget(refresh);
  bar->addWidget(status_);
  layout->addLayout(bar);

  model_ = new DataSetTableModel(this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("cxGrid1"));
  grid_->setModel(model_);
  grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // the statement's own order first
  grid_->horizontalHeader()->setResizeContentsPrecision(300);
  grid_->setSortingEnabled(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setAlternatingRowColors(true);
  grid_->horizontalHeader()->setSectionsMovable(true);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  grid_->verticalHeader()->setVisible(false);
  grid_->setVisible(false);  // hidden until a run succeeds
  layout->addWidget(grid_, 1);
}

DatasetViewer::~DatasetViewer() = default;

void DatasetViewer::SetActualId(int id) {
  BusyCursor busy;
  conjunto_.SetActualId(id);
  if (conjunto_.CargarInmediatamente()) EjecutarConsulta();
}

void DatasetViewer::EjecutarConsulta() {
  BusyCursor busy;
  grid_->setVisible(false);
  model_->setDataSet(nullptr);
  conjunto_.EjecutarConsulta(filter_->text());
  model_->setDataSet(&conjunto_.Query().DataSet());
  grid_->setVisible(true);
  grid_->resizeColumnsToContents();
  status_->setText(QStringLiteral("%L1 filas").arg(conjunto_.Query().RecordCount()));
}

void DatasetViewer::Actualizar() { EjecutarConsulta(); }

bool DatasetViewer::offers(vd::app::DocumentOperation operation) const {
  return operation == vd::app::DocumentOperation::Actualizar;
}

void DatasetViewer::perform(vd::app::DocumentOperation operation) {
  if (operation == vd::app::DocumentOperation::Actualizar) Actualizar();
}

bool DatasetViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filter_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      vd::app::reportErrors(this, [this] { Actualizar(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vd::viewers
