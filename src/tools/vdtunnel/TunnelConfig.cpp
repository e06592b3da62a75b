/*
 * Parses the tunnel's INI text into a TunnelConfig and checks it, gathering every problem as a
 * ConfigError with its line instead of stopping at the first. Lector first registers all sections,
 * so each entry finds its section by the line of its header and each target already has its slot
 * in destinos. It then applies the entries, and only after that runs the whole-file checks that
 * need every key seen: missing keys, inheriting the server's token, TLS and address rules. resumen
 * turns a read configuration back into printable lines with secrets masked.
 */
#include "TunnelConfig.h"

#include "LocalAddress.h"
#include "data/ConnectString.h"
#include "data/SecretMask.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <limits>

namespace vd::tunnel {

namespace {

// Keys are lowered before they are looked up, so these lower-case lists make keys
// case-insensitive: Puerto and PUERTO are the same key.
const QStringList kClavesServidor = {QStringLiteral("direccion"),
                                     QStringLiteral("puerto"),
                                     QStringLiteral("ruta"),
                                     QStringLiteral("certificado"),
                                     QStringLiteral("clave_privada"),
                                     QStringLiteral("token"),
                                     QStringLiteral("max_peticion"),
                                     QStringLiteral("max_respuesta"),
                                     QStringLiteral("segundos_por_sentencia"),
                                     QStringLiteral("conexiones_por_destino"),
                                     QStringLiteral("espera_conexion"),
                                     QStringLiteral("hilos"),
                                     QStringLiteral("registro"),
                                     QStringLiteral("compresion")};
const QStringList kClavesDestino = {QStringLiteral("servidor"),
                                    QStringLiteral("puerto"),
                                    QStringLiteral("nombre_base"),
                                    QStringLiteral("cadena_conexion"),
                                    QStringLiteral("token"),
                                    QStringLiteral("solo_lectura"),
                                    QStringLiteral("credenciales_del_cliente")};
// revisarDestinos reports each of these that a target lacks.
const QStringList kObligatoriasDestino = {QStringLiteral("servidor"), QStringLiteral("nombre_base"),
                                          QStringLiteral("cadena_conexion")};
constexpr int kLargoMinimoToken = 16;

QString proveedor(const QString& cadena) {
  // For example, Provider Name= MySQL gives mysql, which esMySql accepts.
  return data::ConnectString(cadena).value(QStringLiteral("Provider Name")).trimmed().toLower();
}

bool esMySql(const QString& cadena) {
  const QString p = proveedor(cadena);
  return p == QLatin1String("mysql") || p == QLatin1String("mariadb");
}

struct Seccion {
  enum class Tipo { Servidor, Destino, Desconocida } tipo = Tipo::Desconocida;
  size_t destino = 0;          // index into destinos, for a target
  // A key is recorded even when its value is rejected, so a key with a bad value is neither
  // reported as missing nor allowed a second time.
  QHash<QString, int> claves;  // key -> line, to find repeated and missing keys
};

// Reads one file into a configuration, collecting every problem with its line.
class Lector {
 public:
  explicit Lector(QList<ConfigError>& errores) : errores_(errores) {}

  // The order matters: entries need their sections in secciones_, and the final checks need every
  // entry applied, including a [servidor] token that appears after the targets.
  TunnelConfig leer(const QString& texto) {
    const ConfigFileText ini = leerIni(texto, errores_);
    for (const IniSection& s : ini.secciones) seccion(s);
    for (const IniEntry& e : ini.entradas) entrada(e);
    revisarServidor();
    revisarDestinos();
    return c_;
  }

 private:
  void error(int linea, const QString& mensaje) { errores_.append({linea, mensaje}); }

