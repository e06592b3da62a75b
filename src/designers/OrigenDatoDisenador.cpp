/*
 * Reads and writes the XML connection record kept in the Parametros column of an origen_dato row.
 * SetActualId parses the record into the four public settings and keeps the parsed document, so
 * registro() can rebuild the record from the current settings with every other element of the old
 * root carried after them. Grabar stores that text together with the audit columns. probar opens a
 * separate connection from any record to check it.
 */
#include "OrigenDatoDisenador.h"

#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"

#include <QDateTime>

namespace vd::designers {

namespace {
// Element names of the four settings. Their order matches the leer calls in SetActualId and the
// valores array in registro, and registro drops any old element that has one of these names.
const QStringList kPropios = {QStringLiteral("Tipo_conexion"), QStringLiteral("Tipo_base_datos"),
                              QStringLiteral("Cadena_conexion"), QStringLiteral("Prefijo_tablas")};
}

const QStringList& OrigenDatoDisenador::tiposConexion() {
  static const QStringList tipos = {QStringLiteral("ADO"), QStringLiteral("HTTP"), QStringLiteral("UNIDAC")};
  return tipos;
}

const QStringList& OrigenDatoDisenador::tiposBaseDatos() {
  static const QStringList tipos = {QStringLiteral("MSSQL"), QStringLiteral("MYSQL"), QStringLiteral("ORACLE"),
                                    QStringLiteral("ACCESS"), QStringLiteral("SQLITE")};
  return tipos;
}

void OrigenDatoDisenador::SetActualId(int id) {
  id_ = id;
  original_ = QDomDocument();
  cadenaConexion.clear();
  // Id 0 clears only the connection string and the kept document; tipoConexion, tipoBaseDatos and
  // prefijoTablas keep whatever they held before.
  if (id == 0) return;
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(1);
  q.SetTableName(QStringLiteral("origen_dato"));
  q.AddField(QStringLiteral("Parametros"));
  q.AddFilter(QStringLiteral("Id"), qint32(id));
  q.Open();
  const QString texto = q.Eof() ? QString() : q.DataSet().Field(0).AsString();
  // A missing row or a blank record leaves the defaults ADO, MSSQL and an empty prefix.
  tipoConexion = QStringLiteral("ADO");
  tipoBaseDatos = QStringLiteral("MSSQL");
  prefijoTablas.clear();
  if (texto.trimmed().isEmpty()) return;
  QString error;
  int linea = 0, columna = 0;
  if (!original_.setContent(texto, &error, &linea, &columna))
    throw vd::data::EDatabaseError(
        QStringLiteral("El registro de conexión del origen %1 no es XML válido (línea %2, columna %3): %4")
            .arg(id)
            .arg(linea)
            .arg(columna)
            .arg(error));
  const QDomElement raiz = original_.documentElement();
  // A root with another name keeps the defaults, and registro then carries none of its children.
  if (raiz.tagName() != QLatin1String("Parametros_conexion")) return;
  auto leer = [&raiz](const QString& nombre, QString& destino) {
    const QDomElement e = raiz.firstChildElement(nombre);
    // A missing or empty element leaves the value set above, so an empty Tipo_base_datos element
    // still reads as MSSQL.
    if (!e.isNull() && !e.text().isEmpty()) destino = e.text();
  };
  leer(kPropios[0], tipoConexion);
  leer(kPropios[1], tipoBaseDatos);
  leer(kPropios[2], cadenaConexion);
  leer(kPropios[3], prefijoTablas);
}

QString OrigenDatoDisenador::registro() const {
  QDomDocument doc;
  doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                  QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\"")));
  QDomElement raiz = doc.createElement(QStringLiteral("Parametros_conexion"));
  doc.appendChild(raiz);
  const QString valores[] = {tipoConexion, tipoBaseDatos, cadenaConexion, prefijoTablas};
  for (int i = 0; i < 4; ++i) {
    QDomElement e = doc.createElement(kPropios[i]);
    e.appendChild(doc.createTextNode(valores[i]));
    raiz.appendChild(e);
  }
  // What the designer does not show stays as it was (proxy settings, anything newer).
  const QDomElement antes = original_.documentElement();
  if (antes.tagName() == QLatin1String("Parametros_conexion"))
    for (QDomElement e = antes.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      if (!kPropios.contains(e.tagName())) raiz.appendChild(doc.importNode(e, true));
  return doc.toString(3);
}

bool OrigenDatoDisenador::Grabar() {
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(1);
  q.SetSQL(QStringLiteral("select count(*) as Total from %1origen_dato where Id = %2").arg(q.PrefijoTablas()).arg(id_));
  q.Open();
  // With no row for that Id nothing is written and the caller gets false.
  if (q.Eof() || q.FieldByName(QStringLiteral("Total")).AsLargeInt() == 0) return false;
  q.Close();
  q.SetTableName(QStringLiteral("origen_dato"));
  // Saving sets vd_Estado to 1 whatever it held before.
  q.AddField(QStringLiteral("vd_Estado"), qint32(1));
  q.AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(process_.session.userId));
  q.AddField(QStringLiteral("vd_Fecha_modificacion"), QDateTime::currentDateTime());
  q.AddField(QStringLiteral("Parametros"), registro());
  q.AddFilter(QStringLiteral("Id"), qint32(id_));
  q.Update();
  return true;
}

QString OrigenDatoDisenador::probar(vd::data::Process& process, const QString& registro) {
  try {
    vd::data::TvdQuery q(process);
    q.SetParametrosConexion(registro);
    // Oracle does not accept a select without a from clause, which is why its dual table is used
    // here.
    q.SetSQL(q.TipoBaseDatos() == QLatin1String("ORACLE") ? QStringLiteral("select 1 from dual")
                                                          : QStringLiteral("select 1"));
    q.Open();
    return QString();
  } catch (const std::exception& e) {
    const QString mensaje = QString::fromUtf8(e.what());
    // An exception with no text still yields a non-empty answer, so the caller never mistakes a
    // failure for success.
    return mensaje.isEmpty() ? QStringLiteral("La conexión falló sin decir por qué") : mensaje;
  }
}

}  // namespace vd::designers
