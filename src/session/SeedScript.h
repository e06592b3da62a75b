#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vd::session {

// The demo seed files: statements ending with ";" at the end of a line, "--" comment
// lines, and three markers filled per back-end: @AUTOID@ (the key column),
// @PARAMETROS:n@ (data source n's connection record) and @FILE:path@ (a file's text),
// the last two as quoted SQL literals.
class SeedScript {
 public:
  struct Target {
    QString dialect;                     // "SQLITE" or "MYSQL"
    QString seedDir;                     // where @FILE: paths start
    std::function<QString(int)> record;  // connection record of a data source
  };
  static QStringList statements(const QString& text, const Target& target);
  static QString quoted(const QString& dialect, const QString& value);
};

}  // namespace vd::session
