// The tunnel beside what it replaces:
//   parse   a reply of N rows x 7 columns (int, string, real, date, datetime, string, int)
//           held in memory, read by TunnelReply into typed columns, beside a loop that splits
//           the lines and values and parses each into plain vectors (at most 1.3)
//   select  the same N x 7 select on a SQLite file, through a vdtunnel on loopback (statement,
//           reply, transfer and reading into the dataset) beside the query run directly on the
//           file (at most 2.5); and the client's peak memory while it reads the reply, beside
//           the reply's bytes, the raw data (at most 2)
//
//   bench_tunnel [--rows N] [--only parse|select] [--dir DIR]
#include "BenchArgs.h"
#include "data/FastParse.h"
#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"
#include "data/sqlite/SqliteConnection.h"
#include "data/tunnel/TunnelReply.h"
#include "support/LoopbackPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

std::string respuesta(qsizetype filas) {
  std::string r = "rc1|0;0;0;7;" + std::to_string(filas) +
                  ";|Id;Nombre;Monto;Fecha;Registro;Ciudad;Cantidad|int;string;real;date;datetime;string;int|";
  r.reserve(size_t(filas) * 75);
  const char* const ciudades[] = {"Santiago", "Valparaíso", "Concepción", "La Serena", "Temuco", "Ñuñoa"};
  char linea[256];
  for (qsizetype f = 0; f < filas; ++f) {
    const int dia = int(f % 28) + 1, mes = int(f % 12) + 1;
    const int n = std::snprintf(
        linea, sizeof linea, "\r%lld;Cliente número %lld;%lld.%02d;2024%02d%02d;2024%02d%02d%02d%02d%02d;%s;%d",
        static_cast<long long>(f + 1), static_cast<long long>(f % 5000), static_cast<long long>(f % 100000),
        int(f % 100), mes, dia, mes, dia, int(f % 24), int(f % 60), int(f % 60), ciudades[f % 6], int(f % 50));
    r.append(linea, size_t(n));
  }
  return r;
}

// The hand-written loop: each line split at ";", each value parsed into its column's vector,
// the texts copied into one buffer.
struct Columnas {
  std::vector<qint64> id, cantidad, fecha, registro;
  std::vector<double> monto;
  std::string textos;  // the texts one after the other, with where each ends
  std::vector<size_t> finNombre, finCiudad;
};

int digitos(std::string_view t, size_t desde, size_t n) {
  int v = 0;
  for (size_t i = desde; i < desde + n && i < t.size(); ++i) v = v * 10 + (t[i] - '0');
  return v;
}
qint64 ms(std::string_view t) {
  return vd::data::dateToMs(digitos(t, 0, 4), digitos(t, 4, 2), digitos(t, 6, 2), digitos(t, 8, 2), digitos(t, 10, 2),
                            digitos(t, 12, 2));
}

size_t aMano(const std::string& r, qsizetype filas) {
  // The header says how many rows come: every column is sized once, as the dataset is.
  Columnas c;
  for (auto* v : {&c.id, &c.cantidad, &c.fecha, &c.registro}) v->reserve(size_t(filas));
  c.monto.reserve(size_t(filas));
  c.finNombre.reserve(size_t(filas));
  c.finCiudad.reserve(size_t(filas));
  c.textos.reserve(r.size() / 2);
  size_t pos = r.find('\r');
  while (pos != std::string::npos) {
    const size_t inicio = pos + 1;
    pos = r.find('\r', inicio);
    const std::string_view fila(r.data() + inicio, (pos == std::string::npos ? r.size() : pos) - inicio);
    std::string_view v[7];
    size_t desde = 0;
    for (int i = 0; i < 7; ++i) {
      const size_t corte = fila.find(';', desde);
      v[i] = fila.substr(desde, corte == std::string_view::npos ? std::string_view::npos : corte - desde);
      desde = corte == std::string_view::npos ? fila.size() : corte + 1;
    }
    qint64 n = 0;
    double d = 0;
    vd::data::parseInt64(v[0], n);
    c.id.push_back(n);
    c.textos.append(v[1]);
    c.finNombre.push_back(c.textos.size());
    vd::data::parseDouble(v[2], d);
    c.monto.push_back(d);
    c.fecha.push_back(ms(v[3]));
    c.registro.push_back(ms(v[4]));
    c.textos.append(v[5]);
    c.finCiudad.push_back(c.textos.size());
    vd::data::parseInt64(v[6], n);
    c.cantidad.push_back(n);
  }
  return c.id.size();
}

double seconds(const std::function<void()>& work) { return bestSeconds(work, kRuns); }

// A port nobody listens on now.
QString crearBase(const QString& dir, qsizetype filas) {
  const QString archivo = QStringLiteral("%1/tunel-%2.db").arg(dir).arg(filas);
  if (QFileInfo::exists(archivo)) return archivo;
  QDir().mkpath(dir);
  QFile::remove(archivo + QStringLiteral(".tmp"));
  {
    vd::data::SqliteConnection c(
        QStringLiteral("Provider Name=sqlite;Database=%1.tmp;Force Create Database=True").arg(archivo));
    c.execute(
        QStringLiteral("create table venta (Id integer primary key, Nombre varchar(60), Monto double, Fecha date, "
                       "Registro datetime, Ciudad varchar(40), Cantidad integer)"));
    c.execute(
        QStringLiteral("insert into venta with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                       "select i, 'Cliente número ' || (i % 5000), (i % 100000) + (i % 100) / 100.0, "
                       "date('2024-01-01', '+' || (i % 365) || ' days'), "
                       "datetime('2024-01-01 08:00:00', '+' || (i % 500000) || ' minutes'), "
                       "case i % 6 when 0 then 'Santiago' when 1 then 'Valparaíso' when 2 then 'Concepción' "
                       "when 3 then 'La Serena' when 4 then 'Temuco' else 'Ñuñoa' end, i % 50 from n")
            .arg(filas));
  }
  QFile::rename(archivo + QStringLiteral(".tmp"), archivo);
  return archivo;
}

