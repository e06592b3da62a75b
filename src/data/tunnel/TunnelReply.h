#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

namespace vd::data {

class TMemDataSet;
class MemColumn;

// The tunnel's answer to one statement, as UTF-8 bytes: lines separated by a carriage return;
//   header  -> "rc1" "|" status "|" names "|" types "|" anything
//   status  -> errorNumber ";" rowsAffected ";" insertedKey ";" columns ";" rows ";" message
//   names, types, row -> entries separated by ";", a ";" inside an entry written "\;"
// A row value "0x00" is NULL. Types, read in any letter case: int, real, string, date
// (yyyymmdd), datetime (yyyymmddhhmmss or yyyymmdd), blob (with "\t" "\n" "\r" for tab, line
// feed and carriage return); any other type is a text. Numbers are read with "." whatever
// the locale. The rows go straight into the dataset's typed columns.
//
// Three escapes more let a value carry anything: "\\" is one backslash (a text may end in one,
// which would otherwise escape the separator after it) and "\r" is a carriage return in a
// text too (a memo's line breaks would otherwise end the row); "\0" is a zero, so that a text
// "0x00" can travel as "\0x00" without reading as NULL. A backslash before any other
// character stays as it is.
class TunnelReply {
 public:
  struct Estado {
    qint64 numeroError = 0;
    qint64 filasAfectadas = 0;
    qint64 llaveInsertada = 0;
    qint64 numeroCampos = 0;
    qint64 numeroRegistros = 0;
    QString mensajeError;
  };

  // Loads a reply into the dataset, replacing its fields and rows. An empty reply leaves the
  // dataset as it was (answers false). An error status raises EDatabaseError
  // "Error de base de datos [message]" with the dataset untouched, as does a reply whose
  // first line is not a header.
  static bool cargar(std::string_view respuesta, TMemDataSet& destino, Estado& estado);

  // A date or date-time value as milliseconds of the naive date and time; false for NULL
  // (empty, a zero date without a time) or a value no calendar holds.
  static bool fecha(std::string_view texto, qint64& ms);
};

// The same reading, fed piece by piece as the reply arrives: each complete line goes into
// the dataset at once, so neither the whole reply nor a list of its rows is ever held.
class TunnelReplyLoader {
 public:
  explicit TunnelReplyLoader(TMemDataSet& destino) : destino_(destino) {}

  // The next bytes of the reply. Raises what TunnelReply::cargar raises, when the header
  // arrives.
  void agregar(std::string_view bytes);
  // The reply is over: its last line is read. False when no byte came (the dataset is as it
  // was).
  bool terminar();
  const TunnelReply::Estado& estado() const { return estado_; }
  bool cabeceraLeida() const { return cabeceraLeida_; }

 private:
  enum class Tipo { Entero, Real, Texto, Fecha, FechaHora, Blob, Otro };
  void linea(std::string_view texto);
  void cabecera(std::string_view texto);
  void fila(std::string_view texto);
  void ponerValor(MemColumn& columna, Tipo tipo, std::string_view valor, bool escapado);

  TMemDataSet& destino_;
  TunnelReply::Estado estado_;
  bool recibido_ = false;
  bool cabeceraLeida_ = false;
  std::vector<Tipo> columnas_;
  std::string pendiente_;  // the start of a line whose carriage return has not come yet
  std::string buffer_;     // a value without its escapes
};

}  // namespace vd::data
