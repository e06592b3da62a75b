#pragma once

#include "modules/tableros/PaginaTablero.h"

#include <QLocale>
#include <QString>
#include <memory>

namespace vd::data {
class Process;
}

namespace vd::modules::tableros {

// A dashboard of the customer workspaces: a page written from query results, which the
// client shows in a web page tab captioned with the dashboard's name. A database error
// while it is built reaches the caller, and nothing is written.
class Tablero {
 public:
  virtual ~Tablero() = default;
  virtual QString Nombre() const = 0;
  // Runs the dashboard's statements and answers its page.
  virtual PaginaTablero Generar() = 0;

  // The dashboard that a web page Id opens in a customer workspace (16 billing, 15
  // opportunities); null for any other Id. raiz is where the page fetches its templates;
  // counts and amounts in the tables are written with the locale's thousands separator.
  static std::unique_ptr<Tablero> dePagina(int idPagina, vd::data::Process& process, const QString& raiz,
                                           const QLocale& locale);
};

}  // namespace vd::modules::tableros
