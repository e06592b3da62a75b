#pragma once

#include "PivotAccumulator.h"
#include "PivotDimension.h"
#include "PivotField.h"

#include <QByteArray>
#include <QCollator>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vd::data {
class TMemDataSet;
}

namespace vd::viewers {

// The pivot of a cube over an in-memory result, without widgets. Fields sit in the row,
// column, filter and data areas; the engine groups the rows by the members of the row and
// column fields, keeps every level's cells (the grand totals and each member's total) and
// lays the axes out as lines as they show with the members that are expanded.
//
// Each column used as a dimension is read once into codes (PivotDimension); grouping walks
// the codes into the deepest cells in one pass and builds the totals from those cells, so
// moving a field or changing a filter regroups without reading the result again, and
// expanding or sorting only lays the lines out again.
class PivotEngine {
 public:
  enum class Eje { Filas, Columnas };
  struct Linea {
    enum class Tipo { Miembro, Total, GranTotal };
    int nodo = 0;   // the member (node 0 is the whole axis)
    int nivel = 0;  // 1 for the first field's members; 0 for the grand total
    Tipo tipo = Tipo::Miembro;
  };
  struct Miembro {
    QVariant valor;
    bool excluido = false;
  };

  PivotEngine();
  ~PivotEngine();

  // A new result: the codes of the old one are dropped and the fields are bound to the new
  // columns by name; a field whose column is missing takes no part.
  void setDatos(const vd::data::TMemDataSet* datos);
  // A result grouped by the database instead of the rows themselves: one row per group,
  // the dimensions under their own names and, for the field i in the data area, the columns
  // named by columnaAcumulado (values, sum, sum of squares, minimum, maximum).
  void setDatosAgrupados(const vd::data::TMemDataSet* datos);
  bool agrupadoEnServidor() const { return FAgrupadoEnServidor; }
  enum class Acumulado { Cuenta, Suma, Cuadrados, Minimo, Maximo };
  static QString columnaAcumulado(Acumulado que, int campo);
  const vd::data::TMemDataSet* datos() const { return FDatos; }
  // The language whose collation orders text members.
  void setLocale(const QLocale& locale);
  const QLocale& locale() const { return FLocale; }

  void setCampos(std::vector<PivotField> campos);
  const std::vector<PivotField>& campos() const { return FCampos; }
  const PivotField& campo(int i) const { return FCampos[size_t(i)]; }
  int indiceDe(const QString& campo) const;  // -1 when no field is bound to it
  int columnaDe(int i) const;                // the result's column of a field, -1 when missing

  // Changing the fields. Each call says what it invalidates: grouping again, or only laying out.
  void mover(int campo, PivotArea area, int posicion);
  void setVisible(int campo, bool visible);
  void setResumen(int campo, PivotResumen resumen);
  void setOrden(int campo, PivotOrden orden, const QString& porDato = QString());
  QString ordenPorDato(int campo) const;
  void setTotales(int campo, PivotTotales totales);
  void setFormato(int campo, const QString& formato);
  void setTitulo(int campo, const QString& titulo);
  void setTotalesGenerales(bool filas, bool columnas);
  bool totalGeneralFilas() const { return FTotalFilas; }
  bool totalGeneralColumnas() const { return FTotalColumnas; }

  // Filters by member, on a field of any area (a hidden field filters nothing).
  std::vector<Miembro> miembros(int campo);
  void setFiltro(int campo, const QList<QVariant>& excluidos);
  QList<QVariant> filtro(int campo) const;

  // The fields taking part, in their order within each area.
  const std::vector<int>& camposFila();
  const std::vector<int>& camposColumna();
  const std::vector<int>& camposDato();

  const std::vector<Linea>& lineas(Eje eje);
  int profundidad(Eje eje);  // the number of fields of the axis
  QVariant miembro(Eje eje, int nodo);
  int nivel(Eje eje, int nodo);
  int padre(Eje eje, int nodo);
  bool tieneHijos(Eje eje, int nodo);
  bool expandido(Eje eje, int nodo);
  void expandir(Eje eje, int nodo, bool abrir);
  void expandirNivel(Eje eje, int nivel, bool abrir);  // every member of that level
  void expandirTodo(bool abrir);

