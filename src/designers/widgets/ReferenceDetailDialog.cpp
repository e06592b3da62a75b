/*
 * Edits where a field takes its values from: a combo of active table definitions on the "Tabla"
 * page, or an editable grid of number and text choices on the "Lista" page. Both combos are filled
 * by querying through process_ while the dialog is built. SetTipoReferencia must come before
 * SetDatos, because parsing the detail uses the type already set. Datos rebuilds a ReferenciaCampo
 * from whichever page the type selects and returns its XML. The CRM box works in three steps:
 * "Cargar" fetches the list names of the chosen source, choosing a name shows that list's choices,
 * and "Transferir" appends them to the field's grid through agregarOpcion.
 */
#include "ReferenceDetailDialog.h"

#include "designers/ListasCrm.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/DialogButtons.h"
#include "app/widgets/ErrorReport.h"
#include "data/DefinicionTabla.h"
#include "data/TvdQuery.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vd::designers {

ReferenceDetailDialog::ReferenceDetailDialog(vd::data::Process& process, QWidget* parent)
    : QDialog(parent), process_(process) {
  setObjectName(QStringLiteral("FrmManTabla03"));
  setWindowTitle(QStringLiteral("Detalle de Referencia"));
  auto* layout = new QVBoxLayout(this);
  paginas_ = new QTabWidget(this);
  layout->addWidget(paginas_, 1);

  auto* paginaTabla = new QWidget(paginas_);
  auto* tablaLayout = new QVBoxLayout(paginaTabla);
  tablas_ = new QComboBox(paginaTabla);
  tablas_->setObjectName(QStringLiteral("cmbTabla"));
  tablaLayout->addWidget(tablas_);
  tablaLayout->addStretch(1);
  paginas_->addTab(paginaTabla, QStringLiteral("Tabla"));
  // A blank first item with Id 0 lets no table be chosen; an empty table name from SetDatos
  // matches it through findText.
  tablas_->addItem(QString(), 0);
  agregarFilasActivas(tablas_, QStringLiteral("tabla"));

  auto* paginaLista = new QWidget(paginas_);
  auto* listaLayout = new QVBoxLayout(paginaLista);
  opciones_ = new QTableWidget(0, 2, paginaLista);
  opciones_->setObjectName(QStringLiteral("grdOpciones"));
  opciones_->setHorizontalHeaderLabels({QStringLiteral("Valor_numerico"), QStringLiteral("Valor_texto")});
  opciones_->horizontalHeader()->setStretchLastSection(true);
  opciones_->verticalHeader()->setVisible(false);
  listaLayout->addWidget(opciones_, 2);
  auto* botones = new QHBoxLayout;
  auto* agregar = new QPushButton(QStringLiteral("A&gregar"), paginaLista);
  auto* eliminar = new QPushButton(QStringLiteral("&Eliminar"), paginaLista);
  botones->addWidget(agregar);
  botones->addWidget(eliminar);
  botones->addStretch(1);
  listaLayout->addLayout(botones);
  listaLayout->addWidget(crearCopiaCrm(paginaLista), 1);
  // A new choice starts as number 0 with empty text, and its text cell becomes current.
  connect(agregar, &QPushButton::clicked, this, [this] { agregarOpcion(0, QString()); });
  connect(eliminar, &QPushButton::clicked, this, [this] {
    // currentRow() is -1 when no cell is current, so the button then does nothing.
    if (opciones_->currentRow() >= 0) opciones_->removeRow(opciones_->currentRow());
  });
  paginas_->addTab(paginaLista, QStringLiteral("Lista"));

  auto* buttons = vd::app::botonesAceptarCancelar(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(520, 600);
}

void ReferenceDetailDialog::SetTipoReferencia(int tipo) {
  tipo_ = tipo;
  // Only type 2 shows the "Lista" page (index 1); 0, 1 or any other value shows "Tabla". The value
  // is stored as given.
  paginas_->setCurrentIndex(tipo == 2 ? 1 : 0);
}

void ReferenceDetailDialog::agregarOpcion(int valor, const QString& texto) {
  const int fila = opciones_->rowCount();
  opciones_->insertRow(fila);
  auto* numero = new QTableWidgetItem;
  numero->setData(Qt::EditRole, valor);
  opciones_->setItem(fila, 0, numero);
  // Texts are cut to 100 characters here, the same limit Datos applies.
  opciones_->setItem(fila, 1, new QTableWidgetItem(texto.left(100)));
  opciones_->setCurrentCell(fila, 1);
}

void ReferenceDetailDialog::SetDatos(const QString& detalle) {
  // The parse receives tipo_, the type set before this call, so the caller must set the type
  // first.
  const vd::data::ReferenciaCampo r = vd::data::ReferenciaCampo::leerDetalle(tipo_, detalle);
  // The type is taken from the detail only when it holds a <REFERENCIA> tag (any case) and parses
  // to a nonzero type; otherwise the earlier type stands.
  if (detalle.contains(QLatin1String("<REFERENCIA>"), Qt::CaseInsensitive) && r.tipo != 0) SetTipoReferencia(r.tipo);
  const int i = tablas_->findText(r.tabla);
  if (i >= 0) {
    tablas_->setCurrentIndex(i);
  } else if (!r.tabla.isEmpty()) {
    tablas_->addItem(r.tabla, 0);  // a table no longer defined stays as it was named
    tablas_->setCurrentIndex(tablas_->count() - 1);
  }
  // The grid is emptied first, so calling SetDatos twice does not pile up choices.
  opciones_->setRowCount(0);
  for (const auto& o : r.opciones) agregarOpcion(o.valor, o.texto);
}

QString ReferenceDetailDialog::Datos() const {
  vd::data::ReferenciaCampo r;
  r.tipo = tipo_;
  // Type 1 keeps only the table and type 2 only the choices; any other type writes neither, so the
  // page that is not selected never leaks into the XML.
  if (tipo_ == 1) r.tabla = tablas_->currentText();
  if (tipo_ == 2)
    for (int f = 0; f < opciones_->rowCount(); ++f) {
      // A missing cell reads as number 0 or empty text rather than failing.
      const QTableWidgetItem* numero = opciones_->item(f, 0);
      const QTableWidgetItem* texto = opciones_->item(f, 1);
      r.opciones << vd::data::ReferenciaCampo::Opcion{numero ? numero->data(Qt::EditRole).toInt() : 0,
                                                      texto ? texto->text().left(100) : QString()};
    }
  return r.detalleXml();
}

QWidget* ReferenceDetailDialog::crearCopiaCrm(QWidget* parent) {
  auto* caja = new QGroupBox(QStringLiteral("Copiar una lista del CRM"), parent);
  auto* layout = new QVBoxLayout(caja);
  auto* fila = new QHBoxLayout;
  origenCrm_ = new QComboBox(caja);
  origenCrm_->setObjectName(QStringLiteral("cmbOrigenCrm"));
  origenCrm_->setToolTip(QStringLiteral("El origen de datos de la base del CRM"));
  origenCrm_->addItem(QString(), 0);
  agregarFilasActivas(origenCrm_, QStringLiteral("origen_dato"));
  // The configured source is found by its Id; when it is absent, findData gives -1 and qMax turns
  // that into 0, the blank item.
  origenCrm_->setCurrentIndex(qMax(0, origenCrm_->findData(ListasCrm::origenConfigurado())));
  auto* cargar = new QPushButton(QStringLiteral("&Cargar"), caja);
  cargar->setObjectName(QStringLiteral("btnCargar"));
  listasCrm_ = new QComboBox(caja);
  listasCrm_->setObjectName(QStringLiteral("cmbListasCrm"));
  listasCrm_->setMinimumContentsLength(16);
  fila->addWidget(new QLabel(QStringLiteral("Origen"), caja));
  fila->addWidget(origenCrm_, 1);
  fila->addWidget(cargar);
  fila->addWidget(listasCrm_, 1);
  layout->addLayout(fila);
  opcionesCrm_ = new QTableWidget(0, 2, caja);
  opcionesCrm_->setObjectName(QStringLiteral("grdOpcionesCrm"));
  opcionesCrm_->setHorizontalHeaderLabels({QStringLiteral("Ordinal"), QStringLiteral("Rn_descriptor")});
  opcionesCrm_->horizontalHeader()->setStretchLastSection(true);
  opcionesCrm_->verticalHeader()->setVisible(false);
  opcionesCrm_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(opcionesCrm_, 1);
  auto* transferir = new QPushButton(QStringLiteral("&Transferir"), caja);
  transferir->setObjectName(QStringLiteral("btnTransferir"));
  auto* abajo = new QHBoxLayout;
  abajo->addStretch(1);
  abajo->addWidget(transferir);
  layout->addLayout(abajo);
  connect(cargar, &QPushButton::clicked, this, &ReferenceDetailDialog::CargarListasCrm);
  // textActivated fires only on a user's choice, not on clear or addItems, which is why
  // CargarListasCrm shows the first list itself.
  connect(listasCrm_, &QComboBox::textActivated, this, &ReferenceDetailDialog::mostrarListaCrm);
  connect(transferir, &QPushButton::clicked, this, &ReferenceDetailDialog::TransferirListaCrm);
  return caja;
}

// The active rows of a metadata table, by name, each carrying its Id.
void ReferenceDetailDialog::agregarFilasActivas(QComboBox* combo, const QString& tabla) {
  // Reads Id and Nombre of the rows whose vd_Estado is 1, ordered by Nombre; each row becomes an
  // item showing Nombre and carrying Id as data.
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(1);
  q.SetTableName(tabla);
  q.AddField(QStringLiteral("Id"));
  q.AddField(QStringLiteral("Nombre"));
  q.AddFilter(QStringLiteral("vd_Estado"), qint32(1));
  q.AddOrderBy(QStringLiteral("Nombre"));
  q.Open();
  for (; !q.Eof(); q.Next())
    combo->addItem(q.FieldByName(QStringLiteral("Nombre")).AsString(), q.FieldByName(QStringLiteral("Id")).AsInteger());
}

void ReferenceDetailDialog::CargarListasCrm() {
  const int origen = origenCrm_->currentData().toInt();
  // Id 0 is the blank item, so no source has been chosen yet.
  if (origen <= 0) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("Elija el origen de datos de la base del CRM."));
    return;
  }
  const vd::app::BusyCursor espera;
  QStringList nombres;
  // reportErrors returns false when the fetch failed; the source is then not remembered and the
  // list combo keeps its old names.
  if (!vd::app::reportErrors(this, [&] { nombres = ListasCrm(process_, origen).nombres(); })) return;
  // The data source that answered is the one offered next time.
  QSettings().setValue(QLatin1String(ListasCrm::kAjuste), origen);
  listasCrm_->clear();
  listasCrm_->addItems(nombres);
  // With no names, mostrarListaCrm is not called and the choices grid keeps the previous list's
  // rows.
  if (!nombres.isEmpty()) mostrarListaCrm(nombres.first());
}

