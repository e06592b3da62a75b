/*
 * Edits one group permission in a tab through a PermisoEditor held by value. The four combos and
 * two boxes forward each change to that editor. mostrando_ is raised while the lists are refilled
 * from the editor, so the index signals fired by clearing and filling are not sent back. Choosing
 * a type refills the object and functionality lists for that type. When Informar is set, it
 * replaces the message boxes and the error reporting used by conErrores.
 */
#include "PermissionEditor.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/ErrorReport.h"
#include "data/EClientError.h"
#include "data/SecretMask.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::designers {

PermissionEditor::PermissionEditor(vd::data::Process& process, QWidget* parent) : QWidget(parent), editor_(process) {
  setObjectName(QStringLiteral("FrmManPermiso01"));
  setWindowTitle(QStringLiteral("Permiso"));

  auto* formulario = new QFormLayout;
  formulario->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  auto combo = [this, formulario](const char* nombre, const QString& texto) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nombre));
    c->setMinimumWidth(320);
    auto* etiqueta = new QLabel(texto, this);
    // The label's name swaps the combo's first three characters for "lbl", e.g. "cmbGrupo" gives
    // "lblGrupo".
    etiqueta->setObjectName(QStringLiteral("lbl") + QLatin1String(nombre).mid(3));
    // As the combo's buddy, the label's mnemonic moves focus to the combo.
    etiqueta->setBuddy(c);
    formulario->addRow(etiqueta, c);
    return c;
  };
  grupos_ = combo("cmbGrupo", QStringLiteral("Grupo"));
  tipos_ = combo("cmbTipoObjeto", QStringLiteral("Tipo de Objeto"));
  objetos_ = combo("cmbObjeto", QStringLiteral("Objeto"));
  funcionalidades_ = combo("cmbFuncionalidad", QStringLiteral("Funcionalidad"));
  habilitado_ = new QCheckBox(QStringLiteral("Habilitado"), this);
  habilitado_->setObjectName(QStringLiteral("chkHabilitado"));
  habilitadoWeb_ = new QCheckBox(QStringLiteral("Habilitado en WEB"), this);
  habilitadoWeb_->setObjectName(QStringLiteral("chkHabilitadoWeb"));
  // Empty labels put the boxes in the field column, under the combos.
  formulario->addRow(QString(), habilitado_);
  formulario->addRow(QString(), habilitadoWeb_);

  grabar_ = new QPushButton(QStringLiteral("Grabar"), this);
  grabar_->setObjectName(QStringLiteral("btnGrabar"));
  sincronizar_ = new QPushButton(QStringLiteral("Sincronizar"), this);
  sincronizar_->setObjectName(QStringLiteral("btnSincronizar"));
  auto* botones = new QHBoxLayout;
  botones->addWidget(grabar_);
  botones->addWidget(sincronizar_);
  botones->addStretch(1);
  estado_ = new QLabel(this);
  estado_->setObjectName(QStringLiteral("lblEstado"));

  // The editor keeps its natural size at the top left of the tab.
  auto* columna = new QVBoxLayout;
  columna->addLayout(formulario);
  columna->addSpacing(8);
  columna->addLayout(botones);
  columna->addWidget(estado_);
  columna->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addLayout(columna);
  layout->addStretch(1);

  // The focus order follows the form from top to bottom, then the two buttons.
  setTabOrder(grupos_, tipos_);
  setTabOrder(tipos_, objetos_);
  setTabOrder(objetos_, funcionalidades_);
  setTabOrder(funcionalidades_, habilitado_);
  setTabOrder(habilitado_, habilitadoWeb_);
  setTabOrder(habilitadoWeb_, grabar_);
  setTabOrder(grabar_, sincronizar_);

  connect(grupos_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!mostrando_) editor_.SetGrupo(i);
  });
  connect(tipos_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Changing the type refills the objects and functionalities from the editor, whether or not
    // SetTipo succeeded.
    if (mostrando_) return;
    conErrores([this, i] { editor_.SetTipo(i); });
    mostrarTipo();
  });
  connect(objetos_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!mostrando_) editor_.SetObjeto(i);
  });
  connect(funcionalidades_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!mostrando_) editor_.SetFuncionalidad(i);
  });
  // The boxes are not guarded by mostrando_, so when mostrar's setChecked changes a box the value
  // goes straight back to the editor.
  connect(habilitado_, &QCheckBox::toggled, this, [this](bool on) { editor_.SetHabilitado(on); });
  connect(habilitadoWeb_, &QCheckBox::toggled, this, [this](bool on) { editor_.SetHabilitadoWeb(on); });
  connect(grabar_, &QPushButton::clicked, this, &PermissionEditor::Grabar);
  connect(sincronizar_, &QPushButton::clicked, this, &PermissionEditor::Sincronizar);
  // Shows the editor's state before any row is opened.
  mostrar();
}

