#include "ReferenceDetailDialog.h"

#include "app/widgets/DialogButtons.h"
#include "data/DefinicionTabla.h"
#include "data/TvdQuery.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vd::designers {

ReferenceDetailDialog::ReferenceDetailDialog(vd::data::Process& process, QWidget* parent) : QDialog(parent) {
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
  tablas_->addItem(QString(), 0);
  vd::data::TvdQuery q(process);
  q.EstablecerConexion(1);
  q.SetTableName(QStringLiteral("tabla"));
  q.AddField(QStringLiteral("Id"));
  q.AddField(QStringLiteral("Nombre"));
  q.AddFilter(QStringLiteral("vd_Estado"), qint32(1));
  q.AddOrderBy(QStringLiteral("Nombre"));
  q.Open();
  for (; !q.Eof(); q.Next())
    tablas_->addItem(q.FieldByName(QStringLiteral("Nombre")).AsString(),
                     q.FieldByName(QStringLiteral("Id")).AsInteger());

  auto* paginaLista = new QWidget(paginas_);
  auto* listaLayout = new QVBoxLayout(paginaLista);
  opciones_ = new QTableWidget(0, 2, paginaLista);
  opciones_->setObjectName(QStringLiteral("grdOpciones"));
  opciones_->setHorizontalHeaderLabels({QStringLiteral("Valor_numerico"), QStringLiteral("Valor_texto")});
  opciones_->horizontalHeader()->setStretchLastSection(true);
  opciones_->verticalHeader()->setVisible(false);
  listaLayout->addWidget(opciones_, 1);
  auto* botones = new QHBoxLayout;
  auto* agregar = new QPushButton(QStringLiteral("A&gregar"), paginaLista);
  auto* eliminar = new QPushButton(QStringLiteral("&Eliminar"), paginaLista);
  botones->addWidget(agregar);
  botones->addWidget(eliminar);
  botones->addStretch(1);
  listaLayout->addLayout(botones);
  connect(agregar, &QPushButton::clicked, this, [this] { agregarOpcion(0, QString()); });
  connect(eliminar, &QPushButton::clicked, this, [this] {
    if (opciones_->currentRow() >= 0) opciones_->removeRow(opciones_->currentRow());
  });
  paginas_->addTab(paginaLista, QStringLiteral("Lista"));

  auto* buttons = vd::app::botonesAceptarCancelar(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(420, 360);
}

void ReferenceDetailDialog::SetTipoReferencia(int tipo) {
  tipo_ = tipo;
  paginas_->setCurrentIndex(tipo == 2 ? 1 : 0);
}

void ReferenceDetailDialog::agregarOpcion(int valor, const QString& texto) {
  const int fila = opciones_->rowCount();
  opciones_->insertRow(fila);
  auto* numero = new QTableWidgetItem;
  numero->setData(Qt::EditRole, valor);
  opciones_->setItem(fila, 0, numero);
  opciones_->setItem(fila, 1, new QTableWidgetItem(texto.left(100)));
  opciones_->setCurrentCell(fila, 1);
}

void ReferenceDetailDialog::SetDatos(const QString& detalle) {
  const vd::data::ReferenciaCampo r = vd::data::ReferenciaCampo::leerDetalle(tipo_, detalle);
  if (detalle.contains(QLatin1String("<REFERENCIA>"), Qt::CaseInsensitive) && r.tipo != 0) SetTipoReferencia(r.tipo);
  const int i = tablas_->findText(r.tabla);
  if (i >= 0) {
    tablas_->setCurrentIndex(i);
  } else if (!r.tabla.isEmpty()) {
    tablas_->addItem(r.tabla, 0);  // a table no longer defined stays as it was named
    tablas_->setCurrentIndex(tablas_->count() - 1);
  }
  opciones_->setRowCount(0);
  for (const auto& o : r.opciones) agregarOpcion(o.valor, o.texto);
}

QString ReferenceDetailDialog::Datos() const {
  vd::data::ReferenciaCampo r;
  r.tipo = tipo_;
  if (tipo_ == 1) r.tabla = tablas_->currentText();
  if (tipo_ == 2)
    for (int f = 0; f < opciones_->rowCount(); ++f) {
      const QTableWidgetItem* numero = opciones_->item(f, 0);
      const QTableWidgetItem* texto = opciones_->item(f, 1);
      r.opciones << vd::data::ReferenciaCampo::Opcion{numero ? numero->data(Qt::EditRole).toInt() : 0,
                                                      texto ? texto->text().left(100) : QString()};
    }
  return r.detalleXml();
}

}  // namespace vd::designers
