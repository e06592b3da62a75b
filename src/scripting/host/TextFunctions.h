#pragma once

#include <QString>

namespace vd::script {

class ScriptHost;

// Small functions of the common set:
//   SI(Condicion, SiVerdadero, SiFalso)   the one or the other integer
//   vdEsCorreo(Texto)                     1 for a well-formed e-mail address, else 0
//   vdCalcularMD5(Texto)                  MD5 digest as 32 lower-case hexadecimal digits
class TextFunctions {
 public:
  static void registerIn(ScriptHost& host);

  // An address is well formed when it has a local part before its first
  // "@", no two full stops in a row, a domain of more than two characters
  // with a full stop that neither begins nor ends it nor stands last but
  // one, and only ASCII letters, digits, "-", "." and "_" besides that "@".
  static bool esCorreo(const QString& text);
};

}  // namespace vd::script
