#pragma once

#include "designers/OrigenDatoDisenador.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace vd::designers {

// TFrmManOrigenDato02, "Configurar Origen de Datos": the connection type, database type,
// connection string (its passwords shown as "****"; the ellipsis opens the connection
// string dialog) and table prefix of one data source; "Aceptar" writes the record.
class DataSourceDesignerDialog : public QDialog {
  Q_OBJECT
 public:
  DataSourceDesignerDialog(vd::data::Process& process, QWidget* parent = nullptr);

  void SetActualId(int id);
  OrigenDatoDisenador& disenador() { return disenador_; }
  // The settings as shown into the designer; "Aceptar" stores them.
  void aplicar();
  // The ellipsis button: the connection string dialog over the current settings.
  void ElegirCadena();

  QComboBox* tipoConexion() const { return tipoConexion_; }
  QComboBox* tipoBaseDatos() const { return tipoBaseDatos_; }
  QLineEdit* cadena() const { return cadena_; }
  QLineEdit* prefijo() const { return prefijo_; }
  // Tests drive the connection string dialog themselves (it is modal otherwise).
  std::function<int(class ConnectionStringDialog&)> ejecutarCadena;

 private:
  void mostrar();
  vd::data::Process& process_;
  OrigenDatoDisenador disenador_;
  QComboBox* tipoConexion_;
  QComboBox* tipoBaseDatos_;
  QLineEdit* cadena_;
  QLineEdit* prefijo_;
};

}  // namespace vd::designers
