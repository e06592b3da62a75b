#pragma once

#include "modules/tableros/Tablero.h"

#include <QDate>
#include <QList>
#include <array>
#include <optional>

namespace vd::modules::tableros {

// "Analisis de Oportunidades" (web page 15): the opportunities of the CRM database (data
// source 3) of the current year, the database's current date deciding the year and month.
// Won, lost and not followed opportunities are closed; any other status is open.
//   graf1  the closed and open amounts per month stacked, with the monthly goal as a line;
//          a month's open bar opens that month's modal (open amounts per executive, and a
//          click on an executive lists the companies)
//   graf2  won, lost and not followed up to the current month; "Ganadas" opens the won
//          amounts per executive
//   graf3  the current month's open amounts per sales stage
//   graf4  the current month's won amount as a percentage of the monthly goal
class TableroOportunidades : public Tablero {
 public:
  static constexpr int kOrigenDatos = 3;
  static const std::array<QString, 12> kMeses;

  TableroOportunidades(vd::data::Process& process, QString raiz, const QLocale& locale)
      : process_(process), raiz_(std::move(raiz)), locale_(locale) {}

  QString Nombre() const override { return QStringLiteral("Analisis de Oportunidades"); }
  PaginaTablero Generar() override;
  // A fixed current date in place of the database's (tests).
  void SetFechaActual(const QDate& fecha) { fechaActual_ = fecha; }

  enum class Situacion { Ganada, Perdida, NoSeguida, EnMarcha };
  static Situacion situacion(const QString& estado);

  struct Oportunidad {
    double monto = 0;
    QDate fecha;
    Situacion situacion = Situacion::EnMarcha;
    int ejecutivo = 0;  // 0: without executive
    QString nombreEjecutivo;
    QString etapa;
    QString compania;
  };
  struct Datos {
    QDate hoy;
    double metaMensual = 0;
    QList<Oportunidad> oportunidades;  // those decided in hoy's year
  };
  Datos Leer();
  PaginaTablero Escribir(const Datos& datos) const;

 private:
  vd::data::Process& process_;
  QString raiz_;
  QLocale locale_;
  std::optional<QDate> fechaActual_;
};

}  // namespace vd::modules::tableros
