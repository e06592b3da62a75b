/*
 * Hosts a workbook from planilla_ as tabs of SheetViews, with a cell-name label and a formula bar
 * above them, and performs the Grabar, Importar and Exportar document operations. mostrarLibro
 * rebuilds the tabs whenever a workbook is loaded or imported, after quitarHojas has torn the old
 * views down. Each model's alCambiar leads to cambiado, which marks the planilla modified and
 * refreshes the other sheets. Changes of tab and of current cell refill the formula bar through
 * mostrarCeldaActual. When set, Confirmar, ElegirArchivoParaAbrir and ElegirArchivoParaGuardar
 * take the place of the message box and the file dialogs.
 */
#include "viewers/widgets/SpreadsheetViewer.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/ErrorReport.h"
#include "viewers/libro/TextoCelda.h"
#include "viewers/widgets/SheetModel.h"
#include "viewers/widgets/SheetView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vd::viewers {

SpreadsheetViewer::SpreadsheetViewer(vd::data::Process& process, QWidget* parent)
    : QWidget(parent), planilla_(process) {
  setObjectName(QStringLiteral("FrmMostrarPlanilla"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* barra = new QHBoxLayout;
  barra->setContentsMargins(4, 4, 4, 0);
  nombreCelda_ = new QLabel(this);
  nombreCelda_->setMinimumWidth(70);
  nombreCelda_->setAlignment(Qt::AlignCenter);
  nombreCelda_->setFrameShape(QFrame::StyledPanel);
  formula_ = new QLineEdit(this);
  formula_->setObjectName(QStringLiteral("barraFormula"));
  formula_->setPlaceholderText(QStringLiteral("Valor o fórmula de la celda (=SUM(A1:A3))"));
  barra->addWidget(nombreCelda_);
  barra->addWidget(new QLabel(QStringLiteral("fx"), this));
  barra->addWidget(formula_, 1);
  layout->addLayout(barra);
  hojas_ = new QTabWidget(this);
  hojas_->setTabPosition(QTabWidget::South);
  hojas_->setDocumentMode(true);
  layout->addWidget(hojas_, 1);
  connect(formula_, &QLineEdit::returnPressed, this, &SpreadsheetViewer::escribirDesdeBarra);
  connect(hojas_, &QTabWidget::currentChanged, this, [this](int indice) {
    // The active tab is written to the workbook's hojaActiva; -1, which means no tabs, is not
    // stored.
    if (indice >= 0) planilla_.libro().hojaActiva = indice;
    mostrarCeldaActual();
  });
}

void SpreadsheetViewer::SetActualId(int id) {
  vd::app::BusyCursor espera;
  planilla_.SetActualId(id);
  mostrarLibro();
}

// The sheets' views go before the workbook they show (the viewer's members die before its
// child widgets would).
SpreadsheetViewer::~SpreadsheetViewer() { quitarHojas(); }

// The old sheets' models read a workbook that may be gone: nothing may ask them while they go.
void SpreadsheetViewer::quitarHojas() {
  // Blocking hojas_ keeps removeTab from emitting currentChanged, whose handler would read the old
  // sheets.
  const QSignalBlocker bloqueo(hojas_);
  for (int i = 0; i < hojas_->count(); ++i)
    if (auto* vista = qobject_cast<SheetView*>(hojas_->widget(i))) vista->selectionModel()->disconnect(this);
  while (hojas_->count() > 0) {
    QWidget* w = hojas_->widget(0);
    // removeTab does not delete the page, so it is deleted here, which also deletes the model
    // parented to it.
    hojas_->removeTab(0);
    delete w;
  }
}

void SpreadsheetViewer::mostrarLibro() {
  quitarHojas();
  Libro& libro = planilla_.libro();
  for (int i = 0; i < libro.hojas.size(); ++i) {
    auto* modelo = new SheetModel(libro, i);
    auto* vista = new SheetView(modelo, hojas_);
    // The view owns its model, so deleting the view in quitarHojas frees the model as well.
    modelo->setParent(vista);
    modelo->alCambiar = [this] { cambiado(); };
    connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SpreadsheetViewer::mostrarCeldaActual);
    hojas_->addTab(vista, libro.hojas[i].nombre);
  }
  // hojaActiva is clamped into the tab range, e.g. 5 with 3 sheets gives 2, and the chosen index
  // is written back.
  hojas_->setCurrentIndex(std::clamp(libro.hojaActiva, 0, std::max(0, hojas_->count() - 1)));
  libro.hojaActiva = hojas_->currentIndex();
  mostrarCeldaActual();
}

SheetView* SpreadsheetViewer::hojaActual() const { return qobject_cast<SheetView*>(hojas_->currentWidget()); }

void SpreadsheetViewer::mostrarCeldaActual() {
  SheetView* vista = hojaActual();
  const QModelIndex actual = vista ? vista->currentIndex() : QModelIndex();
  if (!actual.isValid()) {
    nombreCelda_->clear();
    formula_->clear();
    return;
  }
  nombreCelda_->setText(referencia::textoDeCelda(actual.row(), actual.column()));
  // EditRole gives the text to retype: the formula or the raw value.
  formula_->setText(actual.data(Qt::EditRole).toString());
}

void SpreadsheetViewer::escribirDesdeBarra() {
  SheetView* vista = hojaActual();
  if (!vista || !vista->currentIndex().isValid()) return;
  // The text takes the same path as typing in the cell, with its no-change check and the
  // recalculation.
  vista->model()->setData(vista->currentIndex(), formula_->text());
  // Focus returns to the grid so that keys move between cells again.
  vista->setFocus();
}

void SpreadsheetViewer::cambiado() {
  planilla_.marcarModificada();
  // A formula of another sheet may refer to what changed.
  for (int i = 0; i < hojas_->count(); ++i)
    if (auto* vista = qobject_cast<SheetView*>(hojas_->widget(i)); vista && vista != hojaActual())
      vista->sheetModel()->refrescar();
  mostrarCeldaActual();
}

bool SpreadsheetViewer::confirmar(const QString& pregunta) {
  // The Confirmar hook, when set, answers in place of the message box.
  if (Confirmar) return Confirmar(pregunta);
  return QMessageBox::question(this, windowTitle(), pregunta, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void SpreadsheetViewer::Grabar() {
  bool grabada = false;
  {
    vd::app::BusyCursor espera;
    // The busy cursor's scope ends before any message box is shown.
    grabada = planilla_.Grabar();
  }
  // A false result from Grabar means nothing was saved, which is reported here.
  if (!grabada)
    QMessageBox::information(this, QStringLiteral("Planilla"),
                             QStringLiteral("No hay planilla guardada que grabar: la planilla no se grabó."));
}

void SpreadsheetViewer::Importar() {
  const QString archivo = ElegirArchivoParaAbrir
                              ? ElegirArchivoParaAbrir()
                              : QFileDialog::getOpenFileName(
                                    this, QStringLiteral("Importar"), QString(),
                                    QStringLiteral("Archivos Excel (*.xlsx *.xls);;Archivos Excel XLSX "
                                                   "(*.xlsx);;Archivos Excel XLS (*.xls);;Todos los Archivos (*)"));
  if (archivo.isEmpty()) return;
  {
    vd::app::BusyCursor espera;
    planilla_.Importar(archivo);
  }
  mostrarLibro();
}

void SpreadsheetViewer::Exportar() {
  QString archivo = ElegirArchivoParaGuardar
                        ? ElegirArchivoParaGuardar()
                        : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), QString(),
                                                       QStringLiteral("Archivos Excel XLSX (*.xlsx)"), nullptr,
                                                       QFileDialog::DontConfirmOverwrite);
  if (archivo.isEmpty()) return;
  // ExportarComo gives the name the file is written to. Because the dialog does not confirm
  // overwriting, the question about an existing file is asked here, about that name.
  archivo = Planilla::ExportarComo(archivo);
  if (QFileInfo::exists(archivo) && !confirmar(QStringLiteral("El archivo ya existe. ¿Desea sobreescribirlo?"))) return;
  vd::app::BusyCursor espera;
  planilla_.Exportar(archivo);
}

bool SpreadsheetViewer::offers(vd::app::DocumentOperation operation) const {
  using Op = vd::app::DocumentOperation;
  // Only these three operations are offered; perform ignores any other.
  return operation == Op::Grabar || operation == Op::Importar || operation == Op::Exportar;
}

void SpreadsheetViewer::perform(vd::app::DocumentOperation operation) {
  using Op = vd::app::DocumentOperation;
  switch (operation) {
    case Op::Grabar: Grabar(); break;
    case Op::Importar: Importar(); break;
    case Op::Exportar: Exportar(); break;
    default: break;
  }
}

bool SpreadsheetViewer::canClose() {
  // A workbook without changes closes without asking.
  if (!planilla_.modificada()) return true;
  const auto respuesta =
      QMessageBox::question(this, QStringLiteral("Planilla"),
                            QStringLiteral("La planilla tiene cambios sin grabar. ¿Desea grabarlos antes de cerrarla?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (respuesta == QMessageBox::Cancel) return false;
  // Yes saves the workbook, and closing then depends on what reportErrors returns for the save.
  if (respuesta == QMessageBox::Yes) return vd::app::reportErrors(this, [this] { Grabar(); });
  return true;
}

}  // namespace vd::viewers
