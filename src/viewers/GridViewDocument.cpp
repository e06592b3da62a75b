/*
 * Writes a grid's view (column order, widths, grouping levels, filter text and totalizers) as an
 * XML text and reads such a text back into a GridModel; it also stores and loads that text as a
 * user configuration row. Escribir walks the model's display order and summaries to build the
 * text. Aplicar first collects what it parses into local vectors, then hands them to the model
 * through one lambda in a fixed order, so a document that breaks off still applies what came
 * before it and only then throws. LeerConfiguracionVista reads the stored text and applies it;
 * GrabarConfiguracionVista writes it.
 */
#include "GridViewDocument.h"

#include "GridModel.h"
#include "app/UserConfigurationRow.h"
#include "data/FastParse.h"
#include "data/Process.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace vd::viewers {

namespace {

// Every written line, the closing root tag included, ends with CR LF.
const QString kFinLinea = QStringLiteral("\r\n");

struct KindName {
  SummaryKind kind;
  const char* name;
};
// These names are both the TIPO text written and the text a TIPO must equal exactly when read
// back.
const KindName kKinds[] = {{SummaryKind::Suma, "Suma"},
                           {SummaryKind::Minimo, "Minimo"},
                           {SummaryKind::Maximo, "Maximo"},
                           {SummaryKind::Contar, "Contar"},
                           {SummaryKind::Promedio, "Promedio"}};

// Gives an empty string for a kind missing from the table.
QString kindName(SummaryKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return QLatin1String(k.name);
  return QString();
}

// Indents by depth tabs and escapes the text; element(3, "ANCHO", "120") gives three tabs,
// "<ANCHO>120</ANCHO>" and CR LF.
QString element(int depth, const QString& name, const QString& text) {
  return QString(depth, QLatin1Char('\t')) + QLatin1Char('<') + name + QLatin1Char('>') + text.toHtmlEscaped() +
         QStringLiteral("</") + name + QLatin1Char('>') + kFinLinea;
}

}  // namespace

// Built once on first call; every call returns the same reference.
const QString& GridViewDocument::componente() {
  static const QString name = QStringLiteral("Grilla");
  return name;
}

QString GridViewDocument::Escribir(const GridModel& model) {
  const auto& columns = model.columns();
  QStringList posiciones;
  // Field names in display order, joined by ';', hidden columns included.
  for (const int c : model.displayOrder()) posiciones << columns[size_t(c)].fieldName;

  QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>") + kFinLinea;
  doc += QStringLiteral("<CONFIGURACION_VISTA>") + kFinLinea;
  doc += element(1, QStringLiteral("POSICIONES"), posiciones.join(QLatin1Char(';')));
  if (columns.empty()) {
    doc += QStringLiteral("\t<CAMPOS/>") + kFinLinea;
  } else {
    doc += QStringLiteral("\t<CAMPOS>") + kFinLinea;
    // One CAMPO per column in display order, with its group index (-1 when not grouped).
    for (const int c : model.displayOrder()) {
      const GridColumn& column = columns[size_t(c)];
      doc += QStringLiteral("\t\t<CAMPO>") + kFinLinea;
      doc += element(3, QStringLiteral("NOMBRE"), column.fieldName);
      doc += element(3, QStringLiteral("ANCHO"), QString::number(column.width));
      doc += element(3, QStringLiteral("INDICE_AGRUPACION"), QString::number(column.groupIndex));
      doc += QStringLiteral("\t\t</CAMPO>") + kFinLinea;
    }
    doc += QStringLiteral("\t</CAMPOS>") + kFinLinea;
  }
  doc += element(1, QStringLiteral("FILTROS"), model.filter().toText(columns));
  // Footer summaries first, then the group summaries.
  std::vector<const GridSummary*> summaries;
  for (const auto& s : model.summaries())
    if (s.place == SummaryPlace::General) summaries.push_back(&s);
  for (const auto& s : model.summaries())
    if (s.place == SummaryPlace::Agrupamiento) summaries.push_back(&s);
  if (summaries.empty()) {
    doc += QStringLiteral("\t<TOTALIZADORES/>") + kFinLinea;
  } else {
    doc += QStringLiteral("\t<TOTALIZADORES>") + kFinLinea;
    for (const GridSummary* s : summaries) {
      doc += QStringLiteral("\t\t<TOTALIZADOR>") + kFinLinea;
      doc += element(3, QStringLiteral("UBICACION"),
                     s->place == SummaryPlace::General ? QStringLiteral("General") : QStringLiteral("Agrupamiento"));
      doc += element(3, QStringLiteral("TIPO"), kindName(s->kind));
      doc += element(3, QStringLiteral("FORMATO"), s->format);
      // A summary names its column by caption, not by field name; Aplicar resolves it with
      // columnOfCaption, first match.
      doc += element(3, QStringLiteral("COLUMNA"), s->column >= 0 ? columns[size_t(s->column)].caption : QString());
      doc += QStringLiteral("\t\t</TOTALIZADOR>") + kFinLinea;
    }
    doc += QStringLiteral("\t</TOTALIZADORES>") + kFinLinea;
  }
  doc += QStringLiteral("</CONFIGURACION_VISTA>") + kFinLinea;
  return doc;
}

