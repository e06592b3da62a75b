/*
 * Makes a private copy of the demo workspace, either on SQLite files in a temporary directory or
 * on MariaDB databases under a random name prefix, and keeps the connection strings of its users
 * and metadata databases. login fills a process's session as if that user had signed in, and
 * onUsers and onMetadata run statements on the matching database. The destructor drops the MariaDB
 * databases; the SQLite files go away with the temporary directory.
 */
#include "DemoFixture.h"

#include "data/mariadb/MariaDbConnection.h"
#include "data/sqlite/SqliteConnection.h"
#include "session/DemoWorkspace.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace vd::test {

std::unique_ptr<DemoFixture> DemoFixture::sqlite() {
  // The constructor is private, so the factory calls new from inside the class instead of using
  // make_unique.
  std::unique_ptr<DemoFixture> f(new DemoFixture);
  vd::session::DemoWorkspace(QStringLiteral(VD_SOURCE_DIR "/demo")).ensureSqlite(f->dir_.path());
  f->record_ = vd::session::DemoWorkspace::sqliteRecord(f->path(QStringLiteral("metadatos.db")), QStringLiteral("mn_"));
  f->usersConnect_ = QStringLiteral("Provider Name=sqlite;Database=") + f->path(QStringLiteral("usuarios.db"));
  f->metadataConnect_ = QStringLiteral("Provider Name=sqlite;Database=") + f->path(QStringLiteral("metadatos.db"));
  return f;
}

std::unique_ptr<DemoFixture> DemoFixture::mariaDb() {
  std::unique_ptr<DemoFixture> f(new DemoFixture);
  const auto& s = vd::test::mariaDb();
  const QString server = QStringLiteral("Provider Name=mySQL;Data Source=%1;Port=%2;User ID=%3;Password=%4")
                             .arg(s.host)
                             .arg(s.port)
                             .arg(s.user, s.password);
  // A random prefix below 2^30, such as "h12345_", gives each fixture databases of its own, so
  // concurrent runs do not collide.
  f->mariaPrefix_ = QStringLiteral("h%1_").arg(QRandomGenerator::global()->bounded(1u << 30));
  vd::session::DemoWorkspace(QStringLiteral(VD_SOURCE_DIR "/demo")).loadMariaDb(server, f->mariaPrefix_);
  f->record_ = vd::session::DemoWorkspace::mariaDbRecord(server, f->mariaPrefix_ + QStringLiteral("metadatos"),
                                                         QStringLiteral("mn_"));
  f->usersConnect_ = server + QStringLiteral(";Database=") + f->mariaPrefix_ + QStringLiteral("usuarios");
  f->metadataConnect_ = server + QStringLiteral(";Database=") + f->mariaPrefix_ + QStringLiteral("metadatos");
  return f;
}

DemoFixture::~DemoFixture() {
  // An empty prefix marks the SQLite fixture, whose files go with dir_. Only MariaDB fixtures drop
  // databases, and they drop all three, negocio included, although no connection string is kept
  // for it.
  if (mariaPrefix_.isEmpty()) return;
  for (const char* db : {"metadatos", "usuarios", "negocio"}) dropMariaDbDatabase(mariaPrefix_ + QLatin1String(db));
}

void DemoFixture::login(vd::data::Process& process, int userId) const {
  static const char* const names[] = {"", "Administrador", "Vendedor de prueba", "Analista de consulta",
                                      "Usuario inactivo"};
  process.session.record = record_;
  process.session.userId = userId;
  // Ids 1 to 4 index the names table, and any other id, 0 included, gets "Nadie", so entry 0 is
  // never read.
  process.session.userName = QLatin1String(userId >= 1 && userId <= 4 ? names[userId] : "Nadie");
  process.session.workspace = QStringLiteral("DEMO");
  process.session.language = QStringLiteral("Español");
}

void DemoFixture::run(const QString& connectString, const QStringList& statements) const {
  // The same empty-prefix test picks the driver, so statements run on whichever engine the fixture
  // was built on, in order, over one connection.
  if (mariaPrefix_.isEmpty()) {
    vd::data::SqliteConnection c(connectString);
    for (const QString& s : statements) c.execute(s);
  } else {
    vd::data::MariaDbConnection c(connectString);
    for (const QString& s : statements) c.execute(s);
  }
}

void DemoFixture::onUsers(const QStringList& statements) const { run(usersConnect_, statements); }
void DemoFixture::onMetadata(const QStringList& statements) const { run(metadataConnect_, statements); }

}  // namespace vd::test