  // section -> "[" ("servidor" | "destino" name) "]"
  void seccion(const IniSection& s) {
    static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    // Sections are keyed by the line of their header, which is also how each IniEntry names its
    // section.
    Seccion& seccion = secciones_[s.linea];
    // Only the first word selects a target: [Destino ventas] gives tipo Destino and nombre ventas.
    // [servidor] must match as a whole, so [servidor x] is an unknown section.
    const QString tipo = s.nombre.section(QLatin1Char(' '), 0, 0);
    if (s.nombre.compare(QLatin1String("servidor"), Qt::CaseInsensitive) == 0) {
      seccion.tipo = Seccion::Tipo::Servidor;
      // A second [servidor] is reported, and lineaServidor_ keeps the first one's line for the
      // final checks.
      if (lineaServidor_)
        error(s.linea, QStringLiteral("La sección [servidor] se repite (ya está en la línea %1)").arg(lineaServidor_));
      else
        lineaServidor_ = s.linea;
    } else if (tipo.compare(QLatin1String("destino"), Qt::CaseInsensitive) == 0) {
      seccion.tipo = Seccion::Tipo::Destino;
      const QString nombre = s.nombre.section(QLatin1Char(' '), 1).trimmed();
      if (nombre.isEmpty())
        error(s.linea, QStringLiteral("La sección de un destino lleva su nombre: [destino NOMBRE]"));
      else if (!nombreValido.match(nombre).hasMatch())
        error(s.linea, QStringLiteral("El nombre del destino %1 solo admite letras, números y _ . -").arg(nombre));
      else if (nombres_.contains(nombre.toLower()))
        error(s.linea, QStringLiteral("El destino %1 ya está definido en la línea %2")
                           .arg(nombre)
                           .arg(nombres_[nombre.toLower()]));
      // A target is added even when its name is empty, invalid or repeated, so its keys are still
      // checked. Names are stored in lower case, so Ventas clashes with ventas.
      nombres_.insert(nombre.toLower(), s.linea);
      seccion.destino = c_.destinos.size();
      DestinoTunel d;
      d.nombre = nombre;
      d.linea = s.linea;
      c_.destinos.push_back(d);
    } else {
      error(s.linea, QStringLiteral("Sección desconocida: [%1]").arg(s.nombre));
    }
  }

  void entrada(const IniEntry& e) {
    // For a header line not in secciones_, operator[] creates a default Desconocida section, so
    // such entries are skipped as well.
    Seccion& seccion = secciones_[e.lineaSeccion];
    if (seccion.tipo == Seccion::Tipo::Desconocida) return;  // already reported
    const QString clave = e.clave.toLower();
    const bool servidor = seccion.tipo == Seccion::Tipo::Servidor;
    if (!(servidor ? kClavesServidor : kClavesDestino).contains(clave)) {
      error(e.linea, QStringLiteral("Clave desconocida en [%1]: %2").arg(e.seccion, e.clave));
      return;
    }
    if (seccion.claves.contains(clave)) {
      error(e.linea,
            QStringLiteral("La clave %1 se repite (ya está en la línea %2)").arg(clave).arg(seccion.claves[clave]));
      return;
    }
    seccion.claves.insert(clave, e.linea);
    // A value leerIni already found faulty is not applied, yet its key now counts as present.
    if (e.conError) return;
    if (servidor)
      claveDelServidor(e, clave);
    else
      claveDelDestino(e, clave, c_.destinos[seccion.destino]);
  }

  void claveDelServidor(const IniEntry& e, const QString& clave) {
    if (clave == QLatin1String("direccion")) {
      c_.direccion = e.valor;
    } else if (clave == QLatin1String("puerto")) {
      puerto(e, c_.puerto);
    } else if (clave == QLatin1String("ruta")) {
      // httplib reads the path as a regular expression: only characters that mean themselves.
      static const QRegularExpression rutaValida(QStringLiteral("^/[A-Za-z0-9/_-]*$"));
      // For example, /api/v_1 is accepted, while /api.v1 or api are refused.
      if (rutaValida.match(e.valor).hasMatch())
        c_.ruta = e.valor;
      else
        error(e.linea, QStringLiteral("ruta empieza con / y solo admite letras, números, /, _ y -"));
    } else if (clave == QLatin1String("certificado")) {
      c_.certificado = e.valor;
    } else if (clave == QLatin1String("clave_privada")) {
      c_.clavePrivada = e.valor;
    } else if (clave == QLatin1String("token")) {
      token(e, tokenServidor_);
    } else if (clave == QLatin1String("max_peticion")) {
      positivo(e, c_.maxPeticion);
    } else if (clave == QLatin1String("max_respuesta")) {
      positivo(e, c_.maxRespuesta);
    } else if (clave == QLatin1String("segundos_por_sentencia")) {
      positivo(e, c_.segundosPorSentencia);
    } else if (clave == QLatin1String("conexiones_por_destino")) {
      positivo(e, c_.conexionesPorDestino);
    } else if (clave == QLatin1String("espera_conexion")) {
      positivo(e, c_.esperaConexion);
    } else if (clave == QLatin1String("hilos")) {
      positivo(e, c_.hilos);
    } else if (clave == QLatin1String("registro")) {
      c_.registro = e.valor;
    } else if (clave == QLatin1String("compresion")) {
      // The value is lowered first, so SI and Sí count as si.
      const QString v = e.valor.toLower();
      if (v == QLatin1String("auto"))
        c_.compresion = Compresion::Auto;
      else if (esSi(v))
        c_.compresion = Compresion::Si;
      else if (v == QLatin1String("no"))
        c_.compresion = Compresion::No;
      else
        error(e.linea, QStringLiteral("compresion debe ser auto, si o no"));
    }
  }

