/*
 * Loads the logged-in user's granted rights into an in-memory table and answers lookups on it.
 * LeerPermisos rebuilds the four integer columns from data source 2, then PermisoOtorgado scans
 * the rows linearly; before the first load the table is closed and every lookup is false. Group
 * membership and the status text are computed without the table.
 */
#include "app/PermissionTable.h"

#include "data/Process.h"
#include "data/TvdQuery.h"

#include <QStringList>

namespace vd::app {

using vd::data::TFieldType;

namespace {
// Column names in table order; LeerPermisos and PermisoOtorgado address the columns by index 0 to
// 3 in this same order.
const char* const kCampos[] = {"Tipo_Objeto", "Id_objeto", "Codigo_funcionalidad", "Habilitado"};
}  // namespace

QString PermissionTable::sentenciaPermisos(const QString& prefijoTablas, int idUsuario) {
  // One piece per clause, blank-padded so the words stay apart.
  const QStringList piezas = {
      QStringLiteral("select distinct "),
      QStringLiteral("t1.Id_grupo, "),
      QStringLiteral("t1.Tipo_objeto, "),
      QStringLiteral("t1.Id_objeto, "),
      QStringLiteral("t1.Codigo_funcionalidad, "),
      QStringLiteral("t1.Habilitado "),
      QStringLiteral("from %1permiso as t1 ").arg(prefijoTablas),
      QStringLiteral("left join %1usuario_grupo as t2 ").arg(prefijoTablas),
      QStringLiteral("on t2.Id_grupo=t1.Id_grupo "),
      QStringLiteral("where 1=1 "),
      QStringLiteral("and t1.vd_Estado=1 "),
      QStringLiteral("and t2.vd_Estado=1 "),
      QStringLiteral("and t1.Habilitado=1 "),
      QStringLiteral("and t2.Id_usuario=%1").arg(idUsuario),
  };
  // Joined with an empty separator, so each piece's trailing blank is what keeps clauses apart;
  // for user 5 the last clause reads "and t2.Id_usuario=5".
  return piezas.join(QString());
}

QString PermissionTable::textoEstado(const vd::data::SessionValues& session) {
  return QStringLiteral("Espacio de Trabajo: %1 - Usuario: %2").arg(session.workspace, session.userName);
}

void PermissionTable::reiniciar() {
  FTabla.Close();
  // Closing first discards the previous login's rows; every column is large-int so all values
  // compare as qint64.
  for (const char* campo : kCampos) FTabla.AddField(QLatin1String(campo), TFieldType::ftLargeint);
  FTabla.Open();
}

void PermissionTable::LeerPermisos(vd::data::Process& process) {
  reiniciar();
  vd::data::TvdQuery query(process);
  query.EstablecerConexion(2);
  query.SetSQL(sentenciaPermisos(query.PrefijoTablas(), process.session.userId));
  query.Open();
  // Source fields are resolved once, in kCampos order, so field c of the query fills column c of
  // the table.
  vd::data::TField* origen[] = {
      &query.FieldByName(QStringLiteral("Tipo_objeto")), &query.FieldByName(QStringLiteral("Id_objeto")),
      &query.FieldByName(QStringLiteral("Codigo_funcionalidad")), &query.FieldByName(QStringLiteral("Habilitado"))};
  for (query.First(); !query.Eof(); query.Next()) {
    for (int c = 0; c < 4; ++c) {
      // Nulls are stored as nulls, not zero, so a null cell can never match in PermisoOtorgado.
      if (origen[c]->IsNull())
        FTabla.Column(c).appendNull();
      else
        FTabla.Column(c).appendInt(origen[c]->AsLargeInt());
    }
  }
  FTabla.EndLoad();
}

bool PermissionTable::PermisoOtorgado(ObjectKind tipo, qint64 idObjeto, qint64 codigoFuncionalidad) {
  if (!isOpen()) return false;
  // The fourth value requires Habilitado to be 1; a null in any of the four columns rejects the
  // row.
  const qint64 buscado[] = {tipoObjeto(tipo), idObjeto, codigoFuncionalidad, 1};
  for (qsizetype row = 0; row < FTabla.RecordCount(); ++row) {
    bool igual = true;
    for (int c = 0; c < 4 && igual; ++c) {
      const auto& col = FTabla.Column(c);
      igual = !col.isNull(row) && col.intAt(row) == buscado[c];
    }
    if (igual) {
      // SetRecNo is one-based, hence row + 1.
      FTabla.SetRecNo(row + 1);
      return true;
    }
  }
  return false;
}

bool PermissionTable::PerteneceAGrupo(vd::data::Process& process, int idGrupo) {
  vd::data::TvdQuery query(process);
  query.EstablecerConexion(2);
  query.Clear();
  // The membership table carries the fixed prefix "de_", whatever the connection's prefix.
  query.SetSQL(QStringLiteral("select * from de_usuario_grupo where Id_grupo=%1 and Id_usuario=%2 and vd_Estado=1")
                   .arg(idGrupo)
                   .arg(process.session.userId));
  query.Open();
  return !query.Eof();
}

}  // namespace vd::app
