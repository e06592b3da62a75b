/*
 * Turns the pivot engine's row and column lines into a grid of header texts and cell texts. Each
 * grid column pairs a column line with a data field. A header position is resolved against its
 * line's level, so upper levels show the line's ancestors and deeper levels are covered by the
 * line. Cell values come from the engine and are formatted per data field. Every call asks the
 * engine again, so the grid follows the engine's current expansion; the only state kept is the
 * locale's separators and a cache of parsed formats.
 */
#include "PivotLayout.h"

#include <QDateTime>

namespace vd::viewers {

// Only the first character of the locale's decimal point and group separator is kept; these two
// characters go to every NumberFormat::format call.
PivotLayout::PivotLayout(PivotEngine& engine, const QLocale& locale)
    : FEngine(engine), FLocale(locale), FPunto(locale.decimalPoint().at(0)), FGrupo(locale.groupSeparator().at(0)) {}

int PivotLayout::filas() { return int(FEngine.lineas(Eje::Filas).size()); }
// Never below one, so lineaDeColumna and datoDeColumna never divide by zero, and a pivot without
// data fields still has one column per column line.
int PivotLayout::datos() { return std::max(1, int(FEngine.camposDato().size())); }
int PivotLayout::columnas() { return int(FEngine.lineas(Eje::Columnas).size()) * datos(); }
int PivotLayout::nivelesFila() { return std::max(1, FEngine.profundidad(Eje::Filas)); }
bool PivotLayout::filaDeDatos() { return FEngine.camposDato().size() > 1; }
// With column depth 2 and 3 data fields there are 3 header rows, the last naming the data fields;
// with a single data field no such row is added.
int PivotLayout::nivelesColumna() { return std::max(1, FEngine.profundidad(Eje::Columnas)) + (filaDeDatos() ? 1 : 0); }

// Climbs parent by parent until the node's level is no deeper than nivel or the node reaches 0;
// e.g. a node at level 3 asked for level 1 climbs two parents.
int PivotLayout::ancestro(Eje eje, int nodo, int nivel) {
  while (nodo > 0 && FEngine.nivel(eje, nodo) > nivel) nodo = FEngine.padre(eje, nodo);
  return nodo;
}

QString PivotLayout::textoMiembro(Eje eje, int nodo) {
  const QVariant v = FEngine.miembro(eje, nodo);
  // A missing member still gets a visible caption, so its header is never blank.
  if (v.isNull()) return QStringLiteral("(vacío)");
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      // A date-time at exactly midnight is shown as a date only.
      return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd-MM-yyyy"))
                                     : d.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case QMetaType::Double: return NumberFormat(QStringLiteral("0.##########")).format(v.toDouble(), FPunto, FGrupo);
    default: return v.toString();
  }
}

PivotLayout::Encabezado PivotLayout::encabezado(Eje eje, const PivotEngine::Linea& linea, int nivel) {
  // For columns only the field levels count here: the data-field row is answered in
  // encabezadoColumna before this is reached.
  const int niveles = eje == Eje::Filas ? nivelesFila() : std::max(1, FEngine.profundidad(Eje::Columnas));
  Encabezado e;
  if (linea.tipo == Tipo::GranTotal) {
    e.tipo = Tipo::GranTotal;
    // The grand total starts at level 0 and spans every level, so any deeper level falls inside
    // it.
    e.cubierto = nivel > 0;
    e.alcance = niveles;
    e.texto = QStringLiteral("Total General");
    return e;
  }
  const int propio = linea.nivel - 1;  // the line's own level, from 0
  // Levels above the line's own show its ancestor, numbered from 1; e.g. a line at level 3 shows
  // its level-1 ancestor at grid level 0 and its level-2 ancestor at grid level 1.
  if (nivel < propio) {
    e.nodo = ancestro(eje, linea.nodo, nivel + 1);
    e.nivel = nivel + 1;
    e.texto = textoMiembro(eje, e.nodo);
    e.expandible = FEngine.tieneHijos(eje, e.nodo);
    e.expandido = FEngine.expandido(eje, e.nodo);
    return e;
  }
  e.nodo = linea.nodo;
  e.nivel = linea.nivel;
  e.tipo = linea.tipo;
  // At grid level 2 that same line shows itself with alcance niveles − 2; every deeper grid level
  // is covered by it.
  e.cubierto = nivel > propio;
  e.alcance = niveles - propio;
  e.texto = textoMiembro(eje, linea.nodo);
  // A total takes its member's text with a suffix and is left neither expandable nor expanded.
  if (linea.tipo == Tipo::Total) {
    e.texto = QStringLiteral("%1 Total").arg(e.texto);
  } else {
    e.expandible = FEngine.tieneHijos(eje, linea.nodo);
    e.expandido = FEngine.expandido(eje, linea.nodo);
  }
  return e;
}

