#pragma once

#include "CuboConfiguracionUsuario.h"
#include "PivotEngine.h"
#include "data/TvdQuery.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace vd::data {
class CargaPorPartes;
class Process;
}  // namespace vd::data

namespace vd::viewers {

// A cube without widgets: its row of `cubo`, the statement of its dataset on that dataset's
// data source, the pivot fields of its definition and of the user's stored configuration,
// and the pivot over the statement's result. The viewer and `vdtool cube` both run it.
//
// A result past the row limit (setting "Cubos/LimiteFilasEnMemoria", 1,000,000 rows) or a
// cube whose Parametros say "Agregar_en_servidor=1" is grouped by its database instead.
class CuboRuntime {
 public:
  static constexpr qsizetype kLimiteFilasPorOmision = 1000000;

  explicit CuboRuntime(vd::data::Process& process);
  ~CuboRuntime();

  // The functionalities of object type 1.
  static QString Funcionalidades();

  // Loading: the cube's row, its statement and data source, the definition; the cube that
  // shows a period gets the current month. Running and the user's configuration are the
  // caller's next steps. Raises EDatabaseError.
  void SetActualId(int id);
  int ActualId() const { return FActualId; }
  const QString& Nombre() const { return FNombre; }
  bool CargarInmediatamente() const { return FCargarInmediatamente; }

  // Applying a definition: the fields are made anew from it. Errors inside the text leave
  // the fields it gave until then.
  void SetDatos(const QString& texto);
  const QString& Datos() const { return FDatos; }

  // The period of the cube that has one (the first and last day of the current month at
  // first); every run puts it in place of @Fecha_inicial and @Fecha_final.
  bool ConPeriodo() const { return FConPeriodo; }
  QDate FechaInicial() const { return FFechaInicial; }
  QDate FechaFinal() const { return FFechaFinal; }
  void SetPeriodo(const QDate& desde, const QDate& hasta);

  // Running the statement (no time-out); the pivot is detached meanwhile and every member
  // closed afterwards. Raises EDatabaseError, leaving the pivot without a result. Read in
  // memory, the rows come in parts (see ejecutorCarga); cancelled, the pivot is built on
  // those that came (Cancelada() says so).
  void Actualizar();
  bool Cancelada() const { return FCancelada; }
  // Runs the reading of the rows: the viewer runs it on a worker thread with a Cancel in the
  // status bar, calling `recibir` on this thread whenever rows came; unset it runs here.
  std::function<void(const std::function<void()>& lectura, vd::data::CargaPorPartes& carga,
                     const std::function<void()>& recibir)>
      ejecutorCarga;
  // Told on this thread as rows come: how many the cube holds so far.
  std::function<void(qsizetype filas)> alRecibirFilas;
  bool TieneResultado() const { return FTieneResultado; }
  bool AgrupadoEnServidor() const { return FEngine.agrupadoEnServidor(); }
  // Grouped by the database, a field moved into an area the grouping did not cover needs
  // the database again.
  bool NecesitaReagrupar();
  void Reagrupar();
  qsizetype FilasDelResultado() const;

  PivotEngine& Pivot() { return FEngine; }
  const PivotEngine& Pivot() const { return FEngine; }
  vd::data::TvdQuery& Consulta() { return FQuery; }
  const vd::data::TvdQuery& Consulta() const { return FQuery; }
  vd::data::Process& process() { return FProcess; }
  // The columns of the result, for the field list.
  QStringList Columnas() const { return FColumnas; }

  // The user's stored configuration: read after loading, written when the viewer closes.
  // Reading answers the message to show for a document that cannot be read ("Excepcion:
  // ..."), empty otherwise; a table that cannot be reached is ignored.
  QString LeerConfiguracionDeUsuario();
  void GrabarConfiguracionDeUsuario();
  CuboConfiguracionUsuario::Grafico& Grafico() { return FGrafico; }

  // The rows behind a cell: copied from the result, or fetched from the database by the
  // cell's members when the database groups.
  std::unique_ptr<vd::data::TMemDataSet> Detalle(int nodoFila, int nodoColumna);

  // Command messages for the main window ("accion=ActualizarBarra;...").
  std::function<void(const QString&)> EjecutaCallBack;
  QString MensajeTiempoDeRespuesta() const;

 private:
  QString sentenciaParaEjecutar() const;
  void agruparEnServidor(const QString& sentencia);
  bool leerEnMemoria();
  void ofrecerColumnasNuevas();
  qsizetype limiteFilas() const;

  vd::data::Process& FProcess;
  vd::data::TvdQuery FQuery;
  PivotEngine FEngine;
  CuboConfiguracionUsuario::Grafico FGrafico;
  int FActualId = 0;
  QString FNombre;
  QString FDatos;
  QString FSentenciaSQL;
  QString FParametrosConexion;
  bool FCargarInmediatamente = false;
  bool FAgregarEnServidor = false;
  bool FTieneResultado = false;
  bool FCancelada = false;
  bool FConPeriodo = false;
  QDate FFechaInicial, FFechaFinal;
  QStringList FColumnas;
  QString FSentenciaAgrupada;  // the statement the database grouped, for the detail
};

}  // namespace vd::viewers
