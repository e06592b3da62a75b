#pragma once

#include <QString>

namespace vd::data {

class Process;

// The connection parameters record of a data source, read from origen_dato through the
// session's record; data source 1 on the local model cache answers the session's own
// record. A data source without a row answers the empty record.
QString registroDeOrigenDato(Process& process, int idOrigenDato);
// The ADO connection string of a data source (empty for the other back-ends).
QString cadenaConexionDeOrigenDato(Process& process, int idOrigenDato);

}  // namespace vd::data