  void claveDelDestino(const IniEntry& e, const QString& clave, DestinoTunel& d) {
    if (clave == QLatin1String("servidor")) {
      d.servidor = e.valor;
    } else if (clave == QLatin1String("puerto")) {
      puerto(e, d.puerto);
    } else if (clave == QLatin1String("nombre_base")) {
      d.nombreBase = e.valor;
    } else if (clave == QLatin1String("cadena_conexion")) {
      QString error;  // leerIni has reported it
      // The raw text e.crudo, not e.valor, goes to expandirVariables together with
      // data::ConnectString::quote, and the result is written into d.cadenaConexion.
      expandirVariables(e.crudo, d.cadenaConexion, error, data::ConnectString::quote);
    } else if (clave == QLatin1String("token")) {
      token(e, d.token);
    } else if (clave == QLatin1String("solo_lectura")) {
      siNo(e, d.soloLectura);
    } else if (clave == QLatin1String("credenciales_del_cliente")) {
      siNo(e, d.credencialesDelCliente);
    }
  }

  int lineaDe(int seccion, const char* clave) const {
    return secciones_.value(seccion).claves.value(QLatin1String(clave));
  }

  void revisarServidor() {
    if (!lineaServidor_) {
      error(0, QStringLiteral("Falta la sección [servidor]"));
      return;
    }
    if (!lineaDe(lineaServidor_, "puerto"))
      error(lineaServidor_, QStringLiteral("Falta la clave puerto en [servidor]"));
    const int lineaCertificado = lineaDe(lineaServidor_, "certificado");
    const int lineaClave = lineaDe(lineaServidor_, "clave_privada");
    if (c_.certificado.isEmpty() != c_.clavePrivada.isEmpty()) {
      if (c_.clavePrivada.isEmpty())
        error(lineaCertificado, QStringLiteral("certificado va con clave_privada, que falta"));
      else
        error(lineaClave, QStringLiteral("clave_privada va con certificado, que falta"));
    }
    // Readability is checked here, so a missing or unreadable file is reported against its key's
    // line before any TLS setup tries to load it.
    if (!c_.certificado.isEmpty()) archivoLegible(lineaCertificado, QStringLiteral("certificado"), c_.certificado);
    if (!c_.clavePrivada.isEmpty()) archivoLegible(lineaClave, QStringLiteral("clave_privada"), c_.clavePrivada);
    if (!esDireccionLocal(c_.direccion) && !c_.tls())
      error(lineaDe(lineaServidor_, "direccion"),
            QStringLiteral("Sin certificado el túnel habla HTTP sin cifrar y solo puede escuchar en esta máquina "
                           "(127.0.0.1, ::1 o localhost): configure certificado y clave_privada para escuchar en %1")
                .arg(c_.direccion));
    if (c_.destinos.empty()) error(0, QStringLiteral("No hay ningún destino: agregue una sección [destino NOMBRE]"));
  }

