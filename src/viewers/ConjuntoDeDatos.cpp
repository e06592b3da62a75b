/*
 * Loads a dataset definition from conjunto_dato and builds the SQL each run executes. SetActualId
 * comes first: it fills the definition and binds FQuery to the dataset's data source.
 * PrepararConsulta and EjecutarConsulta then build the statement from the shared parameter record,
 * the table prefix and the session, and set it on FQuery.
 */
#include "ConjuntoDeDatos.h"

#include "DatasetWorkspaceRules.h"
#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "data/VariableSubstitution.h"

namespace vd::viewers {

ConjuntoDeDatos::ConjuntoDeDatos(vd::data::Process& process, const SharedFormRecords& compartidos)
    : FProcess(process), FCompartidos(compartidos), FQuery(process) {}

// Resetting first means an id without a row leaves every field empty, instead of keeping the
// previous definition's values.
void ConjuntoDeDatos::SetActualId(int id) {
  FActualId = id;
  FNombre.clear();
  FSentenciaSQL.clear();
  FIdTabla = FIdOrigenDato = 0;
  FListaFormularios.clear();
  FCodigoScript.clear();
  FCargarInmediatamente = false;

  // Definitions are always read on connection 1, whatever data source the dataset itself runs on.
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
  // The condition is appended once, when the definition loads, to the end of the stored statement,
  // so the incident registered at that moment decides it: compania 12 adds " and
  // t1.Company_Id=12".
  if (workspace_rules::filtraPorCompania(FProcess.session.workspace, id)) {
    const int compania = companiaDelIncidente();
    if (compania != 0) FSentenciaSQL += QStringLiteral(" and t1.Company_Id=%1").arg(compania);
  }
  // Close drops any result left from the previous definition.
  FQuery.EstablecerConexion(FIdOrigenDato);
  FQuery.Close();
}

QString ConjuntoDeDatos::Funcionalidades() {
  static const char* const nombres[] = {"Visualizar", "Actualizar",    "Agregar", "Modificar", "Eliminar",
                                        "Exportar",   "Totalizadores", "Grabar",  "Historial", "Importar"};
  QString text;
  int codigo = 0;
  for (const char* nombre : nombres) {
    ++codigo;
    text += QStringLiteral("Codigo%1=%1;Nombre%1=%2;").arg(codigo).arg(QLatin1String(nombre));
  }
  return text + QStringLiteral("Items=%1;").arg(codigo);
}

int ConjuntoDeDatos::companiaDelIncidente() const {
  const auto& registro = FCompartidos.formRecord;
  // Zero, meaning no filter, unless the registered record is a Support_Incident with data that
  // holds Company_Id.
  if (registro.table != QLatin1String("Support_Incident") || !registro.data || registro.data->IsEmpty()) return 0;
  const vd::data::TField* compania = registro.data->FindField(QStringLiteral("Company_Id"));
  return compania ? compania->AsInteger() : 0;
}

QString ConjuntoDeDatos::sentenciaParaEjecutar(const QString& buscar) {
  vd::data::TOParser& parametros = FProcess.parametros;
  // The search goes in as an entry, not through a record text: a text cannot hold a value
  // that ends in a backslash ("Buscar=zzz\;" reads as an escaped separator).
  if (!workspace_rules::tieneFormularioParametros(FActualId)) {
    // With a parameter form, the record keeps what that form put in and gets no Buscar entry.
    // Without one, it is cleared, leaving only Buscar and the additional entries.
    parametros.setText(QString());
    parametros.StringList().Add(QStringLiteral("Buscar=") + buscar.trimmed());
  }
  if (!FParametrosAdicionales.isEmpty())
    for (const QString& entry : vd::data::TOParser::SplitEntries(FParametrosAdicionales, parametros.Separator()))
      parametros.StringList().Add(entry);
  if (parametros.Sorted()) parametros.StringList().setSorted(true);
  // The prefix first: the search is data, and a "<Prefijo_tablas>" typed in it stays as typed.
  const QString sql = vd::data::ponerPrefijoTablas(FSentenciaSQL, FQuery.PrefijoTablas());
  return vd::data::sustituirVariables(sql, parametros, FProcess.session, FQuery.TipoBaseDatos());
}

void ConjuntoDeDatos::PrepararConsulta(const QString& buscar) {
  FProcess.runLog().write(QStringLiteral("*** Conjunto de Datos: %1").arg(FNombre));
  // The statement is built before Close, so if building it raises, the query keeps its previous
  // statement and result.
  const QString sql = sentenciaParaEjecutar(buscar);
  FQuery.Close();
  FQuery.SetSQL(sql);
}

void ConjuntoDeDatos::EjecutarConsulta(const QString& buscar) {
  PrepararConsulta(buscar);
  FQuery.Open();
}

}  // namespace vd::viewers