void PermissionEditor::llenar(QComboBox* combo, const QList<PermisoEditor::Opcion>& opciones, int elegida) {
  // Clearing emits currentIndexChanged(-1), which is why every caller raises mostrando_ first.
  combo->clear();
  for (const auto& o : opciones) combo->addItem(o.nombre, o.codigo);
  // Each item carries the option's codigo as its data; an index of -1 leaves nothing chosen.
  combo->setCurrentIndex(elegida);
}

// The objects and functionalities of the type chosen, none of them chosen yet (or the
// ones of the row opened).
void PermissionEditor::mostrarTipo() {
  // Raises the flag itself because the type handler calls it directly, outside mostrar.
  mostrando_ = true;
  llenar(objetos_, editor_.Objetos(), editor_.Objeto());
  llenar(funcionalidades_, editor_.Funcionalidades(), editor_.Funcionalidad());
  mostrando_ = false;
}

void PermissionEditor::mostrar() {
  mostrando_ = true;
  llenar(grupos_, editor_.Grupos(), editor_.Grupo());
  llenar(tipos_, PermisoEditor::Tipos(), editor_.Tipo());
  mostrando_ = false;
  // Called after the flag is lowered, since mostrarTipo raises and lowers it on its own.
  mostrarTipo();
  habilitado_->setChecked(editor_.Habilitado());
  habilitadoWeb_->setChecked(editor_.HabilitadoWeb());
}

void PermissionEditor::Abrir() {
  {
    // The busy cursor ends before mostrar, and an exception from the read leaves with no display
    // update.
    const vd::app::BusyCursor espera;
    editor_.Abrir();
  }
  mostrar();
}

void PermissionEditor::informar(const QString& mensaje) {
  if (Informar)
    Informar(mensaje);
  else
    QMessageBox::information(this, QStringLiteral("Permiso"), mensaje);
}

// Database errors reach the user in a message box; the editor stays as it was.
bool PermissionEditor::conErrores(const std::function<void()>& accion) {
  // Without the hook, reportErrors handles failures; with it, the message is masked and handed to
  // Informar. EClientError is caught before std::exception so that its own message() is used.
  if (!Informar) return vd::app::reportErrors(this, accion);
  try {
    accion();
    return true;
  } catch (const vd::data::EClientError& e) {
    Informar(vd::data::enmascararSecretos(e.message()));
  } catch (const std::exception& e) {
    Informar(vd::data::enmascararSecretos(QString::fromUtf8(e.what())));
  }
  return false;
}

void PermissionEditor::Grabar() {
  QString falta;
  // An empty result means the permission was stored; any other text is shown and the status line
  // is left as it was.
  if (!conErrores([this, &falta] { falta = editor_.Grabar(); })) return;
  if (!falta.isEmpty()) {
    informar(falta);
    return;
  }
  estado_->setText(QStringLiteral("Permiso grabado"));
}

void PermissionEditor::Sincronizar() {
  // The buttons stay off while processEvents repaints progress; user input is excluded, so no
  // click is handled during the run.
  grabar_->setEnabled(false);
  sincronizar_->setEnabled(false);
  estado_->clear();
  const QString resultado = editor_.Sincronizar([this](const QString& texto) {
    estado_->setText(texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  grabar_->setEnabled(true);
  sincronizar_->setEnabled(true);
  // Only a non-empty result is reported, and the last progress text stays in the status line.
  if (!resultado.isEmpty()) informar(resultado);
}

}  // namespace vd::designers
