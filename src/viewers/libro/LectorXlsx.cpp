#include "viewers/libro/LectorXlsx.h"

#include "viewers/libro/ArchivoZip.h"
#include "viewers/libro/FormulaLibro.h"

#include <QHash>
#include "viewers/libro/XmlLibro.h"

#include <QXmlStreamReader>
#include <cmath>
#include <stdexcept>

namespace vd::viewers {

namespace {

[[noreturn]] void fallar(const QString& mensaje) { throw std::runtime_error(mensaje.toStdString()); }

bool verdadero(const QString& valor) {
  // <b/> and <b val="1"/> are on, <b val="0"/> is off.
  return valor.isEmpty() || valor == QLatin1String("1") || valor == QLatin1String("true");
}

// "FF1F4E79" -> "1F4E79"; theme and indexed colours are left to the default.
QString colorRgb(const QXmlStreamReader& xml) {
  const QString rgb = xmlLibro::atributo(xml, QLatin1String("rgb"));
  return rgb.size() == 8 ? rgb.mid(2).toUpper() : rgb.size() == 6 ? rgb.toUpper() : QString();
}

// A column's stored width holds the cell padding; a person reads it in characters of
// the default font (7 pixels each, 5 of padding), to the hundredth, as spreadsheet programs
// show it. A width written back from that reads the same again.
double anchoEnCaracteres(double almacenado) {
  const double pixeles = std::floor((256 * almacenado + std::floor(128.0 / 7)) / 256 * 7);
  return std::max(0.0, std::round((pixeles - 5) / 7 * 100) / 100);
}

struct Fuente {
  bool negrita = false;
  bool cursiva = false;
  bool subrayado = false;
  QString color;
};

class Lector {
 public:
  explicit Lector(const QString& archivo) : archivo_(archivo), entradas_(leerArchivoZip(archivo)) {
    if (!entradas_.contains(QStringLiteral("xl/workbook.xml")))
      fallar(QStringLiteral("%1 no contiene un libro").arg(archivo));
  }

  Libro leer() {
    leerTextosCompartidos();
    leerEstilos();
    Libro libro;
    QHash<QString, QString> destinos;
    {
      QXmlStreamReader xml(entradas_.value(QStringLiteral("xl/_rels/workbook.xml.rels")));
      while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship"))
          destinos.insert(xmlLibro::atributo(xml, QLatin1String("Id")),
                          xmlLibro::atributo(xml, QLatin1String("Target")));
    }
    QXmlStreamReader xml(entradas_.value(QStringLiteral("xl/workbook.xml")));
    QList<QString> rutas;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1String("workbookView")) {
        libro.hojaActiva = xmlLibro::atributo(xml, QLatin1String("activeTab")).toInt();
      } else if (xml.name() == QLatin1String("sheet")) {
        QString destino = destinos.value(xmlLibro::atributo(xml, QLatin1String("id")));
        destino = destino.startsWith(QLatin1Char('/')) ? destino.mid(1) : QStringLiteral("xl/") + destino;
        Hoja hoja;
        hoja.nombre = xmlLibro::atributo(xml, QLatin1String("name"));
        libro.hojas << hoja;
        rutas << destino;
      }
    }
    if (xml.hasError()) fallar(QStringLiteral("%1: %2").arg(archivo_, xml.errorString()));
    if (libro.hojas.isEmpty()) fallar(QStringLiteral("%1 no tiene hojas").arg(archivo_));
    for (int i = 0; i < libro.hojas.size(); ++i) leerHoja(rutas[i], libro.hojas[i]);
    if (libro.hojaActiva < 0 || libro.hojaActiva >= libro.hojas.size()) libro.hojaActiva = 0;
    return libro;
  }

