#include "viewers/libro/CalculoLibro.h"

#include "viewers/libro/FormulaLibro.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>
#include <vector>

namespace vd::viewers {

namespace {

struct FormulaCelda {
  int hoja;
  int fila;
  int columna;
  FormulaLibro formula;
  std::vector<int> lee;  // the formula cells inside the blocks it reads
};

// A frame of the depth-first walk: the formula and the next of its edges to follow.
struct Marco {
  int nodo;
  size_t siguiente;
};

}  // namespace

ResumenCalculo CalculoLibro::recalcular(Libro& libro) {
  ResumenCalculo resumen;
  const int hojas = int(libro.hojas.size());

  // The formula cells, and per sheet and column their rows, to find those inside a block.
  std::vector<FormulaCelda> formulas;
  std::vector<std::map<int, std::vector<std::pair<int, int>>>> porColumna(hojas);
  size_t totalCeldas = 0;
  for (const Hoja& hoja : libro.hojas) totalCeldas += hoja.celdas().size();
  formulas.reserve(totalCeldas);
  for (int h = 0; h < hojas; ++h) {
    for (const auto& [posicion, celda] : libro.hojas[h].celdas()) {
      if (!celda.tieneFormula()) continue;
      porColumna[h][posicion.second].push_back({posicion.first, int(formulas.size())});
      formulas.push_back({h, posicion.first, posicion.second, FormulaLibro(celda.formula, libro, h), {}});
    }
  }
  for (FormulaCelda& f : formulas) {
    for (const ReferenciaFormula& r : f.formula.referencias()) {
      if (r.hoja < 0 || r.hoja >= hojas) continue;
      const auto& columnas = porColumna[r.hoja];
      for (auto it = columnas.lower_bound(r.rango.columna1); it != columnas.end() && it->first <= r.rango.columna2;
           ++it) {
        const auto& filas = it->second;
        auto fila = std::lower_bound(filas.begin(), filas.end(), std::make_pair(r.rango.fila1, INT_MIN));
        for (; fila != filas.end() && fila->first <= r.rango.fila2; ++fila) f.lee.push_back(fila->second);
      }
    }
  }
  resumen.formulas = int(formulas.size());

  const Libro& consulta = libro;
  const FormulaLibro::LectorCelda lector = [&consulta](int h, int fila, int columna) {
    return h >= 0 && h < consulta.hojas.size() ? consulta.hojas[h].valor(fila, columna) : ValorCelda();
  };
  // Each formula is computed after the formula cells inside the blocks it reads, so a block's
  // summary does not change once taken.
  const auto memoria = FormulaLibro::nuevaMemoria();
  const auto calcular = [&](const FormulaCelda& f) {
    Celda& celda = libro.hojas[f.hoja].celdaEditable(f.fila, f.columna);
    const ResultadoFormula r = f.formula.evaluar(libro, lector, memoria.get());
    celda.noEvaluada = !r.evaluada;
    if (r.evaluada)
      celda.valor = r.valor;
    else
      ++resumen.noEvaluadas;
  };

  // Tarjan's strongly connected components, without recursion. A component is complete only
  // after every component it reads, so each formula is computed right when its component is:
  // the cells it reads already hold their new values. A component of several cells, or of one
  // that reads itself, is a circular reference.
  const int n = int(formulas.size());
  std::vector<int> indice(n, -1);
  std::vector<int> bajo(n, 0);
  std::vector<char> enPila(n, 0);
  std::vector<int> pila;
  std::vector<Marco> llamadas;
  int contador = 0;
  const auto entrar = [&](int v) {
    indice[v] = bajo[v] = contador++;
    pila.push_back(v);
    enPila[v] = 1;
    llamadas.push_back({v, 0});
  };
  for (int inicio = 0; inicio < n; ++inicio) {
    if (indice[inicio] >= 0) continue;
    entrar(inicio);
    while (!llamadas.empty()) {
      const int v = llamadas.back().nodo;
      if (llamadas.back().siguiente < formulas[v].lee.size()) {
        const int w = formulas[v].lee[llamadas.back().siguiente++];
        if (indice[w] < 0)
          entrar(w);
        else if (enPila[w])
          bajo[v] = std::min(bajo[v], indice[w]);
        continue;
      }
      llamadas.pop_back();
      if (!llamadas.empty()) bajo[llamadas.back().nodo] = std::min(bajo[llamadas.back().nodo], bajo[v]);
      if (bajo[v] != indice[v]) continue;
      std::vector<int> componente;
      int w = -1;
      do {
        w = pila.back();
        pila.pop_back();
        enPila[w] = 0;
        componente.push_back(w);
      } while (w != v);
      const auto& lee = formulas[v].lee;
      if (componente.size() == 1 && std::find(lee.begin(), lee.end(), v) == lee.end()) {
        calcular(formulas[v]);
        continue;
      }
      for (const int c : componente) {
        libro.hojas[formulas[c].hoja].celdaEditable(formulas[c].fila, formulas[c].columna).noEvaluada = true;
        ++resumen.circulares;
        ++resumen.noEvaluadas;
      }
    }
  }
  return resumen;
}

}  // namespace vd::viewers
