#pragma once

#include "MemorySecretStore.h"

namespace vd::session {

// The keyring when it answers; otherwise the secret lasts only for the running session
// and is never written anywhere in the clear.
class SessionSecretStore : public SecretStore {
 public:
  // keyring may be null (no keyring on this machine); it must outlive this object.
  explicit SessionSecretStore(SecretStore* keyring) : keyring_(keyring) {}

  std::optional<QString> read(const QString& key) override;
  // Always keeps the value for this session; answers whether the keyring kept it too.
  bool write(const QString& key, const QString& value) override;

  // False once the keyring failed to answer: later calls no longer wait for it.
  bool keyringAnswers() const { return keyring_ && !keyringFailed_; }

 private:
  SecretStore* keyring_;
  bool keyringFailed_ = false;
  MemorySecretStore session_;
  QHash<QString, bool> known_;  // keys written or read in this session
};

}  // namespace vd::session