 private:
  void leerTextosCompartidos() {
    QXmlStreamReader xml(entradas_.value(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
        textos_ << xmlLibro::textoDeItem(xml);
  }

  void leerEstilos() {
    QHash<int, QString> propios;
    QList<Fuente> fuentes;
    QList<QString> rellenos;
    QXmlStreamReader xml(entradas_.value(QStringLiteral("xl/styles.xml")));
    enum class Seccion { Ninguna, Fuentes, Rellenos, Celdas, Otros } seccion = Seccion::Ninguna;
    bool enRelleno = false;
    while (!xml.atEnd()) {
      const auto token = xml.readNext();
      const auto nombre = xml.name();
      if (token == QXmlStreamReader::EndElement) {
        if (nombre == QLatin1String("fonts") || nombre == QLatin1String("fills") ||
            nombre == QLatin1String("cellXfs") || nombre == QLatin1String("cellStyleXfs") ||
            nombre == QLatin1String("dxfs"))
          seccion = Seccion::Ninguna;
        if (nombre == QLatin1String("patternFill")) enRelleno = false;
        continue;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      if (nombre == QLatin1String("numFmt")) {
        propios.insert(xmlLibro::atributo(xml, QLatin1String("numFmtId")).toInt(),
                       xmlLibro::atributo(xml, QLatin1String("formatCode")));
      } else if (nombre == QLatin1String("fonts")) {
        seccion = Seccion::Fuentes;
      } else if (nombre == QLatin1String("fills")) {
        seccion = Seccion::Rellenos;
      } else if (nombre == QLatin1String("cellXfs")) {
        seccion = Seccion::Celdas;
      } else if (nombre == QLatin1String("cellStyleXfs") || nombre == QLatin1String("dxfs")) {
        seccion = Seccion::Otros;
      } else if (seccion == Seccion::Fuentes) {
        if (nombre == QLatin1String("font")) fuentes << Fuente();
        if (fuentes.isEmpty()) continue;
        if (nombre == QLatin1String("b"))
          fuentes.last().negrita = verdadero(xmlLibro::atributo(xml, QLatin1String("val")));
        if (nombre == QLatin1String("i"))
          fuentes.last().cursiva = verdadero(xmlLibro::atributo(xml, QLatin1String("val")));
        if (nombre == QLatin1String("u"))
          fuentes.last().subrayado = xmlLibro::atributo(xml, QLatin1String("val")) != QLatin1String("none");
        if (nombre == QLatin1String("color")) fuentes.last().color = colorRgb(xml);
      } else if (seccion == Seccion::Rellenos) {
        if (nombre == QLatin1String("fill")) rellenos << QString();
        if (nombre == QLatin1String("patternFill"))
          enRelleno = xmlLibro::atributo(xml, QLatin1String("patternType")) == QLatin1String("solid");
        if (nombre == QLatin1String("fgColor") && enRelleno && !rellenos.isEmpty()) rellenos.last() = colorRgb(xml);
      } else if (seccion == Seccion::Celdas) {
        if (nombre == QLatin1String("xf")) {
          FormatoCelda f;
          const int id = xmlLibro::atributo(xml, QLatin1String("numFmtId")).toInt();
          f.numero = propios.value(id, xmlLibro::formatoIncorporado(id));
          const Fuente fuente = fuentes.value(xmlLibro::atributo(xml, QLatin1String("fontId")).toInt());
          f.negrita = fuente.negrita;
          f.cursiva = fuente.cursiva;
          f.subrayado = fuente.subrayado;
          // The default font's colour is the theme's text colour: no colour of its own.
          if (fuente.color != QLatin1String("000000")) f.colorTexto = fuente.color;
          f.colorFondo = rellenos.value(xmlLibro::atributo(xml, QLatin1String("fillId")).toInt());
          estilos_ << f;
        } else if (nombre == QLatin1String("alignment") && !estilos_.isEmpty()) {
          const QString h = xmlLibro::atributo(xml, QLatin1String("horizontal"));
          auto& f = estilos_.last();
          if (h == QLatin1String("left")) f.alineacion = FormatoCelda::Alineacion::Izquierda;
          if (h == QLatin1String("center") || h == QLatin1String("centerContinuous"))
            f.alineacion = FormatoCelda::Alineacion::Centro;
          if (h == QLatin1String("right")) f.alineacion = FormatoCelda::Alineacion::Derecha;
          f.ajustarTexto = xmlLibro::atributo(xml, QLatin1String("wrapText")) == QLatin1String("1");
        }
      }
    }
  }

  struct FormulaCompartida {
    QString texto;
    int fila = 0;
    int columna = 0;
  };

  void leerHoja(const QString& ruta, Hoja& hoja) {
    QXmlStreamReader xml(entradas_.value(ruta));
    QHash<QString, FormulaCompartida> compartidas;
    int fila = -1, columnaSiguiente = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const auto nombre = xml.name();
      if (nombre == QLatin1String("pane")) {
        const QString estado = xmlLibro::atributo(xml, QLatin1String("state"));
        if (estado == QLatin1String("frozen") || estado == QLatin1String("frozenSplit")) {
          hoja.columnasFijas = int(xmlLibro::atributo(xml, QLatin1String("xSplit")).toDouble());
          hoja.filasFijas = int(xmlLibro::atributo(xml, QLatin1String("ySplit")).toDouble());
        }
      } else if (nombre == QLatin1String("col")) {
        const QString ancho = xmlLibro::atributo(xml, QLatin1String("width"));
        if (ancho.isEmpty()) continue;
        const int desde = xmlLibro::atributo(xml, QLatin1String("min")).toInt(),
                  hasta = xmlLibro::atributo(xml, QLatin1String("max")).toInt();
        // A range reaching the sheet's last column only sets the default; keep what is in use.
        const double caracteres = anchoEnCaracteres(ancho.toDouble());
        for (int c = desde; c <= std::min(hasta, desde + 1024); ++c) hoja.anchoColumnas.insert(c - 1, caracteres);
      } else if (nombre == QLatin1String("row")) {
        const int numero = xmlLibro::atributo(xml, QLatin1String("r")).toInt();
        fila = numero > 0 ? numero - 1 : fila + 1;
        columnaSiguiente = 0;
        if (xmlLibro::atributo(xml, QLatin1String("customHeight")) == QLatin1String("1"))
          hoja.altoFilas.insert(fila, xmlLibro::atributo(xml, QLatin1String("ht")).toDouble());
      } else if (nombre == QLatin1String("c") && fila >= 0) {
        const auto posicion = referencia::celda(xmlLibro::atributo(xml, QLatin1String("r")));
        const int columna = posicion ? posicion->second : columnaSiguiente;
        columnaSiguiente = columna + 1;
        leerCelda(xml, hoja, fila, columna, compartidas);
      } else if (nombre == QLatin1String("mergeCell")) {
        if (const auto r = referencia::rango(xmlLibro::atributo(xml, QLatin1String("ref")))) hoja.combinadas << *r;
      }
    }
    if (xml.hasError()) fallar(QStringLiteral("Hoja %1: %2").arg(hoja.nombre, xml.errorString()));
  }

  void leerCelda(QXmlStreamReader& xml, Hoja& hoja, int fila, int columna,
                 QHash<QString, FormulaCompartida>& compartidas) {
    const QString tipo = xmlLibro::atributo(xml, QLatin1String("t"));
    const QString estilo = xmlLibro::atributo(xml, QLatin1String("s"));
    QString crudo, formula;
    bool hayValor = false;
    while (xml.readNextStartElement()) {
      if (xml.name() == QLatin1String("v")) {
        crudo = xml.readElementText();
        hayValor = true;
      } else if (xml.name() == QLatin1String("is")) {
        crudo = xmlLibro::textoDeItem(xml);
        hayValor = true;
      } else if (xml.name() == QLatin1String("f")) {
        const bool compartida = xmlLibro::atributo(xml, QLatin1String("t")) == QLatin1String("shared");
        const QString indice = xmlLibro::atributo(xml, QLatin1String("si"));
        formula = xml.readElementText();
        if (compartida && !formula.isEmpty()) {
          compartidas.insert(indice, FormulaCompartida{formula, fila, columna});
        } else if (compartida && compartidas.contains(indice)) {
          const FormulaCompartida& base = compartidas[indice];
          formula = FormulaLibro::desplazar(base.texto, fila - base.fila, columna - base.columna);
        }
      } else {
        xml.skipCurrentElement();
      }
    }
    Celda celda;
    if (!estilo.isEmpty()) celda.formato = estilos_.value(estilo.toInt());
    celda.formula = formula;
    if (hayValor) {
      if (tipo == QLatin1String("s"))
        celda.valor = ValorCelda::deTexto(textos_.value(crudo.toInt()));
      else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str"))
        celda.valor = ValorCelda::deTexto(crudo);
      else if (tipo == QLatin1String("e"))
        celda.valor = ValorCelda::deError(crudo);
      else if (tipo == QLatin1String("b"))
        celda.valor = ValorCelda::deLogico(crudo == QLatin1String("1") || crudo == QLatin1String("true"));
      else if (!crudo.isEmpty())
        celda.valor = ValorCelda::deNumero(crudo.toDouble());
    }
    if (!celda.estaVacia()) hoja.celdaEditable(fila, columna) = celda;
  }

  QString archivo_;
  QHash<QString, QByteArray> entradas_;
  QStringList textos_;
  QList<FormatoCelda> estilos_;
};

}  // namespace

Libro leerLibroXlsx(const QString& archivo) { return Lector(archivo).leer(); }

}  // namespace vd::viewers
