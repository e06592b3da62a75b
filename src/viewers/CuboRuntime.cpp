/*
 * Reads a cube's row and its dataset's row through connection 1, turns the stored definition into
 * pivot fields, and runs the dataset's statement on its own data source. The statement's rows are
 * either read into memory or grouped by the database. SetActualId must come first: it fills the
 * statement, connection parameters and fields that Actualizar, Reagrupar and Detalle use. FQuery
 * holds one result at a time, and each run detaches FEngine from it before the dataset closes. The
 * user's stored configuration is read into, and written from, FEngine's fields through
 * CuboConfiguracionUsuario.
 */
#include "CuboRuntime.h"

#include "PivotServidor.h"
#include "app/SessionLanguage.h"
#include "data/CargaPorPartes.h"
#include "data/DataSourceLookup.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/SqlDialect.h"
#include "data/TOParser.h"
#include "data/VariableSubstitution.h"
#include "designers/CuboDefinicion.h"
#include "modules/WorkspaceProfile.h"

#include <QRegularExpression>
#include <QSettings>
#include <stdexcept>

namespace vd::viewers {

using Rasgo = vd::modules::WorkspaceProfile::Rasgo;

namespace {

// A column that the row lacks reads as empty text instead of raising, so a `cubo` row without
// Parametros still loads.
QString texto(vd::data::TvdQuery& q, const char* nombre) {
  const vd::data::TField* f = q.DataSet().FindField(QLatin1String(nombre));
  return f ? f->AsString() : QString();
}
// A missing or null column reads as 0; a cube without a dataset then looks up `conjunto_dato` Id 0
// and finds no statement.
int numero(vd::data::TvdQuery& q, const char* nombre) {
  const vd::data::TField* f = q.DataSet().FindField(QLatin1String(nombre));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The marker is escaped so it matches literally and case-insensitively, and every occurrence is
// replaced, so "@fecha_inicial" and "@Fecha_inicial" both take the value.
QString reemplazar(QString sql, const char* marca, const QString& valor) {
  return sql.replace(
      QRegularExpression(QRegularExpression::escape(QLatin1String(marca)), QRegularExpression::CaseInsensitiveOption),
      valor);
}

}  // namespace

// The statement may run as long as it needs, and the pivot formats by the session's language.
CuboRuntime::CuboRuntime(vd::data::Process& process) : FProcess(process), FQuery(process) {
  FQuery.SetSinTiempoLimite(true);
  FEngine.setLocale(vd::app::SessionLanguage::locale(process.session.language));
}

CuboRuntime::~CuboRuntime() = default;

QString CuboRuntime::Funcionalidades() {
  return QStringLiteral(
      "Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Actualizar;Codigo3=3;Nombre3=Exportar;"
      "Codigo4=4;Nombre4=Configurar;Items=4;");
}

// Everything from the previous cube is cleared first, so an Id without a row leaves an empty name
// and statement and no result.
void CuboRuntime::SetActualId(int id) {
  FActualId = id;
  FNombre.clear();
  FSentenciaSQL.clear();
  FParametrosConexion.clear();
  FCargarInmediatamente = FAgregarEnServidor = FTieneResultado = false;
  FEngine.setDatos(nullptr);

  vd::data::TvdQuery cubo(FProcess);
  cubo.EstablecerConexion(1);
  cubo.SetTableName(QStringLiteral("cubo"));
  cubo.AddFilter(QStringLiteral("Id"), qint32(id));
  cubo.Open();
  QString datos;
  int idConjunto = 0;
  // With no row, `datos` stays empty and `idConjunto` stays 0.
  if (!cubo.Eof()) {
    FNombre = texto(cubo, "Nombre");
    datos = texto(cubo, "Datos");
    idConjunto = numero(cubo, "Id_conjunto_dato");
    FCargarInmediatamente = numero(cubo, "Cargar_inmediatamente") != 0;
    vd::data::TOParser parametros;
    parametros.setText(texto(cubo, "Parametros"));
    // Only a non-zero Agregar_en_servidor in the parsed parameters makes every run group in the
    // database.
    FAgregarEnServidor = parametros.FieldByName(QStringLiteral("Agregar_en_servidor")).AsInteger() != 0;
  }
  int idOrigen = 0;
  vd::data::TvdQuery conjunto(FProcess);
  conjunto.EstablecerConexion(1);
  conjunto.SetTableName(QStringLiteral("conjunto_dato"));
  conjunto.AddFilter(QStringLiteral("Id"), qint32(idConjunto));
  conjunto.Open();
  if (!conjunto.Eof()) {
    FSentenciaSQL = texto(conjunto, "Sentencias");
    idOrigen = numero(conjunto, "Id_origen_dato");
  }
  // Only the one cube id with the profile's trait has a period. addMonths(1).addDays(-1) gives the
  // month's last day whatever its length: a 30-day month runs from day 1 to day 30.
  FConPeriodo = FProcess.perfil().tiene(Rasgo::PeriodoYJerarquiaEnCubos) && id == vd::modules::objetos::kCuboConPeriodo;
  if (FConPeriodo) {
    const QDate hoy = QDate::currentDate();
    FFechaInicial = QDate(hoy.year(), hoy.month(), 1);
    FFechaFinal = FFechaInicial.addMonths(1).addDays(-1);
  }
  // The data source's parameters are kept so that each run and each detail query connect with them
  // again.
  FParametrosConexion = vd::data::registroDeOrigenDato(FProcess, idOrigen);
  FQuery.SetParametrosConexion(FParametrosConexion);
  // The definition is applied last. FTieneResultado was cleared above, so no result columns are
  // offered yet.
  SetDatos(datos);
}

void CuboRuntime::SetDatos(const QString& texto) {
  FDatos = texto;
  vd::designers::CamposDelCubo definicion;
  try {
    definicion = vd::designers::camposDelCubo(texto);
  } catch (const std::exception&) {
    // A definition that cannot be read gives no fields.
  }
  FEngine.setCampos(std::move(definicion.campos));
  // A definition without general totals keeps the engine's current settings.
  FEngine.setTotalesGenerales(definicion.totalGeneralFilas.value_or(FEngine.totalGeneralFilas()),
                              definicion.totalGeneralColumnas.value_or(FEngine.totalGeneralColumnas()));
  // With a result open, columns that the new definition does not name are offered again as hidden
  // filter fields.
  if (FTieneResultado) ofrecerColumnasNuevas();
}

void CuboRuntime::SetPeriodo(const QDate& desde, const QDate& hasta) {
  FFechaInicial = desde;
  FFechaFinal = hasta;
}

QString CuboRuntime::MensajeTiempoDeRespuesta() const {
  return QStringLiteral("accion=ActualizarBarra;Mensaje=Tiempo de Respuesta: %1").arg(FProcess.timer().elapsed());
}

// A missing, non-numeric, zero or negative setting falls back to kLimiteFilasPorOmision.
qsizetype CuboRuntime::limiteFilas() const {
  const QSettings settings;
  bool ok = false;
  const qsizetype n = settings.value(QStringLiteral("Cubos/LimiteFilasEnMemoria")).toLongLong(&ok);
  return ok && n > 0 ? n : kLimiteFilasPorOmision;
}

// The statement as it runs: the table prefix, the customer's hierarchy and period, then the
// shared variables. The stored statement keeps its markers, so a new period takes effect at
// the next run.
QString CuboRuntime::sentenciaParaEjecutar() const {
  QString sql = vd::data::ponerPrefijoTablas(FSentenciaSQL, FQuery.PrefijoTablas());
  // The hierarchy is escaped as text in the database's dialect before it replaces its marker.
  if (FProcess.perfil().tiene(Rasgo::PeriodoYJerarquiaEnCubos))
    sql = reemplazar(sql, "@Jerarquia",
                     vd::data::dialect::escapeText(FQuery.TipoBaseDatos(), FProcess.session.employeeHierarchy));
  if (FConPeriodo) {
    sql = reemplazar(sql, "@Fecha_inicial", FFechaInicial.toString(QStringLiteral("yyyyMMdd")));
    sql = reemplazar(sql, "@Fecha_final", FFechaFinal.toString(QStringLiteral("yyyyMMdd")));
  }
  // The shared variables are substituted last, quoted for the database type of FQuery.
  return vd::data::sustituirVariables(sql, FProcess.parametros, FProcess.session, FQuery.TipoBaseDatos());
}

void CuboRuntime::Actualizar() {
  FProcess.timer().start();
  FTieneResultado = false;
  // The pivot is detached before FQuery closes, so it never reads a closed dataset.
  FEngine.setDatos(nullptr);
  FQuery.SetParametrosConexion(FParametrosConexion);
  const QString sentencia = sentenciaParaEjecutar();
  FQuery.Close();
  if (FAgregarEnServidor) {
    // A cube set to group in the database never reads its rows into memory.
    agruparEnServidor(sentencia);
  } else {
    FQuery.SetSQL(sentencia);
    // false means the rows passed the limit; the statement then runs again, grouped by the
    // database.
    if (leerEnMemoria()) {
      FColumnas = FQuery.DataSet().FieldNames();
      FEngine.setDatos(&FQuery.DataSet());
    } else {
      agruparEnServidor(sentencia);
    }
  }
  // This is reached only when the run succeeded; an exception leaves FTieneResultado false and the
  // pivot detached.
  FTieneResultado = true;
  ofrecerColumnasNuevas();
  FEngine.expandirTodo(false);
}

// The rows in memory, in parts as they come, up to the limit: false when the result has
// more (the database then groups them).
bool CuboRuntime::leerEnMemoria() {
  FCancelada = false;
  vd::data::TMemDataSet& datos = FQuery.DataSet();
  vd::data::CargaPorPartes carga;
  carga.setMaximoFilas(limiteFilas());
  // Takes the rows that came into the dataset, and tells the listener only when there were new
  // ones.
  const auto recibir = [this, &carga, &datos] {
    if (carga.recibir(datos) > 0 && alRecibirFilas) alRecibirFilas(datos.RecordCount());
  };
  const auto lectura = [this, &carga] { FQuery.AbrirPorPartes(carga); };
  try {
    // With an executor, reading may run elsewhere while `recibir` is called on this thread. The
    // last `recibir` takes the rows that came after its final call.
    if (ejecutorCarga)
      ejecutorCarga(lectura, carga, recibir);
    else
      lectura();
    recibir();
  } catch (...) {
    datos.Close();
    throw;
  }
  if (carga.excedida()) {
    datos.Close();
    return false;
  }
  // A cancelled load keeps the rows that came, and the pivot is built on them.
  FCancelada = carga.cancelada();
  datos.Squeeze();
  return true;
}

void CuboRuntime::agruparEnServidor(const QString& sentencia) {
  // The columns of the statement, without its rows.
  FQuery.Close();
  // The statement becomes a subquery that returns no rows, only its columns. Trailing semicolons
  // are removed first: "select a from t;; " gives "select * from (select a from t) vd_cubo where
  // 1=0".
  FQuery.SetSQL(QStringLiteral("select * from (%1) vd_cubo where 1=0")
                    .arg(sentencia.trimmed().remove(QRegularExpression(QStringLiteral(";+\\s*$")))));
  FQuery.Open();
  FColumnas = FQuery.DataSet().FieldNames();
  // Kept for Reagrupar and Detalle. Reagrupar reuses it unchanged, so a new period takes effect
  // only at the next Actualizar.
  FSentenciaAgrupada = sentencia;
  FQuery.Close();
  // The grouping covers only the fields as they are placed now, which is what NecesitaReagrupar
  // checks later.
  FQuery.SetSQL(PivotServidor::sentenciaAgrupada(FQuery.TipoBaseDatos(), sentencia, FEngine.campos()));
  FQuery.Open();
  FEngine.setDatosAgrupados(&FQuery.DataSet());
}

bool CuboRuntime::NecesitaReagrupar() {
  if (!FEngine.agrupadoEnServidor()) return false;
  const vd::data::TMemDataSet& grupos = FQuery.DataSet();
  const auto& campos = FEngine.campos();
  // A visible field that is a column of the statement must have its column in the grouped result.
  // A data field's column is its count accumulator, named by the field's index i; any other
  // field's column is its own name. Fields that are not statement columns are skipped.
  for (size_t i = 0; i < campos.size(); ++i) {
    const PivotField& f = campos[i];
    if (!f.visible || !FColumnas.contains(f.campo, Qt::CaseInsensitive)) continue;
    const QString columna =
        f.area == PivotArea::Dato ? PivotEngine::columnaAcumulado(PivotEngine::Acumulado::Cuenta, int(i)) : f.campo;
    if (!grupos.FindField(columna)) return true;
  }
  return false;
}

void CuboRuntime::Reagrupar() {
  FProcess.timer().start();
  FEngine.setDatos(nullptr);
  agruparEnServidor(FSentenciaAgrupada);
}

// When the database groups, this is the number of grouped rows, not source rows.
qsizetype CuboRuntime::FilasDelResultado() const { return FTieneResultado ? FQuery.RecordCount() : 0; }

// Columns the definition does not name join as hidden filter fields, so that the field list
// offers them.
void CuboRuntime::ofrecerColumnasNuevas() {
  std::vector<PivotField> campos = FEngine.campos();
  bool nuevas = false;
  // New columns go after the highest filter position: with filters at 0 and 2, they get 3, 4 and
  // so on.
  int posicion = 0;
  for (const PivotField& f : campos)
    if (f.area == PivotArea::Filtro) posicion = std::max(posicion, f.posicion + 1);
  for (const QString& columna : std::as_const(FColumnas)) {
    if (FEngine.indiceDe(columna) >= 0) continue;
    PivotField f = PivotField::en(columna, PivotArea::Filtro, posicion++);
    f.visible = false;
    campos.push_back(f);
    nuevas = true;
  }
  // The engine's fields are replaced only when a column was added.
  if (nuevas) FEngine.setCampos(std::move(campos));
}

QString CuboRuntime::LeerConfiguracionDeUsuario() {
  QString documento;
  try {
    documento = CuboConfiguracionUsuario(FProcess, FActualId).LeerDocumento();
  } catch (const vd::data::EDatabaseError&) {
    // Only database errors are absorbed here; any other exception from reading passes to the
    // caller.
    return QString();  // a table that cannot be reached keeps the definition's fields
  }
  if (documento.trimmed().isEmpty()) return QString();
  // The document is applied to a copy, so an error leaves the engine's fields as they were. A
  // document without chart settings leaves FGrafico unchanged.
  std::vector<PivotField> campos = FEngine.campos();
  try {
    if (const auto grafico = CuboConfiguracionUsuario::Aplicar(documento, campos)) FGrafico = *grafico;
  } catch (const std::exception& e) {
    return QStringLiteral("Excepcion: %1").arg(QString::fromUtf8(e.what()));
  }
  FEngine.setCampos(std::move(campos));
  return QString();
}

// Errors from storing the document reach the caller.
void CuboRuntime::GrabarConfiguracionDeUsuario() {
  CuboConfiguracionUsuario(FProcess, FActualId)
      .GrabarDocumento(CuboConfiguracionUsuario::Escribir(FEngine.campos(), FGrafico));
}

std::unique_ptr<vd::data::TMemDataSet> CuboRuntime::Detalle(int nodoFila, int nodoColumna) {
  auto detalle = std::make_unique<vd::data::TMemDataSet>();
  // Without a result, the detail is an empty dataset with no fields.
  if (!FTieneResultado) return detalle;
  if (FEngine.agrupadoEnServidor()) {
    // The database's detail query gets its own query with the same connection parameters. Its
    // statement filters the grouped statement by the conditions of the cell's row and column
    // members.
    vd::data::TvdQuery q(FProcess);
    q.SetSinTiempoLimite(true);
    q.SetParametrosConexion(FParametrosConexion);
    q.SetSQL(PivotServidor::sentenciaDetalle(q.TipoBaseDatos(), FSentenciaAgrupada,
                                             FEngine.condicionesDe(nodoFila, nodoColumna)));
    q.Open();
    const vd::data::TMemDataSet& r = q.DataSet();
    for (int c = 0; c < r.FieldCount(); ++c) detalle->AddField(r.Field(c).FieldName(), r.Field(c).DataType());
    for (qsizetype f = 0; f < r.RecordCount(); ++f)
      for (int c = 0; c < r.FieldCount(); ++c) {
        const QVariant v = r.ValueAt(f, c);
        // Nulls are kept as nulls instead of becoming default values.
        if (v.isNull())
          detalle->Column(c).appendNull();
        else
          detalle->Column(c).appendVariant(v);
      }
    detalle->EndLoad();
    return detalle;
  }
  const vd::data::TMemDataSet& r = FQuery.DataSet();
  for (int c = 0; c < r.FieldCount(); ++c) detalle->AddField(r.Field(c).FieldName(), r.Field(c).DataType());
  // In memory, only the rows that the engine maps to the cell are copied, with all columns, in the
  // order filasDe gives.
  for (const qsizetype f : FEngine.filasDe(nodoFila, nodoColumna))
    for (int c = 0; c < r.FieldCount(); ++c) {
      if (r.IsNullAt(f, c))
        detalle->Column(c).appendNull();
      else
        detalle->Column(c).appendVariant(r.ValueAt(f, c));
    }
  detalle->EndLoad();
  return detalle;
}

}  // namespace vd::viewers
