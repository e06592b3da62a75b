#include "TunnelReply.h"

#include "data/EDatabaseError.h"
#include "data/FastParse.h"
#include "data/TMemDataSet.h"

#include <QDate>
#include <cstring>
#include <string>
#include <vector>

namespace vd::data {

namespace {

enum class Tipo { Entero, Real, Texto, Fecha, FechaHora, Blob, Otro };

Tipo tipoDe(std::string_view t) {
  std::string minusculas(t);
  for (char& c : minusculas) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (minusculas == "int") return Tipo::Entero;
  if (minusculas == "real") return Tipo::Real;
  if (minusculas == "string") return Tipo::Texto;
  if (minusculas == "date") return Tipo::Fecha;
  if (minusculas == "datetime") return Tipo::FechaHora;
  if (minusculas == "blob") return Tipo::Blob;
  return Tipo::Otro;
}

// The entries of a ";" list, "\;" read as ";".
std::vector<std::string> entradas(std::string_view lista) {
  std::vector<std::string> salida(1);
  for (size_t i = 0; i < lista.size(); ++i) {
    const char c = lista[i];
    if (c == '\\' && i + 1 < lista.size() && lista[i + 1] == ';') {
      salida.back() += ';';
      ++i;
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
  return i < e.size() && parseInt64(e[i], v) ? v : 0;
}

int digitos(std::string_view t, size_t desde, size_t cuantos) {
  if (t.size() < desde + cuantos) return 0;
  int v = 0;
  for (size_t i = desde; i < desde + cuantos; ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// The next value of a row from `pos`: its text with "\;" read as ";" (the other escapes
// are the blob's), and where the row goes on.
std::string_view siguiente(std::string_view fila, size_t& pos, std::string& buffer) {
  const size_t inicio = pos;
  bool escapado = false;
  while (pos < fila.size()) {
    const char c = fila[pos];
    if (c == ';') break;
    if (c == '\\' && pos + 1 < fila.size() && fila[pos + 1] == ';') {
      escapado = true;
      pos += 2;
      continue;
    }
    ++pos;
  }
  std::string_view valor = fila.substr(inicio, pos - inicio);
  if (pos < fila.size()) ++pos;  // the separator
  if (!escapado) return valor;
  buffer.clear();
  for (size_t i = 0; i < valor.size(); ++i) {
    if (valor[i] == '\\' && i + 1 < valor.size() && valor[i + 1] == ';') {
      buffer += ';';
      ++i;
    } else {
      buffer += valor[i];
    }
  }
  return buffer;
}

void ponerBlob(MemColumn& columna, std::string_view valor, std::string& buffer) {
  if (valor.find('\\') == std::string_view::npos) return columna.appendBytes(valor);
  buffer.clear();
  for (size_t i = 0; i < valor.size(); ++i) {
    if (valor[i] == '\\' && i + 1 < valor.size()) {
      const char e = valor[i + 1];
      if (e == 't' || e == 'n' || e == 'r') {
        buffer += e == 't' ? '\t' : e == 'n' ? '\n' : '\r';
        ++i;
        continue;
      }
    }
    buffer += valor[i];
  }
  columna.appendBytes(buffer);
}

}  // namespace

bool TunnelReply::fecha(std::string_view texto, qint64& ms) {
  if (texto.empty()) return false;
  const int anio = digitos(texto, 0, 4), mes = digitos(texto, 4, 2), dia = digitos(texto, 6, 2);
  const bool conFecha = anio != 0 && mes != 0 && dia != 0;
  const bool conHora = texto.size() > 8;
  int hora = 0, minuto = 0, segundo = 0;
  if (conHora) {
    hora = digitos(texto, 8, 2);
    minuto = digitos(texto, 10, 2);
    segundo = digitos(texto, 12, 2);
    if (hora > 23 || minuto > 59 || segundo > 59) return false;
  }
  if (!conFecha && (!conHora || (hora == 0 && minuto == 0 && segundo == 0))) return false;  // zero
  if (conFecha && !QDate(anio, mes, dia).isValid()) return false;
  ms = conFecha ? dateToMs(anio, mes, dia, hora, minuto, segundo) : dateToMs(1899, 12, 30, hora, minuto, segundo);
  return true;
}

bool TunnelReply::cargar(std::string_view respuesta, TMemDataSet& destino, Estado& estado) {
  if (respuesta.empty()) return false;
  size_t fin = respuesta.find('\r');
  const std::string_view cabecera = respuesta.substr(0, fin);
  std::vector<std::string_view> partes;
  for (size_t desde = 0;;) {
    const size_t barra = cabecera.find('|', desde);
    partes.push_back(cabecera.substr(desde, barra == std::string_view::npos ? barra : barra - desde));
    if (barra == std::string_view::npos) break;
    desde = barra + 1;
  }
  if (partes.size() < 5 || partes[0].substr(0, 2) != "rc")
    throw EDatabaseError(
        QStringLiteral("La respuesta del túnel no tiene la cabecera esperada: %1")
            .arg(QString::fromUtf8(cabecera.data(), qsizetype(std::min<size_t>(cabecera.size(), 80)))));
  const std::vector<std::string> e = entradas(partes[1]);
  estado = Estado{};
  estado.numeroError = entero(e, 0);
  estado.filasAfectadas = entero(e, 1);
  estado.llaveInsertada = entero(e, 2);
  estado.numeroCampos = entero(e, 3);
  estado.numeroRegistros = entero(e, 4);
  estado.mensajeError = e.size() > 5 ? QString::fromUtf8(e[5].data(), qsizetype(e[5].size())) : QString();
  if (estado.numeroError != 0)
    throw EDatabaseError(QStringLiteral("Error de base de datos [%1]").arg(estado.mensajeError));

  const std::vector<std::string> nombres = partes[2].empty() ? std::vector<std::string>{} : entradas(partes[2]);
  const std::vector<std::string> tipos = entradas(partes[3]);
  std::vector<Tipo> columnas;
  destino.Close();
  for (size_t c = 0; c < nombres.size(); ++c) {
    const Tipo t = c < tipos.size() ? tipoDe(tipos[c]) : Tipo::Otro;
    const QString nombre = QString::fromUtf8(nombres[c].data(), qsizetype(nombres[c].size()));
    switch (t) {
      case Tipo::Entero: destino.AddField(nombre, TFieldType::ftLargeint); break;
      case Tipo::Real: destino.AddField(nombre, TFieldType::ftFloat); break;
      case Tipo::Texto: destino.AddField(nombre, TFieldType::ftString, 250); break;
      case Tipo::Fecha: destino.AddField(nombre, TFieldType::ftDate); break;
      case Tipo::FechaHora: destino.AddField(nombre, TFieldType::ftDateTime); break;
      case Tipo::Blob: destino.AddField(nombre, TFieldType::ftBlob); break;
      case Tipo::Otro: destino.AddField(nombre, TFieldType::ftString, 255); break;
    }
    columnas.push_back(t);
  }
  if (estado.numeroRegistros > 0) destino.Reserve(qsizetype(estado.numeroRegistros));

  std::string buffer, blob;  // a value's unescaped text; a blob's, made from it
  while (fin != std::string_view::npos) {
    const size_t inicio = fin + 1;
    fin = respuesta.find('\r', inicio);
    // A reply ending in a carriage return has no row after it.
    if (fin == std::string_view::npos && inicio == respuesta.size()) break;
    const std::string_view fila = respuesta.substr(inicio, fin == std::string_view::npos ? fin : fin - inicio);
    size_t pos = 0;
    for (size_t c = 0; c < columnas.size(); ++c) {
      MemColumn& columna = destino.Column(int(c));
      if (pos > fila.size() || (pos == fila.size() && c > 0 && fila.back() != ';')) {
        columna.appendNull();  // a short row: the rest is NULL
        continue;
      }
      const std::string_view valor = siguiente(fila, pos, buffer);
      if (valor == "0x00") {
        columna.appendNull();
        continue;
      }
      switch (columnas[c]) {
        case Tipo::Entero: {
          qint64 v = 0;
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
          if (fecha(valor, ms))
            columna.appendDateTimeMs(ms);
          else
            columna.appendNull();
          break;
        }
        case Tipo::Blob: ponerBlob(columna, valor, blob); break;
        default: columna.appendText(valor); break;
      }
    }
  }
  destino.EndLoad();
  return true;
}

}  // namespace vd::data
