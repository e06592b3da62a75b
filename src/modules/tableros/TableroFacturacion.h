#pragma once

#include "modules/tableros/Tablero.h"

#include <QList>

namespace vd::modules::tableros {

// "Analisis de Facturacion" (web page 16): the machines of the billing tables of data
// source 8 by state. Chart 1 counts Dashboard_facturacion_s21 by Estado; a click on a state
// opens its modal, whose chart counts the same machines by their state in
// Dashboard_facturacion_web, and a click there shows the contractors of that pair of states.
// Chart 2, on the second tab, stacks the states per agency.
class TableroFacturacion : public Tablero {
 public:
  static constexpr int kOrigenDatos = 8;
  static constexpr const char* kNoEncontrado = "[No encontrado]";

  TableroFacturacion(vd::data::Process& process, QString raiz, const QLocale& locale)
      : process_(process), raiz_(std::move(raiz)), locale_(locale) {}

  QString Nombre() const override { return QStringLiteral("Analisis de Facturacion"); }
  PaginaTablero Generar() override;

  // What the statements answered.
  struct Contratista {
    QString nombre;
    qint64 cantidad = 0;
  };
  struct EstadoWeb {
    QString valor;     // as stored ("" for a machine without a web row)
    QString etiqueta;  // trimmed, or "[No encontrado]"
    qint64 cantidad = 0;
    QList<Contratista> contratistas;
  };
  struct Estado {
    QString valor;
    QString etiqueta;
    qint64 cantidad = 0;
    QList<EstadoWeb> web;
  };
  struct Pila {
    QString agencia;  // trimmed
    QString estado;   // trimmed
    qint64 cantidad = 0;
  };
  struct Datos {
    QList<Estado> estados;
    QList<Pila> pilas;
  };
  Datos Leer();
  PaginaTablero Escribir(const Datos& datos) const;

 private:
  vd::data::Process& process_;
  QString raiz_;
  QLocale locale_;
};

}  // namespace vd::modules::tableros
