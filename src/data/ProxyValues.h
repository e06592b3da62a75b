#pragma once

#include <QString>

namespace vd::data {

// The proxy every tunnel request goes through: off, empty and 0 until a login is
// attempted, then set from the stored access settings each time they are saved.
struct ProxyValues {
  bool enUso = false;
  QString servidor;
  int puerto = 0;
  QString usuario;
  QString clave;
};

}  // namespace vd::data
