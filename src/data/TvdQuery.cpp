/*
 * Runs the statements of one query over one of three back-ends, chosen by a connection type name:
 * ADO through ODBC, an HTTP tunnel, or UNIDAC taken from the process pool. AddField, AddFilter and
 * AddOrderBy collect column lists that parts() hands to StatementBuilder, and an explicit FSQL
 * replaces the generated select. Open, AbrirPorPartes and AbrirHasta read rows into datasets.
 * Insert, Update and Delete put their statement into FTextoBackend and run it through ExecSQL. The
 * connection is made lazily and dropped whenever the type or string changes. A bad connection
 * record is stored in FErrorParametros and thrown on first use.
 */
#include "TvdQuery.h"

#include "DataSourceLookup.h"
#include "EDatabaseError.h"
#include "Process.h"
#include "RowReader.h"
#include "SecretMask.h"
#include "SqlDialect.h"
#include "StatementBuilder.h"
#include "odbc/OdbcConnection.h"
#include "odbc/OleDbToOdbc.h"
#include "tunnel/TunnelConnection.h"

#include <QDomDocument>
#include <QScopeGuard>

namespace vd::data {

TvdQuery::TvdQuery(Process& process) : FProcess(process) {}
TvdQuery::~TvdQuery() = default;

// Callers test this before formatting a message, so no text is built while logging is off.
bool TvdQuery::registrando() const { return FProcess.runLog().enabled(); }

void TvdQuery::log(const QString& message) const {
  if (registrando()) FProcess.runLog().write(enmascararSecretos(message));
}

// --- statement parts ---------------------------------------------------------------

void TvdQuery::SetSQL(const QString& sql) {
  // Only the field and filter lists are cleared here; the order list, table name and ranges stay.
  FSQL = sql;
  FListaCampos.clear();
  FListaFiltros.clear();
  // The next ExecSQL runs this text, not the one run before.
  FTextoBackend.clear();
  FParametrosBackend.clear();
}

namespace {
// One entry of a field, filter or order list: the column and the kind of value it carries.
TvdTipoCampo entrada(const QString& campo, TvdTipoValor tipo = TvdTipoValor::vdtvNinguno) {
  // Plain column names, as in select and order lists, carry the kind vdtvNinguno and no value.
  TvdTipoCampo f;
  f.Campo = campo;
  f.TipoValor = tipo;
  return f;
}
}  // namespace

void TvdQuery::AddField(const QString& campo) { FListaCampos << entrada(campo); }

void TvdQuery::AddField(const QString& campo, const QString& valor, bool agregarComillas) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvCadena);
  f.ValorCadena = valor;
  f.AgregarComillas = agregarComillas;
  FListaCampos << f;
}

// Without the flag, string values are quoted by default.
void TvdQuery::AddField(const QString& campo, const QString& valor) { AddField(campo, valor, true); }

void TvdQuery::AddField(const QString& campo, qint32 valor) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvEntero);
  f.ValorEntero = valor;
  FListaCampos << f;
}

void TvdQuery::AddField(const QString& campo, double valor) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvReal);
  f.ValorReal = valor;
  FListaCampos << f;
}

void TvdQuery::AddField(const QString& campo, const QDateTime& valor) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvFechaHora);
  f.ValorFechaHora = valor;
  FListaCampos << f;
}

void TvdQuery::AddField(const QString& campo, const QByteArray& valor) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvBlob);
  f.ValorStream = valor;
  FListaCampos << f;
}

void TvdQuery::AddFieldDate(const QString& campo, const QDate& valor) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvFecha);
  // A date alone is kept as midnight under the kind vdtvFecha, so the builder can tell it from a
  // date-time.
  f.ValorFechaHora = QDateTime(valor, QTime(0, 0));
  FListaCampos << f;
}

void TvdQuery::AddFilter(const QString& campo, const QString& valor, const QString& operador) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvCadena);
  f.ValorCadena = valor;
  f.Operador = operador;
  FListaFiltros << f;
}

void TvdQuery::AddFilter(const QString& campo, qint32 valor, const QString& operador) {
  TvdTipoCampo f = entrada(campo, TvdTipoValor::vdtvEntero);
  f.ValorEntero = valor;
  f.Operador = operador;
  FListaFiltros << f;
}

