/*
 * Moves workbooks between files, bytes and the Libro model. leerLibro picks the reader by the
 * file's first bytes and recomputes the formulas afterwards; the byte-based functions go through a
 * temporary file that ArchivoTemporal deletes on every exit path.
 */
#include "viewers/libro/ArchivoLibro.h"

#include "data/TempFiles.h"
#include "viewers/libro/CalculoLibro.h"
#include "viewers/libro/EscritorXlsx.h"
#include "viewers/libro/LectorXls.h"
#include "viewers/libro/LectorXlsx.h"

#include <QFile>
#include <stdexcept>

namespace vd::viewers {

namespace {

[[noreturn]] void fallar(const QString& mensaje) { throw std::runtime_error(mensaje.toStdString()); }

// Removes a temporary file when it goes out of scope, whatever happened.
struct ArchivoTemporal {
  QString ruta;
  explicit ArchivoTemporal(const QString& sufijo) : ruta(vd::data::temporaryFileName(sufijo)) {}
  // Runs on return and on throw alike, so no temporary file is left behind.
  ~ArchivoTemporal() { QFile::remove(ruta); }
  ArchivoTemporal(const ArchivoTemporal&) = delete;
  ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;
};

}  // namespace

Libro leerLibro(const QString& archivo) {
  QFile file(archivo);
  if (!file.open(QIODevice::ReadOnly))
    fallar(QStringLiteral("No se pudo abrir %1: %2").arg(archivo, file.errorString()));
  // Eight bytes cover both signatures; a shorter file matches neither and is refused.
  const QByteArray inicio = file.read(8);
  file.close();
  Libro libro;
  // The zip signature marks an .xlsx; the compound document signature below marks an .xls.
  if (inicio.startsWith("PK\x03\x04"))
    libro = leerLibroXlsx(archivo);
  else if (inicio.startsWith("\xD0\xCF\x11\xE0"))
    libro = leerLibroXls(archivo);
  else
    fallar(QStringLiteral("%1 no es un libro de planilla (.xlsx o .xls)").arg(archivo));
  // Runs for both formats, so formula cells hold freshly computed values.
  CalculoLibro::recalcular(libro);
  return libro;
}

Libro leerLibroDeDatos(const QByteArray& datos) {
  ArchivoTemporal temporal(QStringLiteral(".xlsx"));
  QFile file(temporal.ruta);
  if (!file.open(QIODevice::WriteOnly) || file.write(datos) != datos.size())
    fallar(QStringLiteral("No se pudo escribir %1: %2").arg(temporal.ruta, file.errorString()));
  // Closed before reading so all the bytes are on disk.
  file.close();
  return leerLibro(temporal.ruta);
}

QByteArray datosDeLibro(const Libro& libro) {
  ArchivoTemporal temporal(QStringLiteral(".xlsx"));
  escribirLibroXlsx(libro, temporal.ruta);
  QFile file(temporal.ruta);
  if (!file.open(QIODevice::ReadOnly))
    fallar(QStringLiteral("No se pudo leer %1: %2").arg(temporal.ruta, file.errorString()));
  // The bytes are read before the temporary file is removed as the function returns.
  return file.readAll();
}

}  // namespace vd::viewers
