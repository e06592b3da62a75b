#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vd::data {

enum class TvdTipoValor { vdtvNinguno, vdtvCadena, vdtvEntero, vdtvBlob, vdtvReal, vdtvFecha, vdtvFechaHora };

// One entry of a query's field, filter or order list.
struct TvdTipoCampo {
  QString Campo;
  TvdTipoValor TipoValor = TvdTipoValor::vdtvNinguno;
  QString ValorCadena;  // in the order list: the direction ("desc" or empty)
  qint32 ValorEntero = 0;
  double ValorReal = 0;
  QDateTime ValorFechaHora;
  QByteArray ValorStream;
  QString Operador = QStringLiteral("=");
  bool AgregarComillas = true;
};

}  // namespace vd::data
