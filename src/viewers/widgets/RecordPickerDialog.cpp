/*
 * Builds a modal picker around a DatasetViewer set to select rows. The viewer's
 * registroSeleccionado signal is the only path that stores an Id and accepts the dialog. "Aceptar"
 * asks the viewer to act on its current row through Modificar, and any error is shown by
 * reportErrors. "Cancelar" rejects with id_ still 0.
 */
#include "RecordPickerDialog.h"

#include "app/widgets/ErrorReport.h"
#include "viewers/widgets/DatasetViewer.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::viewers {

RecordPickerDialog::RecordPickerDialog(vd::data::Process& process, const SharedFormRecords& compartidos, int idConjunto,
                                       QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FrmSeleccionarRegistro"));
  auto* layout = new QVBoxLayout(this);
  viewer_ = new DatasetViewer(process, compartidos, this);
  viewer_->SeleccionandoRegistro = true;
  // The Id is stored before accept(), so IdRegistro() already holds it when exec() returns.
  connect(viewer_, &DatasetViewer::registroSeleccionado, this, [this](int id) {
    id_ = id;
    accept();
  });
  layout->addWidget(viewer_, 1);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnAceptar"));
  auto* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancelar"));
  // "Aceptar" picks the current row, as a double click would; it does not close the dialog
  // on a row without an Id.
  connect(buttons, &QDialogButtonBox::accepted, this,
          [this] { vd::app::reportErrors(this, [this] { viewer_->Modificar(); }); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // With no default or auto-default button, QDialog has nothing to press on Enter, so Enter is
  // left to the viewer and does not accept the dialog with no Id.
  ok->setDefault(false);
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  // The title is read from the viewer only after it has been given the dataset.
  viewer_->SetActualId(idConjunto);
  setWindowTitle(viewer_->Nombre());
  resize(900, 560);
}

RecordPickerDialog::~RecordPickerDialog() = default;

}  // namespace vd::viewers
