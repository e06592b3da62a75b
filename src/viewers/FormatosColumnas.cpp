/*
 * Gathers per-column display formats from up to two metadata rows: the table's definition and the
 * dataset's additional data. Both texts are parsed with DefinicionTabla and merged into one hash
 * under upper-cased field names. The dataset's text is read last, so its entries replace the
 * table's. A database error stops the reading and is logged, and the formats gathered before it
 * are still returned.
 */
#include "FormatosColumnas.h"

#include "data/DefinicionTabla.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"

namespace vd::viewers {

namespace {

// One column of a metadata row (data source 1); empty when the row is not there.
QString columnaDeFila(vd::data::Process& process, const QString& tabla, const QString& columna, int id) {
  vd::data::TvdQuery fila(process);
  fila.EstablecerConexion(1);
  fila.SetTableName(tabla);
  fila.AddField(columna);
  fila.AddFilter(QStringLiteral("Id"), qint32(id));
  fila.Open();
  return fila.Eof() ? QString() : fila.FieldByName(columna).AsString();
}

}  // namespace

void FormatosColumnas::agregar(QHash<QString, QString>& formatos, const QString& definicion) {
  // A blank definition adds nothing and is never parsed.
  if (definicion.trimmed().isEmpty()) return;
  for (const auto& campo : vd::data::DefinicionTabla::leer(definicion).campos)
    if (!campo.formato.trimmed().isEmpty()) formatos.insert(campo.nombre.toUpper(), campo.formato.trimmed());
}

QHash<QString, QString> FormatosColumnas::leer(vd::data::Process& process, int idConjunto, int idTabla) {
  QHash<QString, QString> formatos;
  try {
    // An idTabla of 0 means there is no table, and only the dataset's own formats are read.
    if (idTabla != 0)
      agregar(formatos, columnaDeFila(process, QStringLiteral("tabla"), QStringLiteral("Datos"), idTabla));
    agregar(formatos,
            columnaDeFila(process, QStringLiteral("conjunto_dato"), QStringLiteral("Datos_adicionales"), idConjunto));
  } catch (const vd::data::EDatabaseError& e) {
    process.runLog().write(e.message(), true);
  }
  return formatos;
}

}  // namespace vd::viewers
