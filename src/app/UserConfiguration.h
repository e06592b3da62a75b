#pragma once

#include "session/SessionPreferences.h"

#include <QString>

namespace vd::data {
class Process;
}

namespace vd::app {

// The main window's record in configuracion_usuario (object type 0, object 0, component
// ""): the quick-access panel, the skin name and the session font, kept as the text of an
// ini file. The table is that of data source 1 while the local-model flag is set (the
// local model cache), else that of data source 2.
class UserConfiguration {
 public:
  // The main window's own values; the defaults are the window as designed.
  struct Ventana {
    bool ocultarAutomaticamente = false;  // the quick-access panel hides itself
    int ancho = 337;                      // the quick-access panel's width
    QString apariencia;                   // the skin name shown in the appearance list
  };

  explicit UserConfiguration(vd::data::Process& process) : FProcess(process) {}

  // Reads the session user's record into the values. Without a record nothing changes;
  // any error is swallowed (the values keep what they had) and left in error().
  // Answers whether a record was read.
  bool LeerConfiguracionUsuario(Ventana& ventana, vd::session::SessionPreferences& preferencias);

  // Stores the values as the record with this key: a row is inserted when none has the
  // key, then Datos of every row with the key is updated. Raises EDatabaseError.
  void GrabarConfiguracionUsuario(int idUsuario, int tipoObjeto, int idObjeto, const QString& componente,
                                  const Ventana& ventana, const vd::session::SessionPreferences& preferencias);

  const QString& error() const { return FError; }

  // The record's text, and the reading of one (entries that are missing take the
  // defaults of a record; "Apariencia" is not read back).
  static QString textoRegistro(const Ventana& ventana, const vd::session::SessionPreferences& preferencias);
  static void leerRegistro(const QString& texto, Ventana& ventana, vd::session::SessionPreferences& preferencias);

 private:
  int origenDato() const;
  vd::data::Process& FProcess;
  QString FError;
};

}  // namespace vd::app
