/*
 * Picks the file an export is written to. The save dialog, or a caller's ElegirArchivo, gives a
 * path. The extension is added when the path has none, and an existing file is kept unless the
 * user agrees to replace it. The folder of the accepted file is remembered in QSettings, and
 * sugerencia offers that folder next time.
 */
#include "ExportFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace vd::viewers {

QString ExportFileChooser::elegir(QWidget* parent, const QString& titulo, const QString& nombre, const QString& filtro,
                                  const QString& extension) const {
  // The dialog's own overwrite check is off because the extension may only be added afterwards;
  // the question below covers the final name.
  QString file = ElegirArchivo ? ElegirArchivo(filtro, extension)
                               : QFileDialog::getSaveFileName(parent, titulo, sugerencia(nombre, extension), filtro,
                                                              nullptr, QFileDialog::DontConfirmOverwrite);
  if (file.isEmpty()) return {};
  // Only a name without any suffix gets one: "informe" becomes "informe.csv", while "informe.txt"
  // stays as it is.
  if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + extension;
  if (QFileInfo::exists(file)) {
    const QString question = QStringLiteral("El archivo ya existe. ¿Desea sobreescribirlo?");
    const bool yes =
        Confirmar ? Confirmar(question)
                  : QMessageBox::question(parent, QStringLiteral("Vendimar"), question,
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    if (!yes) return {};
  }
  // Saved only once the file is accepted, so a cancelled or refused export leaves the remembered
  // folder unchanged.
  QSettings().setValue(QStringLiteral("Exportar/Carpeta"), QFileInfo(file).absolutePath());
  return file;
}

QString ExportFileChooser::sugerencia(const QString& nombre, const QString& extension) {
  QString folder = QSettings().value(QStringLiteral("Exportar/Carpeta")).toString();
  // A remembered folder that was deleted falls back to the documents folder.
  if (folder.isEmpty() || !QDir(folder).exists())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QString name = nombre.trimmed();
  // Characters that are not allowed in file names become underscores: "Ventas 1/2" gives "Ventas
  // 1_2.csv". A name that is blank after trimming becomes "exportacion".
  for (QChar& c : name)
    if (QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  if (name.isEmpty()) name = QStringLiteral("exportacion");
  return QDir(folder).filePath(name + QLatin1Char('.') + extension);
}

}  // namespace vd::viewers
