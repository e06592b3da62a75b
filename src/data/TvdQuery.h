#pragma once

#include "Connection.h"
#include "TMemDataSet.h"
#include "TvdTipoCampo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace vd::data {

class Process;
struct StatementParts;

// The one object through which the client reaches a database. Configured with a
// connection parameters record, it either runs a ready SQL text or builds one from a
// table, fields, filters and order, and holds the result for reading.
//   "ADO"    : ODBC (SQL Server, Oracle, Access, any driver), one connection per query
//   "UNIDAC" : MySQL/MariaDB and SQLite through the shared connection pool
//   "HTTP"   : the tunnel, one request per statement (tunnel/TunnelConnection)
// Any other connection type leaves the query without a back-end: it runs nothing and
// has no rows.
//
// One Open or ExecSQL runs one statement, on every back-end: MySQL and MariaDB are opened
// without multi-statements, and SQLite refuses a text with a second statement after the
// first ("La sentencia contiene más de una instrucción") before running any. A script that
// has several statements runs them one by one. Text values written into a statement by
// hand are quoted with QuotedStr (quotes doubled), which is enough on every back-end: MySQL
// and MariaDB sessions run with NO_BACKSLASH_ESCAPES.
class TvdQuery {
 public:
  explicit TvdQuery(Process& process);
  ~TvdQuery();
  TvdQuery(const TvdQuery&) = delete;
  TvdQuery& operator=(const TvdQuery&) = delete;

  // Statement parts.
  const QString& SQL() const { return FSQL; }
  void SetSQL(const QString& sql);  // also empties the field and filter lists
  const QString& TableName() const { return FTableName; }
  void SetTableName(const QString& table) { FTableName = table; }
  void AddField(const QString& campo);
  void AddField(const QString& campo, const QString& valor, bool agregarComillas);
  void AddField(const QString& campo, const QString& valor);
  void AddField(const QString& campo, const char* valor) { AddField(campo, QString::fromUtf8(valor)); }
  void AddField(const QString& campo, qint32 valor);
  void AddField(const QString& campo, double valor);
  void AddField(const QString& campo, const QDateTime& valor);
  void AddField(const QString& campo, const QByteArray& valor);
  void AddFieldDate(const QString& campo, const QDate& valor);
  void AddFilter(const QString& campo, const QString& valor, const QString& operador = QStringLiteral("="));
  void AddFilter(const QString& campo, const char* valor) { AddFilter(campo, QString::fromUtf8(valor)); }
  void AddFilter(const QString& campo, qint32 valor, const QString& operador = QStringLiteral("="));
  void AddOrderBy(const QString& campo, const QString& tipo = QString());
  const QList<TvdTipoCampo>& Campos() const { return FListaCampos; }
  const QList<TvdTipoCampo>& Filtros() const { return FListaFiltros; }
  const QList<TvdTipoCampo>& Orden() const { return FListaCamposOrden; }
  int Rango1() const { return FRango1; }
  int Rango2() const { return FRango2; }
  void SetRango1(int value) { FRango1 = value; }
  void SetRango2(int value) { FRango2 = value; }

  // Configuration.
  const QString& ParametrosConexion() const { return FParametrosConexion; }
  void SetParametrosConexion(const QString& record);
  void EstablecerConexion(int idOrigenDato);
  const QString& TipoConexion() const { return FTipoConexion; }
  void SetTipoConexion(const QString& tipo);
  const QString& TipoBaseDatos() const { return FTipoBaseDatos; }
  void SetTipoBaseDatos(const QString& tipo);
  const QString& PrefijoTablas() const { return FPrefijoTablas; }
  void SetPrefijoTablas(const QString& prefijo) { FPrefijoTablas = prefijo; }
  const QString& ConnectionString() const { return FConnectionString; }
  void SetConnectionString(const QString& connectionString);
  QString Comillas() const { return FComillas; }
  int CommandTimeOut() const;
  void SetCommandTimeOut(int seconds);
  // The query's statements wait for their result as long as they need (no read time-out),
  // for the few that may run for hours; the connection keeps its time-outs for the others.
  bool SinTiempoLimite() const { return FSinTiempoLimite; }
  void SetSinTiempoLimite(bool value) { FSinTiempoLimite = value; }
  // HTTP: why the last request to the tunnel failed on the way ("Excepcion: ... en URL");
  // empty after one that arrived, and on the other back-ends.
  QString MensajeError() const { return FMensajeError; }
  int ProxyTipo() const { return FProxyTipo; }
  void SetProxyTipo(int value) { FProxyTipo = value; }
  QString ProxyServidor() const { return FProxyServidor; }
  void SetProxyServidor(const QString& value) { FProxyServidor = value; }
  int ProxyPuerto() const { return FProxyPuerto; }
  void SetProxyPuerto(int value) { FProxyPuerto = value; }
  QString ProxyUsuario() const { return FProxyUsuario; }
  void SetProxyUsuario(const QString& value) { FProxyUsuario = value; }
  QString ProxyClave() const { return FProxyClave; }
  void SetProxyClave(const QString& value) { FProxyClave = value; }
  bool TieneBackend() const { return FBackend != Backend::None; }

