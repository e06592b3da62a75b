#include "ConjuntoDeDatos.h"

#include "data/Process.h"
#include "data/VariableSubstitution.h"

#include <QRegularExpression>

namespace vd::viewers {

ConjuntoDeDatos::ConjuntoDeDatos(vd::data::Process& process) : FProcess(process), FQuery(process) {}

void ConjuntoDeDatos::SetActualId(int id) {
  FActualId = id;
  FNombre.clear();
  FSentenciaSQL.clear();
  FIdTabla = FIdOrigenDato = 0;
  FListaFormularios.clear();
  FCodigoScript.clear();
  FCargarInmediatamente = false;

  vd::data::TvdQuery definicion(FProcess);
  definicion.EstablecerConexion(1);
  definicion.SetTableName(QStringLiteral("conjunto_dato"));
  definicion.AddFilter(QStringLiteral("Id"), qint32(id));
  definicion.Open();
  if (!definicion.Eof()) {
    auto text = [&definicion](const char* name) {
      const vd::data::TField* field = definicion.DataSet().FindField(QLatin1String(name));
      return field ? field->AsString() : QString();
    };
    auto number = [&definicion](const char* name) {
      const vd::data::TField* field = definicion.DataSet().FindField(QLatin1String(name));
      return field ? field->AsInteger() : 0;
    };
    FListaFormularios = text("Lista_formularios");
    FNombre = text("Nombre");
    FSentenciaSQL = text("Sentencias");
    FIdOrigenDato = number("Id_origen_dato");
    FIdTabla = number("Id_tabla");
    FCodigoScript = text("Codigo_script");
    FCargarInmediatamente = number("Cargar_inmediatamente") != 0;
  }
  FQuery.EstablecerConexion(FIdOrigenDato);
  FQuery.Close();
}

QString ConjuntoDeDatos::sentenciaParaEjecutar(const QString& buscar) {
  if (FActualId != 3159 && FActualId != 3150)
    FProcess.parametros.setText(QStringLiteral("Buscar=%1;").arg(QString(buscar.trimmed()).replace(QLatin1String(";"), QLatin1String("\\;"))));
  static const QRegularExpression prefix(QStringLiteral("<Prefijo_tablas>"), QRegularExpression::CaseInsensitiveOption);
  QString sql = vd::data::sustituirVariables(FSentenciaSQL, FProcess.parametros, FProcess.session, FQuery.TipoBaseDatos());
  sql.replace(prefix, FQuery.PrefijoTablas());
  return sql;
}

void ConjuntoDeDatos::EjecutarConsulta(const QString& buscar) {
  FProcess.runLog().write(QStringLiteral("*** Conjunto de Datos: %1").arg(FNombre));
  const QString sql = sentenciaParaEjecutar(buscar);
  FQuery.Close();
  FQuery.SetSQL(sql);
  FQuery.Open();
}

}  // namespace vd::viewers
