#pragma once

#include "data/Process.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vd::test {

// The demo workspace DEMO on SQLite files of a test's own, or on MariaDB databases with a
// prefix of the test's own, and a process logged in to it as a given user (the session
// values the login exchange would have stored).
class DemoFixture {
 public:
  static std::unique_ptr<DemoFixture> sqlite();
  static std::unique_ptr<DemoFixture> mariaDb();  // only when the sandbox runs
  ~DemoFixture();

  void login(vd::data::Process& process, int userId) const;
  // Runs statements on the users database (data source 2) or the metadata one (1).
  void onUsers(const QStringList& statements) const;
  void onMetadata(const QStringList& statements) const;

  QString record() const { return record_; }  // the workspace's metadata record
  QString path(const QString& name) const { return dir_.filePath(name); }

 private:
  DemoFixture() = default;
  void run(const QString& connectString, const QStringList& statements) const;
  QTemporaryDir dir_;
  QString record_;
  QString usersConnect_, metadataConnect_;
  QString mariaPrefix_;
};

}  // namespace vd::test
