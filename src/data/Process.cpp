/*
 * Routes notices to the user and caches table structure probes by upper-cased table name.
 */
#include "Process.h"

#include "TMemDataSet.h"

#include <cstdio>

namespace vd::data {

Process::Process() = default;

void Process::avisarAlUsuario(const QString& mensaje) const {
  if (avisar) return avisar(mensaje);
  std::fprintf(stderr, "%s\n", mensaje.toLocal8Bit().constData());
}
Process::~Process() = default;

// "Clientes" and "CLIENTES" share one entry; an unknown name gives a null pointer.
std::shared_ptr<TMemDataSet> Process::structureProbe(const QString& table) const {
  return probes_.value(table.toUpper());
}

void Process::rememberStructureProbe(const QString& table, std::shared_ptr<TMemDataSet> probe) {
  probes_.insert(table.toUpper(), std::move(probe));
}

}  // namespace vd::data
