#pragma once

#include "SecretStore.h"

#include <QHash>

namespace vd::session {

// Secrets kept in memory only: they last as long as the object.
class MemorySecretStore : public SecretStore {
 public:
  std::optional<QString> read(const QString& key) override;
  bool write(const QString& key, const QString& value) override;

 private:
  QHash<QString, QString> values_;
};

}  // namespace vd::session
