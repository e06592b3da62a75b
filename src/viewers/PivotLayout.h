#pragma once

#include "NumberFormat.h"
#include "PivotEngine.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace vd::viewers {

// The pivot as a table of texts, as the viewer paints it and the exports write it: row
// headers (one column per row field), column headers (one row per column field, and one more
// naming the data fields when there are several), and the cells, one column per column line
// and data field.
class PivotLayout {
 public:
  using Eje = PivotEngine::Eje;
  using Tipo = PivotEngine::Linea::Tipo;

  // What stands in a header cell: a member, a member's total or the grand total, and over how
  // many levels it reaches (a collapsed member and a total cover the deeper levels too).
  struct Encabezado {
    QString texto;
    int nodo = 0;
    Tipo tipo = Tipo::Miembro;
    int nivel = 0;          // the level the header belongs to, from 1; 0 for the grand total
    int alcance = 1;        // levels covered from this one
    bool cubierto = false;  // this level is covered by a header of an upper level
    bool expandible = false;
    bool expandido = false;
  };

  PivotLayout(PivotEngine& engine, const QLocale& locale);

  PivotEngine& engine() { return FEngine; }
  const QLocale& locale() const { return FLocale; }

  int filas();           // row lines
  int columnas();        // column lines x data fields (at least one of each)
  int nivelesFila();     // header columns: the row fields, at least one
  int nivelesColumna();  // header rows: the column fields (at least one), and the data row
  bool filaDeDatos();    // whether a header row names the data fields
  int datos();           // data fields, at least one
  int lineaDeColumna(int columna) { return columna / datos(); }
  int datoDeColumna(int columna) { return columna % datos(); }

  Encabezado encabezadoFila(int fila, int nivel);
  Encabezado encabezadoColumna(int columna, int nivel);
  QString tituloDato(int dato);             // the caption of a data field
  QString tituloNivel(Eje eje, int nivel);  // the caption of the field of a level (from 0)

  std::optional<double> valor(int fila, int columna);
  QString texto(int fila, int columna);
  QString textoMiembro(Eje eje, int nodo);
  // The display format of a data field's values, formatoPorOmision() when it has none.
  NumberFormat formato(int dato);
  static QString formatoPorOmision() { return QStringLiteral("#,##0.##"); }

 private:
  Encabezado encabezado(Eje eje, const PivotEngine::Linea& linea, int nivel);
  int ancestro(Eje eje, int nodo, int nivel);

  PivotEngine& FEngine;
  QLocale FLocale;
  QChar FPunto, FGrupo;
  QHash<QString, NumberFormat> FFormatos;  // read once per pattern
};

}  // namespace vd::viewers
