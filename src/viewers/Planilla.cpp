/*
 * Loads, saves, imports and exports the single workbook held in de_planilla. SetActualId reads the
 * stored bytes, and Importar marks the workbook modified. Grabar writes it back with the server's
 * time and the session user, then clears the modified mark.
 */
#include "viewers/Planilla.h"

#include "data/OleDate.h"
#include "data/Process.h"
#include "data/SqlDialect.h"
#include "data/TvdQuery.h"
#include "viewers/XlsxWorkbook.h"
#include "viewers/libro/ArchivoLibro.h"
#include "viewers/libro/EscritorXlsx.h"

#include <QFileInfo>

namespace vd::viewers {

namespace {
// The workbook shown when nothing is stored: a single sheet named Hoja1.
Libro libroVacio() {
  Libro libro;
  Hoja hoja;
  hoja.nombre = QStringLiteral("Hoja1");
  libro.hojas << hoja;
  return libro;
}
}  // namespace

QString Planilla::Funcionalidades() {
  return QStringLiteral(
      "Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Importar;Codigo3=3;Nombre3=Exportar;"
      "Codigo4=4;Nombre4=Editar con Excel;Items=4;");
}

void Planilla::SetActualId(int id) {
  id_ = id;
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(kOrigenDatos);
  // The id argument is stored, but the row read is always kIdPlanilla.
  q.SetSQL(QStringLiteral("select * from de_planilla where Id = %1").arg(kIdPlanilla));
  q.Open();
  hayRegistro_ = !q.Eof();
  const QByteArray datos = hayRegistro_ ? q.FieldByName(QStringLiteral("Datos")).AsBytes() : QByteArray();
  // A missing row and empty data both give the empty workbook; loading resets the modified mark.
  libro_ = datos.isEmpty() ? libroVacio() : leerLibroDeDatos(datos);
  modificada_ = false;
}

QDateTime Planilla::horaDelServidor() {
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(kOrigenDatos);
  q.SetSQL(vd::data::dialect::serverTimeQuery(q.TipoBaseDatos()));
  q.Open();
  // Without an answer the time is the day numbers' origin, as a time of 0.
  return q.Eof() ? vd::data::fromOleDate(0) : q.FieldByName(QStringLiteral("Fecha")).AsDateTime();
}

bool Planilla::Grabar() {
  // The time is read from the server before the update, so the stamp does not depend on the
  // desktop clock.
  const QDateTime hora = horaDelServidor();
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(kOrigenDatos);
  q.SetSQL(QStringLiteral("select Id from de_planilla where Id = %1").arg(kIdPlanilla));
  q.Open();
  if (q.Eof()) return false;
  // The same query object is closed and reused for the update, keeping its connection.
  q.Close();
  const QByteArray datos = datosDeLibro(libro_);
  const QString dialecto = q.TipoBaseDatos();
  q.SetSQL(
      QStringLiteral("update de_planilla set Datos = %1, vd_Fecha_modificacion = %2, "
                     "vd_Usuario_modificacion = %3 where Id = %4")
          .arg(vd::data::dialect::binaryLiteral(dialecto, datos), vd::data::dialect::dateTimeLiteral(dialecto, hora))
          .arg(process_.session.userId)
          .arg(kIdPlanilla));
  q.ExecSQL();
  // Reached only after ExecSQL returns, so a failed update leaves the workbook marked modified.
  modificada_ = false;
  return true;
}

void Planilla::Importar(const QString& archivo) {
  // If reading throws, libro_ and the modified mark stay as they were.
  libro_ = leerLibro(archivo);
  modificada_ = true;
}

void Planilla::Exportar(const QString& archivo) const { escribirLibroXlsx(libro_, ExportarComo(archivo)); }

QString Planilla::ExportarComo(const QString& archivo) {
  // Example: "informe" becomes "informe.xlsx".
  if (QFileInfo(archivo).suffix().isEmpty()) return archivo + QStringLiteral(".xlsx");
  return XlsxWorkbook::archivoDeLibro(archivo);
}

}  // namespace vd::viewers
