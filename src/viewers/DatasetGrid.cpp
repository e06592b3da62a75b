#include "DatasetGrid.h"

#include "FormatosColumnas.h"
#include "GridViewDocument.h"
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
  std::optional<GridModel::EstadoVista> estado;
  if (abierto()) estado = FModel.estadoVista();
  GrabarConfiguracionVista();
  FModel.setDataSet(nullptr);
  if (FFormatosDe != FConjunto.ActualId()) {
    FFormatosDe = FConjunto.ActualId();
    FModel.setFormatosColumnas(FormatosColumnas::leer(FProcess, FFormatosDe, FConjunto.IdTabla()));
  }
  const auto sentencia = [this, &buscar] { FConjunto.EjecutarConsulta(buscar); };
  if (ejecutorSentencia)
    ejecutorSentencia(sentencia);
  else
    sentencia();
  FModel.setDataSet(&FConjunto.Query().DataSet());
  if (idioma) FModel.TraducirTextos(*idioma, FConjunto.ActualId());
  bool aplicada = false;
  conMensaje(FErrorVista,
             [&] { aplicada = GridViewDocument(FProcess, FConjunto.ActualId()).LeerConfiguracionVista(FModel); });
  if (estado) FModel.restaurarEstadoVista(*estado);
  return aplicada;
}

}  // namespace vd::viewers
