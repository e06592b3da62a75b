/*
 * Turns one column of an in-memory dataset into a pivot dimension, with one member code per row.
 * Members are first numbered in order of first appearance: hashed keys serve Int, DateTime, Real
 * and plain text columns, and dictionary text columns reuse their entry numbers. codificar then
 * sorts the members by value, with the null member first, and renumbers the row codes so that code
 * order is value order. Each member keeps its value as a QVariant and the row where it first
 * appeared, both indexed by the final code. codigoDe searches members linearly, and memoria
 * estimates the bytes held.
 */
#include "PivotDimension.h"

#include "data/TMemDataSet.h"

#include <QCollator>
#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>
#include <string_view>

namespace vd::viewers {

using vd::data::MemColumn;
using vd::data::MemStorage;

namespace {

// Marks an empty slot, an entry not yet met and "no null member".
constexpr quint32 kVacio = 0xFFFFFFFFu;

// An open-addressing index from a member's key to its code; the keys themselves stay in the
// caller's list, so a slot is four bytes.
template <typename Key, typename Hash>
class IndiceMiembros {
 public:
  // 64 slots, and doubling in crecer keeps the count a power of two, which the masks in codigo
  // depend on.
  explicit IndiceMiembros(std::vector<Key>& claves) : FClaves(claves), FRanuras(64, kVacio) {}

  bool nuevo() const { return FNuevo; }
  quint32 codigo(const Key& clave) {
    FNuevo = false;
    // Linear probing: the scan stops at the first empty slot or at the slot whose stored key
    // equals the one sought.
    size_t i = Hash{}(clave) & (FRanuras.size() - 1);
    for (;;) {
      const quint32 r = FRanuras[i];
      if (r == kVacio) break;
      if (FClaves[r] == clave) return r;
      i = (i + 1) & (FRanuras.size() - 1);
    }
    const auto nuevo = static_cast<quint32>(FClaves.size());
    FClaves.push_back(clave);
    FRanuras[i] = nuevo;
    FNuevo = true;
    // The table is kept at most half full, so a probe always reaches an empty slot.
    if (FClaves.size() * 2 > FRanuras.size()) crecer();
    return nuevo;
  }

 private:
  void crecer() {
    // The slots hold only codes, so every key is hashed again into the doubled table.
    std::vector<quint32> ranuras(FRanuras.size() * 2, kVacio);
    for (quint32 c = 0; c < FClaves.size(); ++c) {
      size_t i = Hash{}(FClaves[c]) & (ranuras.size() - 1);
      while (ranuras[i] != kVacio) i = (i + 1) & (ranuras.size() - 1);
      ranuras[i] = c;
    }
    FRanuras.swap(ranuras);
  }