void GridViewDocument::Aplicar(const QString& documento, GridModel& model) {
  QString posiciones, filtros;
  // Empty entries keep their column's current width.
  std::vector<std::optional<int>> anchos(model.columns().size());  // set for the columns the document names
  std::vector<int> niveles;
  // Levels start from the model's current ones, so a column the document never names keeps its
  // grouping level.
  for (const auto& c : model.columns()) niveles.push_back(c.groupIndex);
  std::vector<GridSummary> totalizadores;
  bool leidoPosiciones = false, leidoFiltros = false;

  // What was read is applied also when the document breaks off later.
  auto aplicar = [&] {
    for (size_t c = 0; c < anchos.size(); ++c)
      if (anchos[c]) model.setColumnWidth(int(c), *anchos[c]);
    std::vector<int> grupos;
    for (size_t c = 0; c < niveles.size(); ++c)
      if (niveles[c] >= 0) grupos.push_back(int(c));
    // Grouped columns ordered by level; the stable sort keeps equal levels in column order. With
    // niveles {-1, 1, 0} the grouping is {2, 1}.
    std::stable_sort(grupos.begin(), grupos.end(),
                     [&niveles](int a, int b) { return niveles[size_t(a)] < niveles[size_t(b)]; });
    model.setGrouping(grupos);
    // Replaces every totalizer, so a document without TOTALIZADOR entries clears them.
    model.setSummaries(totalizadores);
    // Each named column in turn moves to the next position; unknown names are skipped and take no
    // position, and unnamed columns end up after. Order [0,1,2] with "C;A" (C=2, A=0): C moves 2→0
    // giving [2,0,1], then A stays at position 1.
    if (leidoPosiciones && !posiciones.isEmpty()) {
      int contador = 0;
      for (const QString& nombre : posiciones.split(QLatin1Char(';'))) {
        const int column = model.columnOfFieldName(nombre);
        if (column < 0) continue;
        const auto& order = model.displayOrder();
        const int from = int(std::find(order.begin(), order.end(), column) - order.begin());
        model.moveColumn(from, contador);
        ++contador;
      }
    }
    // A blank FILTROS leaves the model's current filter as it is.
    if (leidoFiltros && !filtros.trimmed().isEmpty()) {
      // A filter that no longer fits the columns is dropped without a word.
      if (const auto filter = GridFilter::fromText(filtros, model.columns())) model.setFilter(*filter);
    }
  };

  QXmlStreamReader xml(documento);
  // Element names are compared in upper case, so tags match in any case; the UBICACION and TIPO
  // values must match exactly.
  auto nombre = [&xml] { return xml.name().toString().toUpper(); };
  bool raiz = false;
  while (!xml.atEnd() && !raiz) raiz = xml.readNextStartElement();
  if (raiz) {
    // Values that a CAMPO leaves out keep those of the previous CAMPO.
    QString campo;
    // Declared outside the CAMPO loop, so a CAMPO lacking NOMBRE writes its values to the previous
    // CAMPO's column.
    int ancho = 0, nivel = -1;
    while (xml.readNextStartElement()) {
      const QString seccion = nombre();
      if (seccion == QLatin1String("POSICIONES")) {
        posiciones = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        leidoPosiciones = true;
      } else if (seccion == QLatin1String("FILTROS")) {
        filtros = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        leidoFiltros = true;
      } else if (seccion == QLatin1String("CAMPOS")) {
        while (xml.readNextStartElement()) {
          if (nombre() != QLatin1String("CAMPO")) {
            xml.skipCurrentElement();
            continue;
          }
          while (xml.readNextStartElement()) {
            const QString n = nombre();
            const QString texto = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (n == QLatin1String("NOMBRE"))
              campo = texto;
            else if (n == QLatin1String("ANCHO"))
              ancho = vd::data::intOrZero(texto);
            else if (n == QLatin1String("INDICE_AGRUPACION"))
              nivel = vd::data::intOrZero(texto);
          }
          // A field name the model lacks is ignored.
          const int column = model.columnOfFieldName(campo);
          if (column >= 0) {
            anchos[size_t(column)] = ancho;
            niveles[size_t(column)] = nivel;
          }
        }
      } else if (seccion == QLatin1String("TOTALIZADORES")) {
        while (xml.readNextStartElement()) {
          if (nombre() != QLatin1String("TOTALIZADOR")) {
            xml.skipCurrentElement();
            continue;
          }
          QString ubicacion, tipo, formato, columna;
          while (xml.readNextStartElement()) {
            const QString n = nombre();
            const QString texto = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (n == QLatin1String("UBICACION"))
              ubicacion = texto;
            else if (n == QLatin1String("TIPO"))
              tipo = texto;
            else if (n == QLatin1String("FORMATO"))
              formato = texto;
            else if (n == QLatin1String("COLUMNA"))
              columna = texto;
          }
          // A totalizer with an unknown UBICACION or TIPO is dropped.
          GridSummary s;
          if (ubicacion == QLatin1String("General"))
            s.place = SummaryPlace::General;
          else if (ubicacion == QLatin1String("Agrupamiento"))
            s.place = SummaryPlace::Agrupamiento;
          else
            continue;
          bool conocido = false;
          // The names are distinct, so at most one entry matches even without a break.
          for (const auto& k : kKinds) {
            if (tipo == QLatin1String(k.name)) {
              s.kind = k.kind;
              conocido = true;
            }
          }
          if (!conocido) continue;
          s.format = formato;
          // -1 when no column has that caption.
          s.column = model.columnOfCaption(columna);
          totalizadores.push_back(s);
        }
      } else {
        xml.skipCurrentElement();
      }
    }
  }
  // Applies before the error check, so whatever parsed before a malformed part takes effect.
  aplicar();
  // The message carries the reader's error text and line number.
  if (xml.hasError())
    throw std::runtime_error(QStringLiteral("Configuración de la vista: %1 (línea %2)")
                                 .arg(xml.errorString())
                                 .arg(xml.lineNumber())
                                 .toStdString());
}