  // The summary of data field `dato` (an index into camposDato) for two members; none for an
  // empty cell.
  std::optional<double> valor(int nodoFila, int nodoColumna, int dato);
  // The result's rows summarised in a cell, in their order.
  std::vector<qsizetype> filasDe(int nodoFila, int nodoColumna);
  // What picks those rows out of the source: each member on the cell's way (its field and
  // value), and each filter's excluded values.
  struct Condicion {
    QString campo;
    QVariant valor;             // the member; for a filter, unused
    QList<QVariant> excluidos;  // a filter's values left out
  };
  std::vector<Condicion> condicionesDe(int nodoFila, int nodoColumna);

  // Grouping happens on the first question after a change; this does it now.
  void calcular();
  // Bytes the engine holds beyond the result: codes, cells and axes.
  qsizetype memoria() const;

 private:
  struct Nodo {
    int padre = -1;
    int nivel = 0;
    quint32 codigo = 0;
    std::vector<int> hijos;
    bool expandido = false;
  };
  struct DatosEje {
    std::vector<int> campos;
    std::vector<Nodo> nodos;
    std::vector<Linea> lineas;
    bool lineasValidas = false;
    QSet<QByteArray> abiertos;  // the paths of the expanded members, kept across regrouping
  };
  struct Extra {
    QList<QVariant> excluidos;
    QString ordenPorDato;
  };

  DatosEje& eje(Eje e) { return e == Eje::Filas ? FFilas : FColumnas; }
  const PivotDimension& dimension(int columna);
  void reagrupar() { FAgrupado = false; }
  void relinear() { FFilas.lineasValidas = FColumnas.lineasValidas = false; }
  void asegurar();
  void ordenarCampos();
  void construirEje(DatosEje& e, const std::vector<quint64>& partes, std::vector<int>& hojas);
  void linear(DatosEje& e, Eje cual);
  void ordenarHijos(DatosEje& e, Eje cual, std::vector<int>& hijos, int nivel);
  QByteArray ruta(const DatosEje& e, int nodo) const;
  int celda(int nodoFila, int nodoColumna) const;
  std::vector<std::vector<char>> mascarasDeFiltro(std::vector<const PivotDimension::Codigos*>& codigos);
  void pasarFilas(const std::vector<const PivotDimension::Codigos*>& dims, const std::vector<quint64>& base,
                  quint64 producto, const std::vector<std::vector<char>>& mascaras,
                  const std::vector<const PivotDimension::Codigos*>& codigosFiltro, std::vector<quint64>& claves,
                  std::vector<PivotAccumulator>& hojas);
  bool reusarHojas(const std::vector<int>& columnas, const std::vector<quint64>& cards,
                   const std::vector<quint64>& base, const QByteArray& firma);
  void construirTotales(quint64 productoColumnas, const std::vector<quint64>& claves,
                        const std::vector<PivotAccumulator>& hojas);

  // The deepest cells of the last pass over the rows (up to kMaximoHojasGuardadas bytes).
  static constexpr size_t kMaximoHojasGuardadas = size_t(16) << 20;
  struct HojasGuardadas {
    bool validas = false;
    std::vector<int> columnas;  // the dimensions in key order
    std::vector<quint64> cards;
    QByteArray firma;  // the data fields and filters they were made with
    std::vector<quint64> claves;
    std::vector<PivotAccumulator> hojas;
  };
  HojasGuardadas FHojas;

  const vd::data::TMemDataSet* FDatos = nullptr;
  bool FAgrupadoEnServidor = false;
  std::vector<PivotField> FCampos;
  std::vector<int> FColumnas_;  // column of each field
  std::vector<Extra> FExtras;
  std::unordered_map<int, PivotDimension> FDimensiones;
  QCollator FCollator;
  QLocale FLocale;
  bool FTotalFilas = true;
  bool FTotalColumnas = true;

  bool FAgrupado = false;
  bool FCamposOrdenados = false;
  std::vector<int> FDato;
  DatosEje FFilas, FColumnas;
  std::vector<double> FDesplazamientos;   // per data field
  std::vector<PivotAccumulator> FCeldas;  // cell * data fields + dato
  std::vector<qint32> FIndiceDenso;       // row node * column nodes + column node -> cell
  std::unordered_map<quint64, qint32> FIndiceDisperso;
};

}  // namespace vd::viewers
