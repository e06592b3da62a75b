/*
 * Builds cell values, compares values and formats, converts between cell references and (row,
 * column) pairs counted from 0, and looks up cells of a sheet kept in a sparse map keyed by (row,
 * column). A sheet's size comes from scanning both its stored cells and its merged ranges, so a
 * merge that reaches past the last stored cell still counts. rango followed by textoDeRango gives
 * the reference in upper case, without "$" signs and with the top-left corner first.
 */
#include "viewers/libro/Libro.h"

namespace vd::viewers {

ValorCelda ValorCelda::deNumero(double n) {
  ValorCelda v;
  v.tipo = Tipo::Numero;
  v.numero = n;
  return v;
}

ValorCelda ValorCelda::deTexto(const QString& t) {
  ValorCelda v;
  v.tipo = Tipo::Texto;
  v.texto = t;
  return v;
}

ValorCelda ValorCelda::deLogico(bool b) {
  ValorCelda v;
  v.tipo = Tipo::Logico;
  v.logico = b;
  return v;
}

ValorCelda ValorCelda::deError(const QString& codigo) {
  ValorCelda v;
  v.tipo = Tipo::Error;
  v.texto = codigo;
  return v;
}

// Only the field that matches the type is compared, so two empty values are equal whatever stale
// numero or texto they hold; numbers use double ==, so NaN never equals itself.
bool ValorCelda::operator==(const ValorCelda& o) const {
  if (tipo != o.tipo) return false;
  switch (tipo) {
    case Tipo::Vacio: return true;
    case Tipo::Numero: return numero == o.numero;
    case Tipo::Logico: return logico == o.logico;
    case Tipo::Texto:
    case Tipo::Error: return texto == o.texto;
  }
  // Reached only when tipo holds a value outside the enum.
  return false;
}

// Every field takes part, which lets esPredeterminado compare against a default-constructed
// format.
bool FormatoCelda::operator==(const FormatoCelda& o) const {
  return numero == o.numero && negrita == o.negrita && cursiva == o.cursiva && subrayado == o.subrayado &&
         colorTexto == o.colorTexto && colorFondo == o.colorFondo && alineacion == o.alineacion &&
         ajustarTexto == o.ajustarTexto;
}

namespace referencia {

int columnaDeLetras(const QString& letras) {
  // More than three letters is refused, which caps columns at "ZZZ" (index 18277).
  if (letras.isEmpty() || letras.size() > 3) return -1;
  int columna = 0;
  for (const QChar c : letras) {
    const QChar u = c.toUpper();
    if (u < QLatin1Char('A') || u > QLatin1Char('Z')) return -1;
    // Each letter counts 1 to 26 with no zero digit: "AB" gives 1*26 + 2 = 28, returned as 27.
    columna = columna * 26 + (u.unicode() - 'A' + 1);
  }
  return columna - 1;
}

QString letrasDeColumna(int columna) {
  QString letras;
  // Inverse of columnaDeLetras: with n = columna + 1, each step prepends letter (n-1)%26; for 27,
  // n = 28 gives 'B', then n = 1 gives 'A', so "AB". A negative columna yields an empty string.
  for (int n = columna + 1; n > 0; n = (n - 1) / 26) letras.prepend(QChar('A' + (n - 1) % 26));
  return letras;
}

std::optional<std::pair<int, int>> celda(const QString& texto) {
  int i = 0;
  const int n = int(texto.size());
  // A "$" before the letters, and another before the digits, is accepted and dropped.
  if (i < n && texto[i] == QLatin1Char('$')) ++i;
  const int inicioLetras = i;
  while (i < n && texto[i].isLetter() && texto[i].unicode() < 128) ++i;
  // Only ASCII letters are gathered; none, or more than three, makes columnaDeLetras fail and the
  // whole text is rejected.
  const int columna = columnaDeLetras(texto.mid(inicioLetras, i - inicioLetras));
  if (columna < 0) return std::nullopt;
  if (i < n && texto[i] == QLatin1Char('$')) ++i;
  if (i >= n) return std::nullopt;
  bool ok = false;
  const int fila = texto.mid(i).toInt(&ok);
  // toInt alone would accept a sign, so every remaining character must be a digit: "B+3" and "B3x"
  // both fail.
  for (int k = i; k < n; ++k)
    if (!texto[k].isDigit()) return std::nullopt;
  // Row 0 and rows beyond int range (ok false) are rejected; "B3" returns (2, 1).
  if (!ok || fila < 1) return std::nullopt;
  return std::make_pair(fila - 1, columna);
}

QString textoDeCelda(int fila, int columna) { return letrasDeColumna(columna) + QString::number(fila + 1); }

std::optional<RangoCeldas> rango(const QString& texto) {
  // Without a colon the single cell is both corners; with a second colon the part after the first
  // one is not a cell, so the range fails.
  const int dosPuntos = int(texto.indexOf(QLatin1Char(':')));
  const auto a = celda(dosPuntos < 0 ? texto : texto.left(dosPuntos));
  const auto b = dosPuntos < 0 ? a : celda(texto.mid(dosPuntos + 1));
  if (!a || !b) return std::nullopt;
  RangoCeldas r;
  // Corners are ordered, so "C4:A1" gives the same rectangle as "A1:C4".
  r.fila1 = std::min(a->first, b->first);
  r.fila2 = std::max(a->first, b->first);
  r.columna1 = std::min(a->second, b->second);
  r.columna2 = std::max(a->second, b->second);
  return r;
}

QString textoDeRango(const RangoCeldas& r) {
  const QString inicio = textoDeCelda(r.fila1, r.columna1);
  // A one-cell range is written as a single reference.
  if (r.fila1 == r.fila2 && r.columna1 == r.columna2) return inicio;
  return inicio + QLatin1Char(':') + textoDeCelda(r.fila2, r.columna2);
}

}  // namespace referencia

// Looks up without inserting, so reading never adds cells to the map.
const Celda* Hoja::celda(int fila, int columna) const {
  const auto it = celdas_.find({fila, columna});
  return it == celdas_.end() ? nullptr : &it->second;
}

// operator[] stores a default cell when none exists, and that cell then counts in filas() and
// columnas().
Celda& Hoja::celdaEditable(int fila, int columna) { return celdas_[{fila, columna}]; }

void Hoja::borrar(int fila, int columna) { celdas_.erase({fila, columna}); }

ValorCelda Hoja::valor(int fila, int columna) const {
  const Celda* c = celda(fila, columna);
  return c ? c->valor : ValorCelda();
}

int Hoja::filas() const {
  int n = 0;
  // Scans all cells and merges on every call.
  for (const auto& [clave, c] : celdas_) n = std::max(n, clave.first + 1);
  for (const auto& r : combinadas) n = std::max(n, r.fila2 + 1);
  return n;
}

int Hoja::columnas() const {
  int n = 0;
  for (const auto& [clave, c] : celdas_) n = std::max(n, clave.second + 1);
  for (const auto& r : combinadas) n = std::max(n, r.columna2 + 1);
  return n;
}

// Linear scan; the first containing range in list order wins.
const RangoCeldas* Hoja::combinadaEn(int fila, int columna) const {
  for (const auto& r : combinadas)
    if (r.contiene(fila, columna)) return &r;
  return nullptr;
}

// When names differ only in case, the first one in the list is returned.
int Libro::indiceHoja(const QString& nombre) const {
  for (int i = 0; i < hojas.size(); ++i)
    if (hojas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace vd::viewers
