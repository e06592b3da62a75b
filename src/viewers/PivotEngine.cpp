/*
 * Turns a loaded result into a pivot table whose fields sit in the row, column and data areas, in
 * one of two modes: raw rows, or rows already grouped by the database, where each data field
 * arrives as five sum columns named by columnaAcumulado. Each row or column field's column is
 * coded once into a PivotDimension, cached per column by dimension(). asegurar packs every row's
 * codes into one mixed-radix key per deepest cell and folds the data fields into a
 * PivotAccumulator per cell. construirTotales then builds each axis as a tree and rolls every
 * deepest cell into all its ancestor pairs, and linear flattens the trees into lines by expansion
 * and order. Setters end in reagrupar or relinear; every reader calls asegurar first, which
 * rebuilds only while FAgrupado is false.
 */
#include "PivotEngine.h"

#include "data/TMemDataSet.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>

namespace vd::viewers {

using vd::data::MemColumn;
using vd::data::MemStorage;

namespace {

// Up to this many deepest cells are found through a plain array indexed by the members'
// codes; past it through a hash map.
constexpr quint64 kLimiteDenso = quint64(1) << 22;

// The value of a data column as a number: texts are read as numbers written with ".".
double numero(const MemColumn& c, const qint64* enteros, const double* reales, qsizetype f) {
  // The raw arrays, when the column offers them, avoid a call per row; realAt covers any other
  // storage.
  if (reales) return reales[f];
  if (enteros) return double(enteros[f]);
  return c.realAt(f);
}

}  // namespace

PivotEngine::PivotEngine() = default;
// The members' codes, the largest blocks, go back first: the allocator then keeps their
// memory for the next pivot instead of handing it back to the system.
PivotEngine::~PivotEngine() {
  FDimensiones.clear();
  FHojas = {};
}

void PivotEngine::setDatos(const vd::data::TMemDataSet* datos) {
  FAgrupadoEnServidor = false;
  FDatos = datos;
  FDimensiones.clear();
  FHojas = {};
  // The same fields are bound again so their columns are looked up by name in the new result. The
  // argument is moved out of FCampos and setCampos moves it straight back.
  setCampos(std::move(FCampos));
}

void PivotEngine::setDatosAgrupados(const vd::data::TMemDataSet* datos) {
  FAgrupadoEnServidor = true;
  FDatos = datos;
  FDimensiones.clear();
  FHojas = {};
  setCampos(std::move(FCampos));
}

void PivotEngine::setCampos(std::vector<PivotField> campos) {
  FCampos = std::move(campos);
  // Extras (filters, sort-by-data) stay with their field index. A field whose name the result
  // lacks keeps column -1 and is left out of every area by ordenarCampos.
  FExtras.resize(FCampos.size());
  FColumnas_.assign(FCampos.size(), -1);
  // Resolves a name to a column index by finding the field whose address FindField returned. Gives
  // -1 when the name is not found.
  const auto columna = [this](const QString& nombre) {
    const vd::data::TField* f = FDatos->FindField(nombre);
    for (int c = 0; f && c < FDatos->FieldCount(); ++c)
      if (&FDatos->Field(c) == f) return c;
    return -1;
  };
  // Grouped by the database, a data field is bound to its count; its other sums follow it.
  if (FDatos)
    for (size_t i = 0; i < FCampos.size(); ++i)
      FColumnas_[i] = FAgrupadoEnServidor && FCampos[i].area == PivotArea::Dato
                          ? columna(columnaAcumulado(Acumulado::Cuenta, int(i)))
                          : columna(FCampos[i].campo);
  // Forces the area lists to be rebuilt on the next ordenarCampos.
  FCamposOrdenados = false;
  reagrupar();
}

void PivotEngine::setLocale(const QLocale& locale) {
  FLocale = locale;
  // A new collation reorders text members and so changes their codes. That is why every dimension
  // and the kept deepest cells are dropped.
  FCollator = QCollator(locale);
  FDimensiones.clear();
  FHojas = {};
  reagrupar();
}

QString PivotEngine::columnaAcumulado(Acumulado que, int campo) {
  static const char* const prefijos[] = {"vd_n_", "vd_s_", "vd_q_", "vd_min_", "vd_max_"};
  // The prefix is chosen by the Acumulado value, and pasarFilas reads them in this order as count,
  // sum, squares, minimum, maximum. For example, Acumulado(0) for field 3 gives "vd_n_3".
  return QLatin1String(prefijos[int(que)]) + QString::number(campo);
}

int PivotEngine::indiceDe(const QString& campo) const {
  // Matches case-insensitively and returns the first such field, or -1.
  for (size_t i = 0; i < FCampos.size(); ++i)
    if (FCampos[i].campo.compare(campo, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int PivotEngine::columnaDe(int i) const { return FColumnas_[size_t(i)]; }

// --- changing the fields ---------------------------------------------------------------

void PivotEngine::mover(int campo, PivotArea area, int posicion) {
  PivotField& f = FCampos[size_t(campo)];
  // The others of the old area close the gap; those of the new one make room.
  std::vector<int> destino;
  for (size_t i = 0; i < FCampos.size(); ++i)
    if (int(i) != campo && FCampos[i].area == area) destino.push_back(int(i));
  std::stable_sort(destino.begin(), destino.end(),
                   [this](int a, int b) { return FCampos[size_t(a)].posicion < FCampos[size_t(b)].posicion; });
  // An out-of-range position is clamped, so 7 in an area of three others appends the field at 3
  // and a negative one puts it first.
  posicion = std::clamp(posicion, 0, int(destino.size()));
  destino.insert(destino.begin() + posicion, campo);
  const PivotArea origen = f.area;
  f.area = area;
  for (size_t p = 0; p < destino.size(); ++p) FCampos[size_t(destino[p])].posicion = int(p);
  // Within the same area the field was left out of destino and reinserted, which is a plain
  // reorder.
  if (origen != area) {
    std::vector<int> resto;
    for (size_t i = 0; i < FCampos.size(); ++i)
      if (FCampos[i].area == origen) resto.push_back(int(i));
    std::stable_sort(resto.begin(), resto.end(),
                     [this](int a, int b) { return FCampos[size_t(a)].posicion < FCampos[size_t(b)].posicion; });
    for (size_t p = 0; p < resto.size(); ++p) FCampos[size_t(resto[p])].posicion = int(p);
  }
  // Grouped by the database, a field changing to or from the data area changes columns.
  if (FAgrupadoEnServidor && FDatos) setCampos(std::move(FCampos));
  // Needed on the path that skips setCampos.
  FCamposOrdenados = false;
  reagrupar();
}

void PivotEngine::setVisible(int campo, bool visible) {
  // Hidden fields drop out of the area lists, and their filters stop applying to masks and
  // conditions.
  FCampos[size_t(campo)].visible = visible;
  FCamposOrdenados = false;
  reagrupar();
}

void PivotEngine::setResumen(int campo, PivotResumen resumen) {
  const PivotResumen antes = FCampos[size_t(campo)].resumen;
  FCampos[size_t(campo)].resumen = resumen;
  // The cells keep what the old summary needed; another one may need more.
  if ((necesitaExtremos(resumen) && !necesitaExtremos(antes)) ||
      (necesitaDispersion(resumen) && !necesitaDispersion(antes)))
    reagrupar();
  relinear();
}

void PivotEngine::setOrden(int campo, PivotOrden orden, const QString& porDato) {
  FCampos[size_t(campo)].orden = orden;
  // Kept by name and resolved later in ordenarHijos against the data fields. An empty name means
  // ordering by value or by first appearance.
  FExtras[size_t(campo)].ordenPorDato = porDato;
  relinear();
}

QString PivotEngine::ordenPorDato(int campo) const { return FExtras[size_t(campo)].ordenPorDato; }

void PivotEngine::setTotales(int campo, PivotTotales totales) {
  FCampos[size_t(campo)].totales = totales;
  relinear();
}

// Format and title only change how values are shown, so neither regroups nor lays out again.
void PivotEngine::setFormato(int campo, const QString& formato) { FCampos[size_t(campo)].formato = formato; }
void PivotEngine::setTitulo(int campo, const QString& titulo) { FCampos[size_t(campo)].titulo = titulo; }

void PivotEngine::setTotalesGenerales(bool filas, bool columnas) {
  FTotalFilas = filas;
  FTotalColumnas = columnas;
  relinear();
}

// --- filters -------------------------------------------------------------------------------

std::vector<PivotEngine::Miembro> PivotEngine::miembros(int campo) {
  std::vector<Miembro> lista;
  // Listing members builds the field's dimension even when the field is in no area.
  const int columna = columnaDe(campo);
  if (columna < 0 || !FDatos) return lista;
  const PivotDimension& d = dimension(columna);
  const QList<QVariant>& excluidos = FExtras[size_t(campo)].excluidos;
  // Excluded values the column does not hold get code cardinalidad() and are skipped, so stale
  // exclusions are harmless.
  std::vector<char> fuera(d.cardinalidad(), 0);
  for (const QVariant& v : excluidos)
    if (const quint32 c = d.codigoDe(v); c < d.cardinalidad()) fuera[c] = 1;
  lista.reserve(d.cardinalidad());
  for (quint32 c = 0; c < d.cardinalidad(); ++c) lista.push_back({d.miembro(c), fuera[c] != 0});
  return lista;
}

void PivotEngine::setFiltro(int campo, const QList<QVariant>& excluidos) {
  // Values are stored, not codes; masks turn them into codes on each grouping, so a filter still
  // applies after the dimensions are recoded.
  FExtras[size_t(campo)].excluidos = excluidos;
  reagrupar();
}

QList<QVariant> PivotEngine::filtro(int campo) const { return FExtras[size_t(campo)].excluidos; }

// --- grouping ------------------------------------------------------------------------------

const PivotDimension& PivotEngine::dimension(int columna) {
  // Lazily codes a column on first request, which needs FDatos set. Later calls for the same
  // column reuse that coding.
  auto it = FDimensiones.find(columna);
  if (it == FDimensiones.end())
    it = FDimensiones.emplace(columna, PivotDimension::codificar(*FDatos, columna, FCollator)).first;
  return it->second;
}

void PivotEngine::ordenarCampos() {
  // The lists hold only fields that are visible and bound to a column, ordered by posicion. The
  // stable sort keeps field order when positions tie.
  if (FCamposOrdenados) return;
  const auto de = [this](PivotArea area) {
    std::vector<int> lista;
    for (size_t i = 0; i < FCampos.size(); ++i)
      if (FCampos[i].visible && FCampos[i].area == area && FColumnas_[i] >= 0) lista.push_back(int(i));
    std::stable_sort(lista.begin(), lista.end(),
                     [this](int a, int b) { return FCampos[size_t(a)].posicion < FCampos[size_t(b)].posicion; });
    return lista;
  };
  FFilas.campos = de(PivotArea::Fila);
  FColumnas.campos = de(PivotArea::Columna);
  FDato = de(PivotArea::Dato);
  FCamposOrdenados = true;
}

const std::vector<int>& PivotEngine::camposFila() {
  ordenarCampos();
  return FFilas.campos;
}
const std::vector<int>& PivotEngine::camposColumna() {
  ordenarCampos();
  return FColumnas.campos;
}
const std::vector<int>& PivotEngine::camposDato() {
  ordenarCampos();
  return FDato;
}

// One mask per visible field with excluded members: 1 for the codes it leaves out.
std::vector<std::vector<char>> PivotEngine::mascarasDeFiltro(std::vector<const PivotDimension::Codigos*>& codigos) {
  // The masks and the codes pointers are filled in parallel, so mascaras[m] is read with
  // codigos[m]. The filtered field may sit in any area.
  std::vector<std::vector<char>> mascaras;
  for (size_t i = 0; i < FCampos.size(); ++i) {
    if (!FCampos[i].visible || FColumnas_[i] < 0 || FExtras[i].excluidos.isEmpty()) continue;
    const PivotDimension& d = dimension(FColumnas_[i]);
    std::vector<char> fuera(d.cardinalidad(), 0);
    bool alguno = false;
    for (const QVariant& v : std::as_const(FExtras[i].excluidos))
      if (const quint32 c = d.codigoDe(v); c < d.cardinalidad()) fuera[c] = 1, alguno = true;
    // A filter naming only absent values costs nothing per row.
    if (!alguno) continue;
    mascaras.push_back(std::move(fuera));
    codigos.push_back(&d.codigos());
  }
  return mascaras;
}

void PivotEngine::calcular() { asegurar(); }

void PivotEngine::asegurar() {
  if (FAgrupado) return;
  ordenarCampos();
  FCeldas.clear();
  FIndiceDenso.clear();
  FIndiceDisperso.clear();
  // Node 0 of each axis is the whole axis, the parent of its first level.
  FFilas.nodos.assign(1, Nodo{});
  FColumnas.nodos.assign(1, Nodo{});
  relinear();
  FAgrupado = true;
  // Without data only the two root nodes exist, no cell is made, and valor returns nothing.
  if (!FDatos) return;

  // The dimensions, rows first, and the radix of each in the key of a deepest cell.
  std::vector<const PivotDimension::Codigos*> dims;
  std::vector<quint64> base;
  for (int c : FFilas.campos) dims.push_back(&dimension(FColumnas_[size_t(c)]).codigos());
  for (int c : FColumnas.campos) dims.push_back(&dimension(FColumnas_[size_t(c)]).codigos());
  const size_t nFilas = FFilas.campos.size();
  std::vector<quint64> cards;
  // A column with no rows has cardinality 0; clamping to 1 keeps the radix product from becoming
  // zero.
  for (int c : FFilas.campos) cards.push_back(std::max<quint32>(1, dimension(FColumnas_[size_t(c)]).cardinalidad()));
  for (int c : FColumnas.campos) cards.push_back(std::max<quint32>(1, dimension(FColumnas_[size_t(c)]).cardinalidad()));
  // Row fields are the most significant digits. Example: a row field of 3 members and a column
  // field of 4 give cards {3, 4}, base {4, 1} and producto 12. Row member 2 with column member 1
  // gives key 2*4+1 = 9.
  base.assign(dims.size(), 1);
  quint64 producto = 1;
  for (size_t i = dims.size(); i-- > 0;) {
    base[i] = producto;
    producto *= cards[i];
  }
  quint64 productoColumnas = 1;
  // With the example key 9 and productoColumnas 4, construirTotales splits it into row part 9/4 =
  // 2 and column part 9%4 = 1.
  for (size_t i = nFilas; i < dims.size(); ++i) productoColumnas *= cards[i];

  std::vector<const PivotDimension::Codigos*> codigosFiltro;
  const std::vector<std::vector<char>> mascaras = mascarasDeFiltro(codigosFiltro);

  // The dimensions' columns in key order, and what else decides the deepest cells.
  std::vector<int> columnasClave;
  for (const auto* e : {&FFilas, &FColumnas})
    for (int c : e->campos) columnasClave.push_back(FColumnas_[size_t(c)]);
  // The signature holds what deepest cells depend on besides the key's dimensions: each data
  // column with the needs of its summary, then every active filter with its values. Any difference
  // forces a new pass over the rows.
  QByteArray firma;
  for (int d : FDato)
    firma += QByteArray::number(FColumnas_[size_t(d)]) + ':' +
             QByteArray::number(int(necesitaExtremos(FCampos[size_t(d)].resumen))) +
             QByteArray::number(int(necesitaDispersion(FCampos[size_t(d)].resumen))) + ';';
  firma += '|';
  for (size_t i = 0; i < FCampos.size(); ++i)
    if (FCampos[i].visible && FColumnas_[i] >= 0 && !FExtras[i].excluidos.isEmpty()) {
      firma += QByteArray::number(FColumnas_[i]) + '=';
      for (const QVariant& v : std::as_const(FExtras[i].excluidos)) firma += v.toString().toUtf8() + '\x1f';
      firma += ';';
    }

  // The deepest cells: those of the last pass under new keys, or a pass over the rows.
  if (!reusarHojas(columnasClave, cards, base, firma)) {
    FHojas = {};
    pasarFilas(dims, base, producto, mascaras, codigosFiltro, FHojas.claves, FHojas.hojas);
    FHojas.columnas = columnasClave;
    FHojas.cards = cards;
    FHojas.firma = firma;
    FHojas.validas = true;
  }
  construirTotales(productoColumnas, FHojas.claves, FHojas.hojas);
  // Large sets of deepest cells are dropped once the totals are built, so the next grouping passes
  // over the rows again.
  if (FHojas.hojas.size() * sizeof(PivotAccumulator) > kMaximoHojasGuardadas) FHojas = {};
}

// One pass over the rows into the deepest cells.
void PivotEngine::pasarFilas(const std::vector<const PivotDimension::Codigos*>& dims, const std::vector<quint64>& base,
                             quint64 producto, const std::vector<std::vector<char>>& mascaras,
                             const std::vector<const PivotDimension::Codigos*>& codigosFiltro,
                             std::vector<quint64>& clavesSalida, std::vector<PivotAccumulator>& hojasSalida) {
  // Local vectors, handed over at the end: the loop keeps their ends in registers.
  std::vector<quint64> claves;
  std::vector<PivotAccumulator> hojas;
  // The data columns and what their summaries need.
  const size_t nDatos = FDato.size();
  struct ColumnaDato {
    const MemColumn* columna;
    const qint64* enteros;
    const double* reales;
    bool extremos;
    bool dispersion;
  };
  std::vector<ColumnaDato> datos;
  // Each data column's first non-null value becomes its shift, passed both to agregar and later to
  // valor. In grouped mode it stays 0, matching the database's squares taken around 0.
  FDesplazamientos.assign(nDatos, 0.0);
  const qsizetype filas = FDatos->RecordCount();
  // In grouped mode datos stays empty; the sums columns below are used instead.
  for (size_t d = 0; d < nDatos && !FAgrupadoEnServidor; ++d) {
    const MemColumn& col = FDatos->Column(FColumnas_[size_t(FDato[d])]);
    const PivotResumen r = FCampos[size_t(FDato[d])].resumen;
    datos.push_back({&col, col.intData(), col.realData(), necesitaExtremos(r), necesitaDispersion(r)});
    for (qsizetype f = 0; f < filas; ++f)
      if (!col.isNull(f)) {
        FDesplazamientos[d] = numero(col, col.intData(), col.realData(), f);
        break;
      }
  }
  // The database's sums of each group, for the field's five columns (squares around 0).
  std::vector<std::array<const MemColumn*, 5>> sumas;
  for (size_t d = 0; d < nDatos && FAgrupadoEnServidor; ++d) {
    std::array<const MemColumn*, 5> cs{};
    for (int k = 0; k < 5; ++k) {
      // A sum column missing from the result stays null and is read as its default in leer.
      const vd::data::TField* f = FDatos->FindField(columnaAcumulado(Acumulado(k), FDato[d]));
      for (int c = 0; f && c < FDatos->FieldCount(); ++c)
        if (&FDatos->Field(c) == f) cs[size_t(k)] = &FDatos->Column(c);
    }
    sumas.push_back(cs);
  }

  // Deepest cells are numbered in the order their keys first appear. A dense slot or a map entry
  // holds that number, and hojas keeps nDatos accumulators per cell back to back: with 2 data
  // fields, cell 3 uses hojas[6] and hojas[7].
  std::vector<qint32> denso;
  std::unordered_map<quint64, qint32> disperso;
  // The dense array needs one qint32 per possible key, hence the limit.
  const bool usaDenso = producto <= kLimiteDenso;
  if (usaDenso) denso.assign(size_t(producto), -1);
  const size_t nDims = dims.size();
  for (qsizetype f = 0; f < filas; ++f) {
    bool fuera = false;
    // A row is dropped as soon as one filtered field marks its code.
    for (size_t m = 0; m < mascaras.size() && !fuera; ++m) fuera = mascaras[m][(*codigosFiltro[m])[size_t(f)]];
    if (fuera) continue;
    quint64 clave = 0;
    for (size_t i = 0; i < nDims; ++i) clave += quint64((*dims[i])[size_t(f)]) * base[i];
    qint32 celda;
    if (usaDenso) {
      qint32& ranura = denso[size_t(clave)];
      if (ranura < 0) {
        ranura = qint32(claves.size());
        claves.push_back(clave);
        hojas.resize(hojas.size() + nDatos);
      }
      celda = ranura;
    } else {
      auto [it, nueva] = disperso.try_emplace(clave, qint32(claves.size()));
      if (nueva) {
        claves.push_back(clave);
        hojas.resize(hojas.size() + nDatos);
      }
      celda = it->second;
    }
    PivotAccumulator* acc = hojas.data() + size_t(celda) * nDatos;
    if (FAgrupadoEnServidor) {
      for (size_t d = 0; d < nDatos; ++d) {
        const auto& cs = sumas[d];
        // A null count, sum or square reads as 0. A null extreme keeps the fresh accumulator's own
        // minimum or maximum, so merging it changes nothing.
        const auto leer = [f](const MemColumn* c, double porOmision) {
          return c && !c->isNull(f) ? c->realAt(f) : porOmision;
        };
        PivotAccumulator grupo;
        grupo.n = qint64(leer(cs[0], 0));
        grupo.suma = leer(cs[1], 0);
        grupo.cuadrados = leer(cs[2], 0);
        grupo.minimo = leer(cs[3], grupo.minimo);
        grupo.maximo = leer(cs[4], grupo.maximo);
        // Rows with the same key are merged, so one deepest cell may gather several database
        // groups.
        acc[d].unir(grupo);
      }
      continue;
    }
    for (size_t d = 0; d < nDatos; ++d) {
      const ColumnaDato& cd = datos[d];
      // Nulls are skipped, so they add nothing to the count or to any other sum.
      if (cd.columna->isNull(f)) continue;
      acc[d].agregar(numero(*cd.columna, cd.enteros, cd.reales, f), FDesplazamientos[d], cd.extremos, cd.dispersion);
    }
  }
  clavesSalida = std::move(claves);
  hojasSalida = std::move(hojas);
}

// Moving a field between the rows and the columns groups by the same dimensions: the cells
// of the last pass (kept while they are small) only take new keys.
bool PivotEngine::reusarHojas(const std::vector<int>& columnas, const std::vector<quint64>& cards,
                              const std::vector<quint64>& base, const QByteArray& firma) {
  // Reuse needs the same signature and the same number of key dimensions; the order of the
  // dimensions may differ.
  if (!FHojas.validas || FHojas.firma != firma || FHojas.columnas.size() != columnas.size()) return false;
  // Where each of the new key's dimensions stood in the old one.
  std::vector<size_t> antes(columnas.size());
  std::vector<bool> usada(columnas.size(), false);
  for (size_t i = 0; i < columnas.size(); ++i) {
    size_t j = 0;
    while (j < columnas.size() && (usada[j] || FHojas.columnas[j] != columnas[i])) ++j;
    if (j == columnas.size()) return false;
    usada[j] = true;
    antes[i] = j;
  }
  std::vector<quint64> baseAnterior(columnas.size(), 1);
  for (size_t i = columnas.size(), producto = 1; i-- > 0;) {
    baseAnterior[i] = producto;
    producto *= FHojas.cards[i];
  }
  // Each old digit is decoded with the old radixes and re-encoded at its new place. Example: old
  // [A, B] with cards {3, 4}, key 9 = A2 B1; new [B, A] with base {3, 1} gives 1*3 + 2 = 5.
  for (quint64& clave : FHojas.claves) {
    quint64 nueva = 0;
    for (size_t i = 0; i < columnas.size(); ++i)
      nueva += (clave / baseAnterior[antes[i]] % FHojas.cards[antes[i]]) * base[i];
    clave = nueva;
  }
  FHojas.columnas = columnas;
  FHojas.cards = cards;
  return true;
}

void PivotEngine::construirTotales(quint64 productoColumnas, const std::vector<quint64>& claves,
                                   const std::vector<PivotAccumulator>& hojas) {
  const size_t nDatos = FDato.size();
  // The axes' members from the keys of the deepest cells.
  std::vector<quint64> partesFila(claves.size()), partesColumna(claves.size());
  for (size_t i = 0; i < claves.size(); ++i) {
    partesFila[i] = claves[i] / productoColumnas;
    partesColumna[i] = claves[i] % productoColumnas;
  }
  std::vector<int> hojaFila, hojaColumna;
  construirEje(FFilas, partesFila, hojaFila);
  construirEje(FColumnas, partesColumna, hojaColumna);

  // Every level's cells: each deepest cell goes into the totals of its members' ancestors.
  const quint64 nodosColumna = FColumnas.nodos.size();
  const quint64 pares = quint64(FFilas.nodos.size()) * nodosColumna;
  const bool indiceDenso = pares <= kLimiteDenso;
  // Every (row node, column node) pair has a dense slot when the pairs are few enough; otherwise a
  // map is used. Cells take max(1, nDatos) accumulators, so a pivot without data fields still gets
  // cells.
  if (indiceDenso) FIndiceDenso.assign(size_t(pares), -1);
  const auto ubicar = [&](int nf, int nc) -> PivotAccumulator* {
    const quint64 clave = quint64(nf) * nodosColumna + quint64(nc);
    qint32 celda;
    if (indiceDenso) {
      qint32& ranura = FIndiceDenso[size_t(clave)];
      if (ranura < 0) {
        ranura = qint32(FCeldas.size() / std::max<size_t>(1, nDatos));
        FCeldas.resize(FCeldas.size() + std::max<size_t>(1, nDatos));
      }
      celda = ranura;
    } else {
      auto [it, nueva] = FIndiceDisperso.try_emplace(clave, qint32(FCeldas.size() / std::max<size_t>(1, nDatos)));
      if (nueva) FCeldas.resize(FCeldas.size() + std::max<size_t>(1, nDatos));
      celda = it->second;
    }
    return FCeldas.data() + size_t(celda) * std::max<size_t>(1, nDatos);
  };
  std::vector<int> cadenaColumna;
  for (size_t h = 0; h < claves.size(); ++h) {
    const PivotAccumulator* origen = hojas.data() + h * nDatos;
    cadenaColumna.clear();
    for (int nc = hojaColumna[h]; nc >= 0; nc = FColumnas.nodos[size_t(nc)].padre) cadenaColumna.push_back(nc);
    // Each deepest cell is merged into every pair of its row and column ancestors, roots included.
    // A cell two levels deep in the rows and one deep in the columns updates 3*2 = 6 cells.
    for (int nf = hojaFila[h]; nf >= 0; nf = FFilas.nodos[size_t(nf)].padre)
      for (int nc : cadenaColumna) {
        PivotAccumulator* destino = ubicar(nf, nc);
        for (size_t d = 0; d < nDatos; ++d) destino[d].unir(origen[d]);
      }
  }
  // The grand total cell then exists, so celda(0, 0) is found even when every row was filtered
  // out.
  if (claves.empty()) ubicar(0, 0);  // the grand total of nothing: an empty cell
}

// The members of an axis as a tree (node 0 the whole axis), built from the axis part of the
// deepest cells' keys; hojas gives each deepest cell its node.
void PivotEngine::construirEje(DatosEje& e, const std::vector<quint64>& partes, std::vector<int>& hojas) {
  e.nodos.assign(1, Nodo{});
  const size_t niveles = e.campos.size();
  hojas.assign(partes.size(), 0);
  if (niveles == 0) return;
  std::vector<quint64> cards(niveles);
  for (size_t i = 0; i < niveles; ++i)
    cards[i] = std::max<quint32>(1, dimension(FColumnas_[size_t(e.campos[i])]).cardinalidad());
  std::vector<quint64> unicas(partes);
  // Sorted keys group by the first level, then the next, so sibling nodes are created in code
  // order, which is value order.
  std::sort(unicas.begin(), unicas.end());
  unicas.erase(std::unique(unicas.begin(), unicas.end()), unicas.end());
  std::vector<int> nodoDe(unicas.size());
  std::vector<quint32> codigos(niveles), previos(niveles);
  std::vector<int> camino(niveles + 1, 0);
  bool primero = true;
  for (size_t u = 0; u < unicas.size(); ++u) {
    quint64 resto = unicas[u];
    for (size_t i = niveles; i-- > 0;) {
      codigos[i] = quint32(resto % cards[i]);
      resto /= cards[i];
    }
    // The first level whose member differs from the previous key's starts new nodes.
    size_t desde = 0;
    if (!primero)
      while (desde < niveles && codigos[desde] == previos[desde]) ++desde;
    for (size_t i = desde; i < niveles; ++i) {
      Nodo n;
      n.padre = camino[i];
      n.nivel = int(i) + 1;
      n.codigo = codigos[i];
      const int id = int(e.nodos.size());
      e.nodos.push_back(std::move(n));
      e.nodos[size_t(camino[i])].hijos.push_back(id);
      // camino[i] is the newest node at depth i, the parent for depth i+1.
      camino[i + 1] = id;
    }
    nodoDe[u] = camino[niveles];
    previos = codigos;
    primero = false;
  }
  for (size_t h = 0; h < partes.size(); ++h)
    hojas[h] = nodoDe[size_t(std::lower_bound(unicas.begin(), unicas.end(), partes[h]) - unicas.begin())];
  for (size_t i = 1; i < e.nodos.size(); ++i)
    if (!e.nodos[i].hijos.empty()) e.nodos[i].expandido = e.abiertos.contains(ruta(e, int(i)));
}

QByteArray PivotEngine::ruta(const DatosEje& e, int nodo) const {
  QByteArray r;
  for (int n = nodo; n > 0; n = e.nodos[size_t(n)].padre) {
    const Nodo& x = e.nodos[size_t(n)];
    // Paths use column and code, not node ids, which change on every build. Example: code 2 of
    // column 4 with child code 0 of column 7 gives "4:2/7:0/".
    r.prepend(QByteArray::number(FColumnas_[size_t(e.campos[size_t(x.nivel - 1)])]) + ':' +
              QByteArray::number(x.codigo) + '/');
  }
  return r;
}

int PivotEngine::celda(int nodoFila, int nodoColumna) const {
  const quint64 clave = quint64(nodoFila) * quint64(FColumnas.nodos.size()) + quint64(nodoColumna);
  // An empty dense index means the map was used, since asegurar clears both and the dense one
  // always has the root pair when chosen. -1 means no row fell under that pair.
  if (!FIndiceDenso.empty()) return clave < FIndiceDenso.size() ? FIndiceDenso[size_t(clave)] : -1;
  const auto it = FIndiceDisperso.find(clave);
  return it == FIndiceDisperso.end() ? -1 : it->second;
}

std::optional<double> PivotEngine::valor(int nodoFila, int nodoColumna, int dato) {
  asegurar();
  // Nothing is returned for an unknown data field or a pair without rows.
  if (dato < 0 || size_t(dato) >= FDato.size()) return std::nullopt;
  const int c = celda(nodoFila, nodoColumna);
  if (c < 0) return std::nullopt;
  const PivotAccumulator& a = FCeldas[size_t(c) * FDato.size() + size_t(dato)];
  const PivotResumen r = FCampos[size_t(FDato[size_t(dato)])].resumen;
  return a.valor(r, FDesplazamientos[size_t(dato)]);
}

// --- laying out ----------------------------------------------------------------------------

int PivotEngine::profundidad(Eje cual) {
  asegurar();
  return int(eje(cual).campos.size());
}

QVariant PivotEngine::miembro(Eje cual, int nodo) {
  asegurar();
  DatosEje& e = eje(cual);
  // The root and out-of-range nodes have no member.
  if (nodo <= 0 || size_t(nodo) >= e.nodos.size()) return QVariant();
  const Nodo& n = e.nodos[size_t(nodo)];
  return dimension(FColumnas_[size_t(e.campos[size_t(n.nivel - 1)])]).miembro(n.codigo);
}

int PivotEngine::nivel(Eje cual, int nodo) {
  asegurar();
  return eje(cual).nodos[size_t(nodo)].nivel;
}

int PivotEngine::padre(Eje cual, int nodo) {
  asegurar();
  return eje(cual).nodos[size_t(nodo)].padre;
}

bool PivotEngine::tieneHijos(Eje cual, int nodo) {
  asegurar();
  return nodo > 0 && !eje(cual).nodos[size_t(nodo)].hijos.empty();
}

bool PivotEngine::expandido(Eje cual, int nodo) {
  asegurar();
  return eje(cual).nodos[size_t(nodo)].expandido;
}

void PivotEngine::expandir(Eje cual, int nodo, bool abrir) {
  asegurar();
  DatosEje& e = eje(cual);
  // Only nodes with children open. The path is saved in abiertos so construirEje restores it after
  // regrouping, and the lines are laid out again on the next call to lineas.
  if (!tieneHijos(cual, nodo)) return;
  e.nodos[size_t(nodo)].expandido = abrir;
  if (abrir)
    e.abiertos.insert(ruta(e, nodo));
  else
    e.abiertos.remove(ruta(e, nodo));
  e.lineasValidas = false;
}

void PivotEngine::expandirNivel(Eje cual, int nivel, bool abrir) {
  asegurar();
  DatosEje& e = eje(cual);
  for (size_t i = 1; i < e.nodos.size(); ++i)
    if (e.nodos[i].nivel == nivel && !e.nodos[i].hijos.empty()) expandir(cual, int(i), abrir);
}

void PivotEngine::expandirTodo(bool abrir) {
  asegurar();
  for (Eje cual : {Eje::Filas, Eje::Columnas}) {
    DatosEje& e = eje(cual);
    // Closing drops every saved path, including those of nodes not built now.
    if (!abrir) e.abiertos.clear();
    for (size_t i = 1; i < e.nodos.size(); ++i)
      if (!e.nodos[i].hijos.empty()) {
        e.nodos[i].expandido = abrir;
        if (abrir) e.abiertos.insert(ruta(e, int(i)));
      }
    e.lineasValidas = false;
  }
}

const std::vector<PivotEngine::Linea>& PivotEngine::lineas(Eje cual) {
  asegurar();
  DatosEje& e = eje(cual);
  // Lines are laid out only when asked for after a change.
  if (!e.lineasValidas) linear(e, cual);
  return e.lineas;
}

// Members in their field's order: by value (ascending or descending), as they first came in
// the result (no order), or by a data field's total when the field says so.
void PivotEngine::ordenarHijos(DatosEje& e, Eje cual, std::vector<int>& hijos, int nivel) {
  const int campo = e.campos[size_t(nivel - 1)];
  const PivotField& f = FCampos[size_t(campo)];
  const bool descendente = f.orden == PivotOrden::Descendente;
  int dato = -1;
  // If several data fields match the name, the last one wins.
  if (!FExtras[size_t(campo)].ordenPorDato.isEmpty())
    for (size_t d = 0; d < FDato.size(); ++d)
      if (FCampos[size_t(FDato[d])].campo.compare(FExtras[size_t(campo)].ordenPorDato, Qt::CaseInsensitive) == 0)
        dato = int(d);
  if (dato >= 0) {
    std::vector<std::pair<std::optional<double>, int>> claves;
    // A member's key is its total against the other axis's root, i.e. its row or column total.
    for (int h : hijos) claves.emplace_back(cual == Eje::Filas ? valor(h, 0, dato) : valor(0, h, dato), h);
    std::stable_sort(claves.begin(), claves.end(), [descendente](const auto& a, const auto& b) {
      // Members without a value go last in both directions.
      if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();  // empty ones last
      return descendente ? *a.first > *b.first : *a.first < *b.first;
    });
    for (size_t i = 0; i < hijos.size(); ++i) hijos[i] = claves[i].second;
    return;
  }
  if (f.orden == PivotOrden::Ninguno) {
    // Members then follow the row where they first appear in the result.
    const PivotDimension& d = dimension(FColumnas_[size_t(campo)]);
    std::sort(hijos.begin(), hijos.end(), [&](int a, int b) {
      return d.aparicion(e.nodos[size_t(a)].codigo) < d.aparicion(e.nodos[size_t(b)].codigo);
    });
    return;
  }
  // The tree holds them by value already.
  if (descendente) std::reverse(hijos.begin(), hijos.end());
}

void PivotEngine::linear(DatosEje& e, Eje cual) {
  e.lineas.clear();
  const bool granTotal = cual == Eje::Filas ? FTotalFilas : FTotalColumnas;
  if (e.campos.empty()) {
    // With no fields on the axis there is a single grand total line, whatever the flag says.
    e.lineas.push_back({0, 0, Linea::Tipo::GranTotal});
    e.lineasValidas = true;
    return;
  }
  const auto visitar = [&](auto&& self, int nodo) -> void {
    const Nodo& n = e.nodos[size_t(nodo)];
    // Collapsed nodes and nodes of the deepest level take one line. Expanded nodes list their
    // sorted children, then their total line unless their field's totales is Ninguno.
    if (!n.expandido || n.hijos.empty()) {
      e.lineas.push_back({nodo, n.nivel, Linea::Tipo::Miembro});
      return;
    }
    std::vector<int> hijos = n.hijos;
    ordenarHijos(e, cual, hijos, n.nivel + 1);
    for (int h : hijos) self(self, h);
    if (FCampos[size_t(e.campos[size_t(n.nivel - 1)])].totales != PivotTotales::Ninguno)
      e.lineas.push_back({nodo, n.nivel, Linea::Tipo::Total});
  };
  std::vector<int> primeros = e.nodos[0].hijos;
  // The root itself is never a line; its children are always shown.
  ordenarHijos(e, cual, primeros, 1);
  for (int h : primeros) visitar(visitar, h);
  if (granTotal) e.lineas.push_back({0, 0, Linea::Tipo::GranTotal});
  e.lineasValidas = true;
}

// --- the rows behind a cell ------------------------------------------------------------------

std::vector<qsizetype> PivotEngine::filasDe(int nodoFila, int nodoColumna) {
  asegurar();
  std::vector<qsizetype> filas;
  if (!FDatos) return filas;
  std::vector<const PivotDimension::Codigos*> codigos;
  std::vector<quint32> buscados;
  for (auto [e, nodo] : {std::pair{&FFilas, nodoFila}, std::pair{&FColumnas, nodoColumna}})
    for (int n = nodo; n > 0; n = e->nodos[size_t(n)].padre) {
      const Nodo& x = e->nodos[size_t(n)];
      codigos.push_back(&dimension(FColumnas_[size_t(e->campos[size_t(x.nivel - 1)])]).codigos());
      buscados.push_back(x.codigo);
    }
  std::vector<const PivotDimension::Codigos*> codigosFiltro;
  const std::vector<std::vector<char>> mascaras = mascarasDeFiltro(codigosFiltro);
  const qsizetype total = FDatos->RecordCount();
  for (qsizetype f = 0; f < total; ++f) {
    bool entra = true;
    for (size_t i = 0; i < codigos.size() && entra; ++i) entra = (*codigos[i])[size_t(f)] == buscados[i];
    // Rows excluded by a filter are left out, as in the grouping pass.
    for (size_t m = 0; m < mascaras.size() && entra; ++m) entra = !mascaras[m][(*codigosFiltro[m])[size_t(f)]];
    if (entra) filas.push_back(f);
  }
  return filas;
}

std::vector<PivotEngine::Condicion> PivotEngine::condicionesDe(int nodoFila, int nodoColumna) {
  asegurar();
  std::vector<Condicion> condiciones;
  for (auto [e, cual, nodo] :
       {std::tuple{&FFilas, Eje::Filas, nodoFila}, std::tuple{&FColumnas, Eje::Columnas, nodoColumna}})
    for (int n = nodo; n > 0; n = e->nodos[size_t(n)].padre)
      condiciones.push_back(
          {FCampos[size_t(e->campos[size_t(e->nodos[size_t(n)].nivel - 1)])].campo, miembro(cual, n), {}});
  for (size_t i = 0; i < FCampos.size(); ++i)
    if (FCampos[i].visible && FColumnas_[i] >= 0 && !FExtras[i].excluidos.isEmpty())
      condiciones.push_back({FCampos[i].campo, QVariant(), FExtras[i].excluidos});
  return condiciones;
}

qsizetype PivotEngine::memoria() const {
  qsizetype bytes = qsizetype(FCeldas.capacity() * sizeof(PivotAccumulator) + FIndiceDenso.capacity() * sizeof(qint32) +
                              FIndiceDisperso.size() * (sizeof(quint64) + sizeof(qint32) + 2 * sizeof(void*)));
  for (const auto& [columna, d] : FDimensiones) bytes += d.memoria();
  for (const DatosEje* e : {&FFilas, &FColumnas}) {
    bytes += qsizetype(e->nodos.capacity() * sizeof(Nodo) + e->lineas.capacity() * sizeof(Linea));
    for (const Nodo& n : e->nodos) bytes += qsizetype(n.hijos.capacity() * sizeof(int));
  }
  return bytes;
}

}  // namespace vd::viewers