  void revisarDestinos() {
    // Computed once, because whether each target needs a token depends on where the tunnel
    // listens.
    const bool local = esDireccionLocal(c_.direccion);
    QHash<QString, const DestinoTunel*> atendidos;  // servidor, puerto and nombre_base -> target
    for (DestinoTunel& d : c_.destinos) {
      const Seccion& seccion = secciones_[d.linea];
      for (const QString& clave : kObligatoriasDestino)
        if (!seccion.claves.contains(clave))
          error(d.linea, QStringLiteral("Falta la clave %1 en [destino %2]").arg(clave, d.nombre));
      // The server's token is inherited only when the target has no token key at all. A token key
      // whose value was rejected leaves d.token empty and is not replaced.
      if (!seccion.claves.contains(QStringLiteral("token"))) d.token = tokenServidor_;
      if (!d.cadenaConexion.isEmpty()) {
        // Only sqlite, mysql or mariadb pass; the credenciales_del_cliente check runs only for a
        // provider that passed.
        if (proveedor(d.cadenaConexion) != QLatin1String("sqlite") && !esMySql(d.cadenaConexion))
          error(lineaDe(d.linea, "cadena_conexion"),
                QStringLiteral("cadena_conexion debe indicar Provider Name=sqlite o Provider Name=mySQL"));
        else if (d.credencialesDelCliente && !esMySql(d.cadenaConexion))
          error(lineaDe(d.linea, "credenciales_del_cliente"),
                QStringLiteral("credenciales_del_cliente solo sirve a destinos MySQL/MariaDB"));
      }
      // When the tunnel listens off this machine, every target needs a token, its own or the
      // inherited one.
      if (!local && d.token.isEmpty())
        error(d.linea, QStringLiteral("El destino %1 necesita un token (el suyo o el de [servidor]): el túnel "
                                      "escucha en %2, fuera de esta máquina")
                           .arg(d.nombre, c_.direccion));
      // Without servidor or nombre_base the missing key was reported above, and no duplicate check
      // is made.
      if (!seccion.claves.contains(QStringLiteral("servidor")) ||
          !seccion.claves.contains(QStringLiteral("nombre_base")))
        continue;
      // Servidor and nombre_base are lowered and joined with puerto by newlines. Db1, 3306, Ventas
      // and db1, 3306, ventas give the same key, so letter case never tells two targets apart.
      const QString llave = d.servidor.toLower() + QLatin1Char('\n') + QString::number(d.puerto) + QLatin1Char('\n') +
                            d.nombreBase.toLower();
      // The stored pointers stay valid because destinos is not resized during this loop.
      if (const DestinoTunel* otro = atendidos.value(llave))
        error(d.linea, QStringLiteral("El destino %1 atiende el mismo servidor, puerto y nombre_base que el destino "
                                      "%2 (línea %3)")
                           .arg(d.nombre, otro->nombre)
                           .arg(otro->linea));
      else
        atendidos.insert(llave, &d);
    }
  }

  // A whole number in [minimo, maximo].
  bool entero(const IniEntry& e, qint64 minimo, qint64 maximo, qint64& salida) {
    bool ok = false;
    const qint64 v = e.valor.toLongLong(&ok);
    // Text that is not a whole number, or a number out of range, is reported. The wording depends
    // on minimo: puerto 70000 gives puerto debe ser un número entre 0 y 65535.
    if (!ok || v < minimo || v > maximo) {
      error(e.linea, minimo == 1
                         ? QStringLiteral("%1 debe ser un número entero positivo").arg(e.clave)
                         : QStringLiteral("%1 debe ser un número entre %2 y %3").arg(e.clave).arg(minimo).arg(maximo));
      return false;
    }
    salida = v;
    return true;
  }
  template <class T>
  void positivo(const IniEntry& e, T& salida) {
    qint64 v = 0;
    // Bounding by T's maximum keeps the cast from overflowing: hilos, an int, accepts at most
    // 2147483647.
    if (entero(e, 1, std::numeric_limits<T>::max(), v)) salida = static_cast<T>(v);
  }
  void puerto(const IniEntry& e, int& salida) {
    qint64 v = 0;
    // 0 is allowed; TunnelConfig reads it as a port the system chooses.
    if (entero(e, 0, 65535, v)) salida = static_cast<int>(v);
  }
  // Callers lower the value first, and both si and sí count as yes.
  static bool esSi(const QString& v) { return v == QLatin1String("si") || v == QStringLiteral("sí"); }
  void siNo(const IniEntry& e, bool& salida) {
    const QString v = e.valor.toLower();
    if (esSi(v) || v == QLatin1String("no"))
      salida = esSi(v);
    else
      error(e.linea, QStringLiteral("%1 debe ser si o no").arg(e.clave));
  }
  // A token travels in an HTTP header and must not be guessed: no blanks, and long enough.
  void token(const IniEntry& e, QString& salida) {
    // Matches any whitespace, the control characters 0x00 to 0x1f and DEL.
    static const QRegularExpression blancos(QStringLiteral("[\\s\\x00-\\x1f\\x7f]"));
    if (e.valor.contains(blancos))
      error(e.linea, QStringLiteral("El token no puede llevar espacios ni caracteres de control"));
    else if (e.valor.size() < kLargoMinimoToken)
      error(e.linea, QStringLiteral("El token debe tener al menos %1 caracteres").arg(kLargoMinimoToken));
    else
      salida = e.valor;
  }
  void archivoLegible(int linea, const QString& clave, const QString& ruta) {
    const QFileInfo info(ruta);
    if (!info.isFile() || !info.isReadable())
      error(linea, QStringLiteral("No se puede leer el archivo de %1: %2").arg(clave, ruta));
  }

