#include "viewers/libro/LectorXls.h"

#include "data/OleDate.h"
#include "viewers/libro/FreeXlLibrary.h"

#include <QDateTime>
#include <QFile>
#include <memory>
#include <stdexcept>

namespace vd::viewers {

namespace {

[[noreturn]] void fallar(const QString& mensaje) { throw std::runtime_error(mensaje.toStdString()); }

constexpr unsigned kMaxFilas = 1048576;

Celda celdaDeFecha(const char* texto, unsigned char tipo) {
  // FreeXL writes dates "YYYY-MM-DD", date-times "YYYY-MM-DD hh:mm:ss" and times "hh:mm:ss".
  const QString t = QString::fromUtf8(texto);
  Celda c;
  QDateTime momento;
  if (tipo == FREEXL_CELL_TIME) {
    momento = QDateTime(QDate(1899, 12, 30), QTime::fromString(t, QStringLiteral("hh:mm:ss")));
    c.formato.numero = QStringLiteral("hh:mm:ss");
  } else if (tipo == FREEXL_CELL_DATETIME) {
    momento = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    c.formato.numero = QStringLiteral("dd-mm-yyyy hh:mm:ss");
  } else {
    momento = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    c.formato.numero = QStringLiteral("dd-mm-yyyy");
  }
  if (momento.isValid())
    c.valor = ValorCelda::deNumero(vd::data::toOleDate(momento));
  else
    c.valor = ValorCelda::deTexto(t);
  return c;
}

}  // namespace

Libro leerLibroXls(const QString& archivo) {
  const QByteArray ruta = QFile::encodeName(archivo);
  const void* handle = nullptr;
  if (freexl_open(ruta.constData(), &handle) != FREEXL_OK || !handle)
    fallar(QStringLiteral("%1 no es un libro .xls legible").arg(archivo));
  std::unique_ptr<const void, int (*)(const void*)> guard(handle, freexl_close);
  unsigned int valor = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &valor) == FREEXL_OK && valor == FREEXL_BIFF_OBFUSCATED)
    fallar(QStringLiteral("%1 está protegido con contraseña").arg(archivo));
  unsigned int hojas = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &hojas) != FREEXL_OK)
    fallar(QStringLiteral("%1 no es un libro .xls legible").arg(archivo));
  Libro libro;
  for (unsigned short i = 0; i < hojas; ++i) {
    Hoja hoja;
    const char* nombre = nullptr;
    if (freexl_get_worksheet_name(handle, i, &nombre) == FREEXL_OK && nombre) hoja.nombre = QString::fromUtf8(nombre);
    if (freexl_select_active_worksheet(handle, i) != FREEXL_OK)
      fallar(QStringLiteral("%1: hoja %2 ilegible").arg(archivo).arg(i + 1));
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_worksheet_dimensions(handle, &filas, &columnas) != FREEXL_OK)
      fallar(QStringLiteral("%1: hoja %2 ilegible").arg(archivo).arg(i + 1));
    for (unsigned int f = 0; f < std::min(filas, kMaxFilas); ++f) {
      for (unsigned short c = 0; c < columnas; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, f, c, &v) != FREEXL_OK) continue;
        switch (v.type) {
          case FREEXL_CELL_INT: hoja.celdaEditable(int(f), c).valor = ValorCelda::deNumero(v.value.int_value); break;
          case FREEXL_CELL_DOUBLE:
            hoja.celdaEditable(int(f), c).valor = ValorCelda::deNumero(v.value.double_value);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            hoja.celdaEditable(int(f), c).valor = ValorCelda::deTexto(QString::fromUtf8(v.value.text_value));
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: hoja.celdaEditable(int(f), c) = celdaDeFecha(v.value.text_value, v.type); break;
          default: break;
        }
      }
    }
    libro.hojas << hoja;
  }
  if (libro.hojas.isEmpty()) fallar(QStringLiteral("%1 no tiene hojas").arg(archivo));
  return libro;
}

}  // namespace vd::viewers
