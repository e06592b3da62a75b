#include "KeychainSecretStore.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>

namespace vd::session {

namespace {

// Runs a job to its end. Nothing is ever written in the clear: the plain-text fallback
// of the library stays off.
void runJob(QKeychain::Job& job) {
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  QEventLoop loop;
  bool done = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&done, &loop] {
    done = true;
    loop.quit();
  });
  job.start();
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

std::optional<QString> KeychainSecretStore::read(const QString& key) {
  QKeychain::ReadPasswordJob job(service_);
  job.setKey(key);
  runJob(job);
  if (job.error() == QKeychain::NoError) return job.textData();
  if (job.error() == QKeychain::EntryNotFound) return QString();
  return std::nullopt;
}

bool KeychainSecretStore::write(const QString& key, const QString& value) {
  if (value.isEmpty()) {
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    runJob(job);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
  }
  QKeychain::WritePasswordJob job(service_);
  job.setKey(key);
  job.setTextData(value);
  runJob(job);
  return job.error() == QKeychain::NoError;
}

}  // namespace vd::session
