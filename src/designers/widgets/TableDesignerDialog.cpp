/*
 * Edits a table definition's fields through a TablaDisenador model shown in a grid, along with
 * each field's reference type and detail, two descriptive expressions, and the
 * automatic-assignments tab. The model gets the table name at construction and loads a definition
 * in SetActualId, which also fills the expression fields. Reference details go through a
 * ReferenceDetailDialog and are written back to the model's row. Maintenance actions and saving
 * run inside reportErrors, and the dialog closes only when Grabar succeeds.
 */
#include "TableDesignerDialog.h"

#include "FixedListDelegate.h"
#include "ReferenceDetailDialog.h"
#include "app/widgets/DialogButtons.h"
#include "app/widgets/ErrorReport.h"
#include "designers/MantenimientoTabla.h"
#include "designers/TablaDisenador.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vd::designers {

TableDesignerDialog::TableDesignerDialog(vd::data::Process& process, const QString& tabla, QWidget* parent)
    : QDialog(parent), process_(process), disenador_(new TablaDisenador(process, this)) {
  setObjectName(QStringLiteral("FrmManTabla02"));
  setWindowTitle(QStringLiteral("Tabla"));
  disenador_->SetTabla(tabla);
  auto* layout = new QVBoxLayout(this);
  auto* paginas = new QTabWidget(this);
  layout->addWidget(paginas, 1);

  // Fields.
  auto* campos = new QWidget(paginas);
  auto* camposLayout = new QVBoxLayout(campos);
  grid_ = new QTableView(campos);
  grid_->setObjectName(QStringLiteral("grdCampos"));
  grid_->setModel(disenador_);
  grid_->setItemDelegate(new FixedListDelegate(TablaDisenador::ListaRole, grid_));
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setAlternatingRowColors(true);
  grid_->verticalHeader()->setVisible(false);
  // ClaveVisible gates both the key column and the three maintenance buttons added below.
  grid_->setColumnHidden(TablaDisenador::Clave, !disenador_->ClaveVisible());
  grid_->horizontalHeader()->setSectionResizeMode(TablaDisenador::Nombre, QHeaderView::Stretch);
  camposLayout->addWidget(grid_, 1);
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    // A double click on the reference column opens the detail; other columns edit in place under
    // AllEditTriggers.
    if (i.column() == TablaDisenador::Referencia) editarDetalleReferencia();
  });

  auto* botones = new QHBoxLayout;
  auto boton = [&](const QString& texto, const char* nombre) {
    auto* b = new QPushButton(texto, campos);
    b->setObjectName(QLatin1String(nombre));
    botones->addWidget(b);
    return b;
  };
  connect(boton(QStringLiteral("A&gregar"), "btnAgregar"), &QPushButton::clicked, this, [this] {
    disenador_->agregar();
    // The grid edits a cell as it becomes current: the new name is typed at once.
    grid_->setFocus();
    grid_->setCurrentIndex(disenador_->index(disenador_->rowCount() - 1, TablaDisenador::Nombre));
  });
  connect(boton(QStringLiteral("&Eliminar"), "btnEliminar"), &QPushButton::clicked, this,
          [this] { disenador_->eliminar(filaActual()); });
  auto* referencia = new QToolButton(campos);
  referencia->setObjectName(QStringLiteral("btnReferencia"));
  referencia->setText(QStringLiteral("&Referencia"));
  referencia->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(referencia);
  // The menu index is the reference type: 0 (the blank entry) for none, 1 for a table and 2 for a
  // list, matching ReferenceDetailDialog's types.
  const char* const tipos[] = {"  ", "Tabla", "Lista"};
  for (int t = 0; t < 3; ++t) menu->addAction(QLatin1String(tipos[t]), this, [this, t] { elegirTipoReferencia(t); });
  referencia->setMenu(menu);
  botones->addWidget(referencia);
  connect(boton(QStringLiteral("&Detalle..."), "btnDetalle"), &QPushButton::clicked, this,
          &TableDesignerDialog::editarDetalleReferencia);
  botones->addStretch(1);
  if (disenador_->ClaveVisible()) {
    connect(boton(QStringLiteral("&Sincronizar"), "btnSincronizar"), &QPushButton::clicked, this,
            &TableDesignerDialog::sincronizar);
    connect(boton(QStringLiteral("&Transformar a Formato Nuevo"), "btnTransformar"), &QPushButton::clicked, this,
            &TableDesignerDialog::transformar);
    connect(boton(QStringLiteral("Crear Triggers al &Modelo de Negocios"), "btnCrearTriggers"), &QPushButton::clicked,
            this, &TableDesignerDialog::crearTriggers);
  }
  camposLayout->addLayout(botones);
  auto* expresiones = new QFormLayout;
  descriptivo_ = new QLineEdit(campos);
  descriptivo_->setObjectName(QStringLiteral("txtCampoDescriptivo"));
  descriptivoLargo_ = new QLineEdit(campos);
  descriptivoLargo_->setObjectName(QStringLiteral("txtCampoDescriptivoLargo"));
  expresiones->addRow(QStringLiteral("Campo Descriptivo"), descriptivo_);
  expresiones->addRow(QStringLiteral("Campo Descriptivo Largo"), descriptivoLargo_);
  camposLayout->addLayout(expresiones);
  estado_ = new QLabel(campos);
  estado_->setObjectName(QStringLiteral("lblEstado"));
  camposLayout->addWidget(estado_);
  registro_ = new QPlainTextEdit(campos);
  registro_->setObjectName(QStringLiteral("txtRegistro"));
  registro_->setReadOnly(true);
  registro_->setMaximumHeight(80);
  // The log stays hidden until transformar shows it.
  registro_->setVisible(false);
  camposLayout->addWidget(registro_);
  paginas->addTab(campos, QStringLiteral("Campos"));

  // Automatic assignments.
  asignaciones_ = new QTableWidget(0, 3, paginas);
  asignaciones_->setObjectName(QStringLiteral("grdAsignaciones"));
  asignaciones_->setHorizontalHeaderLabels(
      {QStringLiteral("Tabla_origen"), QStringLiteral("Campo_origen"), QStringLiteral("Campo_destino")});
  asignaciones_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  asignaciones_->verticalHeader()->setVisible(false);
  paginas->addTab(asignaciones_, QStringLiteral("Asignaciones Automaticas"));
  // The assignments tab is rebuilt each time it is shown, so its destination choices follow the
  // fields as they now stand.
  connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) mostrarAsignaciones();
  });

  auto* buttons = vd::app::botonesAceptarCancelar(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TableDesignerDialog::aceptar);
  layout->addWidget(buttons);
  resize(820, 560);
}

