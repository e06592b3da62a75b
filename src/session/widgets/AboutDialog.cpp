/*
 * Builds the about dialog once, in the constructor. A logo sits beside the name, version,
 * description and Qt run-time version, above a single accept button. Colours come from a style
 * sheet keyed on object names, and the window takes the fixed size of its layout. versionText()
 * formats programVersion() for the label and for any other caller.
 */
#include "AboutDialog.h"

#include "SessionArtwork.h"
#include "data/ProgramVersion.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::session {

// Also the dialog's object name, which the style sheet's first selector matches.
const QString AboutDialog::kWindowName = QStringLiteral("FrmAcercaDe");

QString AboutDialog::versionText() { return QStringLiteral("Version: %1").arg(vd::data::programVersion()); }

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(kWindowName);
  setWindowTitle(QStringLiteral("Acerca de Vendimar"));
  setWindowIcon(SessionArtwork::windowIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Each selector matches an object name set below, so renaming a widget means changing its
  // selector too. %1 becomes the accent colour's name.
  setStyleSheet(QStringLiteral("QDialog#FrmAcercaDe { background: #ffffff; }"
                               "QLabel#lblNombre { color: %1; }"
                               "QLabel#lblVersion { color: #6f6876; }"
                               "QLabel#lblDescripcion { color: #3a3340; }"
                               "QLabel#lblDerechos { color: #9a93a0; }")
                    .arg(SessionArtwork::accent().name()));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(32, 28, 32, 20);
  outer->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setSpacing(22);
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imgLogo"));
  // Passes the dialog's device pixel ratio so the 96-pixel logo can be drawn for the screen's
  // density.
  logo->setPixmap(SessionArtwork::logo(96, devicePixelRatioF()));
  top->addWidget(logo, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  auto* nombre = new QLabel(QStringLiteral("Vendimar"), this);
  nombre->setObjectName(QStringLiteral("lblNombre"));
  QFont big = nombre->font();
  // The name is shown at 2.2 times the default point size.
  big.setPointSizeF(big.pointSizeF() * 2.2);
  big.setBold(true);
  nombre->setFont(big);
  auto* version = new QLabel(versionText(), this);
  version->setObjectName(QStringLiteral("lblVersion"));
  // Lets the user select and copy the version text.
  version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* descripcion =
      new QLabel(QStringLiteral("Cliente de escritorio de la plataforma de negocios Vendimar: conjuntos de datos, "
                                "formularios, cubos y páginas web de cada espacio de trabajo, con sus diseñadores, "
                                "en una sola ventana."),
                 this);
  descripcion->setObjectName(QStringLiteral("lblDescripcion"));
  descripcion->setWordWrap(true);
  // With word wrap on, a fixed width makes the description break into lines of that width instead
  // of widening the dialog.
  descripcion->setFixedWidth(340);
  // qVersion() gives the Qt library version in use at run time.
  auto* qt = new QLabel(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), this);
  qt->setObjectName(QStringLiteral("lblDerechos"));
  texts->addWidget(nombre);
  texts->addWidget(version);
  texts->addSpacing(10);
  texts->addWidget(descripcion);
  texts->addSpacing(8);
  texts->addWidget(qt);
  // The stretch keeps the texts at the top, beside the top-aligned logo.
  texts->addStretch();
  top->addLayout(texts);
  outer->addLayout(top);
  outer->addSpacing(20);

  auto* buttons = new QDialogButtonBox(this);
  auto* aceptar = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  aceptar->setObjectName(QStringLiteral("btnAceptar"));
  aceptar->setDefault(true);
  aceptar->setMinimumSize(96, 30);
  // Accepting closes the dialog with QDialog::Accepted.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  outer->addWidget(buttons);
  // The dialog takes its layout's size hint and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace vd::session
