#pragma once

#include <QString>
#include <optional>

namespace vd::session {

// Where secrets such as the proxy password are kept instead of the settings file.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The kept value, "" when nothing is kept, nullopt when the store cannot answer.
  virtual std::optional<QString> read(const QString& key) = 0;
  // Whether the store kept the value; an empty value removes the key.
  virtual bool write(const QString& key, const QString& value) = 0;
};

}  // namespace vd::session
