/*
 * Builds an .xls file in memory in two layers. The first layer is the Workbook stream, a sequence
 * of records: a global part with cell formats, one sheet record per sheet and the shared texts,
 * then one part per sheet with its cells. The second layer wraps that stream in a compound file: a
 * 512-byte header, one FAT sector, the stream's sectors and one directory sector. The small
 * writers above emit little-endian values, and registro frames each record. Each sheet's offset is
 * known only after the globals are written, so it is patched in afterwards.
 */
#include "support/XlsFixture.h"

#include <QtEndian>
#include <cstring>

namespace vd::test {

namespace {

// Every field is little-endian, whatever the host's byte order.
void u8(QByteArray& b, quint8 v) { b.append(char(v)); }
void u16(QByteArray& b, quint16 v) {
  char x[2];
  qToLittleEndian(v, x);
  b.append(x, 2);
}
void u32(QByteArray& b, quint32 v) {
  char x[4];
  qToLittleEndian(v, x);
  b.append(x, 4);
}
// The double's bit pattern is copied into an integer so its bytes can be reordered like any 64-bit
// value.
void f64(QByteArray& b, double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  char x[8];
  qToLittleEndian(bits, x);
  b.append(x, 8);
}

// A record is its type, its data length as 16 bits, then the data, so the data must stay under
// 65536 bytes.
void registro(QByteArray& stream, quint16 tipo, const QByteArray& datos) {
  u16(stream, tipo);
  u16(stream, quint16(datos.size()));
  stream.append(datos);
}

// The same opening record starts the globals part and each sheet part; only tipo differs between
// the two calls.
QByteArray bof(quint16 tipo) {
  QByteArray d;
  u16(d, 0x0600);
  u16(d, tipo);
  u16(d, 0x0DBB);
  u16(d, 0x07CC);
  u32(d, 0);
  u32(d, 0x06);
  return d;
}

// Texts as UTF-16 (the high-byte flag set), the simplest form every reader takes.
QByteArray textoUnicode(const QString& t, bool largo) {
  // The length counts UTF-16 units: 16 bits when largo is set, otherwise 8 bits, which holds at
  // most 255 units before wrapping.
  QByteArray d;
  if (largo)
    u16(d, quint16(t.size()));
  else
    u8(d, quint8(t.size()));
  u8(d, 0x01);
  for (const QChar c : t) u16(d, c.unicode());
  return d;
}

// estilo selects between the two kinds of entry written below: fifteen entries with it set, then
// the two entries the cells point at.
QByteArray xf(quint16 formato, bool estilo) {
  QByteArray d;
  u16(d, 0);        // font
  u16(d, formato);  // number format (14: the built-in date)
  u16(d, estilo ? 0xFFF5 : 0x0001);
  d.append(QByteArray(14, '\0'));
  return d;
}

}  // namespace

QByteArray libroXls(const QList<HojaXls>& hojas) {
  // Distinct texts in order of first appearance; a text cell's index is its position here, so
  // cells "a", "b", "a" give [a, b] and the third cell gets index 0.
  QStringList textos;
  for (const HojaXls& h : hojas)
    for (const CeldaXls& c : h.celdas)
      if (c.valor.typeId() == QMetaType::QString && !textos.contains(c.valor.toString())) textos << c.valor.toString();

  // The workbook globals; each sheet's offset is filled in once the sheets are placed.
  QByteArray stream;
  registro(stream, 0x0809, bof(0x0005));
  QByteArray codigo;
  u16(codigo, 1200);
  registro(stream, 0x0042, codigo);
  QByteArray modo;
  u16(modo, 0);
  registro(stream, 0x0022, modo);
  // The fifteen entries come first so that the two cell formats land at indices 15 and 16.
  for (int i = 0; i < 15; ++i) registro(stream, 0x00E0, xf(0, true));
  registro(stream, 0x00E0, xf(0, false));   // 15: general
  registro(stream, 0x00E0, xf(14, false));  // 16: date
  QList<int> posicionesDeHoja;
  for (const HojaXls& h : hojas) {
    QByteArray d;
    // Marks where the sheet record's first four data bytes sit (the current end plus the 4-byte
    // record header); they are written as zero now and overwritten later.
    posicionesDeHoja << int(stream.size()) + 4;
    u32(d, 0);
    u16(d, 0);
    d.append(textoUnicode(h.nombre, false));
    registro(stream, 0x0085, d);
  }
  QByteArray sst;
  u32(sst, quint32(textos.size()));
  u32(sst, quint32(textos.size()));
  for (const QString& t : textos) sst.append(textoUnicode(t, true));
  registro(stream, 0x00FC, sst);
  registro(stream, 0x000A, QByteArray());

  for (int i = 0; i < hojas.size(); ++i) {
    // The offset of the sheet's opening record inside the Workbook stream goes into the
    // placeholder recorded above.
    const quint32 inicio = quint32(stream.size());
    char x[4];
    qToLittleEndian(inicio, x);
    stream.replace(posicionesDeHoja[i], 4, QByteArray(x, 4));
    registro(stream, 0x0809, bof(0x0010));
    // One past the largest row and column used, so a sheet without cells gives 0 and 0.
    int filas = 0, columnas = 0;
    for (const CeldaXls& c : hojas[i].celdas) {
      filas = std::max(filas, c.fila + 1);
      columnas = std::max(columnas, c.columna + 1);
    }
    QByteArray dim;
    u32(dim, 0);
    u32(dim, quint32(filas));
    u16(dim, 0);
    u16(dim, quint16(columnas));
    u16(dim, 0);
    registro(stream, 0x0200, dim);
    for (const CeldaXls& c : hojas[i].celdas) {
      QByteArray d;
      u16(d, quint16(c.fila));
      u16(d, quint16(c.columna));
      // Index 15 or 16 selects the general or the date entry; a date is still written as a plain
      // number and only this index marks it.
      u16(d, c.fecha ? 16 : 15);
      if (c.valor.typeId() == QMetaType::QString) {
        u32(d, quint32(textos.indexOf(c.valor.toString())));
        registro(stream, 0x00FD, d);
      } else {
        f64(d, c.valor.toDouble());
        registro(stream, 0x0203, d);
      }
    }
    registro(stream, 0x000A, QByteArray());
  }
  // Kept out of the mini stream: a stream of 4096 bytes or more lives in ordinary sectors.
  const int tamano = std::max(int(stream.size()), 4096);
  // Example: a 1000-byte stream is padded to 4096 bytes (8 sectors, directory at sector 9), while
  // a 5000-byte stream keeps 5000 as its size but is padded to 5120 bytes (10 sectors, directory
  // at 11).
  stream.append(QByteArray(tamano - stream.size(), '\0'));
  stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
  const int sectoresLibro = int(stream.size()) / 512;
  // Sector 0 holds the FAT and the workbook fills sectors 1 to sectoresLibro, so the directory
  // comes right after them.
  const int sectorDirectorio = 1 + sectoresLibro;

  QByteArray archivo;
  // The header adds up to 8 + 16 + 10 + 6 + 40 + 432 = 512 bytes, so sector k starts at file
  // offset (k + 1) × 512.
  archivo.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  archivo.append(QByteArray(16, '\0'));
  u16(archivo, 0x003E);
  u16(archivo, 0x0003);
  u16(archivo, 0xFFFE);
  u16(archivo, 0x0009);
  u16(archivo, 0x0006);
  archivo.append(QByteArray(6, '\0'));
  u32(archivo, 0);  // directory sectors (version 3)
  u32(archivo, 1);  // FAT sectors
  u32(archivo, quint32(sectorDirectorio));
  u32(archivo, 0);
  u32(archivo, 4096);
  u32(archivo, 0xFFFFFFFE);
  u32(archivo, 0);
  u32(archivo, 0xFFFFFFFE);
  u32(archivo, 0);
  u32(archivo, 0);  // the FAT is sector 0
  for (int i = 1; i < 109; ++i) u32(archivo, 0xFFFFFFFF);

  // One FAT sector holds 128 entries, so this layout fits only while the workbook takes at most
  // 126 sectors.
  QByteArray fat;
  u32(fat, 0xFFFFFFFD);
  // Chains the workbook sectors; with 8 sectors, entries 1 to 7 hold 2 to 8 and entry 8 ends the
  // chain.
  for (int s = 1; s <= sectoresLibro; ++s) u32(fat, s < sectoresLibro ? quint32(s + 1) : 0xFFFFFFFE);
  u32(fat, 0xFFFFFFFE);  // the directory
  while (fat.size() < 512) u32(fat, 0xFFFFFFFF);
  archivo.append(fat);
  archivo.append(stream);

  // Each directory entry is 128 bytes: a 64-byte UTF-16 name, its byte length with terminator
  // ("Root Entry" gives 22), type, colour, two empty sibling links, child, 36 zero bytes, start
  // sector, size and a zero high size.
  auto entrada = [](const QString& nombre, quint8 tipo, quint32 hijo, quint32 inicio, quint32 tamano) {
    QByteArray e;
    for (const QChar c : nombre) u16(e, c.unicode());
    e.append(QByteArray(64 - e.size(), '\0'));
    u16(e, nombre.isEmpty() ? 0 : quint16((nombre.size() + 1) * 2));
    u8(e, tipo);
    u8(e, 1);  // black
    u32(e, 0xFFFFFFFF);
    u32(e, 0xFFFFFFFF);
    u32(e, hijo);
    e.append(QByteArray(16 + 4 + 16, '\0'));
    u32(e, inicio);
    u32(e, tamano);
    u32(e, 0);
    return e;
  };
  // The root's child is entry 1, the Workbook stream, which starts at sector 1 with the unpadded
  // length; two empty entries fill out the 512-byte sector.
  archivo.append(entrada(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0));
  archivo.append(entrada(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 1, quint32(tamano)));
  archivo.append(entrada(QString(), 0, 0xFFFFFFFF, 0, 0));
  archivo.append(entrada(QString(), 0, 0xFFFFFFFF, 0, 0));
  return archivo;
}

}  // namespace vd::test
