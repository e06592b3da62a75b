// The cube's pivot over a million rows in memory, beside the least work that gives the same
// cells by hand:
//   pivot   2 row fields x 1 column field (about 4,000 cells), Suma and Promedio, beside a
//           hash map from the three members to the sums, filled in one pass
//   move    a row field moved to the columns afterwards, against the first pivot's time
//           (the members' codes are kept: at most 0.3)
//   paint   every level expanded and the first screen of the pivot painted (under 0.1 s)
//   memory  the engine's peak beside the raw data of the result (at most 1.5)
//
//   bench_cube [--rows N]
#include "BenchArgs.h"
#include "data/TMemDataSet.h"
#include "viewers/PivotEngine.h"
#include "viewers/widgets/PivotView.h"

#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>

using vd::data::TFieldType;
using vd::viewers::PivotArea;
using vd::viewers::PivotEngine;
using vd::viewers::PivotField;
using vd::viewers::PivotResumen;

// The engine's memory is what it asks of operator new (its codes, cells and axes are
// standard containers): the bytes held now and the most held since the last reset.
namespace {
std::atomic<qint64> gEnUso{0}, gPico{0};
void* reservar(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const qint64 ahora = gEnUso.fetch_add(qint64(malloc_usable_size(p))) + qint64(malloc_usable_size(p));
  qint64 pico = gPico.load();
  while (ahora > pico && !gPico.compare_exchange_weak(pico, ahora)) {
  }
  return p;
}
void liberar(void* p) {
  if (!p) return;
  gEnUso.fetch_sub(qint64(malloc_usable_size(p)));
  std::free(p);
}
}  // namespace
void* operator new(size_t n) { return reservar(n); }
void* operator new[](size_t n) { return reservar(n); }
void operator delete(void* p) noexcept { liberar(p); }
void operator delete[](void* p) noexcept { liberar(p); }
void operator delete(void* p, size_t) noexcept { liberar(p); }
void operator delete[](void* p, size_t) noexcept { liberar(p); }

