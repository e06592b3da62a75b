#pragma once

#include <QString>
#include <vector>

namespace vd::viewers {

// One end of a reference as the formula writes it: "B3", "$B$3", a whole column "C" (fila -1)
// or a whole row "7" (columna -1). Rows and columns from 0.
struct ParteReferencia {
  int fila = -1;
  int columna = -1;
  bool filaFija = false;  // "$" before the row
  bool columnaFija = false;

  bool operator==(const ParteReferencia& o) const = default;
};

// A piece of a formula text, with where it lies in the text so that a caller can rewrite
// references and keep everything else as it was written.
struct TokenFormula {
  enum class Clase {
    Numero,
    Texto,           // a string literal, without its quotes
    Logico,          // TRUE or FALSE
    Error,           // "#DIV/0!", also "Hoja2!#REF!"
    Referencia,      // a cell, a range, whole columns or whole rows, maybe on another sheet
    Funcion,         // a name written right before "(" (the "(" is the next token)
    Nombre,          // any other name: a defined name, a table, something unknown
    Operador,        // + - * / ^ & % = <> < > <= >=
    AbreParentesis,  // (
    CierraParentesis,
    Coma,
    Desconocido,  // something the formulas this viewer reads never hold: "{", "[", "@" ...
  };
  enum class Forma { Celda, Rango, Columnas, Filas };

  Clase clase = Clase::Desconocido;
  int inicio = 0;  // in the formula text
  int fin = 0;     // one past the end
  QString texto;   // a string's text, the operator, the error's code, the upper-case name
  double numero = 0;
  bool logico = false;

  // A reference (and a "Hoja!#REF!" error): the sheet part written before "!" if any.
  bool conHoja = false;
  bool hojaEntreComillas = false;
  QString hoja;         // the sheet's name, quotes and doubled quotes removed
  int inicioParte = 0;  // where the cell part starts, after the "!"
  Forma forma = Forma::Celda;
  ParteReferencia a;
  ParteReferencia b;  // the second end of a range (the same as a for a single cell)
};

// Cuts a formula text into tokens. Spaces and line breaks between tokens are skipped. It never
// fails: what it does not recognise becomes a Desconocido token and the reader decides.
class EscanerFormula {
 public:
  static constexpr int kFilasHoja = 1048576;
  static constexpr int kColumnasHoja = 16384;

  static std::vector<TokenFormula> tokens(const QString& formula);

  // "$B$3" for a reference end; a whole column "$B", a whole row "3".
  static QString textoDeParte(const ParteReferencia& p);
};

}  // namespace vd::viewers