  std::vector<Key>& FClaves;
  std::vector<quint32> FRanuras;
  bool FNuevo = false;
};

struct HashEntero {
  // Multiplying spreads consecutive integers, and the shift brings higher product bits down to
  // where the table mask reads.
  size_t operator()(qint64 v) const { return static_cast<size_t>((quint64(v) * 0x9E3779B97F4A7C15ull) >> 17); }
};
struct HashTexto {
  size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};

// Codes in order of first appearance, with the keys of the members. Null rows take the
// mark kNulo; the null member, when there is one, comes last among the keys (codigoNulo).
constexpr quint32 kNulo = 0xFFFFFFFEu;

template <typename Key, typename Hash, typename Leer>
void codificarEnAparicion(const MemColumn& columna, qsizetype filas, PivotDimension::Codigos& codigos,
                          std::vector<Key>& claves, std::vector<qsizetype>& primeras, quint32& codigoNulo, Leer leer) {
  IndiceMiembros<Key, Hash> indice(claves);
  codigos.resize(static_cast<size_t>(filas));
  qsizetype primerNulo = -1;
  bool hayAnterior = false;
  Key anterior{};
  quint32 codigoAnterior = 0;
  for (qsizetype f = 0; f < filas; ++f) {
    if (columna.isNull(f)) {
      if (primerNulo < 0) primerNulo = f;
      codigos[f] = kNulo;
      continue;
    }
    // FNuevo reflects only the latest codigo call, so it is read right after that call.
    const Key clave = leer(f);
    // Results often repeat a value on consecutive rows.
    if (!hayAnterior || !(clave == anterior)) {
      codigoAnterior = indice.codigo(clave);
      // A code is new exactly when it equals the previous key count, so primeras stays indexed by
      // appearance code.
      if (indice.nuevo()) primeras.push_back(f);
      anterior = clave;
      hayAnterior = true;
    }
    codigos[f] = codigoAnterior;
  }
  codigoNulo = kVacio;
  if (primerNulo >= 0) {
    // The null member takes the next code after every key: values 5, null, 3 give row codes 0,
    // kNulo, 1 and null code 2.
    codigoNulo = static_cast<quint32>(claves.size());
    claves.push_back(Key{});
    primeras.push_back(primerNulo);
  }
}

// The same for a text column held as a dictionary: the members are the entries the rows
// use, each taken the first time a row uses it, so no text is hashed.
void codificarDiccionario(const MemColumn& columna, qsizetype filas, PivotDimension::Codigos& codigos,
                          std::vector<std::string_view>& claves, std::vector<qsizetype>& primeras,
                          quint32& codigoNulo) {
  const quint32* entradas = columna.codigos();
  // Maps each dictionary entry to its member code; kVacio until a row first uses the entry.
  std::vector<quint32> miembroDeEntrada(columna.entradas(), kVacio);
  codigos.resize(static_cast<size_t>(filas));
  qsizetype primerNulo = -1;
  for (qsizetype f = 0; f < filas; ++f) {
    if (columna.isNull(f)) {
      if (primerNulo < 0) primerNulo = f;
      codigos[f] = kNulo;
      continue;
    }
    const quint32 entrada = entradas[f];
    quint32& miembro = miembroDeEntrada[entrada];
    if (miembro == kVacio) {
      miembro = static_cast<quint32>(claves.size());
      claves.push_back(columna.entrada(entrada));
      primeras.push_back(f);
    }
    codigos[f] = miembro;
  }
  codigoNulo = kVacio;
  if (primerNulo >= 0) {
    codigoNulo = static_cast<quint32>(claves.size());
    claves.emplace_back();
    primeras.push_back(primerNulo);
  }
}

}  // namespace

PivotDimension PivotDimension::codificar(const vd::data::TMemDataSet& datos, int columna, const QCollator& base) {
  PivotDimension d;
  d.FColumna = columna;
  const MemColumn& col = datos.Column(columna);
  const qsizetype filas = datos.RecordCount();
  quint32 codigoNulo = kVacio;
  // Members in order of first appearance; then the order of their values.
  std::vector<quint32> orden;
  std::vector<QVariant> miembros;
  std::vector<qsizetype> primeras;
  switch (col.storage()) {
    case MemStorage::Int:
    case MemStorage::DateTime: {
      std::vector<qint64> claves;
      const qint64* v = col.intData();
      codificarEnAparicion<qint64, HashEntero>(col, filas, d.FCodigos, claves, primeras, codigoNulo,
                                               [v](qsizetype f) { return v[f]; });
      orden.resize(claves.size());
      std::iota(orden.begin(), orden.end(), 0u);
      std::sort(orden.begin(), orden.end(), [&](quint32 a, quint32 b) {
        // The null member sorts before every other member.
        if (a == codigoNulo || b == codigoNulo) return a == codigoNulo && b != codigoNulo;
        return claves[a] < claves[b];
      });
      const bool fecha = col.storage() == MemStorage::DateTime;
      // Booleans held as integers become bool members, and DateTime keys become date values.
      const bool logico = col.type() == vd::data::TFieldType::ftBoolean;
      miembros.reserve(claves.size());
      for (quint32 c = 0; c < claves.size(); ++c) {
        if (c == codigoNulo)
          miembros.emplace_back();
        else if (fecha)
          miembros.emplace_back(vd::data::msToDateTime(claves[c]));
        else if (logico)
          miembros.emplace_back(claves[c] != 0);
        else
          miembros.emplace_back(claves[c]);
      }
      break;
    }
    case MemStorage::Real: {
      std::vector<qint64> claves;  // the bits of the number, -0 read as 0
      const double* v = col.realData();
      codificarEnAparicion<qint64, HashEntero>(col, filas, d.FCodigos, claves, primeras, codigoNulo, [v](qsizetype f) {
        // -0 and 0 give different bits, so -0 is read as 0 to keep them one member.
        const double x = v[f] == 0.0 ? 0.0 : v[f];
        return std::bit_cast<qint64>(x);
      });
      orden.resize(claves.size());
      std::iota(orden.begin(), orden.end(), 0u);
      std::sort(orden.begin(), orden.end(), [&](quint32 a, quint32 b) {
        if (a == codigoNulo || b == codigoNulo) return a == codigoNulo && b != codigoNulo;
        return std::bit_cast<double>(claves[a]) < std::bit_cast<double>(claves[b]);
      });
      miembros.reserve(claves.size());
      for (quint32 c = 0; c < claves.size(); ++c)
        miembros.emplace_back(c == codigoNulo ? QVariant() : QVariant(std::bit_cast<double>(claves[c])));
      break;
    }
    case MemStorage::Text:
    case MemStorage::Bytes: {
      std::vector<std::string_view> claves;
      if (col.diccionario())
        codificarDiccionario(col, filas, d.FCodigos, claves, primeras, codigoNulo);
      else
        codificarEnAparicion<std::string_view, HashTexto>(col, filas, d.FCodigos, claves, primeras, codigoNulo,
                                                          [&col](qsizetype f) { return col.rawAt(f); });
      std::vector<QString> textos;
      textos.reserve(claves.size());
      for (const std::string_view c : claves) textos.push_back(QString::fromUtf8(c.data(), qsizetype(c.size())));
      QCollator collator(base);
      // Case-insensitive, numeric-aware collation puts "item2" before "item10"; ties fall back to
      // plain QString order, so "abc" and "ABC" keep a fixed order.
      collator.setCaseSensitivity(Qt::CaseInsensitive);
      collator.setNumericMode(true);
      orden.resize(claves.size());
      std::iota(orden.begin(), orden.end(), 0u);
      const auto nulo = [codigoNulo](quint32 a, quint32 b) { return a == codigoNulo && b != codigoNulo; };
      // With many members each collation key is computed once instead of at every comparison.
      if (textos.size() > 2000) {
        // Many members: each text's collation key is made once.
        std::vector<QCollatorSortKey> llaves;
        llaves.reserve(textos.size());
        for (const QString& t : textos) llaves.push_back(collator.sortKey(t));
        std::sort(orden.begin(), orden.end(), [&](quint32 a, quint32 b) {
          if (a == codigoNulo || b == codigoNulo) return nulo(a, b);
          const int c = llaves[a].compare(llaves[b]);
          return c != 0 ? c < 0 : textos[a] < textos[b];
        });
      } else {
        std::sort(orden.begin(), orden.end(), [&](quint32 a, quint32 b) {
          if (a == codigoNulo || b == codigoNulo) return nulo(a, b);
          const int c = collator.compare(textos[a], textos[b]);
          return c != 0 ? c < 0 : textos[a] < textos[b];
        });
      }
      miembros.reserve(claves.size());
      for (quint32 c = 0; c < claves.size(); ++c)
        miembros.emplace_back(c == codigoNulo ? QVariant() : QVariant(textos[c]));
      break;
    }
  }
  // Codes renumbered in the order of the values.
  std::vector<quint32> nuevo(orden.size());
  // Maps appearance code to sorted position: keys [5, 3, null] sort as [2, 1, 0], so null rows get
  // 0, rows with 3 get 1 and rows with 5 get 2.
  for (quint32 i = 0; i < orden.size(); ++i) nuevo[orden[i]] = i;
  // Rows marked kNulo take the null member's code; without nulls no row carries kNulo.
  for (quint32& c : d.FCodigos) c = nuevo[c == kNulo ? codigoNulo : c];
  d.FMiembros.resize(orden.size());
  d.FAparicion.resize(orden.size());
  for (quint32 i = 0; i < orden.size(); ++i) {
    d.FMiembros[i] = std::move(miembros[orden[i]]);
    d.FAparicion[i] = primeras[orden[i]];
  }
  return d;
}

quint32 PivotDimension::codigoDe(const QVariant& valor) const {
  for (quint32 c = 0; c < FMiembros.size(); ++c) {
    const QVariant& m = FMiembros[c];
    if (m.isNull() || valor.isNull()) {
      if (m.isNull() && valor.isNull()) return c;
      continue;
    }
    // Text members compare by text, so a value of another type with the same text matches; other
    // members use QVariant equality. A null value matches only the null member.
    if (m.typeId() == QMetaType::QString ? m.toString() == valor.toString() : m == valor) return c;
  }
  // cardinalidad() is returned when no member matches.
  return cardinalidad();
}

qsizetype PivotDimension::memoria() const {
  // Estimated from reserved capacities; text held inside the member variants is not counted.
  return qsizetype(FCodigos.capacity() * sizeof(quint32) + FAparicion.capacity() * sizeof(quint32) +
                   FMiembros.capacity() * sizeof(QVariant));
}

}  // namespace vd::viewers