QString registro(const QString& tipo, const QString& cadena) {
  return QStringLiteral(
             "<Parametros_conexion><Tipo_conexion>%1</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
             "<Cadena_conexion>%2</Cadena_conexion></Parametros_conexion>")
      .arg(tipo, cadena);
}

int benchSelect(qsizetype filas, const QString& dir, RatioReport& report) {
  const QString archivo = crearBase(dir, filas);
  const int puerto = vd::test::freeLoopbackPort();
  const QString config = dir + QStringLiteral("/vdtunnel-bench.conf");
  {
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    f.write(
        QStringLiteral("[servidor]\ndireccion = 127.0.0.1\npuerto = %1\nruta = /tunel\ntoken = bench-tunel-token-1\n"
                       "max_respuesta = 4294967296\nregistro = %2/vdtunnel-bench.log\n"
                       "\n[destino venta]\nservidor = bench\npuerto = 0\nnombre_base = venta\n"
                       "cadena_conexion = Provider Name=sqlite;Database=%3\nsolo_lectura = si\n")
            .arg(puerto)
            .arg(dir, archivo)
            .toUtf8());
  }
  QProcess servidor;
  servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  servidor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vdtunnel"),
                 {QStringLiteral("--config"), config});
  for (int i = 0; i < 100 && !vd::test::loopbackListens(puerto); ++i) QThread::msleep(50);
  if (!vd::test::loopbackListens(puerto)) {
    std::fprintf(stderr, "vdtunnel did not start on port %d\n", puerto);
    return 1;
  }
  vd::data::Process process;
  const QString sql = QStringLiteral("select Id, Nombre, Monto, Fecha, Registro, Ciudad, Cantidad from venta");
  qsizetype leidasTunel = 0, leidasDirecto = 0;
  auto leer = [&](const QString& parametros, qsizetype& leidas) {
    vd::data::TvdQuery q(process);
    q.SetParametrosConexion(parametros);
    q.SetSQL(sql);
    q.Open();
    leidas = q.RecordCount();
  };
  const QString tunel =
      registro(QStringLiteral("HTTP"),
               QStringLiteral(
                   "URL=http://127.0.0.1:%1/tunel;Servidor=bench;Puerto=0;Nombre_base=venta;Token=bench-tunel-token-1")
                   .arg(puerto));
  const QString directo =
      registro(QStringLiteral("UNIDAC"), QStringLiteral("Provider Name=sqlite;Database=%1").arg(archivo));
  // Alternated run by run, so both meet the machine in the same state.
  double mejorTunel = 1e9, mejorDirecto = 1e9;
  for (int run = 0; run < 3; ++run) {
    mejorTunel = std::min(mejorTunel, bestSeconds([&] { leer(tunel, leidasTunel); }, 1));
    mejorDirecto = std::min(mejorDirecto, bestSeconds([&] { leer(directo, leidasDirecto); }, 1));
  }
  report.add("select", mejorTunel, mejorDirecto);

  // Memory: the reply's bytes are the raw data; the client holds the dataset and at most a
  // line of the reply.
  const qint64 antes = process.trafico.descomprimidos;
  resetPeak();
  const double base = procMegabytes("VmRSS:");
  leer(tunel, leidasTunel);
  const double pico = procMegabytes("VmHWM:") - base;
  const double crudos = double(process.trafico.descomprimidos - antes) / (1024.0 * 1024.0);
  std::printf("memory: peak %.1f MB reading a reply of %.1f MB, ratio %.2f\n", pico, crudos, pico / crudos);
  std::printf("(%lld rows through the tunnel, %lld directly)\n", static_cast<long long>(leidasTunel),
              static_cast<long long>(leidasDirecto));
  servidor.terminate();
  servidor.waitForFinished(5000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qsizetype filas = benchOption(app.arguments(), "--rows", QStringLiteral("1000000")).toLongLong();
  const QString only = benchOption(app.arguments(), "--only", QString());
  const QString dir = benchOption(app.arguments(), "--dir", QDir::tempPath() + QStringLiteral("/bench-tunnel"));
  RatioReport report;
  if (only.isEmpty() || only == QLatin1String("parse")) {
    const std::string r = respuesta(filas);
    qsizetype leidas = 0;
    size_t hechas = 0;
    const double proyecto = seconds([&] {
      vd::data::TMemDataSet ds;
      vd::data::TunnelReply::Estado estado;
      vd::data::TunnelReply::cargar(r, ds, estado);
      leidas = ds.RecordCount();
    });
    const double referencia = seconds([&] { hechas = aMano(r, filas); });
    report.add("parse", proyecto, referencia);
    std::printf("(a reply of %.1f MB, %lld rows read, %zu by hand)\n", double(r.size()) / 1e6,
                static_cast<long long>(leidas), hechas);
  }
  if (only.isEmpty() || only == QLatin1String("select")) return benchSelect(filas, dir, report);
  return 0;
}
