/*
 * Builds the preferences dialog: a font family combo filled with the installed families, a point
 * size spin box, a hidden language combo, a field-spacing check box, and a sample label shown in
 * the chosen font. Each property getter and setter reads or writes one control, and
 * preferences/setPreferences bundle all four into a SessionPreferences. Changing the font or the
 * size restyles the sample through actualizarMuestra. The constructor starts from a default
 * SessionPreferences, so the controls show its values until the caller sets others. OK and Cancel
 * only accept or reject; the caller reads the values back afterwards.
 */
#include "PreferencesDialog.h"

#include "DialogHeader.h"
#include "SessionArtwork.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vd::session {

const QString PreferencesDialog::kWindowName = QStringLiteral("FrmConfiguraciones");

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle(QStringLiteral("Preferencias"));
  setWindowIcon(SessionArtwork::windowIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(new DialogHeader(SessionArtwork::logo(38, devicePixelRatioF()), QStringLiteral("Vendimar"),
                                    QStringLiteral("Preferencias"), this));

  auto* body = new QVBoxLayout;
  body->setContentsMargins(24, 20, 24, 18);
  body->setSpacing(12);
  outer->addLayout(body);

  auto* form = new QGridLayout;
  form->setHorizontalSpacing(14);
  form->setVerticalSpacing(10);

  cmbFuente_ = new QComboBox(this);
  cmbFuente_->setObjectName(QStringLiteral("cmbFuente"));
  // The list holds the families installed when the dialog is built; SetNombreLetra adds any other
  // name it is given.
  cmbFuente_->addItems(QFontDatabase::families());
  cmbFuente_->setMinimumWidth(260);
  cmbFuente_->setMaxVisibleItems(16);
  spnTamano_ = new QSpinBox(this);
  spnTamano_->setObjectName(QStringLiteral("spnTamano"));
  // QSpinBox clamps values outside 1 to 200, so SetTamanoLetra(0) shows 1 and TamanoLetra then
  // returns 1, not 0.
  spnTamano_->setRange(1, 200);
  spnTamano_->setMinimumWidth(80);
  lblIdioma_ = new QLabel(QStringLiteral("Idioma"), this);
  lblIdioma_->setObjectName(QStringLiteral("lblIdioma"));
  cmbIdioma_ = new QComboBox(this);
  cmbIdioma_->setObjectName(QStringLiteral("cmbIdioma"));
  // Only these two entries exist up front; SetIdioma appends any other value so it survives a
  // round trip.
  cmbIdioma_->addItems({QStringLiteral("Español"), QStringLiteral("Inglés")});
  chkSeparacion_ = new QCheckBox(QStringLiteral("&Separación entre campos"), this);
  chkSeparacion_->setObjectName(QStringLiteral("chkSeparacionCampos"));

  auto* lblFuente = new QLabel(QStringLiteral("&Fuente"), this);
  lblFuente->setObjectName(QStringLiteral("lblFuente"));
  lblFuente->setBuddy(cmbFuente_);
  auto* lblTamano = new QLabel(QStringLiteral("&Tamaño"), this);
  lblTamano->setObjectName(QStringLiteral("lblTamano"));
  lblTamano->setBuddy(spnTamano_);
  form->addWidget(lblFuente, 0, 0);
  form->addWidget(cmbFuente_, 0, 1);
  form->addWidget(lblTamano, 1, 0);
  // AlignLeft keeps the spin box at its own width instead of stretching it across column 1.
  form->addWidget(spnTamano_, 1, 1, Qt::AlignLeft);
  form->addWidget(lblIdioma_, 2, 0);
  form->addWidget(cmbIdioma_, 2, 1);
  // The check box sits in column 1 with no label, aligned under the other controls.
  form->addWidget(chkSeparacion_, 3, 1);
  form->setColumnStretch(1, 1);
  // A few pixels of slack: accented captions may render a little wider than measured.
  form->setColumnMinimumWidth(0, qMax(lblFuente->sizeHint().width(), lblTamano->sizeHint().width()) + 6);
  // The language is chosen at login; the list only carries the session's language through.
  lblIdioma_->hide();
  cmbIdioma_->hide();
  body->addLayout(form);

  lblMuestra_ = new QLabel(this);
  lblMuestra_->setObjectName(QStringLiteral("lblMuestra"));
  lblMuestra_->setText(QStringLiteral("Vendimar · Aa Ññ 0123456789"));
  lblMuestra_->setAlignment(Qt::AlignCenter);
  lblMuestra_->setMinimumHeight(64);
  // The object-name selector confines the style to this label. Its background is the pale accent
  // tint.
  lblMuestra_->setStyleSheet(QStringLiteral("QLabel#lblMuestra { background: %1; border: 1px solid #e6dce2; "
                                            "border-radius: 6px; color: #3a3340; padding: 8px; }")
                                 .arg(SessionArtwork::accentLight().name()));
  body->addWidget(lblMuestra_);

  auto* buttons = new QDialogButtonBox(this);
  auto* aceptar = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  aceptar->setObjectName(QStringLiteral("btnAceptar"));
  // As the default button, Aceptar is pressed by Enter anywhere in the dialog, unlike the password
  // dialog.
  aceptar->setDefault(true);
  auto* cancelar = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  for (QPushButton* b : {aceptar, cancelar}) b->setMinimumSize(96, 30);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  body->addWidget(buttons);

  // Both lambdas ignore the signal's argument and re-read the controls, so the sample always
  // reflects the font and the size together.
  connect(cmbFuente_, &QComboBox::currentTextChanged, this, [this] { actualizarMuestra(); });
  connect(spnTamano_, &QSpinBox::valueChanged, this, [this] { actualizarMuestra(); });
  setTabOrder(cmbFuente_, spnTamano_);
  setTabOrder(spnTamano_, chkSeparacion_);
  setTabOrder(chkSeparacion_, aceptar);
  setTabOrder(aceptar, cancelar);

  // The connections are made first, so any change these setters cause to the font or size also
  // refreshes the sample.
  setPreferences(vd::session::SessionPreferences{});
  cmbFuente_->setFocus();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString PreferencesDialog::NombreLetra() const { return cmbFuente_->currentText(); }

void PreferencesDialog::SetNombreLetra(const QString& value) {
  // An empty name means the interface keeps its own font: show that one.
  const QString name = value.isEmpty() ? font().family() : value;
  // findText matches exactly and case-sensitively. A name not in the list, such as a font that is
  // not installed, is put at the top so setCurrentText can select it.
  if (cmbFuente_->findText(name) < 0) cmbFuente_->insertItem(0, name);
  cmbFuente_->setCurrentText(name);
}

int PreferencesDialog::TamanoLetra() const { return spnTamano_->value(); }
void PreferencesDialog::SetTamanoLetra(int value) { spnTamano_->setValue(value); }

QString PreferencesDialog::Idioma() const { return cmbIdioma_->currentText(); }

void PreferencesDialog::SetIdioma(const QString& value) {
  // Unknown languages are appended at the end of the list, after the two built-in entries.
  if (cmbIdioma_->findText(value) < 0) cmbIdioma_->addItem(value);
  cmbIdioma_->setCurrentText(value);
}

bool PreferencesDialog::SeparacionCampos() const { return chkSeparacion_->isChecked(); }
void PreferencesDialog::SetSeparacionCampos(bool value) { chkSeparacion_->setChecked(value); }

// The hidden language combo is read too, so the session's language passes through the dialog
// unchanged.
vd::session::SessionPreferences PreferencesDialog::preferences() const {
  vd::session::SessionPreferences p;
  p.fontName = NombreLetra();
  p.fontSize = TamanoLetra();
  p.fieldSpacing = SeparacionCampos();
  p.language = Idioma();
  return p;
}

// Each field goes through its property setter, so the empty-font and unknown-language rules above
// apply here as well.
void PreferencesDialog::setPreferences(const vd::session::SessionPreferences& p) {
  SetNombreLetra(p.fontName);
  SetTamanoLetra(p.fontSize);
  SetIdioma(p.language);
  SetSeparacionCampos(p.fieldSpacing);
}

void PreferencesDialog::actualizarMuestra() {
  // QFont takes the family name as given; if it is not installed, Qt picks a substitute for the
  // sample.
  QFont sample(NombreLetra());
  // The point size is forced to at least 1 before it is applied.
  sample.setPointSize(qMax(1, TamanoLetra()));
  lblMuestra_->setFont(sample);
}

}  // namespace vd::session
