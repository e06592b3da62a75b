/*
 * Converts between a connection string and the per-field form of CadenaConexion. construir writes
 * the keys of the chosen back-end, quoting each value with the HTTP parser's rules or the ordinary
 * ones, and appends otras. leer parses with the same parser and puts every key outside
 * clavesPropias into otras, so reading and then building keeps keys the form does not show.
 * enmascarar and restaurar work as a pair on the ordinary syntax; restaurar takes the original
 * string to recover the hidden secrets.
 */
#include "CadenaConexion.h"

#include "data/ConnectString.h"
#include "data/TOParser.h"

#include <QSet>

namespace vd::designers {

namespace {

// The placeholder shown for a hidden secret; restaurar looks for exactly this text.
const QString kOculto = QStringLiteral("****");

// The key is compared trimmed and in lower case, so " PWD " counts as a secret.
bool esSecreto(const QString& clave) {
  static const QSet<QString> secretos = {QStringLiteral("password"), QStringLiteral("pwd"), QStringLiteral("clave"),
                                         QStringLiteral("encryption key"), QStringLiteral("token")};
  return secretos.contains(clave.trimmed().toLower());
}

// The keys each form writes, in lower case, so that the rest can be kept.
const QSet<QString>& clavesPropias() {
  // Holds the keys of every back-end at once, so a key that one form writes is never kept in otras
  // under another.
  static const QSet<QString> claves = {QStringLiteral("provider name"),
                                       QStringLiteral("data source"),
                                       QStringLiteral("server"),
                                       QStringLiteral("host"),
                                       QStringLiteral("port"),
                                       QStringLiteral("database"),
                                       QStringLiteral("initial catalog"),
                                       QStringLiteral("user id"),
                                       QStringLiteral("uid"),
                                       QStringLiteral("user"),
                                       QStringLiteral("username"),
                                       QStringLiteral("password"),
                                       QStringLiteral("pwd"),
                                       QStringLiteral("encryption key"),
                                       QStringLiteral("driver"),
                                       QStringLiteral("dbq"),
                                       QStringLiteral("url"),
                                       QStringLiteral("servidor"),
                                       QStringLiteral("puerto"),
                                       QStringLiteral("nombre_base"),
                                       QStringLiteral("usuario"),
                                       QStringLiteral("clave"),
                                       QStringLiteral("token"),
                                       QStringLiteral("certificado_ca")};
  return claves;
}

}  // namespace

// HTTP never uses a file, whatever the database type; otherwise only SQLITE and ACCESS do.
bool CadenaConexion::usaArchivo() const {
  if (tipoConexion == QLatin1String("HTTP")) return false;
  return tipoBaseDatos == QLatin1String("SQLITE") || tipoBaseDatos == QLatin1String("ACCESS");
}

QString CadenaConexion::construir() const {
  QStringList partes;
  const bool http = tipoConexion == QLatin1String("HTTP");
  // Empty values are left out unless siempre is set, so a key a back-end needs still appears when
  // empty, such as "URL=" for HTTP.
  auto poner = [&](const QString& clave, const QString& valor, bool siempre = false) {
    if (valor.isEmpty() && !siempre) return;
    partes << clave + QLatin1Char('=') +
                  (http ? vd::data::TOParser::EscapeValue(valor) : vd::data::ConnectString::quote(valor));
  };
  if (http) {
    poner(QStringLiteral("URL"), url, true);
    poner(QStringLiteral("Servidor"), servidor);
    poner(QStringLiteral("Puerto"), puerto);
    poner(QStringLiteral("Nombre_base"), baseDatos);
    poner(QStringLiteral("Usuario"), usuario);
    poner(QStringLiteral("Clave"), clave);
    poner(QStringLiteral("Token"), token);
    poner(QStringLiteral("Certificado_CA"), certificado);
  } else if (tipoConexion == QLatin1String("ADO")) {
    // The driver name goes inside braces with each "}" doubled, so "A}B" is written
    // "Driver={A}}B}".
    partes << QStringLiteral("Driver={%1}").arg(QString(controlador).replace(QLatin1String("}"), QLatin1String("}}")));
    // Under ADO, a file type gets DBQ and no server keys.
    if (usaArchivo()) {
      poner(QStringLiteral("DBQ"), archivo, true);
    } else {
      poner(QStringLiteral("Server"), servidor, true);
      poner(QStringLiteral("Port"), puerto);
      poner(QStringLiteral("Database"), baseDatos);
    }
    poner(QStringLiteral("UID"), usuario);
    poner(QStringLiteral("PWD"), clave);
  } else if (usaArchivo()) {
    partes << QStringLiteral("Provider Name=SQLite");
    poner(QStringLiteral("Database"), archivo, true);
    poner(QStringLiteral("Encryption Key"), llave);
  } else {
    partes << QStringLiteral("Provider Name=MySQL");
    poner(QStringLiteral("Data Source"), servidor, true);
    poner(QStringLiteral("Port"), puerto);
    poner(QStringLiteral("Database"), baseDatos);
    poner(QStringLiteral("User ID"), usuario);
    poner(QStringLiteral("Password"), clave);
  }
  // Kept keys come after the form's own keys and are written even when empty, so none is dropped
  // on a round trip.
  for (const auto& [clave, valor] : otras) poner(clave, valor, true);
  return partes.join(QLatin1Char(';'));
}

CadenaConexion CadenaConexion::leer(const QString& tipoConexion, const QString& tipoBaseDatos, const QString& cadena) {
  CadenaConexion c;
  c.tipoConexion = tipoConexion;
  c.tipoBaseDatos = tipoBaseDatos;
  if (tipoConexion == QLatin1String("HTTP")) {
    vd::data::TOParser r(cadena);
    auto v = [&r](const char* k) { return r.FieldByName(QLatin1String(k)).AsString(); };
    c.url = v("URL");
    c.servidor = v("Servidor");
    c.puerto = v("Puerto");
    c.baseDatos = v("Nombre_base");
    c.usuario = v("Usuario");
    c.clave = v("Clave");
    c.token = v("Token");
    c.certificado = v("Certificado_CA");
    // Each entry's key is the text before its first "="; its value is read through FieldByName, so
    // it comes back unescaped.
    for (const QString& entrada : vd::data::TOParser::SplitEntries(cadena, QLatin1Char(';'))) {
      const QString clave = entrada.section(QLatin1Char('='), 0, 0).trimmed();
      if (!clave.isEmpty() && !clavesPropias().contains(clave.toLower()))
        c.otras << qMakePair(clave, r.FieldByName(clave).AsString());
    }
    return c;
  }
  const vd::data::ConnectString cs(cadena);
  c.controlador = cs.value(QStringLiteral("Driver"));
  // Each list gives the key spellings accepted for one field.
  c.servidor = cs.valueOf({"Data Source", "Server", "Host"});
  c.puerto = cs.value(QStringLiteral("Port"));
  c.baseDatos = cs.valueOf({"Database", "Initial Catalog"});
  c.usuario = cs.valueOf({"User ID", "UID", "Username", "User"});
  c.clave = cs.valueOf({"Password", "PWD"});
  c.llave = cs.value(QStringLiteral("Encryption Key"));
  // For a file type the file name may sit under Database or Data Source, which also fill baseDatos
  // or servidor. Those two are cleared so only archivo holds it.
  if (c.usaArchivo()) {
    c.archivo = cs.valueOf({"DBQ", "Database", "Data Source"});
    c.servidor.clear();
    c.baseDatos.clear();
  }
  for (const auto& [clave, valor] : cs.entries())
    if (!clavesPropias().contains(clave.trimmed().toLower())) c.otras << qMakePair(clave.trimmed(), valor);
  return c;
}

QString CadenaConexion::enmascarar(const QString& cadena) {
  // Walks the string as written, so that everything but the secrets keeps its form.
  const vd::data::ConnectString cs(cadena);
  QStringList partes;
  // Every key is written back trimmed and every value requoted. An empty secret stays empty rather
  // than becoming "****".
  for (const auto& [clave, valor] : cs.entries())
    partes << clave.trimmed() + QLatin1Char('=') +
                  (esSecreto(clave) && !valor.isEmpty() ? kOculto : vd::data::ConnectString::quote(valor));
  return partes.join(QLatin1Char(';'));
}

QString CadenaConexion::restaurar(const QString& editada, const QString& original) {
  const vd::data::ConnectString antes(original);
  const vd::data::ConnectString despues(editada);
  QStringList partes;
  for (const auto& [clave, valor] : despues.entries()) {
    // A "****" left under a secret key takes the original's value for the same trimmed key;
    // anything else typed there is kept as the new value.
    const QString real = esSecreto(clave) && valor == kOculto ? antes.value(clave.trimmed()) : valor;
    partes << clave.trimmed() + QLatin1Char('=') + vd::data::ConnectString::quote(real);
  }
  return partes.join(QLatin1Char(';'));
}

}  // namespace vd::designers