void TvdQuery::AddOrderBy(const QString& campo, const QString& tipo) {
  TvdTipoCampo f = entrada(campo);
  // The sort direction travels in ValorCadena.
  f.ValorCadena = tipo;
  FListaCamposOrden << f;
}

StatementParts TvdQuery::parts() const {
  StatementParts p;
  p.prefijoTablas = FPrefijoTablas;
  p.tableName = FTableName;
  p.campos = FListaCampos;
  p.filtros = FListaFiltros;
  p.orden = FListaCamposOrden;
  // An unset quote character falls back to a single quote.
  p.comillas = FComillas.isEmpty() ? QStringLiteral("'") : FComillas;
  p.tipoBaseDatos = FTipoBaseDatos;
  p.tipoConexion = FTipoConexion;
  p.rango1 = FRango1;
  p.rango2 = FRango2;
  return p;
}

// An explicit FSQL wins over the statement generated from the lists.
QString TvdQuery::SentenciaSelect() const { return FSQL.isEmpty() ? StatementBuilder::select(parts()) : FSQL; }

// --- configuration -----------------------------------------------------------------

// Applies a connection parameters record in a fixed order, whatever the order of its
// elements; the first failure ends the application and what was applied stays.
void TvdQuery::SetParametrosConexion(const QString& record) {
  // The record is kept even when it fails to parse.
  FParametrosConexion = record;
  // A previous failure is cleared, so a good record lifts it.
  FErrorParametros.clear();
  // The empty record (a data source without a row) configures nothing and is no error.
  if (record.trimmed().isEmpty()) return;
  QDomDocument doc;
  QString xmlError;
  int line = 0, column = 0;
  if (!doc.setContent(record, &xmlError, &line, &column)) {
    FErrorParametros = QStringLiteral("El registro de conexión no es XML válido (línea %1, columna %2): %3")
                           .arg(line)
                           .arg(column)
                           .arg(xmlError);
    return;
  }
  const QDomElement root = doc.documentElement();
  if (root.tagName() != QLatin1String("Parametros_conexion")) {
    FErrorParametros =
        QStringLiteral("El registro de conexión no es un elemento Parametros_conexion sino %1").arg(root.tagName());
    return;
  }
  // A missing element gives empty text, which the steps below treat as leaving that setting as it
  // is.
  auto text = [&root](const char* name) { return root.firstChildElement(QLatin1String(name)).text(); };
  // A value that is not a number ends the application; what came before stays.
  auto number = [this](const char* name, const QString& value, bool& ok) {
    const int n = value.trimmed().toInt(&ok);
    if (!ok)
      FErrorParametros =
          QStringLiteral("El registro de conexión no tiene un número en %1: '%2'").arg(QLatin1String(name), value);
    return n;
  };

  // The type goes first because SetTipoConexion resets the connection and the data set and
  // re-applies any stored connection string.
  if (const QString v = text("Tipo_conexion"); !v.isEmpty()) SetTipoConexion(v);
  if (const QString v = text("Cadena_conexion"); !v.isEmpty()) SetConnectionString(v);
  // A dialect outside the five names configures nothing: the one set before stays.
  if (const QString v = text("Tipo_base_datos"); esDialecto(v)) SetTipoBaseDatos(v);
  // Unlike the other settings, the prefix is assigned even when it is empty, which clears an
  // earlier prefix.
  FPrefijoTablas = text("Prefijo_tablas");
  bool ok = true;
  if (const QString v = text("Proxy_tipo"); !v.isEmpty()) {
    const int n = number("Proxy_tipo", v, ok);
    // Returning here leaves FErrorParametros set, and requireUsableBackend throws it on the next
    // use.
    if (!ok) return;
    SetProxyTipo(n);
  }
  if (const QString v = text("Proxy_servidor"); !v.isEmpty()) SetProxyServidor(v);
  if (const QString v = text("Proxy_puerto"); !v.isEmpty()) {
    const int n = number("Proxy_puerto", v, ok);
    if (!ok) return;
    SetProxyPuerto(n);
  }
  if (const QString v = text("Proxy_usuario"); !v.isEmpty()) SetProxyUsuario(v);
  if (const QString v = text("Proxy_clave"); !v.isEmpty()) SetProxyClave(v);
}

