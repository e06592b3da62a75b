// vdtunnel: the HTTP tunnel through which the client reaches databases it cannot reach
// directly. See --help and README.md ("Running a tunnel").
#include "AccessLog.h"
#include "TunnelConfig.h"
#include "TunnelHttpServer.h"
#include "TunnelService.h"

#include <pthread.h>
#include <signal.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace vd::tunnel;

namespace {

// Printed to stdout for --help or -h with exit 0; any unrecognised command line, including none,
// prints it to stderr and exits with 2.
const char* const kAyuda = R"(Uso:
  vdtunnel --config ARCHIVO        atiende el túnel con la configuración del archivo
  vdtunnel --check-config ARCHIVO  revisa el archivo: muestra lo que configura (sin secretos)
                                   o cada error con su línea; sale con 0 o 1
  vdtunnel --help | --version

El túnel ejecuta, para el cliente Vendimar, una sentencia por petición HTTP POST sobre las
bases de datos que la configuración lista, y solo sobre ellas. SIGTERM o SIGINT lo detienen.

El archivo (ver deploy/vdtunnel.conf.example): líneas "clave = valor" (el valor llega al final
de la línea), "[sección]" y comentarios que empiezan con "#"; ${NOMBRE} toma la variable de
entorno NOMBRE (si falta, es un error).

  [servidor]
  direccion               dirección donde escucha (127.0.0.1)
  puerto                  puerto (obligatorio; 0: uno libre)
  ruta                    ruta que atiende (/)
  certificado             cadena de certificados TLS (PEM); sin ella, HTTP solo en esta máquina
  clave_privada           su clave privada (PEM)
  token                   token de todos los destinos que no tengan el suyo (16 caracteres o más)
  max_peticion            bytes de una petición (1048576; más: 413)
  max_respuesta           bytes de una respuesta (1073741824; más: respuesta de error)
  segundos_por_sentencia  tiempo de una sentencia antes de cancelarla (300)
  conexiones_por_destino  conexiones a la base que un destino usa a la vez (4)
  espera_conexion         segundos que una petición espera una conexión libre (30; luego 503)
  hilos                   peticiones atendidas a la vez (8)
  registro                registro de accesos (sin él: la salida de errores)
  compresion              auto (gzip si el cliente lo acepta y no está en esta máquina), si o no

  [destino NOMBRE]        una sección por base de datos
  servidor, puerto, nombre_base  lo que la petición debe indicar para llegar a este destino
  cadena_conexion         cadena de conexión (Provider Name=sqlite;Database=... o
                          Provider Name=mySQL;Data Source=...;User ID=...;Password=...;Database=...)
  token                   token de este destino, en lugar del de [servidor]
  solo_lectura            si: solo sentencias que devuelven filas (no)
  credenciales_del_cliente  si: el usuario y la clave de la petición entran a la base (MySQL) (no)
)";

// The file's configuration; false, with every error on standard error, when it has any.
bool leerConfig(const QString& archivo, TunnelConfig& config) {
  // Every error is printed as file:line: message before the result is decided, so one run reports
  // them all.
  QList<ConfigError> errores;
  config = TunnelConfig::leer(archivo, errores);
  for (const ConfigError& e : errores)
    std::fprintf(stderr, "%s:%d: %s\n", qUtf8Printable(archivo), e.linea, qUtf8Printable(e.mensaje));
  return errores.isEmpty();
}

int revisar(const QString& archivo) {
  TunnelConfig config;
  // --check-config exits 1 on any error; otherwise it prints the summary and exits 0.
  if (!leerConfig(archivo, config)) return 1;
  std::printf("%s: configuración válida\n", qUtf8Printable(archivo));
  for (const QString& linea : config.resumen()) std::printf("  %s\n", qUtf8Printable(linea));
  return 0;
}

int atender(const QString& archivo) {
  TunnelConfig config;
  if (!leerConfig(archivo, config)) return 1;
  // SIGTERM and SIGINT are taken by a thread of their own (sigwait), never by a handler: every
  // thread started from here on inherits the blocked mask.
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGTERM);
  sigaddset(&senales, SIGINT);
  // The mask is set before the access log, service and server exist, so no thread they start can
  // take SIGTERM or SIGINT; blocking them is also what lets sigwait receive them.
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);

  AccessLog registro(config.registro);
  // A log that cannot be opened stops the tunnel before any port is bound.
  if (!registro.abierto()) {
    std::fprintf(stderr, "vdtunnel: %s\n", qUtf8Printable(registro.error()));
    return 1;
  }
  TunnelService servicio(config);
  TunnelHttpServer servidor(config, servicio, registro);
  QString error;
  // Certificate or bind errors end the process with status 1 before the watcher thread exists.
  if (!servidor.preparar(error)) {
    std::fprintf(stderr, "vdtunnel: %s\n", qUtf8Printable(error));
    return 1;
  }

  std::atomic<bool> terminado{false};
  // The watcher uses servidor and terminado by reference; both outlive it because join runs before
  // this function returns.
  std::thread vigia([&] {
    int senal = 0;
    // If sigwait fails the watcher just ends, and the server keeps serving until it stops by
    // itself.
    if (sigwait(&senales, &senal) != 0) return;
    // A signal before the server listens is caught by the next call.
    while (!terminado) {
      // Repeated every 200 ms until atender returns, so a stop that lands while the server is
      // still starting is not lost.
      servidor.detener();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });

  const auto destinos = config.destinos.size();
  std::printf("vdtunnel escucha en %s con %zu %s%s\n", qUtf8Printable(servidor.url()), destinos,
              destinos == 1 ? "destino" : "destinos",
              config.tls() ? "" : " (HTTP sin cifrar: solo atiende a esta máquina)");
  std::fflush(stdout);
  // Blocks the main thread until detener takes effect or the server fails.
  const bool bien = servidor.atender();
  terminado = true;
  // SIGTERM is blocked in the watcher too, so this signal waits for sigwait instead of killing the
  // process; once woken, the watcher sees terminado and ends without calling detener.
  pthread_kill(vigia.native_handle(), SIGTERM);  // wakes the watcher when no signal came
  vigia.join();
  // Only a server failure gives status 1; a stop by signal is a normal exit with 0.
  if (!bien) {
    std::fprintf(stderr, "vdtunnel: el servidor se detuvo por un error\n");
    return 1;
  }
  std::printf("vdtunnel detenido\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only exact argument counts are accepted: --help, -h and --version alone, and --check-config or
  // --config with exactly one file.
  const QString opcion = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (argc == 2 && (opcion == QLatin1String("--help") || opcion == QLatin1String("-h"))) {
    std::fputs(kAyuda, stdout);
    return 0;
  }
  if (argc == 2 && opcion == QLatin1String("--version")) {
    std::printf("vdtunnel %s\n", VD_VERSION);
    return 0;
  }
  if (argc == 3 && opcion == QLatin1String("--check-config")) return revisar(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && opcion == QLatin1String("--config")) return atender(QString::fromLocal8Bit(argv[2]));
  std::fputs(kAyuda, stderr);
  return 2;
}
