/*
 * Lays out a bar of navigator buttons above a read-only GridView fed by a GridModel, with an error
 * label below. setRows hands a dataset pointer to the model and keeps it. currentId maps the
 * view's current index back to a dataset row and reads that row's Id. The "Modificar" and
 * "Eliminar" buttons, and row activation, emit their signals only when currentId is not 0.
 * "Agregar" emits with no Id.
 */
#include "RelatedDatasetGrid.h"

#include "data/TMemDataSet.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace vd::viewers {

RelatedDatasetGrid::RelatedDatasetGrid(int idConjunto, bool agregar, bool modificar, bool eliminar, QWidget* parent)
    : QWidget(parent), idConjunto_(idConjunto), modificar_(modificar) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  // Each button stays hidden unless its right was granted. NoFocus keeps the keyboard in the grid,
  // which is also the widget's focus proxy.
  const auto button = [this, bar](const QString& text, QStyle::StandardPixmap icon, bool visible, const char* name) {
    auto* b = new QPushButton(style()->standardIcon(icon), text, this);
    b->setObjectName(QLatin1String(name));
    b->setVisible(visible);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
  };
  agregarBoton_ = button(QStringLiteral("Agregar"), QStyle::SP_FileIcon, agregar, "btnAgregar");
  modificarBoton_ = button(QStringLiteral("Modificar"), QStyle::SP_FileDialogDetailedView, modificar, "btnModificar");
  eliminarBoton_ = button(QStringLiteral("Eliminar"), QStyle::SP_TrashIcon, eliminar, "btnEliminar");
  bar->addStretch(1);
  layout->addLayout(bar);
  model_ = new GridModel(this);
  view_ = new GridView(this);
  view_->setModel(model_);
  view_->setGroupByAreaVisible(false);
  view_->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(view_, 1);
  error_ = new QLabel(this);
  error_->setWordWrap(true);
  error_->setStyleSheet(QStringLiteral("color:#b03a2e"));
  error_->hide();
  layout->addWidget(error_);
  setFocusProxy(view_->view());

  connect(agregarBoton_, &QPushButton::clicked, this, &RelatedDatasetGrid::agregar);
  connect(modificarBoton_, &QPushButton::clicked, this, [this] {
    // 0 means there is no current row, no Id column or a null Id, so no signal is sent.
    if (const int id = currentId()) Q_EMIT this->modificar(id);
  });
  connect(eliminarBoton_, &QPushButton::clicked, this, [this] {
    if (const int id = currentId()) Q_EMIT this->eliminar(id);
  });
  // Activation by double click or Enter opens the row only if modificar was granted at
  // construction, even though the button is hidden otherwise.
  connect(view_, &GridView::rowActivated, this, [this] {
    if (modificar_)
      if (const int id = currentId()) Q_EMIT this->modificar(id);
  });
}

void RelatedDatasetGrid::setFormats(const QHash<QString, QString>& formats) { model_->setFormatosColumnas(formats); }

void RelatedDatasetGrid::setRows(const vd::data::TMemDataSet* rows, const QString& error) {
  // The pointer is kept but not owned. The dataset must outlive its use here, or be replaced
  // through setRows(nullptr), because currentId reads it.
  rows_ = rows;
  model_->setDataSet(rows);
  // RecId never shows.
  for (int c = 0; rows && c < rows->FieldCount(); ++c)
    if (rows->Field(c).FieldName().compare(QLatin1String("RecId"), Qt::CaseInsensitive) == 0)
      model_->setColumnVisible(c, false);
  view_->applyColumnsFromModel();
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
  // Making the first row current lets "Modificar" act without a click first.
  if (model_->rowCount() > 0) view_->view()->setCurrentIndex(model_->index(0, 0));
}

int RelatedDatasetGrid::currentId() const {
  if (!rows_) return 0;
  const vd::data::TField* id = rows_->FindField(QStringLiteral("Id"));
  if (!id) return 0;
  // row is below 0 when the view has no current index.
  const qsizetype row = model_->sourceRowOfIndex(view_->view()->currentIndex());
  const vd::data::MemColumn& column = rows_->Column(id->Index());
  if (row < 0 || column.isNull(row)) return 0;
  return int(column.intAt(row));
}

int RelatedDatasetGrid::rowCount() const { return int(model_->dataRowCount()); }

void RelatedDatasetGrid::fitColumns() { view_->bestFitAll(); }

}  // namespace vd::viewers
