#pragma once

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vd::data {

class TMemDataSet;

// A select read on a worker thread and handed to the thread that shows it in parts, so
// the first rows can be on screen while the rest still arrives. The loading dataset cuts a
// part at the end of a row: the first as soon as a screen of rows came or 30 ms after its
// first row, then parts that double up to 65,536 rows (or whatever came in 100 ms), so
// handing over costs nothing next to reading. The receiver appends the parts to its own
// dataset; the first part gives it its fields. A cancelled load keeps the rows read until
// the cancel was seen; what the back-end still reads before it stops is dropped.
class CargaPorPartes {
 public:
  CargaPorPartes();
  ~CargaPorPartes();
  CargaPorPartes(const CargaPorPartes&) = delete;
  CargaPorPartes& operator=(const CargaPorPartes&) = delete;

  // --- the loading thread -------------------------------------------------------------
  // Whether the rows waiting make a part now (at once after a cancel).
  bool toca(qsizetype pendientes) {
    if (pendientes >= limite_ || cancelada_.load(std::memory_order_relaxed)) return true;
    if (pendientes == 1) {
      desde_ = Reloj::now();
      return false;
    }
    return Reloj::now() - desde_ >= espera_;
  }
  void entregar(std::unique_ptr<TMemDataSet> parte);
  // The text columns the receiver's result holds row by row (it gave up their dictionary):
  // a new part starts them so, instead of building a dictionary only to have it copied out.
  std::vector<bool> columnasPlanas();
  // Called on the loading thread after a part was queued, at most once until the receiver
  // takes the parts (the receiver queues a call to itself).
  std::function<void()> avisar;

  // At most this many rows are wanted (0: all): a result with more is cancelled when a part
  // passes the limit (excedida() says so) and `alExceder` stops the statement.
  void setMaximoFilas(qsizetype maximo) { maximo_ = maximo; }
  bool excedida() const { return excedida_; }
  std::function<void()> alExceder;

  // --- any thread -----------------------------------------------------------------------
  void cancelar() { cancelada_ = true; }
  bool cancelada() const { return cancelada_; }

  // --- the receiving thread -------------------------------------------------------------
  // Appends the parts that came to `destino`; answers the rows added. The first part gives
  // an empty `destino` its fields (also when it has no rows).
  qsizetype recibir(TMemDataSet& destino);
  // Whether a part came at all (the fields are known).
  bool hayEstructura() const { return estructura_; }

 private:
  // A coarse clock (a few milliseconds fine): read for every row, it must cost next to nothing.
  struct Reloj {
    static std::chrono::milliseconds now();
  };
  qsizetype limite_ = 64;
  std::chrono::milliseconds espera_{30};
  std::chrono::milliseconds desde_{0};
  std::mutex mutex_;
  std::vector<std::unique_ptr<TMemDataSet>> cola_;
  bool avisado_ = false;
  std::vector<bool> planas_;  // under mutex_
  std::atomic<bool> cancelada_{false};
  bool estructura_ = false;
  qsizetype maximo_ = 0;
  qsizetype entregadas_ = 0;  // rows handed over (the loading thread's count)
  std::atomic<bool> excedida_{false};
};

}  // namespace vd::data
