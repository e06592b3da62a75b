#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vd::session {

// The built-in workspace table, read from workspaces.xml: each entry's names select the
// connection parameters record of a workspace's metadata database.
class WorkspaceTable {
 public:
  static constexpr qint64 kMaxBytes = 1024 * 1024;  // a table of hundreds of workspaces is a few KB
  static constexpr int kMaxDepth = 32;

  struct Entry {
    QStringList names;
    QString record;  // <Parametros_conexion>...</Parametros_conexion>
    QString demo;    // "sqlite" when the entry is built from the demo seed
  };

  // ${DEMO_DIR} becomes demoDir; any other ${NAME} the environment variable NAME. A file
  // larger than kMaxBytes or nested deeper than kMaxDepth is refused with an error naming it.
  static WorkspaceTable load(const QString& fileName, const QString& demoDir, QString* error = nullptr);
  static WorkspaceTable fromText(const QString& xml, const QString& demoDir, QString* error = nullptr);

  // The entry whose ";" list holds the workspace, compared without regard to case.
  std::optional<Entry> find(const QString& workspace) const;
  const QList<Entry>& entries() const { return entries_; }

 private:
  QList<Entry> entries_;
};

}  // namespace vd::session
