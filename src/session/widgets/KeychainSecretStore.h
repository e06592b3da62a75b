#pragma once

#include "session/SecretStore.h"

namespace vd::session {

// The desktop's keyring (Secret Service, KWallet) through QtKeychain. A call waits for
// the keyring's answer; a keyring that is not there answers nullopt/false at once.
class KeychainSecretStore : public SecretStore {
 public:
  explicit KeychainSecretStore(QString service = QStringLiteral("Vendimar")) : service_(std::move(service)) {}

  std::optional<QString> read(const QString& key) override;
  bool write(const QString& key, const QString& value) override;

 private:
  QString service_;
};

}  // namespace vd::session
