#include "viewers/libro/FormulaLibro.h"

#include "viewers/libro/EscanerFormula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace vd::viewers {

// The formula as a tree. Operators of one precedence level in a row ("1+2-3") form one Cadena
// node evaluated left to right, so long sums do not nest deeply.
struct FormulaLibro::Nodo {
  enum class Clase { Valor, Referencia, Omitido, Negativo, Positivo, Porcentaje, Cadena, Funcion };
  enum class Operador {
    Suma,
    Resta,
    Producto,
    Division,
    Potencia,
    Concatenar,
    Igual,
    Distinto,
    Menor,
    Mayor,
    MenorIgual,
    MayorIgual
  };
  enum class Funcion { Suma, Promedio, Minimo, Maximo, Contar, ContarA, Si, Redondear, Abs, Y, O, Concatenar };

  Clase clase = Clase::Valor;
  ValorCelda valor;  // Valor
  int hoja = 0;      // Referencia
  RangoCeldas rango;
  Funcion funcion = Funcion::Suma;
  std::vector<Nodo> hijos;           // operands, arguments
  std::vector<Operador> operadores;  // Cadena: the one between hijos[i] and hijos[i + 1]
};

namespace {

using Nodo = FormulaLibro::Nodo;
using Clase = TokenFormula::Clase;

// The longest formula and the deepest nesting the spreadsheet programs accept are far below
// these; beyond them the text is no formula of a workbook.
constexpr int kLargoMaximo = 8192;
constexpr int kProfundidadMaxima = 128;

struct FuncionConocida {
  QLatin1String nombre;
  Nodo::Funcion funcion;
  int minimo;
  int maximo;
};

const FuncionConocida kFunciones[] = {
    {QLatin1String("SUM"), Nodo::Funcion::Suma, 1, 255},
    {QLatin1String("AVERAGE"), Nodo::Funcion::Promedio, 1, 255},
    {QLatin1String("MIN"), Nodo::Funcion::Minimo, 1, 255},
    {QLatin1String("MAX"), Nodo::Funcion::Maximo, 1, 255},
    {QLatin1String("COUNT"), Nodo::Funcion::Contar, 1, 255},
    {QLatin1String("COUNTA"), Nodo::Funcion::ContarA, 1, 255},
    {QLatin1String("IF"), Nodo::Funcion::Si, 2, 3},
    {QLatin1String("ROUND"), Nodo::Funcion::Redondear, 2, 2},
    {QLatin1String("ABS"), Nodo::Funcion::Abs, 1, 1},
    {QLatin1String("AND"), Nodo::Funcion::Y, 1, 255},
    {QLatin1String("OR"), Nodo::Funcion::O, 1, 255},
    {QLatin1String("CONCATENATE"), Nodo::Funcion::Concatenar, 1, 255},
};

struct OperadorConocido {
  QLatin1String texto;
  Nodo::Operador operador;
};

// Reads the tokens of a formula into a tree. Each function returns false when the text is not a
// formula it knows; nothing is thrown.
class Analizador {
 public:
  Analizador(const std::vector<TokenFormula>& tokens, const Libro& libro, int hoja)
      : tokens_(tokens), libro_(libro), hoja_(hoja) {}

  // formula -> "="? comparacion
  bool formula(Nodo& n) {
    if (esOperador(QLatin1String("="))) ++pos_;
    return comparacion(n) && pos_ == tokens_.size();
  }

 private:
  // comparacion -> concatenacion (("=" | "<>" | "<" | ">" | "<=" | ">=") concatenacion)*
  bool comparacion(Nodo& n) {
    if (++profundidad_ > kProfundidadMaxima) return false;
    static const OperadorConocido ops[] = {
        {QLatin1String("="), Nodo::Operador::Igual},       {QLatin1String("<>"), Nodo::Operador::Distinto},
        {QLatin1String("<"), Nodo::Operador::Menor},       {QLatin1String(">"), Nodo::Operador::Mayor},
        {QLatin1String("<="), Nodo::Operador::MenorIgual}, {QLatin1String(">="), Nodo::Operador::MayorIgual}};
    const bool ok = cadena(n, &Analizador::concatenacion, ops);
    --profundidad_;
    return ok;
  }

  // concatenacion -> suma ("&" suma)*
  bool concatenacion(Nodo& n) {
    static const OperadorConocido ops[] = {{QLatin1String("&"), Nodo::Operador::Concatenar}};
    return cadena(n, &Analizador::suma, ops);
  }

  // suma -> producto (("+" | "-") producto)*
  bool suma(Nodo& n) {
    static const OperadorConocido ops[] = {{QLatin1String("+"), Nodo::Operador::Suma},
                                           {QLatin1String("-"), Nodo::Operador::Resta}};
    return cadena(n, &Analizador::producto, ops);
  }

