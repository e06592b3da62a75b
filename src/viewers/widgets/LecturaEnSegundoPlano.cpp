#include "LecturaEnSegundoPlano.h"

#include "app/ProgressReporter.h"
#include "data/CargaPorPartes.h"
#include "data/TvdQuery.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <thread>

namespace vd::viewers {

bool LecturaEnSegundoPlano::ejecutar(vd::data::TvdQuery& consulta, vd::data::CargaPorPartes& carga,
                                     const std::function<void()>& sentencia, const std::function<void()>& recibir) {
  progreso.ActualizaProgreso(true, 0, 0, 0);
  progreso.IniciarTrabajo(texto);
  if (area) progreso.PermitirEntrada(area);
  // The worker asks this thread to take the rows.
  carga.avisar = [this, recibir] { QMetaObject::invokeMethod(contexto, recibir, Qt::QueuedConnection); };
  std::exception_ptr error;
  QEventLoop espera;
  std::thread trabajo([&] {
    try {
      sentencia();
    } catch (...) {
      error = std::current_exception();
    }
    QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // A cancel asked for before the statement reached the server is asked again until it does.
  bool cancelada = false, detenida = false;
  QTimer vigilancia;
  QObject::connect(&vigilancia, &QTimer::timeout, &espera, [&] {
    if (!progreso.Cancelado() || detenida) return;
    cancelada = true;
    carga.cancelar();
    try {
      detenida = consulta.CancelarSentencia();
    } catch (const std::exception&) {
      detenida = true;  // the server could not be told: the load runs to its end
    }
  });
  vigilancia.start(50);
  espera.exec();
  trabajo.join();
  vigilancia.stop();
  carga.avisar = nullptr;
  recibir();
  progreso.ActualizaProgreso(false, 0, 0, 0);
  if (error) std::rethrow_exception(error);
  return cancelada;
}

}  // namespace vd::viewers
