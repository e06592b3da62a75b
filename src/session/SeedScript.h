#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vd::session {

// The demo seed files: statements ending with ";" at the end of a line, "--" comment
// lines, and markers filled per back-end: @AUTOID@ (the key column), @PARAMETROS:n@
// (data source n's connection record) and @FILE:path@ (a file's text) as quoted SQL
// literals, and @BINARIO:path@ (a file's bytes, a workbook) as the dialect's binary literal.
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