void TvdQuery::EstablecerConexion(int idOrigenDato) {
  // An empty record from registroDeOrigenDato configures nothing and is no error.
  SetParametrosConexion(registroDeOrigenDato(FProcess, idOrigenDato));
}

void TvdQuery::SetTipoConexion(const QString& tipo) {
  FTipoConexion = tipo;
  // Changing the type drops the connection, the pending statement and its parameters, and closes
  // the data set.
  FConexion.reset();
  FTextoBackend.clear();
  FParametrosBackend.clear();
  FDataSet.Close();
  if (tipo == QLatin1String("ADO")) {
    FBackend = Backend::Ado;
    // Each switch to ADO sets the time-out back to 300 seconds, replacing an earlier
    // SetCommandTimeOut.
    FCommandTimeOut = 300;
  } else if (tipo == QLatin1String("HTTP")) {
    FBackend = Backend::Http;
  } else if (tipo == QLatin1String("UNIDAC")) {
    FBackend = Backend::Unidac;
  } else {
    // Any other name, empty included, selects None: Open then gives an empty data set and ExecSQL
    // does nothing.
    FBackend = Backend::None;
  }
  // A connection string given before the back-end goes to the new one.
  if (FBackend != Backend::None && !FConnectionString.isEmpty()) SetConnectionString(FConnectionString);
}

void TvdQuery::SetConnectionString(const QString& connectionString) {
  FConnectionString = connectionString;
  FConexion.reset();  // made when first needed: ODBC per query, UNIDAC from the pool
}

bool TvdQuery::esDialecto(const QString& tipo) {
  static const QStringList dialects = {QStringLiteral("MSSQL"), QStringLiteral("MYSQL"), QStringLiteral("ORACLE"),
                                       QStringLiteral("ACCESS"), QStringLiteral("SQLITE")};
  // The match is exact and case-sensitive, so "mssql" is not accepted.
  return dialects.contains(tipo);
}

void TvdQuery::SetTipoBaseDatos(const QString& tipo) {
  FTipoBaseDatos = tipo;
  // For a name outside the list, the type is still stored, but the quote character is left
  // unchanged.
  if (esDialecto(tipo)) FComillas = QStringLiteral("'");
}

// Back-ends other than ADO report -1 and ignore the setter.
int TvdQuery::CommandTimeOut() const { return FBackend == Backend::Ado ? FCommandTimeOut : -1; }

void TvdQuery::SetCommandTimeOut(int seconds) {
  if (FBackend != Backend::Ado) return;
  FCommandTimeOut = seconds;
  // A live connection gets the new value at once; otherwise connection() applies it when it
  // creates one.
  if (FConexion) FConexion->setTimeout(seconds);
}

// A malformed connection record is reported when the query is used, not swallowed into an
// empty result.
void TvdQuery::requireUsableBackend() const {
  if (!FErrorParametros.isEmpty()) throw EDatabaseError(FErrorParametros);
}

QString TvdQuery::mensajeDelTunel() const {
  const auto* tunel = FBackend == Backend::Http ? dynamic_cast<const TunnelConnection*>(FConexion.get()) : nullptr;
  return tunel ? tunel->mensajeError() : QString();
}

bool TvdQuery::CancelarSentencia() {
  // The local copy keeps the connection alive for the call even if FConexion is reset meanwhile.
  const std::shared_ptr<Connection> conexion = FConexion;
  return conexion && conexion->cancelarSentencia();
}

Connection& TvdQuery::connection() {
  // Every use checks for a stored parameter error before anything else.
  requireUsableBackend();
  if (!FConexion) {
    if (FConnectionString.isEmpty()) throw EDatabaseError(QStringLiteral("La consulta no tiene cadena de conexión"));
    if (FBackend == Backend::Ado) {
      // ADO connection strings are translated against the installed ODBC drivers before the
      // connection is made.
      const QString odbc = OleDbToOdbc::translate(FConnectionString, OleDbToOdbc::installedDrivers());
      FConexion = std::make_shared<OdbcConnection>(odbc);
      FConexion->setTimeout(FCommandTimeOut);
    } else if (FBackend == Backend::Http) {
      FConexion = std::make_shared<TunnelConnection>(FConnectionString, FProcess);
    } else {
      // The remaining back-end takes a connection from the process pool, keyed by the connection
      // string.
      FConexion = FProcess.pool().acquire(FConnectionString);
    }
  }
  return *FConexion;
}

