#include "modules/tableros/ServidorPlantillas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace vd::modules::tableros {

namespace {

bool tienePlantillas(const QString& carpeta) {
  // A candidate counts only when its text is non-empty and the fusioncharts.js file exists below
  // it; an unset VD_TABLEROS_DIR reads as empty and is skipped.
  return !carpeta.isEmpty() && QFileInfo::exists(carpeta + QStringLiteral("/plantilla/js/fusioncharts.js"));
}

}  // namespace

QString ServidorPlantillas::raiz() {
  QString servidor = QSettings().value(QLatin1String(kAjuste)).toString().trimmed();
  while (servidor.endsWith(QLatin1Char('/'))) servidor.chop(1);
  if (!servidor.isEmpty()) return servidor;
  // Without a template folder the page still names where it should be.
  const QString carpeta = carpetaLocal();
  return direccionDeCarpeta(
      carpeta.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tableros") : carpeta);
}

QString ServidorPlantillas::carpetaLocal() {
  const QString programa = QCoreApplication::applicationDirPath();
  const QStringList candidatas = {qEnvironmentVariable("VD_TABLEROS_DIR"),
                                  programa + QStringLiteral("/../share/tableros"),
                                  programa + QStringLiteral("/tableros")};
  for (const QString& carpeta : candidatas)
    if (tienePlantillas(carpeta)) return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
  return QString();
}

QString ServidorPlantillas::direccionDeCarpeta(const QString& carpeta) {
  QString direccion = QUrl::fromLocalFile(QDir::cleanPath(carpeta)).toString(QUrl::FullyEncoded);
  while (direccion.endsWith(QLatin1Char('/'))) direccion.chop(1);
  return direccion;
}

}  // namespace vd::modules::tableros