PivotLayout::Encabezado PivotLayout::encabezadoFila(int fila, int nivel) {
  return encabezado(Eje::Filas, FEngine.lineas(Eje::Filas)[size_t(fila)], nivel);
}

PivotLayout::Encabezado PivotLayout::encabezadoColumna(int columna, int nivel) {
  const int dato = datoDeColumna(columna);
  // Only the last header row names the data field; e.g. with nivelesColumna 3 that is grid level
  // 2.
  if (filaDeDatos() && nivel == nivelesColumna() - 1) {
    Encabezado e;
    e.texto = tituloDato(dato);
    e.nivel = nivel + 1;
    // A negative nodo marks a data-field header, a different one per field: data field 0 gives −1,
    // field 1 gives −2.
    e.nodo = -1 - dato;
    return e;
  }
  return encabezado(Eje::Columnas, FEngine.lineas(Eje::Columnas)[size_t(lineaDeColumna(columna))], nivel);
}

QString PivotLayout::tituloDato(int dato) {
  const auto& d = FEngine.camposDato();
  // An index out of range gives an empty caption; this includes data field 0 when there are no
  // data fields.
  if (size_t(dato) >= d.size()) return QString();
  return FEngine.campo(d[size_t(dato)]).rotulo();
}

QString PivotLayout::tituloNivel(Eje eje, int nivel) {
  const auto& campos = eje == Eje::Filas ? FEngine.camposFila() : FEngine.camposColumna();
  return size_t(nivel) < campos.size() ? FEngine.campo(campos[size_t(nivel)]).rotulo() : QString();
}

std::optional<double> PivotLayout::valor(int fila, int columna) {
  const auto& f = FEngine.lineas(Eje::Filas);
  const auto& c = FEngine.lineas(Eje::Columnas);
  const int linea = lineaDeColumna(columna);
  // A row or column outside the engine's lines yields no value instead of indexing past the end.
  if (size_t(fila) >= f.size() || size_t(linea) >= c.size()) return std::nullopt;
  return FEngine.valor(f[size_t(fila)].nodo, c[size_t(linea)].nodo, datoDeColumna(columna));
}

NumberFormat PivotLayout::formato(int dato) {
  const auto& d = FEngine.camposDato();
  QString patron = formatoPorOmision();
  // A field's own non-blank format wins; a counting summary without one gets an integer pattern;
  // otherwise the default applies.
  if (size_t(dato) < d.size()) {
    const PivotField& f = FEngine.campo(d[size_t(dato)]);
    if (!f.formato.trimmed().isEmpty())
      patron = f.formato;
    else if (f.resumen == PivotResumen::Contar)
      patron = QStringLiteral("#,##0");
  }
  // Parsed formats are cached by pattern text, so fields sharing a pattern share one parse; the
  // caller receives a copy.
  auto it = FFormatos.find(patron);
  if (it == FFormatos.end()) it = FFormatos.insert(patron, NumberFormat(patron));
  return it.value();
}

QString PivotLayout::texto(int fila, int columna) {
  const auto v = valor(fila, columna);
  // A cell without a value shows as empty text, not as zero.
  if (!v) return QString();
  return formato(datoDeColumna(columna)).format(*v, FPunto, FGrupo);
}

}  // namespace vd::viewers
