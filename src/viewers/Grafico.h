#pragma once

#include "ConjuntoDeDatos.h"
#include "DefinicionGrafico.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vd::data {
class Process;
class TMemDataSet;
}  // namespace vd::data

namespace vd::viewers {

// A chart (object type 7) without widgets: its row of `grafico` (data source 1, active rows
// only), the definition in its Datos (DefinicionGrafico), and the statement of its dataset
// (Id_conjunto_dato) run as the dataset viewer runs it: the shared parameter record gets an
// empty "Buscar", the table prefix and then the session's variables go into the statement.
//
// What is drawn: one category per result row, named by the category column (a null or
// empty name reads "(sin valor)", a repeated one gets " (2)", " (3)" ...), and one value
// per series and category, a null or a text that is no number counting as 0. Beyond the
// definition's MaximoCategorias the first ones are drawn and a note says how many there
// were; a pie sums the rest into one slice "Otros".
//
// The chart's Parametros are not asked for: the statement runs with the values the session
// and the shared parameter record hold, and a note says so.
class Grafico {
 public:
  struct Serie {
    QString columna;
    QString titulo;
    QString formato;                                                   // NumberFormat pattern
    DefinicionGrafico::Tipo tipo = DefinicionGrafico::Tipo::Columnas;  // Columnas, Lineas or Area
    bool ejeSecundario = false;
    QString color;          // empty: the palette's
    QList<double> valores;  // one per category
  };
  struct Datos {
    QStringList categorias;
    QList<Serie> series;
    QString mensaje;     // set when there is nothing to draw: why, shown instead of the chart
    QStringList avisos;  // notes beside a chart that is drawn
    bool dibujable() const { return mensaje.isEmpty(); }
  };

  Grafico(vd::data::Process& process, const SharedFormRecords& compartidos);

  // The functionalities a permission can grant on a chart.
  static QString Funcionalidades();

  // Loading: the chart's row and its dataset's definition. Raises EDatabaseError; a row that
  // is missing or deleted leaves the chart empty (Existe() false).
  void SetActualId(int id);
  int ActualId() const { return FActualId; }
  bool Existe() const { return FExiste; }
  const QString& Nombre() const { return FNombre; }
  const QString& TextoDefinicion() const { return FTextoDefinicion; }
  const DefinicionGrafico& Definicion() const { return FDefinicion; }
  int IdConjuntoDato() const { return FIdConjuntoDato; }
  // The definition's title, else the chart's name.
  QString Titulo() const;

  // Runs the dataset's statement and builds what is drawn. Errors of the database reach the
  // caller and leave the previous result.
  void Actualizar();
  const Datos& Resultado() const { return FResultado; }

  // What a definition draws of a result.
  static Datos construir(const DefinicionGrafico& definicion, const vd::data::TMemDataSet& filas);

  ConjuntoDeDatos& conjunto() { return FConjunto; }

 private:
  vd::data::Process& FProcess;
  ConjuntoDeDatos FConjunto;
  int FActualId = 0;
  bool FExiste = false;
  QString FNombre;
  QString FTextoDefinicion;
  QString FParametros;
  DefinicionGrafico FDefinicion;
  int FIdConjuntoDato = 0;
  Datos FResultado;
};

}  // namespace vd::viewers