void TableDesignerDialog::SetActualId(int id) {
  disenador_->SetActualId(id);
  descriptivo_->setText(disenador_->expresionDescriptiva);
  descriptivoLargo_->setText(disenador_->expresionDescriptivaLarga);
  grid_->resizeColumnsToContents();
  // The stretch mode for Nombre is set again after sizing the columns, so the name column still
  // takes the remaining width.
  grid_->horizontalHeader()->setSectionResizeMode(TablaDisenador::Nombre, QHeaderView::Stretch);
  // The first row's name becomes current, so the buttons act on a row right away.
  if (disenador_->rowCount() > 0) grid_->setCurrentIndex(disenador_->index(0, TablaDisenador::Nombre));
  if (!disenador_->NombreTabla().isEmpty()) setWindowTitle(QStringLiteral("Tabla - %1").arg(disenador_->NombreTabla()));
}

int TableDesignerDialog::filaActual() const {
  return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

void TableDesignerDialog::elegirTipoReferencia(int tipo) { disenador_->cambiarTipoReferencia(filaActual(), tipo); }

void TableDesignerDialog::editarDetalleReferencia() {
  const int fila = filaActual();
  if (fila < 0) return;
  const TablaDisenador::Fila& f = disenador_->filas()[fila];
  // Type 0 means no reference type has been chosen, so there is nothing to detail.
  if (f.idTipoReferencia == 0) {
    QMessageBox::information(this, windowTitle(),
                             QStringLiteral("Elija primero si el campo toma sus valores de una tabla o de una lista"));
    return;
  }
  ReferenceDetailDialog detalle(process_, this);
  // A detail that fails to load is reported, and the dialog still opens with whatever it managed
  // to read.
  vd::app::reportErrors(this, [&] {
    detalle.SetTipoReferencia(f.idTipoReferencia);
    detalle.SetDatos(f.detalleReferencia);
  });
  // The model's detail changes only when the dialog is accepted.
  if (detalle.exec() == QDialog::Accepted) disenador_->setDetalleReferencia(fila, detalle.Datos());
}

// The candidates with their destination, chosen among the fields as they are now.
void TableDesignerDialog::mostrarAsignaciones() {
  const QStringList destinos = disenador_->destinos();
  auto& lista = disenador_->asignaciones();
  asignaciones_->setRowCount(int(lista.size()));
  for (int f = 0; f < lista.size(); ++f) {
    auto* origen = new QTableWidgetItem(lista[f].tablaOrigen);
    origen->setFlags(origen->flags() & ~Qt::ItemIsEditable);
    auto* campo = new QTableWidgetItem(lista[f].campoOrigen);
    campo->setFlags(campo->flags() & ~Qt::ItemIsEditable);
    asignaciones_->setItem(f, 0, origen);
    asignaciones_->setItem(f, 1, campo);
    auto* destino = new QComboBox(asignaciones_);
    // The first destination is dropped and the rest are sorted case-insensitively; a blank first
    // item leaves the destination empty.
    QStringList ordenados = destinos.mid(1);
    ordenados.sort(Qt::CaseInsensitive);
    destino->addItem(QString());
    destino->addItems(ordenados);
    // The current text is set before the signal is connected, so this initial choice is not
    // written back; a name not in the list leaves the blank item selected.
    destino->setCurrentText(lista[f].campoDestino);
    connect(destino, &QComboBox::currentTextChanged, this,
            [this, f](const QString& texto) { disenador_->asignaciones()[f].campoDestino = texto; });
    asignaciones_->setCellWidget(f, 2, destino);
  }
}

void TableDesignerDialog::sincronizar() {
  QString mensaje;
  if (vd::app::reportErrors(this, [&] { mensaje = disenador_->sincronizar(); }))
    QMessageBox::information(this, windowTitle(), mensaje);
}

void TableDesignerDialog::transformar() {
  MantenimientoTabla mantenimiento(process_);
  int existentes = 0;
  if (!vd::app::reportErrors(this, [&] { existentes = mantenimiento.camposExistentes(disenador_->ActualId()); }))
    return;
  // The question is asked only when fields already exist, and Cancel is the default answer.
  if (existentes > 0 &&
      QMessageBox::question(this, windowTitle(), MantenimientoTabla::kPreguntaTransformar,
                            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
    return;
  registro_->clear();
  registro_->setVisible(true);
  vd::app::reportErrors(this, [&] {
    // Each field name the transformation reports is appended to the visible log.
    mantenimiento.transformar(disenador_->definicion(), disenador_->ActualId(),
                              [this](const QString& campo) { registro_->appendPlainText(campo); });
  });
}

void TableDesignerDialog::crearTriggers() {
  vd::app::reportErrors(this, [this] {
    MantenimientoTabla(process_).crearTriggers([this](const QString& m) {
      estado_->setText(m);
      // Events other than user input are processed, so the status label repaints during a long run
      // without accepting clicks.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  });
}

void TableDesignerDialog::aceptar() {
  disenador_->expresionDescriptiva = descriptivo_->text();
  disenador_->expresionDescriptivaLarga = descriptivoLargo_->text();
  // The dialog closes only when Grabar succeeded; on an error it stays open with the user's edits.
  if (vd::app::reportErrors(this, [this] { disenador_->Grabar(); })) accept();
}

}  // namespace vd::designers
