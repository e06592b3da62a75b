/*
 * Hands dataset parts from the loading thread to the receiving thread through a mutex-guarded
 * queue, and wakes the receiver once per batch through avisar. The receiver swaps the whole queue
 * out, appends the parts, and publishes which text columns it keeps without a dictionary.
 */
#include "CargaPorPartes.h"

#include "TMemDataSet.h"

#include <ctime>

namespace vd::data {

CargaPorPartes::CargaPorPartes() = default;
CargaPorPartes::~CargaPorPartes() = default;

std::chrono::milliseconds CargaPorPartes::Reloj::now() {
  // Coarse monotonic clock in whole milliseconds; for example, 2 s and 7,500,000 ns make 2007 ms.
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return std::chrono::milliseconds(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

void CargaPorPartes::entregar(std::unique_ptr<TMemDataSet> parte) {
  // Part sizes grow 64, 128, 256 and so on up to 65,536, and after the first part a slow source
  // hands over every 100 ms instead of every 30 ms. Only the loading thread touches these fields,
  // so they take no lock.
  limite_ = std::min<qsizetype>(limite_ * 2, 65536);
  espera_ = std::chrono::milliseconds(100);
  entregadas_ += parte->RecordCount();
  // With a maximum of 1000, parts of 64, 128, 256 and 512 rows give 960. The next part of 1024
  // passes the maximum, cancels once, and is still queued.
  if (maximo_ > 0 && entregadas_ > maximo_ && !excedida_) {
    excedida_ = true;
    cancelada_ = true;
    if (alExceder) alExceder();
  }
  bool avisarAhora = false;
  {
    const std::lock_guard lock(mutex_);
    cola_.push_back(std::move(parte));
    // Only the first part since the receiver last emptied the queue calls avisar, so a slow
    // receiver gets one wake-up rather than one per part.
    avisarAhora = !avisado_;
    avisado_ = true;
  }
  if (avisarAhora && avisar) avisar();
}

qsizetype CargaPorPartes::recibir(TMemDataSet& destino) {
  std::vector<std::unique_ptr<TMemDataSet>> partes;
  {
    const std::lock_guard lock(mutex_);
    // The queue is swapped out under the lock and appended outside it, so the loading thread never
    // waits on the append. Clearing avisado_ lets the next part wake the receiver again.
    partes.swap(cola_);
    avisado_ = false;
  }
  const qsizetype antes = destino.RecordCount();
  for (auto& parte : partes) {
    destino.AgregarFilas(*parte);
    // Set even by a part with no rows, because that part still brings the fields.
    estructura_ = true;
  }
  if (!partes.empty()) {
    std::vector<bool> planas(static_cast<size_t>(destino.FieldCount()));
    for (int c = 0; c < destino.FieldCount(); ++c) {
      const MemColumn& columna = destino.Column(c);
      planas[size_t(c)] = columna.storage() == MemStorage::Text && !columna.diccionario();
    }
    const std::lock_guard lock(mutex_);
    planas_ = std::move(planas);
  }
  return destino.RecordCount() - antes;
}

std::vector<bool> CargaPorPartes::columnasPlanas() {
  const std::lock_guard lock(mutex_);
  return planas_;
}

}  // namespace vd::data
