#pragma once

#include <QList>
#include <QString>

namespace vd::script {

// The routines a script declares, as an editor lists them beside the text: every procedure
// and function heading (methods as "Class.Method"), with its line, in the order written. It
// reads the tokens only, so a script that does not compile still shows its routines; a text
// the lexer cannot split shows the routines before the fault.
struct ScriptOutline {
  struct Rutina {
    QString nombre;
    bool funcion = false;
    int linea = 0;
    int columna = 0;
    bool operator==(const Rutina&) const = default;
  };
  static QList<Rutina> leer(const QString& fuente);
};

}  // namespace vd::script