// --- running -----------------------------------------------------------------------

namespace {
// A query without time-out lifts it for its own statement only: the pool's connections
// are shared with other queries.
class NoTimeoutScope {
 public:
  // The flag is restored in the destructor, so it is cleared again even when the statement throws.
  NoTimeoutScope(Connection& connection, bool on) : connection_(connection), on_(on) {
    if (on_) connection_.setNoTimeout(true);
  }
  ~NoTimeoutScope() {
    if (on_) connection_.setNoTimeout(false);
  }
  // Copying is deleted so the flag is restored exactly once.
  NoTimeoutScope(const NoTimeoutScope&) = delete;
  NoTimeoutScope& operator=(const NoTimeoutScope&) = delete;

 private:
  Connection& connection_;
  bool on_;
};
}  // namespace

void TvdQuery::Open() {
  FProcess.timer().start();
  const QString statement = SentenciaSelect();
  // The statement is recorded before it runs, so it is available even when the run throws.
  FUltimaSentencia = statement;
  if (registrando()) log(QStringLiteral("Ejecutando sentencia [%1]").arg(statement));
  requireUsableBackend();
  switch (FBackend) {
    case Backend::None:
      // The None back-end yields an open, empty data set.
      FDataSet.Close();
      FDataSet.Open();
      break;
    case Backend::Http: {
      // The select becomes the pending text, so a later ExecSQL without SetSQL runs it again.
      FTextoBackend = statement;
      Connection& c = connection();
      const NoTimeoutScope scope(c, FSinTiempoLimite);
      c.select(statement, FDataSet);
      // The tunnel's message is read only after a select that returned normally.
      FMensajeError = mensajeDelTunel();
      break;
    }
    case Backend::Ado: {
      FTextoBackend = statement;
      Connection& c = connection();
      const NoTimeoutScope scope(c, FSinTiempoLimite);
      c.select(statement, FDataSet);
      break;
    }
    case Backend::Unidac: {
      FTextoBackend = statement;
      log(QStringLiteral("UNIDAC antes de Open"));
      Connection& c = connection();
      const NoTimeoutScope scope(c, FSinTiempoLimite);
      c.select(statement, FDataSet);
      log(QStringLiteral("UNIDAC despues de Open"));
      break;
    }
  }
  if (registrando())
    log(QStringLiteral("Sentencia ejecutada en ") + FProcess.timer().elapsed() + QStringLiteral(" tiempo"));
}

void TvdQuery::AbrirPorPartes(CargaPorPartes& carga) {
  FProcess.timer().start();
  const QString statement = SentenciaSelect();
  FUltimaSentencia = statement;
  if (registrando()) log(QStringLiteral("Ejecutando sentencia [%1]").arg(statement));
  requireUsableBackend();
  // Rows go into a stage data set tied to carga; EntregarFilasCompletas runs after the select,
  // also for None and after a cancelled read.
  TMemDataSet etapa;
  etapa.SetCargaPorPartes(&carga);
  if (FBackend != Backend::None) {
    FTextoBackend = statement;
    Connection& c = connection();
    const NoTimeoutScope scope(c, FSinTiempoLimite);
    // A result larger than wanted: the server stops sending it rather than the reader
    // draining it.
    carga.alExceder = [&c] {
      try {
        // Errors from cancelling are swallowed so the callback never throws into the reader.
        c.cancelarSentencia();
      } catch (const EDatabaseError&) {
      }
    };
    // The callback holds a reference to c, so it is cleared when this scope ends, whether by
    // return or by exception.
    const auto sinAviso = qScopeGuard([&carga] { carga.alExceder = nullptr; });
    try {
      c.select(statement, etapa);
    } catch (const EDatabaseError&) {
      if (FBackend == Backend::Http) FMensajeError = mensajeDelTunel();
      // An error after carga was cancelled ends the read as expected; any other error is rethrown.
      if (!carga.cancelada()) throw;
    }
    if (FBackend == Backend::Http) FMensajeError = mensajeDelTunel();
  }
  etapa.EntregarFilasCompletas();
  if (registrando())
    log(QStringLiteral("Sentencia ejecutada en ") + FProcess.timer().elapsed() + QStringLiteral(" tiempo"));
}

