#include "DatasetViewer.h"

#include "app/widgets/ErrorReport.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/GridView.h"
#include "viewers/widgets/FormChooserDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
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

  buttonPanel_ = new QWidget(this);
  buttonPanel_->setObjectName(QStringLiteral("pnlBotones"));
  auto* bar = new QHBoxLayout(buttonPanel_);
  bar->setContentsMargins(0, 0, 0, 0);
  auto button = [this, bar](const char* name, const QString& caption, auto action) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, [this, action] { vd::app::reportErrors(this, [this, action] { (this->*action)(); }); });
    bar->addWidget(b);
    return b;
  };
  button("btnAgregar", QStringLiteral("A&gregar"), &DatasetViewer::Agregar);
  button("btnModificar", QStringLiteral("&Modificar"), &DatasetViewer::Modificar);
  button("btnEliminar", QStringLiteral("&Eliminar"), &DatasetViewer::Eliminar);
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
  layout->addWidget(buttonPanel_);

  model_ = new GridModel(this);
  grid_ = new GridView(this);
  grid_->setModel(model_);
  grid_->setVisible(false);  // hidden until a run succeeds
  grid_->view()->installEventFilter(this);
  connect(grid_, &GridView::rowActivated, this, [this] { vd::app::reportErrors(this, [this] { Modificar(); }); });
  layout->addWidget(grid_, 1);
}

DatasetViewer::~DatasetViewer() = default;

void DatasetViewer::SetActualId(int id) {
  BusyCursor busy;
  conjunto_.SetActualId(id);
  buttonPanel_->setVisible(id != 3159);
  if (conjunto_.CargarInmediatamente()) EjecutarConsulta();
}

void DatasetViewer::EjecutarConsulta() {
  BusyCursor busy;
  grid_->setVisible(false);
  model_->setDataSet(nullptr);
  conjunto_.EjecutarConsulta(filter_->text());
  model_->setDataSet(&conjunto_.Query().DataSet());
  grid_->setVisible(true);
  grid_->applyColumnsFromModel();
  status_->setText(QStringLiteral("%L1 filas").arg(conjunto_.Query().RecordCount()));
}

void DatasetViewer::Actualizar() { EjecutarConsulta(); }

bool DatasetViewer::offers(vd::app::DocumentOperation operation) const {
  return operation == vd::app::DocumentOperation::Actualizar || operation == vd::app::DocumentOperation::Agregar;
}

void DatasetViewer::perform(vd::app::DocumentOperation operation) {
  if (operation == vd::app::DocumentOperation::Actualizar) Actualizar();
  if (operation == vd::app::DocumentOperation::Agregar) Agregar();
}

int DatasetViewer::currentRecordId() const {
  const auto* data = model_->dataSet();
  const qsizetype row = model_->sourceRowOfIndex(grid_->view()->currentIndex());
  if (!data || row < 0) return 0;
  const vd::data::TField* id = data->FindField(QStringLiteral("Id"));
  if (!id || data->Column(id->Index()).isNull(row)) return 0;
  return int(data->Column(id->Index()).intAt(row));
}

void DatasetViewer::Modificar() {
  const int id = currentRecordId();
  if (id == 0) return;
  if (SeleccionandoRegistro) {
    Q_EMIT registroSeleccionado(id);
    return;
  }
  MostrarFormulario(id);
}

void DatasetViewer::MostrarFormulario(int idRegistro) {
  if (conjunto_.IdTabla() == 0) return;
  FormChooser chooser;
  chooser.SetListaFormularios(conjunto_.ListaFormularios());
  chooser.SetIdTabla(conjunto_.Query().process(), conjunto_.IdTabla(), PermisoOtorgado);
  int form = 0;
  if (chooser.FormulariosDisponibles() == 1) {
    form = chooser.forms().first().id;
  } else if (ElegirFormulario) {
    form = ElegirFormulario(chooser);
  } else {
    FormChooserDialog dialog(chooser, this);
    if (dialog.exec() == QDialog::Accepted) form = dialog.IdFormulario();
  }
  if (form == 0) return;
  conjunto_.Query().process().parametros.setText(QStringLiteral("IdRegistro=%1").arg(idRegistro));
  if (CallBackPrincipal)
    CallBackPrincipal(QStringLiteral("Accion=MostrarFormulario;Tabla=%1;Id=%2;Disenando=%3;PaginaOrigen=%4")
                          .arg(QStringLiteral("formulario"))
                          .arg(form)
                          .arg(0)
                          .arg(TagPagina));
}

void DatasetViewer::Eliminar() {
  if (conjunto_.IdTabla() == 0) return;
  const QString question = QStringLiteral("¿Desea realmente eliminar este registro?");
  const bool yes = Confirmar ? Confirmar(question)
                             : QMessageBox::question(this, QStringLiteral("Vendimar"), question, QMessageBox::Yes | QMessageBox::No,
                                                     QMessageBox::No) == QMessageBox::Yes;
  if (yes) {
    const int id = currentRecordId();
    auto& process = conjunto_.Query().process();
    vd::data::TvdQuery tabla(process);
    tabla.EstablecerConexion(1);
    tabla.SetTableName(QStringLiteral("tabla"));
    tabla.AddField(QStringLiteral("Nombre"));
    tabla.AddField(QStringLiteral("Id_origen_dato"));
    tabla.AddFilter(QStringLiteral("Id"), qint32(conjunto_.IdTabla()));
    tabla.Open();
    if (!tabla.Eof()) {
      vd::data::TvdQuery borrar(process);
      borrar.EstablecerConexion(tabla.FieldByName(QStringLiteral("Id_origen_dato")).AsInteger());
      borrar.SetTableName(tabla.FieldByName(QStringLiteral("Nombre")).AsString());
      borrar.AddFilter(QStringLiteral("Id"), qint32(id));
      borrar.Delete();
    }
  }
  EjecutarConsulta();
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
