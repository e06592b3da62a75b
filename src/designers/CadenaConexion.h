#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vd::designers {

// A connection string taken apart into what a person fills in, and put together again in
// the form the data layer reads for each back-end:
//   UNIDAC and a MySQL or MariaDB server: Provider Name=MySQL;Data Source=;Port=;Database=;User ID=;Password=
//   UNIDAC and SQLite:                    Provider Name=SQLite;Database=<file>;Encryption Key=
//   ADO (an ODBC driver of this machine): Driver={...};Server=;Port=;Database=;UID=;PWD= (DBQ=<file> for Access)
//   HTTP (a tunnel):                      URL=;Servidor=;Puerto=;Nombre_base=;Usuario=;Clave=;Token=;Certificado_CA=
// Every value is quoted as the parser needs, so a ";" or a brace in a password stays in it.
// Keys of the string this does not show are kept, after the ones it writes.
struct CadenaConexion {
  QString tipoConexion = QStringLiteral("UNIDAC");  // "ADO", "HTTP" or "UNIDAC"
  QString tipoBaseDatos = QStringLiteral("MYSQL");  // "MSSQL", "MYSQL", "ORACLE", "ACCESS", "SQLITE"
  QString controlador;                              // ADO: the ODBC driver
  QString url;                                      // HTTP
  QString servidor, puerto, baseDatos, usuario, clave;
  QString archivo;      // SQLite and Access: the database file
  QString llave;        // SQLite: the encryption key
  QString token;        // HTTP
  QString certificado;  // HTTP: a PEM file to trust
  QList<QPair<QString, QString>> otras;

  // Which fields mean something for the back-end and database type.
  bool usaArchivo() const;
  bool usaServidor() const { return !usaArchivo(); }

  QString construir() const;
  static CadenaConexion leer(const QString& tipoConexion, const QString& tipoBaseDatos, const QString& cadena);

  // The string with its passwords, keys and tokens as "****", to show on screen; and the
  // string a person edited from that, with each "****" they left given its secret back.
  static QString enmascarar(const QString& cadena);
  static QString restaurar(const QString& editada, const QString& original);
};

}  // namespace vd::designers
