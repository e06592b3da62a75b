/*
 * Builds a dialog whose five tabs (Campo, Etiqueta, Paginas, Conjunto de Datos, Boton) each
 * describe one kind of component to insert. The field list and the datasets are read once, here.
 * nuevoComponente later uses the current tab's index as the page kind and copies only that page's
 * widgets into the result, leaving the other members at their defaults. The runtime is captured by
 * reference, so it must outlive the dialog.
 */
#include "SelectFieldDialog.h"

#include "app/widgets/ColorButton.h"
#include "app/widgets/DialogButtons.h"
#include "data/TvdQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vd::viewers {

SelectFieldDialog::SelectFieldDialog(FormRuntime& runtime, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmMostrarFormulario01"));
  setWindowTitle(QStringLiteral("Seleccionar Campo"));
  auto* layout = new QVBoxLayout(this);
  // Shown as it always was; the page control's tabs come from the "Paginas" page.
  layout->addWidget(new QCheckBox(QStringLiteral("Crear Pestañas"), this));
  paginas_ = new QTabWidget(this);
  layout->addWidget(paginas_, 1);

  QStringList nombres;
  // The same names, in definition order, fill both the field list and the label's field combo.
  for (const auto& campo : runtime.registro().Definicion().campos) nombres << campo.nombre;

  auto* campo = new QWidget(paginas_);
  auto* campoLayout = new QFormLayout(campo);
  campos_ = new QListWidget(campo);
  campos_->setObjectName(QStringLiteral("lstNombreCampo"));
  campos_->addItems(nombres);
  // Selecting the first field means a field is returned even without a click. With no fields,
  // currentItem is null and campo comes back empty.
  if (!nombres.isEmpty()) campos_->setCurrentRow(0);
  campoLayout->addRow(campos_);
  insertarEtiqueta_ = new QCheckBox(QStringLiteral("Insertar Etiqueta"), campo);
  nombreEtiqueta_ = new QLineEdit(campo);
  campoLayout->addRow(insertarEtiqueta_, nombreEtiqueta_);
  soloLectura_ = new QCheckBox(QStringLiteral("Solo Lectura"), campo);
  obligatorio_ = new QCheckBox(QStringLiteral("Campo Obligatorio"), campo);
  campoLayout->addRow(soloLectura_);
  campoLayout->addRow(obligatorio_);
  // Choosing a field proposes its caption as the label's text.
  connect(campos_, &QListWidget::currentTextChanged, this,
          [this, &runtime](const QString& nombre) { nombreEtiqueta_->setText(runtime.tituloDeCampo(nombre)); });
  // setCurrentRow(0) ran before the connection existed, so the first field's caption is filled in
  // here by hand.
  if (!nombres.isEmpty()) nombreEtiqueta_->setText(runtime.tituloDeCampo(nombres.first()));
  paginas_->addTab(campo, QStringLiteral("Campo"));

  auto* etiqueta = new QWidget(paginas_);
  auto* etiquetaLayout = new QFormLayout(etiqueta);
  textoEtiqueta_ = new QLineEdit(etiqueta);
  textoEtiqueta_->setObjectName(QStringLiteral("txtTextoEtiqueta"));
  campoEtiqueta_ = new QComboBox(etiqueta);
  // The leading empty item lets a label be tied to no field; currentText is then "".
  campoEtiqueta_->addItem(QString());
  campoEtiqueta_->addItems(nombres);
  etiquetaLayout->addRow(QStringLiteral("Texto"), textoEtiqueta_);
  // A new label starts in the colour of an inactive window's caption.
  colorEtiqueta_ = new vd::app::ColorButton(QColor(191, 205, 219), etiqueta);
  colorEtiqueta_->setObjectName(QStringLiteral("btnColorEtiqueta"));
  etiquetaLayout->addRow(QStringLiteral("Color"), colorEtiqueta_);
  etiquetaLayout->addRow(QStringLiteral("Campo"), campoEtiqueta_);
  paginas_->addTab(etiqueta, QStringLiteral("Etiqueta"));

  pestanas_ = new QPlainTextEdit(paginas_);
  pestanas_->setObjectName(QStringLiteral("memPestanas"));
  pestanas_->setPlaceholderText(QStringLiteral("Un título de pestaña por línea"));
  paginas_->addTab(pestanas_, QStringLiteral("Paginas"));

  conjuntos_ = new QListWidget(paginas_);
  conjuntos_->setObjectName(QStringLiteral("lstConjuntoDeDatos"));
  // Datasets are read once, ordered by Nombre. Each item keeps its Id in Qt::UserRole for
  // nuevoComponente.
  vd::data::TvdQuery q(runtime.process());
  q.EstablecerConexion(1);
  q.SetTableName(QStringLiteral("conjunto_dato"));
  q.AddField(QStringLiteral("Id"));
  q.AddField(QStringLiteral("Nombre"));
  q.AddOrderBy(QStringLiteral("Nombre"));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto* item = new QListWidgetItem(q.FieldByName(QStringLiteral("Nombre")).AsString(), conjuntos_);
    item->setData(Qt::UserRole, q.FieldByName(QStringLiteral("Id")).AsInteger());
  }
  // An empty table leaves no current item, and nuevoComponente then returns Id 0.
  if (conjuntos_->count() > 0) conjuntos_->setCurrentRow(0);
  paginas_->addTab(conjuntos_, QStringLiteral("Conjunto de Datos"));

  auto* boton = new QWidget(paginas_);
  auto* botonLayout = new QFormLayout(boton);
  textoBoton_ = new QLineEdit(boton);
  botonLayout->addRow(QStringLiteral("Texto"), textoBoton_);
  paginas_->addTab(boton, QStringLiteral("Boton"));

  auto* buttons = vd::app::botonesAceptarCancelar(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(420, 420);
}

FormRuntime::NuevoComponente SelectFieldDialog::nuevoComponente() const {
  using Pagina = FormRuntime::NuevoComponente::Pagina;
  FormRuntime::NuevoComponente n;
  // The tab index is cast straight to Pagina, so the addTab order above must match the enum's
  // order. Moving or adding a tab changes which case runs.
  n.pagina = Pagina(paginas_->currentIndex());
  switch (n.pagina) {
    case Pagina::Campo:
      // Guards against an empty field list, giving an empty name.
      n.campo = campos_->currentItem() ? campos_->currentItem()->text() : QString();
      n.insertarEtiqueta = insertarEtiqueta_->isChecked();
      n.textoEtiqueta = nombreEtiqueta_->text();
      n.soloLectura = soloLectura_->isChecked();
      n.obligatorio = obligatorio_->isChecked();
      break;
    case Pagina::Etiqueta:
      n.textoEtiqueta = textoEtiqueta_->text();
      n.campo = campoEtiqueta_->currentText();
      // name() gives the "#rrggbb" form.
      n.colorEtiqueta = colorEtiqueta_->color().name();
      break;
    // Empty lines are kept. "A\n\nB" gives three captions with an empty middle one, and a trailing
    // newline adds a final empty caption.
    case Pagina::Paginas: n.pestanas = pestanas_->toPlainText().split(QLatin1Char('\n')); break;
    case Pagina::ConjuntoDeDatos:
      // 0 when no dataset is selected.
      n.idConjuntoDeDatos = conjuntos_->currentItem() ? conjuntos_->currentItem()->data(Qt::UserRole).toInt() : 0;
      break;
    case Pagina::Boton: n.textoBoton = textoBoton_->text(); break;
  }
  return n;
}

}  // namespace vd::viewers