  // producto -> potencia (("*" | "/") potencia)*
  bool producto(Nodo& n) {
    static const OperadorConocido ops[] = {{QLatin1String("*"), Nodo::Operador::Producto},
                                           {QLatin1String("/"), Nodo::Operador::Division}};
    return cadena(n, &Analizador::potencia, ops);
  }

  // potencia -> porcentaje ("^" porcentaje)*   (left to right: 2^3^2 is 64)
  bool potencia(Nodo& n) {
    static const OperadorConocido ops[] = {{QLatin1String("^"), Nodo::Operador::Potencia}};
    return cadena(n, &Analizador::porcentaje, ops);
  }

  // porcentaje -> unario "%"*
  bool porcentaje(Nodo& n) {
    if (!unario(n)) return false;
    for (int veces = 1; esOperador(QLatin1String("%")); ++veces) {
      if (veces > kProfundidadMaxima) return false;
      ++pos_;
      Nodo p;
      p.clase = Nodo::Clase::Porcentaje;
      p.hijos.push_back(std::move(n));
      n = std::move(p);
    }
    return true;
  }

  // unario -> ("-" | "+") unario | primario   (the sign binds tighter than ^: -2^2 is 4)
  bool unario(Nodo& n) {
    const bool menos = esOperador(QLatin1String("-"));
    if (!menos && !esOperador(QLatin1String("+"))) return primario(n);
    ++pos_;
    if (++profundidad_ > kProfundidadMaxima) return false;
    Nodo u;
    u.clase = menos ? Nodo::Clase::Negativo : Nodo::Clase::Positivo;
    u.hijos.emplace_back();
    const bool ok = unario(u.hijos.back());
    --profundidad_;
    n = std::move(u);
    return ok;
  }

  // primario -> numero | texto | logico | error | referencia | funcion | "(" comparacion ")"
  bool primario(Nodo& n) {
    if (pos_ >= tokens_.size()) return false;
    const TokenFormula& t = tokens_[pos_++];
    switch (t.clase) {
      case Clase::Numero:
        if (!std::isfinite(t.numero)) return false;
        n.valor = ValorCelda::deNumero(t.numero);
        return true;
      case Clase::Texto: n.valor = ValorCelda::deTexto(t.texto); return true;
      case Clase::Logico: n.valor = ValorCelda::deLogico(t.logico); return true;
      case Clase::Error: n.valor = ValorCelda::deError(t.texto); return true;
      case Clase::Referencia: return referencia(t, n);
      case Clase::Funcion: return funcion(t, n);
      case Clase::AbreParentesis: {
        if (!comparacion(n) || pos_ >= tokens_.size() || tokens_[pos_].clase != Clase::CierraParentesis) return false;
        ++pos_;
        return true;
      }
      default: return false;
    }
  }

  // referencia -> (hoja "!")? (celda (":" celda)? | columna ":" columna | fila ":" fila)
  bool referencia(const TokenFormula& t, Nodo& n) {
    int hoja = hoja_;
    if (t.conHoja) {
      // 'Hoja1:Hoja3'!A1 spans sheets: not known here.
      if (t.hoja.contains(QLatin1Char(':'))) return false;
      hoja = libro_.indiceHoja(t.hoja);
      if (hoja < 0) {
        n.valor = ValorCelda::deError(QStringLiteral("#REF!"));
        return true;
      }
    }
    n.clase = Nodo::Clase::Referencia;
    n.hoja = hoja;
    const bool columnas = t.forma == TokenFormula::Forma::Columnas;
    const bool filas = t.forma == TokenFormula::Forma::Filas;
    n.rango.fila1 = columnas ? 0 : std::min(t.a.fila, t.b.fila);
    n.rango.fila2 = columnas ? EscanerFormula::kFilasHoja - 1 : std::max(t.a.fila, t.b.fila);
    n.rango.columna1 = filas ? 0 : std::min(t.a.columna, t.b.columna);
    n.rango.columna2 = filas ? EscanerFormula::kColumnasHoja - 1 : std::max(t.a.columna, t.b.columna);
    return true;
  }

