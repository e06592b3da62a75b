/*
 * Keeps secrets in a hash owned by the object; writing an empty value erases the key, and write
 * always reports success.
 */
#include "MemorySecretStore.h"

namespace vd::session {

std::optional<QString> MemorySecretStore::read(const QString& key) { return values_.value(key); }

bool MemorySecretStore::write(const QString& key, const QString& value) {
  if (value.isEmpty())
    values_.remove(key);
  else
    values_.insert(key, value);
  return true;
}

}  // namespace vd::session
