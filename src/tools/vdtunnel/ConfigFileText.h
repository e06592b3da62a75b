#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace vd::tunnel {

// A problem of a configuration file, at its line (0: the file as a whole).
struct ConfigError {
  int linea = 0;
  QString mensaje;
};

// One "key = value" of an INI text, with the section it is in and where it was written.
struct IniEntry {
  int linea = 0;
  QString seccion;  // as written between the brackets, trimmed
  int lineaSeccion = 0;
  QString clave;
  QString valor;          // with its variables in place
  QString crudo;          // as written
  bool conError = false;  // its value could not be read (the error is already reported)
};

// A section header as written, with its line: sections without keys count too.
struct IniSection {
  int linea = 0;
  QString nombre;
};

struct ConfigFileText {
  QList<IniSection> secciones;
  QList<IniEntry> entradas;
};

// Reads a configuration file of our own small INI kind. Not app/IniText, the client's profile
// text: this one keeps the line of every entry for the error messages, reads "#" comments and
// "${NAME}" variables, and vdtunnel does not link the client's core. Not QSettings either,
// which treats ";" and "," specially where connection strings hold ";":
//   line    -> blank | "#" comment | "[" name "]" | key "=" value
//   value   -> everything to the end of the line, trimmed; "${NAME}" is the environment
//              variable NAME (a missing one is an error naming it, never an empty text)
// Every problem goes to `errores` with its line; a key whose value could not be read is kept,
// marked, so that it is not reported missing as well.
ConfigFileText leerIni(const QString& texto, QList<ConfigError>& errores);

// "${NAME}" in a text replaced by the environment's NAME, passed through `comoValor` when
// given (a connect string quotes it, so that a ";" in a password stays in the password); a "$"
// not followed by "{" stays. False with the reason in `error` for a missing variable.
bool expandirVariables(const QString& texto, QString& salida, QString& error,
                       const std::function<QString(const QString&)>& comoValor = {});

}  // namespace vd::tunnel
