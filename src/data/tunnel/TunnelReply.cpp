/*
 * Parses the tunnel's line-based reply into a TMemDataSet as the bytes arrive.
 * TunnelReplyLoader::agregar splits its input at carriage returns and carries an unfinished line
 * in pendiente_. linea sends the first line to cabecera, which reads the status, raises on an
 * error number and defines the dataset's columns. Every later line goes to fila, which splits it
 * with siguiente and converts each value through ponerValor. TunnelReply::cargar runs the same
 * loader over a whole reply at once, and fecha turns the date texts into milliseconds.
 */
#include "TunnelReply.h"

#include "data/EDatabaseError.h"
#include "data/FastParse.h"
#include "data/TMemDataSet.h"

#include <QDate>
#include <cstring>

namespace vd::data {

namespace {

// The entries of a ";" list of the header, "\;" read as ";" and "\\" as "\".
std::vector<std::string> entradas(std::string_view lista) {
  // Starts with one empty entry, so an empty list gives one empty entry and "a;" gives "a" and "".
  std::vector<std::string> salida(1);
  for (size_t i = 0; i < lista.size(); ++i) {
    const char c = lista[i];
    // Only "\;" and "\\" are unescaped here; a backslash before anything else stays, with its
    // character.
    if (c == '\\' && i + 1 < lista.size() && (lista[i + 1] == ';' || lista[i + 1] == '\\')) {
      salida.back() += lista[++i];
    } else if (c == ';') {
      salida.emplace_back();
    } else {
      salida.back() += c;
    }
  }
  return salida;
}

qint64 entero(const std::vector<std::string>& e, size_t i) {
  qint64 v = 0;
  // A missing or unreadable entry counts as 0.
  return i < e.size() && parseInt64(e[i], v) ? v : 0;
}

// Reads exactly cuantos decimal digits from desde; a short text or any non-digit gives 0, which
// fecha reads as absent. Example: digitos("12345678", 4, 2) is 56.
int digitos(std::string_view t, size_t desde, size_t cuantos) {
  if (t.size() < desde + cuantos) return 0;
  int v = 0;
  for (size_t i = desde; i < desde + cuantos; ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// The next value of a row from `pos`, as written (escapes included), and where the row goes
// on; `escapado` tells whether the value holds a backslash pair.
std::string_view siguiente(std::string_view fila, size_t& pos, bool& escapado) {
  const size_t inicio = pos;
  escapado = false;
  while (pos < fila.size()) {
    const char c = fila[pos];
    if (c == ';') break;
    // A backslash takes the next character with it, so "\;" stays inside the value. A lone
    // backslash at the very end counts as a plain character.
    if (c == '\\' && pos + 1 < fila.size()) {
      escapado = true;
      pos += 2;
      continue;
    }
    ++pos;
  }
  std::string_view valor = fila.substr(inicio, std::min(pos, fila.size()) - inicio);
  // Example: in "a;b" the first call answers "a" and leaves pos at 2. For "a;" the next call
  // answers an empty value, because fila lets pos equal the size when the row ends in ";".
  if (pos < fila.size()) ++pos;  // the separator
  return valor;
}

// A value without its escapes: "\;", "\\", "\r" and "\0" (a text "0x00" is written "\0x00",
// not to read as NULL) in every value, "\t" and "\n" in a blob.
std::string_view sinEscapes(std::string_view valor, bool blob, std::string& buffer) {
  buffer.clear();
  for (size_t i = 0; i < valor.size(); ++i) {
    if (valor[i] == '\\' && i + 1 < valor.size()) {
      const char e = valor[i + 1];
      char c = 0;
      // "\0" gives the digit '0', so "\0x00" becomes the text "0x00".
      if (e == ';' || e == '\\' || e == '0')
        c = e;
      else if (e == 'r')
        c = '\r';
      else if (blob && e == 't')
        c = '\t';
      else if (blob && e == 'n')
        c = '\n';
      // Any other pair keeps the backslash, so "\t" in a text stays two characters.
      if (c != 0) {
        buffer += c;
        ++i;
        continue;
      }
    }
    buffer += valor[i];
  }
  return buffer;
}

}  // namespace

bool TunnelReply::fecha(std::string_view texto, qint64& ms) {
  if (texto.empty()) return false;
  const int anio = digitos(texto, 0, 4), mes = digitos(texto, 4, 2), dia = digitos(texto, 6, 2);
  const bool conFecha = anio != 0 && mes != 0 && dia != 0;
  // Any text longer than 8 counts as having a time. A time part that is short or not digits reads
  // as 0 through digitos.
  const bool conHora = texto.size() > 8;
  int hora = 0, minuto = 0, segundo = 0;
  if (conHora) {
    hora = digitos(texto, 8, 2);
    minuto = digitos(texto, 10, 2);
    segundo = digitos(texto, 12, 2);
    if (hora > 23 || minuto > 59 || segundo > 59) return false;
  }
  // A zero date with no time or a zero time is NULL. A zero date with a time, such as
  // "00000000123000", becomes 12:30:00 on the base day used below.
  if (!conFecha && (!conHora || (hora == 0 && minuto == 0 && segundo == 0))) return false;  // zero
  // Rejects dates the calendar lacks, such as month 13 or day 31 of a 30-day month.
  if (conFecha && !QDate(anio, mes, dia).isValid()) return false;
  ms = conFecha ? dateToMs(anio, mes, dia, hora, minuto, segundo) : dateToMs(1899, 12, 30, hora, minuto, segundo);
  return true;
}

bool TunnelReply::cargar(std::string_view respuesta, TMemDataSet& destino, Estado& estado) {
  TunnelReplyLoader loader(destino);
  try {
    loader.agregar(respuesta);
    const bool cargada = loader.terminar();
    estado = loader.estado();
    return cargada;
  } catch (const EDatabaseError&) {
    estado = loader.estado();  // an error status: its number and message
    throw;
  }
}

void TunnelReplyLoader::agregar(std::string_view bytes) {
  if (bytes.empty()) return;
  recibido_ = true;
  size_t desde = 0;
  // A line split across pieces is finished by the first carriage return of the new piece; until
  // one comes, each piece is only appended.
  if (!pendiente_.empty()) {
    const size_t fin = bytes.find('\r');
    if (fin == std::string_view::npos) {
      pendiente_.append(bytes);
      return;
    }
    pendiente_.append(bytes.substr(0, fin));
    // pendiente_ is cleared explicitly because a moved-from string's content is unspecified.
    const std::string completa = std::move(pendiente_);
    pendiente_.clear();
    linea(completa);
    desde = fin + 1;
  }
  for (;;) {
    const size_t fin = bytes.find('\r', desde);
    if (fin == std::string_view::npos) break;
    linea(bytes.substr(desde, fin - desde));
    desde = fin + 1;
  }
  // The bytes after the last carriage return wait for the next piece or for terminar.
  pendiente_.assign(bytes.substr(desde));
}

bool TunnelReplyLoader::terminar() {
  // No bytes came: EndLoad is not called and the dataset stays as it was.
  if (!recibido_) return false;
  // A reply ending in a carriage return has no row after it.
  if (!pendiente_.empty() || !cabeceraLeida_) linea(pendiente_);
  pendiente_.clear();
  destino_.EndLoad();
  return true;
}

void TunnelReplyLoader::linea(std::string_view texto) {
  if (cabeceraLeida_)
    fila(texto);
  else
    cabecera(texto);
}

void TunnelReplyLoader::cabecera(std::string_view texto) {
  std::vector<std::string_view> partes;
  for (size_t desde = 0;;) {
    const size_t barra = texto.find('|', desde);
    // npos as the length takes the rest of the text, so "a|b" gives "a" and "b" and a text without
    // "|" gives one part.
    partes.push_back(texto.substr(desde, barra == std::string_view::npos ? barra : barra - desde));
    if (barra == std::string_view::npos) break;
    desde = barra + 1;
  }
  // Needs five parts, even if the fifth is empty; the names and types are parts 2 and 3.
  if (partes.size() < 5 || partes[0].substr(0, 2) != "rc")
    throw EDatabaseError(QStringLiteral("La respuesta del túnel no tiene la cabecera esperada: %1")
                             .arg(QString::fromUtf8(texto.data(), qsizetype(std::min<size_t>(texto.size(), 80)))));
  const std::vector<std::string> e = entradas(partes[1]);
  estado_ = TunnelReply::Estado{};
  estado_.numeroError = entero(e, 0);
  estado_.filasAfectadas = entero(e, 1);
  estado_.llaveInsertada = entero(e, 2);
  estado_.numeroCampos = entero(e, 3);
  estado_.numeroRegistros = entero(e, 4);
  // The message is the sixth entry. An unescaped ";" in it splits off a seventh entry, which is
  // dropped.
  estado_.mensajeError = e.size() > 5 ? QString::fromUtf8(e[5].data(), qsizetype(e[5].size())) : QString();
  // Raised before the dataset is closed, so an error leaves its fields and rows as they were.
  if (estado_.numeroError != 0)
    throw EDatabaseError(QStringLiteral("Error de base de datos [%1]").arg(estado_.mensajeError));

  // An empty names part means no columns, whereas entradas alone would give one column with an
  // empty name.
  const std::vector<std::string> nombres = partes[2].empty() ? std::vector<std::string>{} : entradas(partes[2]);
  const std::vector<std::string> tipos = entradas(partes[3]);
  columnas_.clear();
  destino_.Close();
  for (size_t c = 0; c < nombres.size(); ++c) {
    // There may be fewer types than names; a missing type is empty and becomes Otro.
    std::string tipo = c < tipos.size() ? tipos[c] : std::string();
    for (char& ch : tipo) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    const Tipo t = tipo == "int"        ? Tipo::Entero
                   : tipo == "real"     ? Tipo::Real
                   : tipo == "string"   ? Tipo::Texto
                   : tipo == "date"     ? Tipo::Fecha
                   : tipo == "datetime" ? Tipo::FechaHora
                   : tipo == "blob"     ? Tipo::Blob
                                        : Tipo::Otro;
    const QString nombre = QString::fromUtf8(nombres[c].data(), qsizetype(nombres[c].size()));
    switch (t) {
      case Tipo::Entero: destino_.AddField(nombre, TFieldType::ftLargeint); break;
      case Tipo::Real: destino_.AddField(nombre, TFieldType::ftFloat); break;
      case Tipo::Texto: destino_.AddField(nombre, TFieldType::ftString, 250); break;
      case Tipo::Fecha: destino_.AddField(nombre, TFieldType::ftDate); break;
      case Tipo::FechaHora: destino_.AddField(nombre, TFieldType::ftDateTime); break;
      case Tipo::Blob: destino_.AddField(nombre, TFieldType::ftBlob); break;
      case Tipo::Otro: destino_.AddField(nombre, TFieldType::ftString, 255); break;
    }
    columnas_.push_back(t);
  }
  // Capped at 1 << 26 (67108864) rows, so a huge count in the header cannot ask for that much
  // space up front.
  if (estado_.numeroRegistros > 0) destino_.Reserve(qsizetype(std::min<qint64>(estado_.numeroRegistros, 1 << 26)));
  cabeceraLeida_ = true;
}

void TunnelReplyLoader::fila(std::string_view texto) {
  size_t pos = 0;
  for (size_t c = 0; c < columnas_.size(); ++c) {
    MemColumn& columna = destino_.Column(int(c));
    // The row ran out: "5" in a three-column table gives 5, NULL, NULL.
    if (pos > texto.size() || (pos == texto.size() && c > 0 && texto.back() != ';')) {
      columna.appendNull();  // a short row: the rest is NULL
      continue;
    }
    bool escapado = false;
    const std::string_view valor = siguiente(texto, pos, escapado);
    // The NULL marker is checked on the raw text, before unescaping, so "\0x00" arrives as the
    // text "0x00".
    if (valor == "0x00") {
      columna.appendNull();
      continue;
    }
    ponerValor(columna, columnas_[c], valor, escapado);
  }
  destino_.FilaCargada();
}

void TunnelReplyLoader::ponerValor(MemColumn& columna, Tipo tipo, std::string_view valor, bool escapado) {
  // Unescaping only when siguiente saw a backslash avoids a copy for most values. buffer_ is
  // reused, so valor is valid only until the next value.
  if (escapado) valor = sinEscapes(valor, tipo == Tipo::Blob, buffer_);
  switch (tipo) {
    case Tipo::Entero: {
      qint64 v = 0;
      // An unreadable number becomes 0, not NULL; only "0x00" or a date fecha refuses gives NULL.
      columna.appendInt(parseInt64(valor, v) ? v : 0);
      break;
    }
    case Tipo::Real: {
      double v = 0;
      columna.appendReal(parseDouble(valor, v) ? v : 0);
      break;
    }
    case Tipo::Fecha:
    case Tipo::FechaHora: {
      qint64 ms = 0;
      if (TunnelReply::fecha(valor, ms))
        columna.appendDateTimeMs(ms);
      else
        columna.appendNull();
      break;
    }
    case Tipo::Blob: columna.appendBytes(valor); break;
    // Texto and Otro both land here as text.
    default: columna.appendText(valor); break;
  }
}

}  // namespace vd::data