namespace {

constexpr int kRuns = 5;

const char* const kBodegas[] = {"Antofagasta", "Arica",  "Calama",       "Concepción", "Copiapó", "Iquique",
                                "La Serena",   "Osorno", "Puerto Montt", "Santiago",   "Temuco",  "Valparaíso"};
const char* const kFamilias[] = {"Abarrotes", "Aceites",    "Aguas",     "Bebidas",    "Carnes",    "Cereales",
                                 "Confites",  "Congelados", "Conservas", "Detergente", "Fiambres",  "Frutas",
                                 "Galletas",  "Harinas",    "Helados",   "Higiene",    "Jugos",     "Lácteos",
                                 "Legumbres", "Licores",    "Mascotas",  "Panadería",  "Papelería", "Pastas",
                                 "Pescados",  "Quesos",     "Salsas",    "Verduras"};

// Id, Fecha, Bodega, Familia, Mes, Cantidad, Monto.
std::unique_ptr<vd::data::TMemDataSet> resultado(qsizetype filas) {
  auto ds = std::make_unique<vd::data::TMemDataSet>();
  ds->AddField(QStringLiteral("Id"), TFieldType::ftInteger);
  ds->AddField(QStringLiteral("Fecha"), TFieldType::ftDateTime);
  ds->AddField(QStringLiteral("Bodega"), TFieldType::ftString);
  ds->AddField(QStringLiteral("Familia"), TFieldType::ftString);
  ds->AddField(QStringLiteral("Mes"), TFieldType::ftInteger);
  ds->AddField(QStringLiteral("Cantidad"), TFieldType::ftInteger);
  ds->AddField(QStringLiteral("Monto"), TFieldType::ftFloat);
  ds->Reserve(filas);
  quint64 x = 88172645463325252ull;
  const auto azar = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  const qint64 inicio = vd::data::dateToMs(2024, 1, 1);
  for (qsizetype f = 0; f < filas; ++f) {
    const quint64 r = azar();
    const int mes = int(r % 12) + 1;
    const std::string_view bodega = kBodegas[(r >> 8) % 12];
    const std::string_view familia = kFamilias[(r >> 16) % 28];
    ds->Column(0).appendInt(f + 1);
    ds->Column(1).appendDateTimeMs(inicio + qint64(mes - 1) * 30 * 86400000ll + qint64((r >> 24) % 86400000));
    ds->Column(2).appendText(bodega);
    ds->Column(3).appendText(familia);
    ds->Column(4).appendInt(mes);
    ds->Column(5).appendInt(qint64((r >> 32) % 50) + 1);
    ds->Column(6).appendReal(double((r >> 40) % 1000000) / 100.0);
  }
  ds->EndLoad();
  return ds;
}

PivotField campo(const char* nombre, PivotArea area, int posicion, PivotResumen resumen = PivotResumen::Suma) {
  return PivotField::en(QLatin1String(nombre), area, posicion, resumen);
}

std::vector<PivotField> campos() {
  return {campo("Bodega", PivotArea::Fila, 0),
          campo("Familia", PivotArea::Fila, 1),
          campo("Mes", PivotArea::Columna, 0),
          campo("Monto", PivotArea::Dato, 0),
          campo("Cantidad", PivotArea::Dato, 1, PivotResumen::Promedio),
          campo("Id", PivotArea::Filtro, 0),
          campo("Fecha", PivotArea::Filtro, 1)};
}

double seconds(const std::function<void()>& work) { return bestSeconds(work, kRuns); }

// The deepest cells by hand: one hash map from (bodega, familia, mes) to the sums.
struct Clave {
  std::string_view bodega, familia;
  qint64 mes;
  bool operator==(const Clave&) const = default;
};
struct HashClave {
  size_t operator()(const Clave& c) const {
    const std::hash<std::string_view> h;
    return h(c.bodega) * 31 + h(c.familia) * 17 + size_t(c.mes);
  }
};
struct Sumas {
  double monto = 0;
  double cantidad = 0;
  qint64 n = 0;
};

size_t aMano(const vd::data::TMemDataSet& ds) {
  std::unordered_map<Clave, Sumas, HashClave> celdas;
  const qint64* mes = ds.Column(4).intData();
  const qint64* cantidad = ds.Column(5).intData();
  const double* monto = ds.Column(6).realData();
  for (qsizetype f = 0; f < ds.RecordCount(); ++f) {
    Sumas& s = celdas[Clave{ds.Column(2).rawAt(f), ds.Column(3).rawAt(f), mes[f]}];
    s.monto += monto[f];
    s.cantidad += double(cantidad[f]);
    ++s.n;
  }
  return celdas.size();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const qsizetype filas = benchOption(app.arguments(), "--rows", QStringLiteral("1000000")).toLongLong();
  auto ds = resultado(filas);
  qsizetype crudo = 0;
  for (int c = 0; c < ds->FieldCount(); ++c) crudo += ds->Column(c).memoryBytes();

  RatioReport report;
  size_t celdas = 0;
  const double pivot = seconds([&] {
    PivotEngine p;
    p.setDatos(ds.get());
    p.setCampos(campos());
    p.calcular();
    celdas = p.lineas(PivotEngine::Eje::Filas).size() * p.lineas(PivotEngine::Eje::Columnas).size();
  });
  size_t hechas = 0;
  const double referencia = seconds([&] { hechas = aMano(*ds); });
  report.add("pivot", pivot, referencia);

  // Moving Familia to the columns, on an engine that has grouped once.
  PivotEngine p;
  p.setDatos(ds.get());
  p.setCampos(campos());
  p.calcular();
  bool enColumnas = false;
  const double mover = seconds([&] {
    enColumnas = !enColumnas;
    p.mover(1, enColumnas ? PivotArea::Columna : PivotArea::Fila, enColumnas ? 1 : 1);
    p.calcular();
  });
  report.add("move", mover, pivot);

  // Every level expanded and the first screen painted.
  {
    PivotEngine q;
    q.setDatos(ds.get());
    q.setCampos(campos());
    q.calcular();
    vd::viewers::PivotView vista;
    vista.resize(1280, 800);
    vista.setEngine(&q);
    vista.show();
    QPixmap lienzo(vista.size());
    const double pintar = seconds([&] {
      q.expandirTodo(false);
      q.expandirTodo(true);
      vista.refrescar();
      vista.render(&lienzo);
    });
    std::printf("paint: project %.3f s (every level expanded, %d x %d lines; at most 0.100 s)\n", pintar,
                int(q.lineas(PivotEngine::Eje::Filas).size()), int(q.lineas(PivotEngine::Eje::Columnas).size()));
  }

  // The engine's peak, from a fresh engine: every byte it asks for while grouping.
  {
    const qint64 antes = gEnUso.load();
    gPico = antes;
    PivotEngine m;
    m.setDatos(ds.get());
    m.setCampos(campos());
    m.calcular();
    m.lineas(PivotEngine::Eje::Filas);
    const double pico = double(gPico.load() - antes);
    std::printf("memory: project %.1f MB peak (%.1f MB held after), raw data %.1f MB, ratio %.2f (at most 1.5)\n",
                pico / 1e6, double(m.memoria()) / 1e6, double(crudo) / 1e6, pico / double(crudo));
  }
  std::printf("(%zu cells by hand; %zu lines x columns in the pivot; %lld rows)\n", hechas, celdas,
              static_cast<long long>(filas));
  report.printMean();
  return 0;
}
