/*
 * Shows a cube's fields in an editable grid whose model is a CuboDisenador, plus two check boxes
 * for the grand totals that stay in step with that model both ways. Cells that offer choices get a
 * drop-down from FixedListDelegate, which reads the model's ListaRole. The caller loads the dialog
 * through SetActualId (stored mode) or SetCubo (on-screen mode). Either call enables "Aceptar"
 * only when PuedeAceptar allows it. On accept, a stored-mode dialog runs Grabar under reportErrors
 * and stays open if that fails.
 */
#include "CubeDesignerDialog.h"

#include "FixedListDelegate.h"
#include "app/widgets/ErrorReport.h"
#include "designers/CuboDisenador.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace vd::designers {

CubeDesignerDialog::CubeDesignerDialog(vd::data::Process& process, QWidget* parent)
    : QDialog(parent), disenador_(new CuboDisenador(process, this)) {
  setObjectName(QStringLiteral("FrmManCubo03"));
  setWindowTitle(QStringLiteral("Configurar Cubo"));
  auto* layout = new QVBoxLayout(this);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("grdCampos"));
  grid_->setModel(disenador_);
  // The delegate asks each cell for its choices under ListaRole; a cell that gives an empty list
  // keeps the default editor.
  grid_->setItemDelegate(new FixedListDelegate(CuboDisenador::ListaRole, grid_));
  // With every edit trigger, a single click or a keystroke opens the cell's editor without a
  // double click.
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setAlternatingRowColors(true);
  grid_->verticalHeader()->setVisible(false);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setHighlightSections(false);
  layout->addWidget(grid_, 1);

  auto* totales = new QHBoxLayout;
  totalFilas_ = new QCheckBox(QStringLiteral("Mostrar Total General &Filas"), this);
  totalFilas_->setObjectName(QStringLiteral("chkTotalGeneralFilas"));
  totalColumnas_ = new QCheckBox(QStringLiteral("Mostrar Total General C&olumnas"), this);
  totalColumnas_->setObjectName(QStringLiteral("chkTotalGeneralColumnas"));
  totales->addWidget(totalFilas_);
  totales->addWidget(totalColumnas_);
  totales->addStretch(1);
  layout->addLayout(totales);
  // The boxes push their state into the model, and the model's signal below pushes it back;
  // setChecked with an unchanged state emits no toggled, so the round trip stops after one pass.
  connect(totalFilas_, &QCheckBox::toggled, disenador_, &CuboDisenador::SetTotalGeneralFilas);
  connect(totalColumnas_, &QCheckBox::toggled, disenador_, &CuboDisenador::SetTotalGeneralColumnas);
  connect(disenador_, &CuboDisenador::totalesGeneralesCambiados, this, &CubeDesignerDialog::mostrarTotalesGenerales);
  // A reset brings new field names and lists, so the column widths are worked out again.
  connect(disenador_, &QAbstractItemModel::modelReset, this, &CubeDesignerDialog::ajustarColumnas);

  auto* buttons = new QDialogButtonBox(this);
  aceptar_ = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
  aceptar_->setObjectName(QStringLiteral("btnAceptar"));
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("btnCancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CubeDesignerDialog::aceptar);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Before any load, the boxes show the model's initial totals and "Aceptar" stays off until
  // SetActualId or SetCubo decides.
  mostrarTotalesGenerales();
  aceptar_->setEnabled(false);
  ajustarColumnas();
  resize(640, 420);
}

void CubeDesignerDialog::SetActualId(int id) {
  // Disabled first so that, if loading throws, the exception reaches the caller with the button
  // still off.
  aceptar_->setEnabled(false);
  disenador_->SetActualId(id);
  aceptar_->setEnabled(disenador_->PuedeAceptar());
}

int CubeDesignerDialog::ActualId() const { return disenador_->ActualId(); }

void CubeDesignerDialog::SetCubo(const std::vector<vd::viewers::PivotField>& campos, bool totalGeneralFilas,
                                 bool totalGeneralColumnas) {
  disenador_->SetCubo(campos, totalGeneralFilas, totalGeneralColumnas);
  aceptar_->setEnabled(disenador_->PuedeAceptar());
}

QString CubeDesignerDialog::Datos() const { return disenador_->Datos(); }
void CubeDesignerDialog::SetDatos(const QString& texto) { disenador_->SetDatos(texto); }

void CubeDesignerDialog::aceptar() {
  // Checked again here because the button box's accepted signal is the only path to accept; a
  // model that refuses leaves the dialog open.
  if (!disenador_->PuedeAceptar()) return;
  // On-screen mode stores nothing, and the caller reads the fields afterwards; in stored mode a
  // failed Grabar keeps the dialog open with the user's edits.
  if (!disenador_->EnPantalla() && !vd::app::reportErrors(this, [this] { disenador_->Grabar(); })) return;
  accept();
}

void CubeDesignerDialog::mostrarTotalesGenerales() {
  totalFilas_->setChecked(disenador_->TotalGeneralFilas());
  totalColumnas_->setChecked(disenador_->TotalGeneralColumnas());
}

// The names take what they need; the boxes and lists keep room for their header and choices.
void CubeDesignerDialog::ajustarColumnas() {
  QHeaderView* header = grid_->horizontalHeader();
  grid_->resizeColumnsToContents();
  const QFontMetrics metrics(font());
  // Widest choice plus 48 pixels, e.g. choices 30 and 52 pixels wide give 52 + 48 = 100.
  const auto anchoDeLista = [&metrics](const QStringList& lista) {
    int ancho = 0;
    for (const QString& s : lista) ancho = std::max(ancho, metrics.horizontalAdvance(s));
    return ancho + 48;  // the drop-down button and margins
  };
  const struct {
    int columna;
    int minimo;
  } anchos[] = {{CuboDisenador::Campo, 160},
                {CuboDisenador::Ubicacion, anchoDeLista(CuboDisenador::ubicaciones())},
                {CuboDisenador::Formato, 110},
                {CuboDisenador::TipoTotal, anchoDeLista(CuboDisenador::tiposDeTotal())}};
  // A column only grows: with content 120 wide and a minimum of 160 it becomes 160, and with
  // content 200 it stays 200.
  for (const auto& a : anchos) header->resizeSection(a.columna, std::max(header->sectionSize(a.columna), a.minimo));
  // The field-name column then takes whatever width the grid has left.
  header->setSectionResizeMode(CuboDisenador::Campo, QHeaderView::Stretch);
}

}  // namespace vd::designers