void ReferenceDetailDialog::mostrarListaCrm(const QString& nombre) {
  const vd::app::BusyCursor espera;
  QList<vd::data::ReferenciaCampo::Opcion> opciones;
  // The grid is emptied before the fetch, so a failed fetch leaves it empty.
  opcionesCrm_->setRowCount(0);
  if (!vd::app::reportErrors(
          this, [&] { opciones = ListasCrm(process_, origenCrm_->currentData().toInt()).opciones(nombre); }))
    return;
  for (const auto& o : opciones) {
    const int fila = opcionesCrm_->rowCount();
    opcionesCrm_->insertRow(fila);
    auto* numero = new QTableWidgetItem;
    numero->setData(Qt::EditRole, o.valor);
    opcionesCrm_->setItem(fila, 0, numero);
    opcionesCrm_->setItem(fila, 1, new QTableWidgetItem(o.texto));
  }
}

void ReferenceDetailDialog::TransferirListaCrm() {
  // Every shown CRM row is appended, with no check against choices already in the grid;
  // agregarOpcion cuts each text to 100 characters.
  for (int f = 0; f < opcionesCrm_->rowCount(); ++f)
    agregarOpcion(opcionesCrm_->item(f, 0)->data(Qt::EditRole).toInt(), opcionesCrm_->item(f, 1)->text());
}

}  // namespace vd::designers
