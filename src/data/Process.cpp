#include "Process.h"

#include "TMemDataSet.h"

namespace vd::data {

Process::Process() = default;
Process::~Process() = default;

std::shared_ptr<TMemDataSet> Process::structureProbe(const QString& table) const {
  return probes_.value(table.toUpper());
}

void Process::rememberStructureProbe(const QString& table, std::shared_ptr<TMemDataSet> probe) {
  probes_.insert(table.toUpper(), std::move(probe));
}

}  // namespace vd::data
