/*
 * Fills the customer demo's billing and CRM tables with pseudo-random rows: each generator seeds
 * its own mt19937 with a constant, draws every value through entre and elegir, quotes text with
 * SeedScript::quoted for the dialect, builds one value list per row and passes the lists to
 * insertar. With the same standard library the rows come out the same on every build.
 */
#include "DemoCliente.h"

#include "SeedScript.h"
#include "data/Connection.h"

#include <QStringList>
#include <random>

namespace vd::session {

namespace {

// One multi-row insert per statement of at most 200 rows.
void insertar(vd::data::Connection& connection, const QString& cabeza, const QStringList& filas) {
  // 420 rows go as statements of 200, 200 and 20 rows; an empty list sends no statement.
  for (qsizetype i = 0; i < filas.size(); i += 200)
    connection.execute(cabeza + QStringLiteral(" values (") + filas.mid(i, 200).join(QStringLiteral("),(")) +
                       QLatin1Char(')'));
}

template <size_t N>
QString elegir(std::mt19937& azar, const char* const (&opciones)[N]) {
  // Uniform over the array, so repeated entries weight the pick: webActivo gives "Facturado" three
  // times in five.
  return QString::fromUtf8(opciones[std::uniform_int_distribution<size_t>(0, N - 1)(azar)]);
}

}  // namespace

void DemoCliente::generarFacturacion(vd::data::Connection& connection, const QString& dialect) {
  std::mt19937 azar(20240301);
  auto entre = [&azar](int bajo, int alto) { return std::uniform_int_distribution<int>(bajo, alto)(azar); };
  auto texto = [&dialect](const QString& valor) { return SeedScript::quoted(dialect, valor); };
  static const char* const agencias[] = {"Santiago Centro", "Providencia", "Valparaíso",
                                         "Concepción",      "Antofagasta", "Temuco"};
  static const char* const contratistas[] = {
      "Servicios Técnicos Andes Ltda.", "Muñoz y Compañía", "Copiadoras del Pacífico",
      "Impresión Austral S.A.",         "Mantención Núñez", "Soluciones O'Higgins"};
  static const char* const webActivo[] = {"Facturado", "Facturado", "Facturado", "Pendiente de lectura", "Rechazado"};
  static const char* const webOtro[] = {"Pendiente de lectura", "Sin contador", "Rechazado", "Facturado"};
  QStringList s21, web;
  for (int n = 1; n <= kMaquinas; ++n) {
    const QString serie = QStringLiteral("S21-%1").arg(n, 5, 10, QLatin1Char('0'));
    // r runs from 0 to 99, so of every 100 machines about 55 are Activo, 15 Suspendido, 12 En
    // revision, 11 Retirado and 7 without a state.
    const int r = entre(0, 99);
    // Most machines are active; a few have no state at all.
    const QString estado = r < 55   ? QStringLiteral("Activo")
                           : r < 70 ? QStringLiteral("Suspendido")
                           : r < 82 ? QStringLiteral("En revision")
                           : r < 93 ? QStringLiteral("Retirado")
                                    : QString();
    s21 << texto(serie) + QLatin1Char(',') + texto(estado);
    // The s21 row is already added, so these machines appear in the s21 table only, and their web
    // draws are skipped.
    if (entre(0, 99) < 12) continue;  // no web row: "[No encontrado]" in the modal
    // Active machines draw from webActivo, all others, those without a state included, from
    // webOtro.
    const QString estadoWeb = estado == QLatin1String("Activo") ? elegir(azar, webActivo) : elegir(azar, webOtro);
    web << QStringList{texto(serie), texto(estadoWeb), texto(elegir(azar, agencias)), texto(elegir(azar, contratistas))}
               .join(QLatin1Char(','));
  }
  insertar(connection, QStringLiteral("insert into Dashboard_facturacion_s21 (Serie, Estado)"), s21);
  insertar(connection, QStringLiteral("insert into Dashboard_facturacion_web (Serie, Estado, Agencia, Contratista)"),
           web);
}

void DemoCliente::generarOportunidades(vd::data::Connection& connection, const QString& dialect, const QDate& hoy) {
  std::mt19937 azar(20240302);
  auto entre = [&azar](int bajo, int alto) { return std::uniform_int_distribution<int>(bajo, alto)(azar); };
  auto texto = [&dialect](const QString& valor) { return SeedScript::quoted(dialect, valor); };
  static const char* const etapas[] = {"01 - Prospecto", "02 - Calificación", "03 - Propuesta", "04 - Negociación",
                                       "05 - Cierre"};
  static const char* const cerradas[] = {"Ganada", "Ganada", "Perdida", "Perdida", "No seguida"};
  static const char* const abiertas[] = {"Abierta", "Abierta", "En negociacion"};
  static const char* const productos[] = {"Multifuncionales", "Arriendo de impresoras", "Servicio de mantención",
                                          "Digitalización", "Insumos"};
  // dias is the length of hoy's year, 365 or 366, so fecha falls on any day from the first to the
  // last of that year.
  const QDate enero(hoy.year(), 1, 1);
  const int dias = enero.daysTo(enero.addYears(1));
  QStringList filas;
  for (int id = 1; id <= kOportunidades; ++id) {
    const QDate fecha = enero.addDays(entre(0, dias - 1));
    // Decided before today: mostly closed; later: mostly open, a few won early.
    const bool cerrada = fecha < hoy ? entre(0, 99) < 80 : entre(0, 99) < 8;
    // A closed opportunity dated from hoy on is always Ganada, and every closed one stands at
    // stage 05 - Cierre.
    const QString estado =
        cerrada ? (fecha < hoy ? elegir(azar, cerradas) : QStringLiteral("Ganada")) : elegir(azar, abiertas);
    const QString etapa = cerrada ? QStringLiteral("05 - Cierre") : elegir(azar, etapas);
    // One opportunity in 20 gets a null executive, the rest an executive from 1 to 6.
    const int ejecutivo = entre(0, 99) < 5 ? 0 : entre(1, 6);
    const int compania = entre(1, 25);
    // A braced list evaluates its items left to right, so the random draws happen in column order;
    // Estimated_Total runs from 2,000 to 60,000 in steps of 100.
    filas << QStringList{QString::number(id),
                         texto(QStringLiteral("%1 %2").arg(elegir(azar, productos)).arg(id)),
                         QString::number(compania),
                         ejecutivo == 0 ? QStringLiteral("null") : QString::number(ejecutivo),
                         QString::number(entre(20, 600) * 100),
                         texto(fecha.toString(Qt::ISODate)),
                         texto(estado),
                         texto(etapa)}
                 .join(QLatin1Char(','));
  }
  insertar(connection,
           QStringLiteral("insert into Opportunity (Opportunity_Id, Opportunity_Name, Company_Id, EjecutivoCta, "
                          "Estimated_Total, Expected_decision_date, Status, Pipeline_Stage)"),
           filas);
}

}  // namespace vd::session
