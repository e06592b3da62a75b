#include "DatasetGrid.h"

#include "FormatosColumnas.h"
#include "GridViewDocument.h"
#include "data/CargaPorPartes.h"
#include "data/EDatabaseError.h"

#include <functional>
#include <optional>

namespace vd::viewers {

namespace {

// Runs a step of the saved view; its error becomes a message instead of ending the run.
bool conMensaje(QString& error, const std::function<void()>& paso) {
  try {
    paso();
    return true;
  } catch (const vd::data::EDatabaseError& e) {
    error = e.message();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  return false;
}

}  // namespace

DatasetGrid::DatasetGrid(vd::data::Process& process, const SharedFormRecords& compartidos)
    : FProcess(process), FConjunto(process, compartidos) {}

bool DatasetGrid::GrabarConfiguracionVista() {
  if (!abierto()) return true;
  return conMensaje(FErrorVista,
                    [this] { GridViewDocument(FProcess, FConjunto.ActualId()).GrabarConfiguracionVista(FModel); });
}

bool DatasetGrid::EjecutarConsulta(const QString& buscar, const vd::app::LanguageTable* idioma) {
  FErrorVista.clear();
  // A new run of an open result keeps its order and open groups, which the saved view does not hold.
  Carga carga;
  carga.idioma = idioma;
  if (abierto()) carga.estado = FModel.estadoVista();
  GrabarConfiguracionVista();
  FModel.setDataSet(nullptr);
  if (FFormatosDe != FConjunto.ActualId()) {
    FFormatosDe = FConjunto.ActualId();
    FModel.setFormatosColumnas(FormatosColumnas::leer(FProcess, FFormatosDe, FConjunto.IdTabla()));
  }
  // The saved view is read before the load: while it runs, its connection is busy.
  conMensaje(FErrorVista, [&] { carga.vista = GridViewDocument(FProcess, FConjunto.ActualId()).LeerVista(); });
  FConjunto.PrepararConsulta(buscar);
  vd::data::CargaPorPartes partes;
  carga.partes = &partes;
  FCarga = std::move(carga);
  const auto sentencia = [this, &partes] { FConjunto.Query().AbrirPorPartes(partes); };
  try {
    if (ejecutorSentencia)
      ejecutorSentencia(sentencia, partes);
    else
      sentencia();
    recibirFilas();  // what came after the last call
  } catch (...) {
    FCarga.reset();
    FModel.setDataSet(nullptr);
    FConjunto.Query().DataSet().Close();
    throw;
  }
  const bool aplicada = FCarga->aplicada;
  FCarga.reset();
  FConjunto.Query().DataSet().Squeeze();
  FModel.terminarCarga();
  return aplicada;
}

void DatasetGrid::recibirFilas() {
  if (!FCarga) return;
  vd::data::TMemDataSet& datos = FConjunto.Query().DataSet();
  const qsizetype nuevas = FCarga->partes->recibir(datos);
  if (!FCarga->partes->hayEstructura()) return;
  if (FModel.dataSet()) {
    if (nuevas == 0) return;
    FModel.filasAgregadas();
    if (alRecibirFilas) alRecibirFilas(false);
    return;
  }
  FModel.iniciarCarga(&datos);
  if (FCarga->idioma) FModel.TraducirTextos(*FCarga->idioma, FConjunto.ActualId());
  if (!FCarga->vista.isEmpty())
    FCarga->aplicada = conMensaje(FErrorVista, [this] { GridViewDocument::Aplicar(FCarga->vista, FModel); });
  if (FCarga->estado) FModel.restaurarEstadoVista(*FCarga->estado);
  if (alRecibirFilas) alRecibirFilas(true);
}

}  // namespace vd::viewers
