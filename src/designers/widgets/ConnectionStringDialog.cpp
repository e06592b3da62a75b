/*
 * A dialog that builds a CadenaConexion from form fields. The constructor creates combo boxes and
 * named line edits, and campo() finds those edits again by their object names. mostrarCampos shows
 * or hides rows whenever the connection type or database type changes. cadena reads every widget
 * back into a CadenaConexion, keeping the extra pairs given at start. Probar builds
 * ParametrosConexion from that string and reports what OrigenDatoDisenador::probar answers.
 */
#include "ConnectionStringDialog.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/DialogButtons.h"
#include "data/ParametrosConexion.h"
#include "data/odbc/OleDbToOdbc.h"
#include "designers/OrigenDatoDisenador.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vd::designers {

// The default lists this machine's installed ODBC drivers; being a static std::function, it can be
// replaced before a dialog is built.
std::function<QStringList()> ConnectionStringDialog::controladores = [] {
  return vd::data::OleDbToOdbc::installedDrivers();
};

ConnectionStringDialog::ConnectionStringDialog(vd::data::Process& process, const CadenaConexion& inicial,
                                               const QString& prefijo, QWidget* parent)
    : QDialog(parent), process_(process), prefijo_(prefijo), otras_(inicial.otras) {
  setObjectName(QStringLiteral("FrmCadenaConexion"));
  setWindowTitle(QStringLiteral("Cadena de Conexion"));
  auto* layout = new QVBoxLayout(this);
  form_ = new QFormLayout;
  layout->addLayout(form_);
  tipoConexion_ = new QComboBox(this);
  tipoConexion_->setObjectName(QStringLiteral("cmbTipoConexion"));
  // The item data is the value that cadena stores as tipoConexion; the label is only shown.
  tipoConexion_->addItem(QStringLiteral("UNIDAC (MariaDB, MySQL o SQLite)"), QStringLiteral("UNIDAC"));
  tipoConexion_->addItem(QStringLiteral("ADO (un controlador ODBC)"), QStringLiteral("ADO"));
  tipoConexion_->addItem(QStringLiteral("HTTP (un túnel)"), QStringLiteral("HTTP"));
  // findData gives -1 for an unknown type, and qMax turns that into the first entry, UNIDAC.
  tipoConexion_->setCurrentIndex(qMax(0, tipoConexion_->findData(inicial.tipoConexion)));
  form_->addRow(QStringLiteral("Tipo de Conexion"), tipoConexion_);
  tipoBaseDatos_ = new QComboBox(this);
  tipoBaseDatos_->setObjectName(QStringLiteral("cmbTipoBaseDatos"));
  tipoBaseDatos_->addItems(OrigenDatoDisenador::tiposBaseDatos());
  // On this non-editable combo, a text that is not in the list leaves the first entry selected.
  tipoBaseDatos_->setCurrentText(inicial.tipoBaseDatos);
  form_->addRow(QStringLiteral("Tipo Base de Datos"), tipoBaseDatos_);
  controlador_ = new QComboBox(this);
  controlador_->setObjectName(QStringLiteral("cmbControlador"));
  controlador_->setEditable(true);
  controlador_->addItems(controladores());
  // With no saved driver, the first listed driver stays current.
  if (!inicial.controlador.isEmpty()) controlador_->setCurrentText(inicial.controlador);
  form_->addRow(QStringLiteral("Controlador ODBC"), controlador_);

  agregar(QStringLiteral("txtUrl"), QStringLiteral("Dirección del túnel"), inicial.url)
      ->setPlaceholderText(QStringLiteral("https://servidor/tunel"));
  agregar(QStringLiteral("txtServidor"), QStringLiteral("Servidor"), inicial.servidor);
  agregar(QStringLiteral("txtPuerto"), QStringLiteral("Puerto"), inicial.puerto);
  agregar(QStringLiteral("txtBaseDatos"), QStringLiteral("Base de datos"), inicial.baseDatos);
  // Kept so the file and certificate fields get a browse action below.
  QLineEdit* archivo = agregar(QStringLiteral("txtArchivo"), QStringLiteral("Archivo"), inicial.archivo);
  agregar(QStringLiteral("txtLlave"), QStringLiteral("Clave de cifrado"), inicial.llave, true);
  agregar(QStringLiteral("txtUsuario"), QStringLiteral("Usuario"), inicial.usuario);
  agregar(QStringLiteral("txtClave"), QStringLiteral("Contraseña"), inicial.clave, true);
  agregar(QStringLiteral("txtToken"), QStringLiteral("Token"), inicial.token, true);
  QLineEdit* certificado =
      agregar(QStringLiteral("txtCertificado"), QStringLiteral("Certificado CA (PEM)"), inicial.certificado);
  for (QLineEdit* ruta : {archivo, certificado}) {
    auto* elegir = ruta->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    elegir->setToolTip(QStringLiteral("Elegir el archivo"));
    connect(elegir, &QAction::triggered, this, [this, ruta] {
      const QString elegido = QFileDialog::getOpenFileName(this, QStringLiteral("Elegir el archivo"), ruta->text());
      // Cancelling the file dialog returns an empty name and leaves the field as it was.
      if (!elegido.isEmpty()) ruta->setText(elegido);
    });
  }

  auto* probar = new QPushButton(QStringLiteral("&Probar conexión"), this);
  probar->setObjectName(QStringLiteral("btnProbar"));
  // Keeps the button from becoming the default when it has focus, so Enter does not run a test.
  probar->setAutoDefault(false);
  resultado_ = new QLabel(this);
  resultado_->setObjectName(QStringLiteral("lblResultado"));
  resultado_->setWordWrap(true);
  resultado_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* fila = new QHBoxLayout;
  fila->addWidget(probar);
  fila->addWidget(resultado_, 1);
  layout->addLayout(fila);
  auto* buttons = vd::app::botonesAceptarCancelar(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  connect(probar, &QPushButton::clicked, this, &ConnectionStringDialog::Probar);
  connect(tipoConexion_, &QComboBox::currentIndexChanged, this, &ConnectionStringDialog::mostrarCampos);
  connect(tipoBaseDatos_, &QComboBox::currentIndexChanged, this, &ConnectionStringDialog::mostrarCampos);
  // Called once here so the visible rows match the initial values before any change signal fires.
  mostrarCampos();
  resize(520, sizeHint().height());
}

QLineEdit* ConnectionStringDialog::agregar(const QString& nombre, const QString& etiqueta, const QString& valor,
                                           bool secreto) {
  // Secret fields start masked, and a trailing action toggles between masked and plain text.
  auto* e = new QLineEdit(valor, this);
  e->setObjectName(nombre);
  if (secreto) {
    e->setEchoMode(QLineEdit::Password);
    auto* ver = e->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    ver->setToolTip(QStringLiteral("Mostrar u ocultar"));
    connect(ver, &QAction::triggered, e,
            [e] { e->setEchoMode(e->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password); });
  }
  form_->addRow(etiqueta, e);
  return e;
}

// Looks up by object name and returns null when no child has that name, so names here must match
// those given to agregar.
QLineEdit* ConnectionStringDialog::campo(const QString& nombre) const { return findChild<QLineEdit*>(nombre); }

void ConnectionStringDialog::mostrarCampos() {
  // Visibility is taken from the current widget values, read through cadena.
  const CadenaConexion c = cadena();
  const bool http = c.tipoConexion == QLatin1String("HTTP");
  const bool ado = c.tipoConexion == QLatin1String("ADO");
  // The SQLite key applies only to a direct UNIDAC connection, never to HTTP or ADO.
  const bool sqlite = !http && !ado && c.tipoBaseDatos == QLatin1String("SQLITE");
  auto ver = [this](QWidget* w, bool visible) { form_->setRowVisible(w, visible); };
  ver(controlador_, ado);
  ver(campo(QStringLiteral("txtUrl")), http);
  // usaArchivo alone decides between the server, port and database rows and the file row.
  ver(campo(QStringLiteral("txtServidor")), !c.usaArchivo());
  ver(campo(QStringLiteral("txtPuerto")), !c.usaArchivo());
  ver(campo(QStringLiteral("txtBaseDatos")), !c.usaArchivo());
  ver(campo(QStringLiteral("txtArchivo")), c.usaArchivo());
  ver(campo(QStringLiteral("txtLlave")), sqlite);
  ver(campo(QStringLiteral("txtUsuario")), !sqlite);
  ver(campo(QStringLiteral("txtClave")), !sqlite);
  ver(campo(QStringLiteral("txtToken")), http);
  ver(campo(QStringLiteral("txtCertificado")), http);
  // The previous test result is cleared because it may no longer match the settings.
  resultado_->clear();
}

CadenaConexion ConnectionStringDialog::cadena() const {
  CadenaConexion c;
  c.tipoConexion = tipoConexion_->currentData().toString();
  c.tipoBaseDatos = tipoBaseDatos_->currentText();
  c.controlador = controlador_->currentText().trimmed();
  // Plain fields are trimmed. The key, password and token below are read untrimmed, so their
  // spaces are kept.
  auto texto = [this](const char* nombre) { return campo(QLatin1String(nombre))->text().trimmed(); };
  c.url = texto("txtUrl");
  c.servidor = texto("txtServidor");
  c.puerto = texto("txtPuerto");
  c.baseDatos = texto("txtBaseDatos");
  c.archivo = texto("txtArchivo");
  c.llave = campo(QStringLiteral("txtLlave"))->text();
  c.usuario = texto("txtUsuario");
  c.clave = campo(QStringLiteral("txtClave"))->text();
  c.token = campo(QStringLiteral("txtToken"))->text();
  c.certificado = texto("txtCertificado");
  c.otras = otras_;
  return c;
}

QString ConnectionStringDialog::Probar() {
  const CadenaConexion c = cadena();
  // The test uses the built string and the table prefix given to the dialog.
  vd::data::ParametrosConexion p{c.tipoConexion, c.tipoBaseDatos, c.construir(), prefijo_};
  QString mensaje;
  {
    // The busy cursor lasts only for the test; it is restored when this block ends, before the
    // result is shown.
    const vd::app::BusyCursor espera;
    mensaje = OrigenDatoDisenador::probar(process_, p.toXml());
  }
  // An empty message means the connection succeeded.
  const bool bien = mensaje.isEmpty();
  resultado_->setText(bien ? QStringLiteral("Conexión correcta") : mensaje);
  resultado_->setStyleSheet(bien ? QStringLiteral("color:#26734d") : QStringLiteral("color:#c0392b"));
  return resultado_->text();
}

}  // namespace vd::designers
