/*
 * Reads the manual's bytes from the metadata's file table with one query on connection 1 and
 * writes them to a new temporary ".pdf", answering its path.
 */
#include "modules/inventario/DocumentacionInventario.h"

#include "data/EFileError.h"
#include "data/TempFiles.h"
#include "data/TvdQuery.h"

#include <QFile>

namespace vd::modules {

QString DocumentacionInventario::Extraer() {
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(1);
  // The statement names the metadata's own prefix, as the file table always had it.
  query.SetSQL(QStringLiteral("select Datos from mn_archivo where Id=%1 ").arg(kArchivoManual));
  query.Open();
  // No row means no manual: the answer is empty and no file is made.
  if (query.Eof()) return QString();
  const QString file = vd::data::temporaryFileName(QStringLiteral(".pdf"));
  QFile out(file);
  const QByteArray datos = query.FieldByName(QStringLiteral("Datos")).AsBytes();
  // A short write or a failed flush counts like a failed open; the error text is read before
  // close, and the partial file is removed before throwing.
  if (!out.open(QIODevice::WriteOnly) || out.write(datos) != datos.size() || !out.flush()) {
    const QString error = out.errorString();
    out.close();
    QFile::remove(file);
    throw vd::data::EFileError(QStringLiteral("No se puede escribir %1: %2").arg(file, error));
  }
  return file;
}

}  // namespace vd::modules
