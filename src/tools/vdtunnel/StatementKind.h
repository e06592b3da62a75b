#pragma once

#include <QString>

namespace vd::tunnel {

// How a back-end reads comments and quotes, which decides where a statement's words are.
enum class SqlDialecto { Sqlite, MySql };

// What a statement is, read from its words outside quotes, comments and parentheses, the way
// its back-end reads them. Where a word could be read two ways the reading that can write
// wins: a read-only target relies on it (and on its read-only sessions behind it).
struct StatementKind {
  QString palabra;             // the first keyword, lower-case; empty when there is none
  bool devuelveFilas = false;  // runs through read(); else through execute()
  bool soloLee = false;        // changes nothing: what a read-only target accepts
  bool cambiaSesion = true;    // may leave state in the session (pragma, attach, set, temporary tables, ...)

  static StatementKind de(const QString& sql, SqlDialecto dialecto);
  // The first keyword as the access log shows it: a known statement word, "otra", or "-".
  QString palabraParaRegistro() const;
};

}  // namespace vd::tunnel
