/*
 * Keeps secrets in memory for the session and uses the keyring only while it answers. A key's
 * first read asks the keyring once and caches the answer. One keyring failure stops every later
 * keyring call.
 */
#include "SessionSecretStore.h"

namespace vd::session {

std::optional<QString> SessionSecretStore::read(const QString& key) {
  if (known_.contains(key)) return session_.read(key);
  QString value;
  if (keyringAnswers()) {
    const auto kept = keyring_->read(key);
    if (kept)
      value = *kept;
    else
      keyringFailed_ = true;
  }
  session_.write(key, value);
  known_.insert(key, true);
  return value;
}

bool SessionSecretStore::write(const QString& key, const QString& value) {
  session_.write(key, value);
  known_.insert(key, true);
  if (!keyringAnswers()) return false;
  if (keyring_->write(key, value)) return true;
  keyringFailed_ = true;
  return false;
}

}  // namespace vd::session
