#pragma once

#include <QString>
#include <QtGlobal>
#include <string_view>

namespace vd::data {

class TMemDataSet;

// The tunnel's answer to one statement, as UTF-8 bytes: lines separated by a carriage return;
//   header  -> "rc1" "|" status "|" names "|" types "|" anything
//   status  -> errorNumber ";" rowsAffected ";" insertedKey ";" columns ";" rows ";" message
//   names, types, row -> entries separated by ";", a ";" inside an entry written "\;"
// A row value "0x00" is NULL. Types, read in any letter case: int, real, string, date
// (yyyymmdd), datetime (yyyymmddhhmmss or yyyymmdd), blob (with "\t" "\n" "\r" for tab, line
// feed and carriage return); any other type is a text. Numbers are read with "." whatever
// the locale. The rows go straight into the dataset's typed columns.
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

}  // namespace vd::data