  // Running.
  void Open();
  // Open reading at most `maximo` rows: false when the result has more (the dataset then
  // holds the first ones and the statement is left unread).
  bool AbrirHasta(qsizetype maximo);
  // Open for a caller that runs it on a worker thread and shows the rows as they come: they
  // go to `carga` in parts instead of into DataSet(), which this call does not touch; the
  // thread that reads DataSet() appends them with carga.recibir(DataSet()). Cancelled (see
  // CancelarSentencia and CargaPorPartes::cancelar), it ends without an error and the
  // whole rows read so far are handed over.
  void AbrirPorPartes(CargaPorPartes& carga);
  void ExecSQL();
  void Insert();
  void Update();
  void Delete();  // logical: marks the filtered rows as deleted with the audit columns
  void Close();
  // For a caller that runs Open or ExecSQL on a worker thread: PrepararConexion makes the
  // connection beforehand (it throws what Open would when there is no back-end), and
  // CancelarSentencia, from any thread, stops the running statement on the server where
  // the back-end can. It answers whether a statement was running.
  void PrepararConexion() { connection(); }
  bool CancelarSentencia();
  void Clear();  // empties the back-end's own statement text
  qint64 LlaveInsertada();
  const QString& UltimaSentencia() const { return FUltimaSentencia; }
  // The statement Open would run, without running it.
  QString SentenciaSelect() const;

  // Reading the result.
  TMemDataSet& DataSet() { return FDataSet; }
  TMemDataSet& Fields() { return FDataSet; }
  void First() { FDataSet.First(); }
  void Last() { FDataSet.Last(); }
  void Next() { FDataSet.Next(); }
  void Prior() { FDataSet.Prior(); }
  bool Eof() const { return FDataSet.Eof(); }
  bool EOF_() const { return FDataSet.Eof(); }
  qsizetype RecordCount() const { return FDataSet.RecordCount(); }
  TField& FieldByName(const QString& name) const { return FDataSet.FieldByName(name); }

  Process& process() { return FProcess; }

 private:
  enum class Backend { None, Ado, Http, Unidac };
  StatementParts parts() const;
  Connection& connection();
  void requireUsableBackend() const;
  static bool esDialecto(const QString& tipo);  // one of the five dialect names
  // Lines of the run log; their text is built only while the log is on.
  bool registrando() const;
  void log(const QString& message) const;
  bool esColumnaMemo(const QString& campo);
  QString mensajeDelTunel() const;  // the tunnel's last transfer failure; empty on other back-ends

  Process& FProcess;
  Backend FBackend = Backend::None;
  std::shared_ptr<Connection> FConexion;
  QString FTextoBackend;  // the back-end's own statement text
  QList<BoundParameter> FParametrosBackend;
  TMemDataSet FDataSet;

  QString FTipoConexion;
  QString FTipoBaseDatos;
  QString FComillas;
  QString FConnectionString;
  QString FParametrosConexion;
  QString FErrorParametros;  // why the last record could not be applied; empty when it was
  QString FPrefijoTablas;
  QString FTableName;
  QString FSQL;
  QList<TvdTipoCampo> FListaCampos;
  QList<TvdTipoCampo> FListaFiltros;
  QList<TvdTipoCampo> FListaCamposOrden;
  int FRango1 = -1;
  int FRango2 = -1;
  QString FUltimaSentencia;
  int FCommandTimeOut = 300;
  bool FSinTiempoLimite = false;
  QString FMensajeError;
  int FProxyTipo = 0;
  QString FProxyServidor;
  int FProxyPuerto = 0;
  QString FProxyUsuario;
  QString FProxyClave;
};

}  // namespace vd::data
