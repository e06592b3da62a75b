#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace vd::viewers {

// A cell's value: empty, a number, a text, a logical value or an error ("#DIV/0!").
// Dates are numbers (days since 30 December 1899); the cell's number format shows them.
struct ValorCelda {
  enum class Tipo { Vacio, Numero, Texto, Logico, Error };
  Tipo tipo = Tipo::Vacio;
  double numero = 0;
  QString texto;  // the text, or the error's code
  bool logico = false;

  static ValorCelda vacio() { return {}; }
  static ValorCelda deNumero(double n);
  static ValorCelda deTexto(const QString& t);
  static ValorCelda deLogico(bool b);
  static ValorCelda deError(const QString& codigo);

  bool esVacio() const { return tipo == Tipo::Vacio; }
  bool esError() const { return tipo == Tipo::Error; }
  bool operator==(const ValorCelda& o) const;
};

// How a cell looks. Colours are "RRGGBB", empty for the default.
struct FormatoCelda {
  enum class Alineacion { General, Izquierda, Centro, Derecha };
  QString numero = QStringLiteral("General");  // the number format code ("0.00", "dd-mm-yyyy", "#,##0")
  bool negrita = false;
  bool cursiva = false;
  bool subrayado = false;
  QString colorTexto;
  QString colorFondo;
  Alineacion alineacion = Alineacion::General;
  bool ajustarTexto = false;

  bool operator==(const FormatoCelda& o) const;
  bool esPredeterminado() const { return *this == FormatoCelda(); }
};

struct Celda {
  ValorCelda valor;  // the stored or last computed value
  QString formula;   // without the leading "=", empty for a constant
  FormatoCelda formato;
  bool noEvaluada = false;  // a formula the evaluator cannot compute keeps its stored value

  bool tieneFormula() const { return !formula.isEmpty(); }
  bool estaVacia() const { return valor.esVacio() && formula.isEmpty() && formato.esPredeterminado(); }
};

// A rectangle of cells, rows and columns from 0, both ends included.
struct RangoCeldas {
  int fila1 = 0;
  int columna1 = 0;
  int fila2 = 0;
  int columna2 = 0;

  bool contiene(int fila, int columna) const {
    return fila >= fila1 && fila <= fila2 && columna >= columna1 && columna <= columna2;
  }
  bool operator==(const RangoCeldas& o) const = default;
};

// Cell references written as a workbook writes them: "A1", "$B$3", "AA10".
namespace referencia {
// "A" -> 0, "AB" -> 27; -1 when not letters.
int columnaDeLetras(const QString& letras);
QString letrasDeColumna(int columna);
// "B3" -> (2, 1); "$B$3" too. Nothing when it is not a cell reference.
std::optional<std::pair<int, int>> celda(const QString& texto);
QString textoDeCelda(int fila, int columna);
// "A1:C4" (or "B2", a single cell) -> the rectangle.
std::optional<RangoCeldas> rango(const QString& texto);
QString textoDeRango(const RangoCeldas& r);
}  // namespace referencia

class Hoja {
 public:
  static constexpr double kAnchoPredeterminado = 8.43;  // characters, as spreadsheet programs
  static constexpr double kAltoPredeterminado = 15.0;   // points

  QString nombre;
  QMap<int, double> anchoColumnas;  // characters; a column not listed has the default width
  QMap<int, double> altoFilas;      // points
  QList<RangoCeldas> combinadas;
  int filasFijas = 0;  // rows kept in view above the scrolling part
  int columnasFijas = 0;

  const Celda* celda(int fila, int columna) const;
  Celda& celdaEditable(int fila, int columna);
  void borrar(int fila, int columna);
  ValorCelda valor(int fila, int columna) const;
  // Rows and columns in use (one past the last cell that holds something), at least 0.
  int filas() const;
  int columnas() const;
  double anchoColumna(int columna) const { return anchoColumnas.value(columna, kAnchoPredeterminado); }
  // The merged range that holds the cell, if any.
  const RangoCeldas* combinadaEn(int fila, int columna) const;

  // Cells by (row, column), in row order.
  const std::map<std::pair<int, int>, Celda>& celdas() const { return celdas_; }

 private:
  std::map<std::pair<int, int>, Celda> celdas_;
};

struct Libro {
  QList<Hoja> hojas;
  int hojaActiva = 0;

  // The sheet of that name (case-insensitive, as spreadsheet programs), -1 when none.
  int indiceHoja(const QString& nombre) const;
};

}  // namespace vd::viewers