  // funcion -> nombre "(" (argumento ("," argumento)*)? ")"
  // argumento -> comparacion | nothing   ("IF(A1,,2)")
  bool funcion(const TokenFormula& t, Nodo& n) {
    const FuncionConocida* conocida = nullptr;
    for (const FuncionConocida& f : kFunciones)
      if (t.texto == f.nombre) conocida = &f;
    if (!conocida || pos_ >= tokens_.size() || tokens_[pos_].clase != Clase::AbreParentesis) return false;
    ++pos_;
    n.clase = Nodo::Clase::Funcion;
    n.funcion = conocida->funcion;
    n.hijos.reserve(4);
    if (pos_ < tokens_.size() && tokens_[pos_].clase == Clase::CierraParentesis) {
      ++pos_;
    } else {
      while (true) {
        n.hijos.emplace_back();
        const Clase siguiente = pos_ < tokens_.size() ? tokens_[pos_].clase : Clase::Desconocido;
        if (siguiente == Clase::Coma || siguiente == Clase::CierraParentesis)
          n.hijos.back().clase = Nodo::Clase::Omitido;
        else if (!comparacion(n.hijos.back()))
          return false;
        if (pos_ >= tokens_.size()) return false;
        const Clase separador = tokens_[pos_++].clase;
        if (separador == Clase::CierraParentesis) break;
        if (separador != Clase::Coma) return false;
      }
    }
    const int argumentos = int(n.hijos.size());
    return argumentos >= conocida->minimo && argumentos <= conocida->maximo;
  }

  template <size_t N>
  bool cadena(Nodo& n, bool (Analizador::*siguiente)(Nodo&), const OperadorConocido (&ops)[N]) {
    if (!(this->*siguiente)(n)) return false;
    const OperadorConocido* op = operadorDe(ops);
    if (!op) return true;
    Nodo c;
    c.clase = Nodo::Clase::Cadena;
    c.hijos.reserve(4);
    c.hijos.push_back(std::move(n));
    for (; op; op = operadorDe(ops)) {
      ++pos_;
      c.operadores.push_back(op->operador);
      c.hijos.emplace_back();
      if (!(this->*siguiente)(c.hijos.back())) return false;
    }
    n = std::move(c);
    return true;
  }

  // The operator of the current token when it is one of ops.
  template <size_t N>
  const OperadorConocido* operadorDe(const OperadorConocido (&ops)[N]) const {
    if (pos_ >= tokens_.size() || tokens_[pos_].clase != Clase::Operador) return nullptr;
    for (const OperadorConocido& o : ops)
      if (tokens_[pos_].texto == o.texto) return &o;
    return nullptr;
  }

  bool esOperador(QLatin1String texto) const {
    return pos_ < tokens_.size() && tokens_[pos_].clase == Clase::Operador && tokens_[pos_].texto == texto;
  }

