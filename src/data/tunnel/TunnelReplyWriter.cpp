/*
 * Turns query results and statement outcomes into the tunnel's text replies. Every reply opens
 * with a status header that estado writes: "rc1|", then error, rows touched, inserted key, column
 * count and row count, each followed by ";", then the message and "|". filas reads the columns'
 * output kinds once and writes each row through valor into a ReplyBuffer. It puts the header in
 * front only afterwards, because the row count is not known until the reader is exhausted.
 * ejecucion and error write a header with empty column sections.
 */
#include "TunnelReplyWriter.h"

#include "data/EDatabaseError.h"
#include "data/FastParse.h"
#include "data/MemColumn.h"
#include "data/OleDate.h"
#include "data/RowReader.h"
#include "data/tunnel/ReplyBuffer.h"

#include <QDateTime>
#include <charconv>
#include <vector>

namespace vd::data {

namespace {

enum class Salida { Entero, Real, Fecha, FechaHora, Blob, Texto };

// Goes through tipo's word rather than the field type itself, so each value is written the way the
// type word in the header declares. Any word but the five listed is text.
Salida salidaDe(TFieldType type) {
  const std::string_view t = TunnelReplyWriter::tipo(type);
  if (t == "int") return Salida::Entero;
  if (t == "real") return Salida::Real;
  if (t == "date") return Salida::Fecha;
  if (t == "datetime") return Salida::FechaHora;
  if (t == "blob") return Salida::Blob;
  return Salida::Texto;
}

// Puts a backslash before ";" and "\", and writes the carriage return as a backslash and the
// letter r. The runs between these characters are copied whole. A value therefore never holds the
// row separator; for example a;b becomes a\;b.
template <typename Out>
void escapado(Out& out, std::string_view valor) {
  size_t desde = 0;
  for (size_t i = 0; i < valor.size(); ++i) {
    const char c = valor[i];
    if (c != ';' && c != '\\' && c != '\r') continue;
    out.append(valor.substr(desde, i - desde));
    out += '\\';
    out += c == '\r' ? 'r' : c;
    desde = i + 1;
  }
  out.append(valor.substr(desde));
}

// A header entry: names and messages cannot hold the header's "|" nor a line break.
template <typename Out>
void entradaDeCabecera(Out& out, const QString& texto) {
  QString limpio = texto;
  for (QChar& c : limpio)
    if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  escapado(out, limpio.toStdString());
}

// to_chars ignores the locale, so no thousands separator or decimal comma appears. A qint64 takes
// at most 20 characters with its sign, so it fits in 24 bytes.
template <typename Out>
void numero(Out& out, qint64 v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, size_t(r.ptr - buf));
}

// to_chars gives the shortest form that reads back as the same double, with "." as the decimal
// point.
template <typename Out>
void numero(Out& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, size_t(r.ptr - buf));
}

// True when the n characters from desde are all ASCII digits; false too when the text is shorter
// than desde + n.
bool digitos(std::string_view t, size_t desde, size_t n) {
  if (t.size() < desde + n) return false;
  for (size_t i = desde; i < desde + n; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// Writes yyyymmdd, or yyyymmddhhmmss with the time. Seconds are the finest part kept, so
// milliseconds are dropped.
template <typename Out>
void fechaDeMs(Out& out, qint64 ms, bool conHora) {
  const QDateTime dt = msToDateTime(ms);
  const QDate d = dt.date();
  const QTime t = dt.time();
  char buf[24];
  const int n = conHora ? std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(),
                                        t.hour(), t.minute(), t.second())
                        : std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
  out.append(buf, size_t(n));
}

// A date as the back-ends hand it over ("yyyy-mm-dd[ hh:mm:ss[.fff]]", a time "hh:mm:ss",
// or a day number) written as its digits; what is no date at all is NULL.
template <typename Out>
void fecha(Out& out, const RowReader& lector, int c, bool conHora) {
  // A number in a date column is taken as an OLE day count and written from its millisecond form.
  if (lector.kind(c) == RowReader::Kind::Integer || lector.kind(c) == RowReader::Kind::Real) {
    const double dias = lector.kind(c) == RowReader::Kind::Integer ? double(lector.integer(c)) : lector.real(c);
    return fechaDeMs(out, dateTimeToMs(fromOleDate(dias)), conHora);
  }
  const std::string_view t = lector.bytes(c);
  // Text shaped "yyyy-mm-dd" is copied digit for digit, with no conversion. For example,
  // "yyyy-mm-dd hh:mm:ss.fff" gives "yyyymmddhhmmss" in a date-time column and "yyyymmdd" in a
  // date column.
  if (digitos(t, 0, 4) && t.size() >= 10 && t[4] == '-' && digitos(t, 5, 2) && t[7] == '-' && digitos(t, 8, 2)) {
    out.append(t.substr(0, 4));
    out.append(t.substr(5, 2));
    out.append(t.substr(8, 2));
    if (!conHora) return;
    // If the time part is missing or not all digits, a date-time column gets only the eight date
    // digits.
    if (t.size() >= 19 && digitos(t, 11, 2) && digitos(t, 14, 2) && digitos(t, 17, 2)) {
      out.append(t.substr(11, 2));
      out.append(t.substr(14, 2));
      out.append(t.substr(17, 2));
    }
    return;
  }
  qint64 ms = 0;
  // A text of eight characters, such as a bare "hh:mm:ss", is written with its time even in a date
  // column. Text the parser rejects becomes the NULL marker.
  if (parseIsoDateTimeMs(t, ms)) return fechaDeMs(out, ms, conHora || t.size() == 8);
  out.append(std::string_view("0x00"));
}

template <typename Out>
void valor(Out& out, const RowReader& lector, int c, Salida salida) {
  // NULL is written "0x00". Numbers go out as numbers unless the column is a date, where they fall
  // through to fecha as day counts.
  switch (lector.kind(c)) {
    case RowReader::Kind::Null: out.append(std::string_view("0x00")); return;
    case RowReader::Kind::Integer:
      if (salida == Salida::Fecha || salida == Salida::FechaHora) break;
      numero(out, lector.integer(c));
      return;
    case RowReader::Kind::Real:
      if (salida == Salida::Fecha || salida == Salida::FechaHora) break;
      numero(out, lector.real(c));
      return;
    case RowReader::Kind::Text:
    case RowReader::Kind::Blob: break;
  }
  if (salida == Salida::Fecha || salida == Salida::FechaHora) return fecha(out, lector, c, salida == Salida::FechaHora);
  const std::string_view bytes = lector.bytes(c);
  // The one text that would read back as NULL.
  if (bytes == "0x00") return out.append(std::string_view("\\0x00"));
  escapado(out, bytes);
}

template <typename Out>
void estado(Out& out, qint64 error, qint64 filas, qint64 llave, qint64 campos, qint64 registros,
            const QString& mensaje) {
  out.append(std::string_view("rc1|"));
  // Only the message needs entradaDeCabecera's cleaning; the five numbers cannot hold a separator.
  for (qint64 v : {error, filas, llave, campos, registros}) {
    numero(out, v);
    out += ';';
  }
  entradaDeCabecera(out, mensaje);
  out += '|';
}

}  // namespace