bool TvdQuery::AbrirHasta(qsizetype maximo) {
  FProcess.timer().start();
  const QString statement = SentenciaSelect();
  FUltimaSentencia = statement;
  if (registrando()) log(QStringLiteral("Ejecutando sentencia [%1]").arg(statement));
  requireUsableBackend();
  // The data set is emptied first; its fields are rebuilt from the reader's columns.
  FDataSet.Close();
  if (FBackend == Backend::None) {
    FDataSet.Open();
    return true;
  }
  FTextoBackend = statement;
  Connection& c = connection();
  const NoTimeoutScope scope(c, FSinTiempoLimite);
  const std::unique_ptr<RowReader> lector = c.read(statement);
  FMensajeError = mensajeDelTunel();
  for (int i = 0; i < lector->columnCount(); ++i) FDataSet.AddField(lector->columnName(i), lector->columnType(i));
  qsizetype filas = 0;
  bool completo = true;
  while (lector->next()) {
    // The limit is only hit when a row beyond maximo exists: with maximo 2, three rows give false
    // and exactly two give true; with maximo 0, any row gives false.
    if (filas == maximo) {
      completo = false;
      // The rest of the result is not wanted: the server stops sending it rather than the
      // reader draining it.
      try {
        c.cancelarSentencia();
      } catch (const EDatabaseError&) {
      }
      break;
    }
    for (int i = 0; i < lector->columnCount(); ++i) {
      MemColumn& columna = FDataSet.Column(i);
      switch (lector->kind(i)) {
        case RowReader::Kind::Null: columna.appendNull(); break;
        case RowReader::Kind::Integer: columna.appendInt(lector->integer(i)); break;
        case RowReader::Kind::Real: columna.appendReal(lector->real(i)); break;
        case RowReader::Kind::Text:
        // Text and blob columns are both stored from the raw bytes.
        case RowReader::Kind::Blob: columna.appendText(lector->bytes(i)); break;
      }
    }
    ++filas;
  }
  // EndLoad also runs after a cut-off read, with the rows loaded so far.
  FDataSet.EndLoad();
  if (registrando())
    log(QStringLiteral("Sentencia ejecutada en ") + FProcess.timer().elapsed() + QStringLiteral(" tiempo"));
  return completo;
}

void TvdQuery::ExecSQL() {
  requireUsableBackend();
  if (FBackend == Backend::None) return;
  // Pending text takes priority; FSQL is used only when nothing is pending, and its parameters
  // start empty.
  if (FTextoBackend.isEmpty() && !FSQL.isEmpty()) {
    FTextoBackend = FSQL;
    FParametrosBackend.clear();
  }
  if (registrando()) log(QStringLiteral("Ejecutando sentencia [%1]").arg(FTextoBackend));
  Connection& c = connection();
  const NoTimeoutScope scope(c, FSinTiempoLimite);
  if (FBackend != Backend::Http) {
    // Non-HTTP back-ends leave the data set as it is.
    c.execute(FTextoBackend, FParametrosBackend);
    return;
  }
  // The tunnel's reply to a statement without rows leaves the dataset empty.
  FMensajeError.clear();
  try {
    c.execute(FTextoBackend, FParametrosBackend);
  } catch (const EDatabaseError&) {
    FMensajeError = mensajeDelTunel();
    throw;
  }
  FDataSet.Close();
  FDataSet.Open();
}

void TvdQuery::Insert() {
  FProcess.timer().start();
  // ADO gets its own insert form; parameters are cleared because both forms are plain text.
  const QString statement =
      FBackend == Backend::Ado ? StatementBuilder::insertAdo(parts()) : StatementBuilder::insert(parts());
  FTextoBackend = statement;
  FParametrosBackend.clear();
  ExecSQL();
  if (registrando())
    log(QStringLiteral("[") + FProcess.timer().elapsed() + QStringLiteral("] Insert: [") + statement +
        QStringLiteral("]"));
}

