#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace vd::test {

// A legacy .xls workbook made from scratch for the readers' tests: a compound file holding
// a BIFF8 "Workbook" stream with the sheets' names, numbers, texts (shared strings) and
// dates (cells styled with the built-in date format). Only what the tests need.
struct CeldaXls {
  int fila = 0;
  int columna = 0;
  QVariant valor;  // double or QString
  bool fecha = false;
};

struct HojaXls {
  QString nombre;
  QList<CeldaXls> celdas;
};

QByteArray libroXls(const QList<HojaXls>& hojas);

}  // namespace vd::test