// Every type not listed here, the text types among them, is "string".
const char* TunnelReplyWriter::tipo(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftBoolean:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint: return "int";
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return "real";
    case TFieldType::ftDate: return "date";
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return "datetime";
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob: return "blob";
    default: return "string";
  }
}

std::unique_ptr<ReplyBuffer> TunnelReplyWriter::filas(RowReader& lector, size_t limiteBytes) {
  const int columnas = lector.columnCount();
  std::vector<Salida> salidas;
  // Output kinds are worked out once per column, not once per row.
  for (int c = 0; c < columnas; ++c) salidas.push_back(salidaDe(lector.columnType(c)));
  // The header but its row count, known once the rows are written behind it.
  std::string antes, despues;
  estado(antes, 0, 0, 0, columnas, 0, QString());
  // Example with two columns: estado gives "rc1|0;0;0;2;0;|", and trimming three characters leaves
  // "rc1|0;0;0;2;". With a count of 5 and the rest of the header, it reads
  // "rc1|0;0;0;2;5;|id;nombre|int;string|".
  antes.resize(antes.size() - 3);  // the row count "0;" and the empty message's "|"
  despues = ";|";
  for (int c = 0; c < columnas; ++c) {
    if (c > 0) despues += ';';
    entradaDeCabecera(despues, lector.columnName(c));
  }
  despues += '|';
  for (int c = 0; c < columnas; ++c) {
    if (c > 0) despues += ';';
    despues.append(tipo(lector.columnType(c)));
  }
  despues += '|';

  // The 20 extra bytes leave room for the row count, whose qint64 form is at most 20 characters.
  auto cuerpo = std::make_unique<ReplyBuffer>(antes.size() + 20 + despues.size(), limiteBytes);
  qint64 registros = 0;
  // Each row starts with a carriage return and separates its values with ";". Escaping keeps both
  // characters out of the values themselves.
  while (lector.next()) {
    *cuerpo += '\r';
    for (int c = 0; c < columnas; ++c) {
      if (c > 0) *cuerpo += ';';
      valor(*cuerpo, lector, c, salidas[size_t(c)]);
    }
    ++registros;
  }
  std::string cabecera = std::move(antes);
  numero(cabecera, registros);
  cabecera += despues;
  // The header goes in front only now, since it carries the count of the rows written above.
  cuerpo->anteponer(cabecera);
  return cuerpo;
}

std::string TunnelReplyWriter::ejecucion(qint64 filasAfectadas, qint64 llaveInsertada) {
  std::string out;
  estado(out, 0, filasAfectadas, llaveInsertada, 0, 0, QString());
  // The empty message and "||" leave the column-name and type sections empty.
  out.append("||");
  return out;
}

std::string TunnelReplyWriter::error(qint64 numero, const QString& mensaje) {
  std::string out;
  // An error number of 0 is sent as 1, so an error reply never carries the 0 that filas and
  // ejecucion write.
  estado(out, numero == 0 ? 1 : numero, 0, 0, 0, 0, mensaje);
  out.append("||");
  return out;
}

}  // namespace vd::data
