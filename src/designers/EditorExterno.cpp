/*
 * Edits a text in an external program through a temporary file: the text is written as UTF-8, the
 * program is started on the file, a nested event loop waits for it to end, and the file's text is
 * read back, falling back to Latin-1 when it is not valid UTF-8.
 */
#include "EditorExterno.h"

#include "data/TempFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStringDecoder>
#include <stdexcept>

namespace vd::designers {

QString EditorExterno::programaConfigurado() { return QSettings().value(QLatin1String(kAjuste)).toString().trimmed(); }

QString EditorExterno::editar(const QString& programa, const QString& texto, const QString& extension) {
  // splitCommand honours quotes without running a shell. For example, "code --wait" gives the
  // program "code" and the arguments ["--wait"].
  QStringList argumentos = QProcess::splitCommand(programa);
  if (argumentos.isEmpty()) throw std::runtime_error("No hay un editor externo configurado");
  const QString ejecutable = argumentos.takeFirst();

  const QString ruta = vd::data::temporaryFileName(extension);
  QFile archivo(ruta);
  // NewOnly makes the open fail if a file with that path already exists.
  if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw std::runtime_error(
        QStringLiteral("No se pudo crear el archivo temporal %1: %2").arg(ruta, archivo.errorString()).toStdString());
  archivo.write(texto.toUtf8());
  archivo.close();
  // The guard is declared before anything below can throw, so the file is removed on every exit
  // path from here on.
  struct Borrar {
    QString ruta;
    ~Borrar() { QFile::remove(ruta); }
  } borrar{ruta};

  QProcess proceso;
  proceso.setProgram(ejecutable);
  proceso.setArguments(argumentos << ruta);
  proceso.setProcessChannelMode(QProcess::ForwardedChannels);
  proceso.start();
  if (!proceso.waitForStarted(30000))
    throw std::runtime_error(QStringLiteral("No se pudo iniciar el editor externo «%1»: %2")
                                 .arg(ejecutable, proceso.errorString())
                                 .toStdString());
  QEventLoop espera;
  QObject::connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
  // A client that is closing reads the file as it stands and ends the editor with it.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, &espera, &QEventLoop::quit);
  // The editor may already have exited before the connections were made. Checking its state avoids
  // waiting for a finished signal that was already sent.
  if (proceso.state() == QProcess::Running) espera.exec();

  if (!archivo.open(QIODevice::ReadOnly))
    throw std::runtime_error(
        QStringLiteral("No se pudo leer el archivo editado %1: %2").arg(ruta, archivo.errorString()).toStdString());
  const QByteArray bytes = archivo.readAll();
  // An editor may have saved it in the system's eight-bit encoding.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString leido = utf8.decode(bytes);
  // If any byte sequence is not valid UTF-8, the whole text is decoded as Latin-1.
  if (utf8.hasError()) leido = QString::fromLatin1(bytes);
  return leido;
}

}  // namespace vd::designers
