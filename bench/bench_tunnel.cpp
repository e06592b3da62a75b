// The tunnel's reply read into a dataset, beside the least a hand-written loop does with the
// same bytes:
//   parse   a reply of N rows x 7 columns (int, string, real, date, datetime, string, int)
//           held in memory, read by TunnelReply into typed columns, beside a loop that splits
//           the lines and values and parses each into plain vectors (at most 1.3)
//
//   bench_tunnel [--rows N]
#include "BenchArgs.h"
#include "data/FastParse.h"
#include "data/TMemDataSet.h"
#include "data/tunnel/TunnelReply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qsizetype filas = benchOption(app.arguments(), "--rows", QStringLiteral("1000000")).toLongLong();
  const std::string r = respuesta(filas);
  RatioReport report;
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
  return 0;
}