  const std::vector<TokenFormula>& tokens_;
  const Libro& libro_;
  int hoja_;
  size_t pos_ = 0;
  int profundidad_ = 0;
};

ValorCelda errorDe(const char* codigo) { return ValorCelda::deError(QLatin1String(codigo)); }

// Two numbers the spreadsheet programs take as equal: they agree to about 15 significant digits,
// so that 0.1+0.2=0.3 holds.
bool casiIguales(double a, double b) {
  if (a == b) return true;
  if (a == 0 || b == 0) return false;
  const double d = std::fabs(a - b);
  constexpr double kTolerancia = 3.552713678800501e-15;  // 2^-48
  return std::isfinite(d) && d < std::fabs(a) * kTolerancia && d < std::fabs(b) * kTolerancia;
}

// A text as arithmetic reads it: " 3 ", "-2.5", "1e3", "50%".
std::optional<double> numeroDeTexto(const QString& texto) {
  QString t = texto.trimmed();
  double factor = 1;
  if (t.endsWith(QLatin1Char('%'))) {
    t.chop(1);
    t = t.trimmed();
    factor = 0.01;
  }
  if (t.isEmpty()) return std::nullopt;
  for (const QChar c : t)
    if (!c.isDigit() && !QStringLiteral(".eE+-").contains(c)) return std::nullopt;
  bool ok = false;
  const double n = t.toDouble(&ok);
  if (!ok || !std::isfinite(n)) return std::nullopt;
  return n * factor;
}

// The number an operator takes: logical values are 1 and 0, an empty cell 0, texts that read as
// numbers their number; other texts give #VALUE! and errors pass on.
bool aNumero(const ValorCelda& v, double& n, ValorCelda& fallo) {
  switch (v.tipo) {
    case ValorCelda::Tipo::Numero: n = v.numero; return true;
    case ValorCelda::Tipo::Logico: n = v.logico ? 1 : 0; return true;
    case ValorCelda::Tipo::Vacio: n = 0; return true;
    case ValorCelda::Tipo::Error: fallo = v; return false;
    case ValorCelda::Tipo::Texto: {
      const auto leido = numeroDeTexto(v.texto);
      if (!leido) {
        fallo = errorDe("#VALUE!");
        return false;
      }
      n = *leido;
      return true;
    }
  }
  return false;
}

// TRUE/FALSE for IF, AND and OR: numbers are true unless 0, texts must read "TRUE" or "FALSE".
bool aLogico(const ValorCelda& v, bool& b, ValorCelda& fallo) {
  switch (v.tipo) {
    case ValorCelda::Tipo::Numero: b = v.numero != 0; return true;
    case ValorCelda::Tipo::Logico: b = v.logico; return true;
    case ValorCelda::Tipo::Vacio: b = false; return true;
    case ValorCelda::Tipo::Error: fallo = v; return false;
    case ValorCelda::Tipo::Texto:
      if (v.texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        b = true;
        return true;
      }
      if (v.texto.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        b = false;
        return true;
      }
      fallo = errorDe("#VALUE!");
      return false;
  }
  return false;
}

QString aTexto(const ValorCelda& v) {
  switch (v.tipo) {
    case ValorCelda::Tipo::Numero: return FormulaLibro::textoDeNumero(v.numero);
    case ValorCelda::Tipo::Logico: return v.logico ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValorCelda::Tipo::Texto: return v.texto;
    case ValorCelda::Tipo::Vacio:
    case ValorCelda::Tipo::Error: break;
  }
  return QString();
}

ValorCelda numeroOError(double n) { return std::isfinite(n) ? ValorCelda::deNumero(n) : errorDe("#NUM!"); }

ValorCelda aritmetica(Nodo::Operador op, const ValorCelda& a, const ValorCelda& b) {
  double x = 0;
  double y = 0;
  ValorCelda fallo;
  if (!aNumero(a, x, fallo) || !aNumero(b, y, fallo)) return fallo;
  switch (op) {
    // A sum that cancels to within the last digits is 0, as the spreadsheet programs show 0.1+0.2-0.3.
    case Nodo::Operador::Suma: return numeroOError(casiIguales(x, -y) ? 0 : x + y);
    case Nodo::Operador::Resta: return numeroOError(casiIguales(x, y) ? 0 : x - y);
    case Nodo::Operador::Producto: return numeroOError(x * y);
    case Nodo::Operador::Division: return y == 0 ? errorDe("#DIV/0!") : numeroOError(x / y);
    case Nodo::Operador::Potencia:
      if (x == 0 && y == 0) return errorDe("#NUM!");
      if (x == 0 && y < 0) return errorDe("#DIV/0!");
      return numeroOError(std::pow(x, y));
    default: break;
  }
  return errorDe("#VALUE!");
}

// The order of two values: numbers before texts before logical values, texts without regard
// to case; an empty cell counts as 0, "" or FALSE, whatever it is compared with.
int orden(ValorCelda a, ValorCelda b) {
  using T = ValorCelda::Tipo;
  const auto vacioComo = [](ValorCelda& v, const ValorCelda& otro) {
    if (!v.esVacio()) return;
    if (otro.tipo == T::Texto)
      v = ValorCelda::deTexto(QString());
    else if (otro.tipo == T::Logico)
      v = ValorCelda::deLogico(false);
    else
      v = ValorCelda::deNumero(0);
  };
  vacioComo(a, b);
  vacioComo(b, a);
  const auto rango = [](T t) { return t == T::Numero ? 0 : t == T::Texto ? 1 : 2; };
  if (rango(a.tipo) != rango(b.tipo)) return rango(a.tipo) < rango(b.tipo) ? -1 : 1;
  switch (a.tipo) {
    case T::Numero: return casiIguales(a.numero, b.numero) ? 0 : a.numero < b.numero ? -1 : 1;
    case T::Texto: {
      const int c = a.texto.compare(b.texto, Qt::CaseInsensitive);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    default: return int(a.logico) - int(b.logico);
  }
}

ValorCelda comparacion(Nodo::Operador op, const ValorCelda& a, const ValorCelda& b) {
  if (a.esError()) return a;
  if (b.esError()) return b;
  const int c = orden(a, b);
  switch (op) {
    case Nodo::Operador::Igual: return ValorCelda::deLogico(c == 0);
    case Nodo::Operador::Distinto: return ValorCelda::deLogico(c != 0);
    case Nodo::Operador::Menor: return ValorCelda::deLogico(c < 0);
    case Nodo::Operador::Mayor: return ValorCelda::deLogico(c > 0);
    case Nodo::Operador::MenorIgual: return ValorCelda::deLogico(c <= 0);
    default: return ValorCelda::deLogico(c >= 0);
  }
}

ValorCelda operar(Nodo::Operador op, const ValorCelda& a, const ValorCelda& b) {
  switch (op) {
    case Nodo::Operador::Concatenar:
      if (a.esError()) return a;
      if (b.esError()) return b;
      return ValorCelda::deTexto(aTexto(a) + aTexto(b));
    case Nodo::Operador::Igual:
    case Nodo::Operador::Distinto:
    case Nodo::Operador::Menor:
    case Nodo::Operador::Mayor:
    case Nodo::Operador::MenorIgual:
    case Nodo::Operador::MayorIgual: return comparacion(op, a, b);
    default: return aritmetica(op, a, b);
  }
}

// The value rounded to 15 significant digits, the precision the spreadsheet programs show.
double a15Digitos(double x) {
  char texto[40];
  std::snprintf(texto, sizeof texto, "%.15g", x);
  return std::strtod(texto, nullptr);
}

// ROUND: half away from zero on the decimal value the cell shows (ROUND(2.675,2) is 2.68 although
// the binary number is a little below); negative digits round to tens, hundreds ...
double redondear(double x, double digitos) {
  const double d = std::trunc(std::clamp(digitos, -400.0, 400.0));
  if (d >= 0) {
    const double f = std::pow(10.0, d);
    const double escalado = x * f;
    if (!std::isfinite(escalado) || !std::isfinite(f)) return x;
    return std::round(a15Digitos(escalado)) / f;
  }
  const double f = std::pow(10.0, -d);
  if (!std::isfinite(f)) return 0;
  return std::round(a15Digitos(x / f)) * f;
}

// What SUM, AVERAGE, MIN and MAX gather.
struct Acumulado {
  double suma = 0;
  double minimo = std::numeric_limits<double>::infinity();
  double maximo = -std::numeric_limits<double>::infinity();
  qint64 cuenta = 0;

  void agregar(double n) {
    suma += n;
    minimo = std::min(minimo, n);
    maximo = std::max(maximo, n);
    ++cuenta;
  }
  void agregar(const Acumulado& o) {
    suma += o.suma;
    minimo = std::min(minimo, o.minimo);
    maximo = std::max(maximo, o.maximo);
    cuenta += o.cuenta;
  }
};

// What the functions that take blocks of cells need of one block, gathered in one pass: its
// numbers (SUM, AVERAGE, MIN, MAX, COUNT), what is not empty (COUNTA), its logical values and
// numbers as TRUE/FALSE (AND, OR) and the first error in row order.
struct ResumenBloque {
  ValorCelda primerError;
  Acumulado numeros;
  qint64 noVacias = 0;
  qint64 logicos = 0;
  bool todosVerdaderos = true;
  bool algunoVerdadero = false;

  void agregar(const ValorCelda& v) {
    if (v.esVacio()) return;
    ++noVacias;
    if (v.esError() && !primerError.esError()) primerError = v;
    if (v.tipo == ValorCelda::Tipo::Numero) numeros.agregar(v.numero);
    if (v.tipo == ValorCelda::Tipo::Numero || v.tipo == ValorCelda::Tipo::Logico) {
      const bool b = v.tipo == ValorCelda::Tipo::Numero ? v.numero != 0 : v.logico;
      ++logicos;
      todosVerdaderos = todosVerdaderos && b;
      algunoVerdadero = algunoVerdadero || b;
    }
  }
};

// The summary of a block, by sheet and rectangle.
using ClaveBloque = std::tuple<int, int, int, int, int>;

struct Operando {
  ValorCelda valor;
  bool esReferencia = false;
  int hoja = 0;
  RangoCeldas rango;

  static Operando de(const ValorCelda& v) {
    Operando o;
    o.valor = v;
    return o;
  }
};

class Evaluador {
 public:
  Evaluador(const Libro& libro, const FormulaLibro::LectorCelda& lector, std::map<ClaveBloque, ResumenBloque>* memoria)
      : libro_(libro), lector_(lector), memoria_(memoria) {}

  bool noEvaluable = false;

  Operando evaluar(const Nodo& n) {
    switch (n.clase) {
      case Nodo::Clase::Valor: return Operando::de(n.valor);
      case Nodo::Clase::Omitido: return Operando::de(ValorCelda::deNumero(0));
      case Nodo::Clase::Referencia: {
        Operando o;
        o.esReferencia = true;
        o.hoja = n.hoja;
        o.rango = n.rango;
        return o;
      }
      case Nodo::Clase::Positivo: return evaluar(n.hijos.front());
      case Nodo::Clase::Negativo:
      case Nodo::Clase::Porcentaje: {
        const ValorCelda v = escalar(evaluar(n.hijos.front()));
        double x = 0;
        ValorCelda fallo;
        if (!aNumero(v, x, fallo)) return Operando::de(fallo);
        return Operando::de(ValorCelda::deNumero(n.clase == Nodo::Clase::Negativo ? -x : x / 100));
      }
      case Nodo::Clase::Cadena: {
        ValorCelda acumulado = escalar(evaluar(n.hijos.front()));
        for (size_t i = 0; i < n.operadores.size(); ++i)
          acumulado = operar(n.operadores[i], acumulado, escalar(evaluar(n.hijos[i + 1])));
        return Operando::de(acumulado);
      }
      case Nodo::Clase::Funcion: return funcion(n);
    }
    return Operando::de(errorDe("#VALUE!"));
  }

  // The single value of an operand: a one-cell reference reads its cell. A block of cells where
  // one value is wanted picks a cell by the formula's position or spills over the sheet in the
  // spreadsheet programs; neither is done here.
  ValorCelda escalar(const Operando& o) {
    if (!o.esReferencia) return o.valor;
    if (o.rango.fila1 == o.rango.fila2 && o.rango.columna1 == o.rango.columna2)
      return lector_(o.hoja, o.rango.fila1, o.rango.columna1);
    noEvaluable = true;
    return errorDe("#VALUE!");
  }

 private:
  // The summary of a referenced block. Blocks of 8 cells or more are remembered for the rest of
  // a recalculation: a column of formulas dividing by the same total reads the total's block
  // once, and a running total (SUM($A$1:A9) below SUM($A$1:A8)) adds one row to the block above.
  ResumenBloque resumir(const Operando& o) {
    const RangoCeldas& r = o.rango;
    const bool recordar = memoria_ && qint64(r.fila2 - r.fila1 + 1) * (r.columna2 - r.columna1 + 1) >= 8;
    const ClaveBloque clave{o.hoja, r.fila1, r.columna1, r.fila2, r.columna2};
    ResumenBloque resumen;
    int desde = r.fila1;
    if (recordar) {
      const auto it = memoria_->find(clave);
      if (it != memoria_->end()) return it->second;
      const auto arriba = memoria_->find({o.hoja, r.fila1, r.columna1, r.fila2 - 1, r.columna2});
      if (arriba != memoria_->end()) {
        resumen = arriba->second;
        desde = r.fila2;
      }
    }
    agregarFilas(resumen, o, desde, r.fila2);
    if (recordar) memoria_->emplace(clave, resumen);
    return resumen;
  }

  // Adds rows desde..hasta of a block, in row order. More than 4096 cells (whole columns or
  // rows) read only the cells the sheet holds: the others are empty and every function skips them.
  void agregarFilas(ResumenBloque& resumen, const Operando& o, int desde, int hasta) {
    const RangoCeldas& r = o.rango;
    if (qint64(hasta - desde + 1) * (r.columna2 - r.columna1 + 1) <= 4096) {
      for (int fila = desde; fila <= hasta; ++fila)
        for (int columna = r.columna1; columna <= r.columna2; ++columna)
          resumen.agregar(lector_(o.hoja, fila, columna));
    } else if (o.hoja >= 0 && o.hoja < libro_.hojas.size()) {
      const auto& mapa = libro_.hojas[o.hoja].celdas();
      for (auto it = mapa.lower_bound({desde, r.columna1}); it != mapa.end() && it->first.first <= hasta; ++it) {
        const auto [fila, columna] = it->first;
        if (columna >= r.columna1 && columna <= r.columna2) resumen.agregar(lector_(o.hoja, fila, columna));
      }
    }
  }

  // SUM, AVERAGE, MIN, MAX: numbers in references (texts, logical values and empty cells are
  // skipped); given directly, logical values and texts that read as numbers count too. The
  // first error stops them.
  bool numeros(const Nodo& n, Acumulado& a, ValorCelda& fallo) {
    for (const Nodo& argumento : n.hijos) {
      const Operando o = evaluar(argumento);
      if (o.esReferencia) {
        const ResumenBloque resumen = resumir(o);
        if (resumen.primerError.esError()) {
          fallo = resumen.primerError;
          return false;
        }
        a.agregar(resumen.numeros);
        continue;
      }
      double x = 0;
      if (!aNumero(o.valor, x, fallo)) return false;
      a.agregar(x);
    }
    return true;
  }

  // COUNT: numbers in references; given directly also logical values and numeric texts. Errors
  // are not counted and do not stop it. COUNTA: everything but empty cells.
  qint64 contar(const Nodo& n, bool todo) {
    qint64 cuenta = 0;
    for (const Nodo& argumento : n.hijos) {
      const Operando o = evaluar(argumento);
      if (o.esReferencia) {
        const ResumenBloque resumen = resumir(o);
        cuenta += todo ? resumen.noVacias : resumen.numeros.cuenta;
        continue;
      }
      double x = 0;
      ValorCelda fallo;
      if (todo || (o.valor.tipo != ValorCelda::Tipo::Texto && aNumero(o.valor, x, fallo)) ||
          (o.valor.tipo == ValorCelda::Tipo::Texto && numeroDeTexto(o.valor.texto)))
        ++cuenta;
    }
    return cuenta;
  }

  // AND, OR: logical values and numbers; texts in references are skipped, given directly they
  // must read TRUE or FALSE. Without any value to judge: #VALUE!.
  ValorCelda logica(const Nodo& n, bool y) {
    bool resultado = y;
    bool alguno = false;
    ValorCelda fallo;
    for (const Nodo& argumento : n.hijos) {
      const Operando o = evaluar(argumento);
      if (o.esReferencia) {
        const ResumenBloque resumen = resumir(o);
        if (resumen.primerError.esError()) return resumen.primerError;
        if (resumen.logicos == 0) continue;
        resultado = y ? (resultado && resumen.todosVerdaderos) : (resultado || resumen.algunoVerdadero);
        alguno = true;
        continue;
      }
      bool b = false;
      if (!aLogico(o.valor, b, fallo)) return fallo;
      resultado = y ? (resultado && b) : (resultado || b);
      alguno = true;
    }
    return alguno ? ValorCelda::deLogico(resultado) : errorDe("#VALUE!");
  }

  // A number argument of ROUND or ABS.
  bool argumentoNumero(const Nodo& n, size_t i, double& x, ValorCelda& fallo) {
    return aNumero(escalar(evaluar(n.hijos[i])), x, fallo);
  }

  Operando funcion(const Nodo& n) {
    ValorCelda fallo;
    switch (n.funcion) {
      case Nodo::Funcion::Suma:
      case Nodo::Funcion::Promedio:
      case Nodo::Funcion::Minimo:
      case Nodo::Funcion::Maximo: {
        Acumulado a;
        if (!numeros(n, a, fallo)) return Operando::de(fallo);
        if (n.funcion == Nodo::Funcion::Suma) return Operando::de(numeroOError(a.suma));
        if (n.funcion == Nodo::Funcion::Promedio)
          return Operando::de(a.cuenta == 0 ? errorDe("#DIV/0!") : numeroOError(a.suma / double(a.cuenta)));
        if (a.cuenta == 0) return Operando::de(ValorCelda::deNumero(0));
        return Operando::de(ValorCelda::deNumero(n.funcion == Nodo::Funcion::Minimo ? a.minimo : a.maximo));
      }
      case Nodo::Funcion::Contar:
      case Nodo::Funcion::ContarA:
        return Operando::de(ValorCelda::deNumero(double(contar(n, n.funcion == Nodo::Funcion::ContarA))));
      case Nodo::Funcion::Si: {
        // Only the branch taken is evaluated, and a reference it gives stays a reference.
        bool condicion = false;
        const ValorCelda c =
            n.hijos[0].clase == Nodo::Clase::Omitido ? ValorCelda::vacio() : escalar(evaluar(n.hijos[0]));
        if (!aLogico(c, condicion, fallo)) return Operando::de(fallo);
        const size_t rama = condicion ? 1 : 2;
        if (rama >= n.hijos.size()) return Operando::de(ValorCelda::deLogico(false));
        return evaluar(n.hijos[rama]);
      }
      case Nodo::Funcion::Redondear: {
        double x = 0;
        double digitos = 0;
        if (!argumentoNumero(n, 0, x, fallo) || !argumentoNumero(n, 1, digitos, fallo)) return Operando::de(fallo);
        return Operando::de(numeroOError(redondear(x, digitos)));
      }
      case Nodo::Funcion::Abs: {
        double x = 0;
        if (!argumentoNumero(n, 0, x, fallo)) return Operando::de(fallo);
        return Operando::de(ValorCelda::deNumero(std::fabs(x)));
      }
      case Nodo::Funcion::Y:
      case Nodo::Funcion::O: return Operando::de(logica(n, n.funcion == Nodo::Funcion::Y));
      case Nodo::Funcion::Concatenar: {
        QString texto;
        for (const Nodo& argumento : n.hijos) {
          if (argumento.clase == Nodo::Clase::Omitido) continue;
          const ValorCelda v = escalar(evaluar(argumento));
          if (v.esError()) return Operando::de(v);
          texto += aTexto(v);
        }
        return Operando::de(ValorCelda::deTexto(texto));
      }
    }
    return Operando::de(errorDe("#VALUE!"));
  }

  const Libro& libro_;
  const FormulaLibro::LectorCelda& lector_;
  std::map<ClaveBloque, ResumenBloque>* memoria_;
};

void juntarReferencias(const Nodo& n, QList<ReferenciaFormula>& salida) {
  if (n.clase == Nodo::Clase::Referencia) {
    ReferenciaFormula r;
    r.hoja = n.hoja;
    r.rango = n.rango;
    if (!salida.contains(r)) salida.append(r);
  }
  for (const Nodo& hijo : n.hijos) juntarReferencias(hijo, salida);
}

// Moves one end of a reference; false when it leaves the sheet.
bool moverParte(ParteReferencia& p, int dFilas, int dColumnas) {
  if (p.fila >= 0 && !p.filaFija) {
    const qint64 fila = qint64(p.fila) + dFilas;
    if (fila < 0 || fila >= EscanerFormula::kFilasHoja) return false;
    p.fila = int(fila);
  }
  if (p.columna >= 0 && !p.columnaFija) {
    const qint64 columna = qint64(p.columna) + dColumnas;
    if (columna < 0 || columna >= EscanerFormula::kColumnasHoja) return false;
    p.columna = int(columna);
  }
  return true;
}

}  // namespace

FormulaLibro::FormulaLibro(const QString& texto, const Libro& libro, int hoja) {
  if (texto.size() > kLargoMaximo) return;
  const std::vector<TokenFormula> tokens = EscanerFormula::tokens(texto);
  auto raiz = std::make_shared<Nodo>();
  Analizador analizador(tokens, libro, hoja);
  if (analizador.formula(*raiz)) raiz_ = std::move(raiz);
}

class FormulaLibro::MemoriaCalculo {
 public:
  std::map<ClaveBloque, ResumenBloque> bloques;
};

std::shared_ptr<FormulaLibro::MemoriaCalculo> FormulaLibro::nuevaMemoria() {
  return std::make_shared<MemoriaCalculo>();
}

ResultadoFormula FormulaLibro::evaluar(const Libro& libro, const LectorCelda& lector, MemoriaCalculo* memoria) const {
  ResultadoFormula resultado;
  if (!raiz_) return resultado;
  Evaluador evaluador(libro, lector, memoria ? &memoria->bloques : nullptr);
  ValorCelda valor = evaluador.escalar(evaluador.evaluar(*raiz_));
  if (evaluador.noEvaluable) return resultado;
  // A formula that points at an empty cell shows 0.
  resultado.valor = valor.esVacio() ? ValorCelda::deNumero(0) : std::move(valor);
  resultado.evaluada = true;
  return resultado;
}

QList<ReferenciaFormula> FormulaLibro::referencias() const {
  QList<ReferenciaFormula> salida;
  if (raiz_) juntarReferencias(*raiz_, salida);
  return salida;
}

ResultadoFormula FormulaLibro::evaluar(const QString& texto, const Libro& libro, int hoja, const LectorCelda& lector) {
  return FormulaLibro(texto, libro, hoja).evaluar(libro, lector);
}

ResultadoFormula FormulaLibro::evaluar(const QString& texto, const Libro& libro, int hoja) {
  return evaluar(texto, libro, hoja, [&libro](int h, int fila, int columna) {
    return h >= 0 && h < libro.hojas.size() ? libro.hojas[h].valor(fila, columna) : ValorCelda();
  });
}

QString FormulaLibro::desplazar(const QString& texto, int dFilas, int dColumnas) {
  QString salida;
  int copiado = 0;
  for (const TokenFormula& t : EscanerFormula::tokens(texto)) {
    if (t.clase != TokenFormula::Clase::Referencia) continue;
    salida += QStringView(texto).mid(copiado, t.inicioParte - copiado);
    ParteReferencia a = t.a;
    ParteReferencia b = t.b;
    const bool dentro = moverParte(a, dFilas, dColumnas) && moverParte(b, dFilas, dColumnas);
    if (!dentro)
      salida += QLatin1String("#REF!");
    else if (t.forma == TokenFormula::Forma::Celda)
      salida += EscanerFormula::textoDeParte(a);
    else
      salida += EscanerFormula::textoDeParte(a) + QLatin1Char(':') + EscanerFormula::textoDeParte(b);
    copiado = t.fin;
  }
  return salida + QStringView(texto).mid(copiado);
}

QString FormulaLibro::textoDeNumero(double numero) {
  if (!std::isfinite(numero)) return QStringLiteral("#NUM!");
  if (numero == 0) return QStringLiteral("0");
  // 15 significant digits: d.dddddddddddddde+XX
  char texto[40];
  std::snprintf(texto, sizeof texto, "%.14e", std::fabs(numero));
  const QString digitosCompletos = QString::fromLatin1(texto).left(16).remove(QLatin1Char('.'));
  const int exponente = std::atoi(texto + 17);
  QString digitos = digitosCompletos;
  while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0'))) digitos.chop(1);
  QString salida = numero < 0 ? QStringLiteral("-") : QString();
  if (exponente >= 15 || exponente < -5) {
    salida += digitos.left(1);
    if (digitos.size() > 1) salida += QLatin1Char('.') + digitos.mid(1);
    salida += (exponente < 0 ? QLatin1String("E-") : QLatin1String("E+")) +
              QStringLiteral("%1").arg(std::abs(exponente), 2, 10, QLatin1Char('0'));
  } else if (exponente >= 0) {
    const QString entero = digitos.left(exponente + 1).leftJustified(exponente + 1, QLatin1Char('0'));
    salida += entero;
    if (digitos.size() > exponente + 1) salida += QLatin1Char('.') + digitos.mid(exponente + 1);
  } else {
    salida += QLatin1String("0.") + QString(-exponente - 1, QLatin1Char('0')) + digitos;
  }
  return salida;
}

}  // namespace vd::viewers