// 1 for a local model, 2 otherwise; part of the row key below.
int GridViewDocument::origenDato() const { return FProcess.modeloLocal ? 1 : 2; }

vd::app::UserConfigurationRow GridViewDocument::fila() const {
  // The row is keyed by user, object type, dataset id and the component name.
  return {FProcess, origenDato(), {FProcess.session.userId, kTipoObjeto, FIdConjunto, componente()}};
}

// A row that cannot be read gives an empty string.
QString GridViewDocument::LeerDocumento() { return fila().leer().value_or(QString()); }

void GridViewDocument::GrabarDocumento(const QString& documento) { fila().grabar(documento); }

void GridViewDocument::GrabarConfiguracionVista(const GridModel& model) {
  FProcess.runLog().write(QStringLiteral("GRABANDO CONFIGURACION DE USUARIO"));
  GrabarDocumento(Escribir(model));
}

// A blank stored document counts as none and is logged as empty.
QString GridViewDocument::LeerVista() {
  FProcess.runLog().write(QStringLiteral("LEYENDO CONFIGURACION DE USUARIO"));
  const QString documento = LeerDocumento();
  if (!documento.trimmed().isEmpty()) return documento;
  FProcess.runLog().write(QStringLiteral("Datos vacios"));
  return QString();
}

// Returns false when nothing is stored; a malformed document throws from Aplicar after its
// readable part has been applied.
bool GridViewDocument::LeerConfiguracionVista(GridModel& model) {
  const QString documento = LeerVista();
  if (documento.isEmpty()) return false;
  Aplicar(documento, model);
  return true;
}

}  // namespace vd::viewers