  // Owned by the caller, which must keep it alive while the Lector is used.
  QList<ConfigError>& errores_;
  TunnelConfig c_;
  QHash<int, Seccion> secciones_;  // by the line of their header
  // Stays 0 until a [servidor] header is seen; revisarServidor reads 0 as no such section.
  int lineaServidor_ = 0;
  QHash<QString, int> nombres_;  // targets' names in lower case -> line
  // Kept apart from c_ so that revisarDestinos can copy it into each target that has no token key.
  QString tokenServidor_;
};

}  // namespace

TunnelConfig TunnelConfig::leer(const QString& archivo, QList<ConfigError>& errores) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) {
    errores.append({0, QStringLiteral("No se puede leer el archivo: %1").arg(f.errorString())});
    return {};
  }
  // The file's bytes are decoded as UTF-8.
  return leerTexto(QString::fromUtf8(f.readAll()), errores);
}

TunnelConfig TunnelConfig::leerTexto(const QString& texto, QList<ConfigError>& errores) {
  return Lector(errores).leer(texto);
}

QStringList TunnelConfig::resumen() const {
  auto siNo = [](bool v) { return v ? QStringLiteral("si") : QStringLiteral("no"); };
  // A token shows only whether one is set, never its value.
  auto secreto = [](const QString& v) { return v.isEmpty() ? QStringLiteral("ninguno") : QStringLiteral("****"); };
  const QString compresionTexto = compresion == Compresion::Auto ? QStringLiteral("auto")
                                  : compresion == Compresion::Si ? QStringLiteral("si")
                                                                 : QStringLiteral("no");
  QStringList lineas;
  lineas << QStringLiteral("escucha en %1://%2:%3%4")
                .arg(tls() ? QStringLiteral("https") : QStringLiteral("http"), direccion)
                .arg(puerto)
                .arg(ruta);
  if (tls())
    lineas << QStringLiteral("certificado %1, clave_privada %2").arg(certificado, clavePrivada);
  else
    lineas << QStringLiteral("HTTP sin cifrar: solo para esta máquina");
  lineas << QStringLiteral("max_peticion %1, max_respuesta %2, segundos_por_sentencia %3")
                .arg(maxPeticion)
                .arg(maxRespuesta)
                .arg(segundosPorSentencia);
  lineas << QStringLiteral("conexiones_por_destino %1, espera_conexion %2, hilos %3, compresion %4")
                .arg(conexionesPorDestino)
                .arg(esperaConexion)
                .arg(hilos)
                .arg(compresionTexto);
  // An empty registro means standard error and is printed as such.
  lineas << QStringLiteral("registro %1").arg(registro.isEmpty() ? QStringLiteral("(salida de errores)") : registro);
  for (const DestinoTunel& d : destinos) {
    lineas << QStringLiteral("destino %1: servidor %2, puerto %3, nombre_base %4")
                  .arg(d.nombre, d.servidor)
                  .arg(d.puerto)
                  .arg(d.nombreBase);
    // Connect strings go through enmascararSecretos so their passwords are not printed;
    // certificado and clave_privada above are file paths and print as given.
    lineas << QStringLiteral("  cadena_conexion %1").arg(data::enmascararSecretos(d.cadenaConexion));
    lineas << QStringLiteral("  token %1, solo_lectura %2, credenciales_del_cliente %3")
                  .arg(secreto(d.token), siNo(d.soloLectura), siNo(d.credencialesDelCliente));
  }
  return lineas;
}

}  // namespace vd::tunnel
