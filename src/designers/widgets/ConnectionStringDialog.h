#pragma once

#include "designers/CadenaConexion.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace vd::data {
class Process;
}

namespace vd::designers {

// "Cadena de Conexion": a connection string put together from what a person fills in for
// the back-end and the database type (server, port, database, user and password; the file
// and key of a SQLite database; the ODBC driver of this machine; the address, token and
// certificate of a tunnel), tried with "Probar conexión" through the client's own data
// layer, which answers the database's own message.
class ConnectionStringDialog : public QDialog {
  Q_OBJECT
 public:
  ConnectionStringDialog(vd::data::Process& process, const CadenaConexion& inicial, const QString& prefijo,
                         QWidget* parent = nullptr);

  CadenaConexion cadena() const;
  // Tries the connection now; answers the message shown ("Conexión correcta" or the error).
  QString Probar();

  QComboBox* tipoConexion() const { return tipoConexion_; }
  QComboBox* tipoBaseDatos() const { return tipoBaseDatos_; }
  QLineEdit* campo(const QString& nombre) const;  // by object name: txtServidor, txtClave, ...
  QLabel* resultado() const { return resultado_; }
  // The ODBC drivers offered (this machine's, unless a test gives its own).
  static std::function<QStringList()> controladores;

 private:
  void mostrarCampos();
  QLineEdit* agregar(const QString& nombre, const QString& etiqueta, const QString& valor, bool secreto = false);
  vd::data::Process& process_;
  QString prefijo_;
  QList<QPair<QString, QString>> otras_;
  QFormLayout* form_;
  QComboBox* tipoConexion_;
  QComboBox* tipoBaseDatos_;
  QComboBox* controlador_;
  QLabel* resultado_;
};

}  // namespace vd::designers
