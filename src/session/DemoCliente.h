#pragma once

#include <QDate>
#include <QString>

namespace vd::data {
class Connection;
}

namespace vd::session {

// The generated rows of the customer demo DEMO_CLIENTE, beside the seed files of
// demo/cliente/: the machines of the billing dashboard and the opportunities of the CRM.
// Nothing here comes from a user; the values are written with the dialect's quoting.
class DemoCliente {
 public:
  static constexpr int kMaquinas = 420;
  static constexpr int kOportunidades = 360;

  // Dashboard_facturacion_s21 and Dashboard_facturacion_web, in the business database.
  static void generarFacturacion(vd::data::Connection& connection, const QString& dialect);
  // Opportunity rows spread over the year of `hoy`: those decided before it mostly closed
  // (won, lost, not followed), the rest mostly open; a few without executive.
  static void generarOportunidades(vd::data::Connection& connection, const QString& dialect, const QDate& hoy);
};

}  // namespace vd::session