bool TvdQuery::esColumnaMemo(const QString& campo) {
  // The probe is cached per table in the process, so the structure select runs once per table.
  auto probe = FProcess.structureProbe(FTableName);
  if (!probe) {
    const QString statement = dialect::structureProbe(FTipoBaseDatos, FPrefijoTablas, FTableName);
    // A dialect without a probe statement treats no column as memo.
    if (statement.isEmpty()) return false;
    probe = std::make_shared<TMemDataSet>();
    connection().select(statement, *probe);
    FProcess.rememberStructureProbe(FTableName, probe);
  }
  const TField* field = probe->FindField(campo);
  return field && (field->DataType() == TFieldType::ftMemo || field->DataType() == TFieldType::ftWideMemo ||
                   field->DataType() == TFieldType::ftFmtMemo);
}

void TvdQuery::Update() {
  FProcess.timer().start();
  QString statement;
  requireUsableBackend();
  switch (FBackend) {
    // The None back-end runs and logs nothing.
    case Backend::None: return;
    case Backend::Http: {
      statement = !FSQL.isEmpty() ? FSQL : StatementBuilder::updateHttp(parts());
      FUltimaSentencia = statement;
      FTextoBackend = statement;
      FParametrosBackend.clear();
      ExecSQL();
      break;
    }
    case Backend::Ado: {
      bool needsProbe = false;
      // The probe is needed only when a blob field is present; otherwise the callback returns
      // false without touching the database.
      for (const auto& f : FListaCampos) needsProbe |= f.TipoValor == TvdTipoValor::vdtvBlob;
      statement =
          !FSQL.isEmpty() ? FSQL : StatementBuilder::updateAdo(parts(), [this, needsProbe](const QString& campo) {
            return needsProbe && esColumnaMemo(campo);
          });
      FUltimaSentencia = statement;
      FTextoBackend = statement;
      FParametrosBackend.clear();
      log(statement);
      ExecSQL();
      break;
    }
    case Backend::Unidac: {
      QList<BoundParameter> parameters;
      // UNIDAC always builds a parameterised statement from the lists, leaving FSQL and
      // FUltimaSentencia unused.
      statement = StatementBuilder::updateParameterised(parts(), parameters);
      FTextoBackend = statement;
      FParametrosBackend = parameters;
      ExecSQL();
      break;
    }
  }
  if (registrando())
    log(QStringLiteral("[") + FProcess.timer().elapsed() + QStringLiteral("] Update: [") + statement +
        QStringLiteral("]"));
}

void TvdQuery::Delete() {
  // Appends these fields to the existing list and runs Update with the current filters.
  AddField(QStringLiteral("vd_Estado"), qint32(0));
  AddField(QStringLiteral("vd_Fecha_modificacion"), QDateTime::currentDateTime());
  AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(FProcess.session.userId));
  Update();
}

void TvdQuery::Close() {
  // Clears the statement state but keeps the connection settings; both ranges go back to -1.
  FListaCampos.clear();
  FListaFiltros.clear();
  FListaCamposOrden.clear();
  FRango1 = FRango2 = -1;
  FSQL.clear();
  FTableName.clear();
  FTextoBackend.clear();
  FParametrosBackend.clear();
  FDataSet.Close();
}

void TvdQuery::Clear() {
  // Only the pending text and parameters are forgotten; the lists and FSQL stay, so the next
  // ExecSQL falls back to FSQL.
  FTextoBackend.clear();
  FParametrosBackend.clear();
}

qint64 TvdQuery::LlaveInsertada() {
  switch (FBackend) {
    case Backend::Ado: {
      const QString query = dialect::insertedKeyQuery(FTipoBaseDatos);
      // Only MSSQL is queried; every other dialect returns 0.
      if (FTipoBaseDatos != QLatin1String("MSSQL") || query.isEmpty()) return 0;
      // The key result replaces the rows that were in the data set.
      FDataSet.Close();
      FTextoBackend = query;
      connection().select(query, FDataSet);
      if (FDataSet.Eof()) return 0;
      // The key is read from the NuevoId column of the first row.
      return FDataSet.FieldByName(QStringLiteral("NuevoId")).AsLargeInt();
    }
    case Backend::Http:
    // With no connection made yet, the result is 0.
    case Backend::Unidac: return FConexion ? FConexion->lastInsertId() : 0;
    default: return 0;
  }
}

}  // namespace vd::data
