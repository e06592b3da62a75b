#pragma once

#include "data/FieldType.h"

#include <QString>
#include <memory>
#include <string>

namespace vd::data {

class RowReader;
class ReplyBuffer;

// Writes the replies TunnelReply reads (see there for the grammar): a select's rows from a
// reader, a statement's rows touched and inserted key, an error. Texts and blobs have ";",
// "\" and the carriage return escaped, so any value travels whole; dates and date-times
// are written as their digits, and numbers with "." whatever the locale.
class TunnelReplyWriter {
 public:
  // The whole reply of a select. Raises EDatabaseError when it would grow past
  // `limiteBytes` (0: no limit); the reader's own errors pass through.
  static std::unique_ptr<ReplyBuffer> filas(RowReader& lector, size_t limiteBytes = 0);
  static std::string ejecucion(qint64 filasAfectadas, qint64 llaveInsertada);
  static std::string error(qint64 numero, const QString& mensaje);
  // The reply's type word for a column type: int, real, date, datetime, blob or string.
  static const char* tipo(TFieldType type);
};

}  // namespace vd::data
