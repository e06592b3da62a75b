/*
 * Converts a table's definition, and its fields' references, between their structures and stored
 * text. The XML form is read through QDom and written by hand with tab indents and CR LF line
 * ends. Older forms are also read: a four-line semicolon text for definitions, and a record of
 * numbered keys for references, which detalleAntiguo also writes. Readers take child elements by
 * upper-cased name and ignore names they do not know. Writers emit every element in a fixed order,
 * including empty ones.
 */
#include "DefinicionTabla.h"

#include "EDatabaseError.h"
#include "FastParse.h"
#include "FieldTypeNames.h"
#include "FormEncoding.h"
#include "TOParser.h"
#include "XmlLatin1Text.h"

#include <QDomDocument>
#include <algorithm>

namespace vd::data {

namespace {

// Every written line ends with CR LF, whatever the platform.
const QString kLinea = QStringLiteral("\r\n");

// Writes one element on its own line, indented by depth tabs, with its text passed through
// xmlLatin1Text. Empty text gives a self-closing tag; depth 1, "NOMBRE" and empty text give a tab
// followed by "<NOMBRE/>".
QString element(int depth, const char* name, const QString& text) {
  const QString tabs(depth, QLatin1Char('\t'));
  const QLatin1String n(name);
  if (text.isEmpty()) return tabs + QLatin1Char('<') + n + QStringLiteral("/>") + kLinea;
  return tabs + QLatin1Char('<') + n + QLatin1Char('>') + xmlLatin1Text(text) + QStringLiteral("</") + n +
         QLatin1Char('>') + kLinea;
}
// Writes opening and closing tags on lines of their own, for elements that hold children.
QString open(int depth, const char* name) {
  return QString(depth, QLatin1Char('\t')) + QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>') + kLinea;
}
QString close(int depth, const char* name) {
  return QString(depth, QLatin1Char('\t')) + QStringLiteral("</") + QLatin1String(name) + QLatin1Char('>') + kLinea;
}

// The child elements of an element, with their names upper-cased for comparison.
template <typename F>
void forEachChild(const QDomElement& parent, F f) {
  for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) f(e.tagName().toUpper(), e);
}

ReferenciaCampo readReference(const QDomElement& referencia) {
  ReferenciaCampo r;
  // Options are appended in document order, and children other than TIPO, TABLA and OPCION are
  // ignored.
  forEachChild(referencia, [&r](const QString& name, const QDomElement& e) {
    if (name == QLatin1String("TIPO"))
      r.tipo = intOrZero(e.text());
    else if (name == QLatin1String("TABLA"))
      r.tabla = e.text();
    else if (name == QLatin1String("OPCION")) {
      // A VALOR_ENTERO or VALOR_TEXTO missing from an OPCION leaves that member at its default.
      ReferenciaCampo::Opcion o;
      forEachChild(e, [&o](const QString& n, const QDomElement& v) {
        if (n == QLatin1String("VALOR_ENTERO"))
          o.valor = intOrZero(v.text());
        else if (n == QLatin1String("VALOR_TEXTO"))
          o.texto = v.text();
      });
      r.opciones.append(o);
    }
  });
  return r;
}

// Writes only what the type uses: TABLA for type 1, the options for type 2, and nothing beyond
// TIPO for any other type. Data set for the other type is dropped.
QString writeReference(const ReferenciaCampo& r, int depth) {
  QString out = open(depth, "REFERENCIA");
  out += element(depth + 1, "TIPO", QString::number(r.tipo));
  if (r.tipo == 1) out += element(depth + 1, "TABLA", r.tabla);
  if (r.tipo == 2) {
    for (const auto& o : r.opciones) {
      out += open(depth + 1, "OPCION");
      out += element(depth + 2, "VALOR_ENTERO", QString::number(o.valor));
      out += element(depth + 2, "VALOR_TEXTO", o.texto);
      out += close(depth + 1, "OPCION");
    }
  }
  return out + close(depth, "REFERENCIA");
}

QDomDocument parse(const QString& texto) {
  QDomDocument doc;
  QString message;
  int line = 0, column = 0;
  // A malformed document raises EDatabaseError carrying the parser's message, line and column, so
  // callers never get a partly read definition.
  if (!doc.setContent(texto, &message, &line, &column))
    throw EDatabaseError(
        QStringLiteral("Definición de tabla: %1 (línea %2, columna %3)").arg(message).arg(line).arg(column));
  return doc;
}

}  // namespace

// --- references ------------------------------------------------------------------------

ReferenciaCampo ReferenciaCampo::leerDetalle(int tipo, const QString& detalle) {
  // Detail text that holds a <REFERENCIA> element, in any case, is read as XML; the type then
  // comes from its TIPO and not from the tipo argument.
  if (detalle.contains(QLatin1String("<REFERENCIA>"), Qt::CaseInsensitive)) {
    return readReference(parse(detalle).documentElement());
  }
  ReferenciaCampo r;
  r.tipo = tipo;
  // Blank detail gives just the type, with no table and no options.
  if (detalle.trimmed().isEmpty()) return r;
  // Older detail is decoded by decodificarFormulario and read by TOParser as keyed entries, and
  // tipo says which keys matter.
  TOParser record(decodificarFormulario(detalle), false);
  if (tipo == 1) {
    r.tabla = record.FieldByName(QStringLiteral("NombreTabla")).AsString();
  } else if (tipo == 2) {
    // A list of n options takes 2n entries: an "Items" past what the text holds is not
    // believed (a hostile or broken value would otherwise run for ever).
    const int items =
        std::min(record.FieldByName(QStringLiteral("Items")).AsInteger(), int(record.StringList().Count()));
    // Option k reads NumeroK and TextoK. For "Numero1=5;Texto1=A;Items=1", whose list holds three
    // entries, items is min(1, 3) = 1, so one option is read.
    for (int k = 1; k <= items; ++k) {
      Opcion o;
      o.valor = record.FieldByName(QStringLiteral("Numero%1").arg(k)).AsInteger();
      o.texto = record.FieldByName(QStringLiteral("Texto%1").arg(k)).AsString();
      r.opciones.append(o);
    }
  }
  return r;
}

// Writes the XML form from depth 0, with no XML declaration.
QString ReferenciaCampo::detalleXml() const { return writeReference(*this, 0); }

QString ReferenciaCampo::detalleAntiguo() const {
  QString record;
  // Type 1 gives "NombreTabla=…". Type 2 gives numbered pairs and then the count; two options 3
  // and 7 give "Numero1=3;Texto1=…;Numero2=7;Texto2=…;Items=2", with the texts escaped by
  // TOParser::EscapeValue. Any other type encodes an empty record.
  if (tipo == 1) {
    record = QStringLiteral("NombreTabla=%1").arg(TOParser::EscapeValue(tabla));
  } else if (tipo == 2) {
    int k = 0;
    for (const auto& o : opciones) {
      ++k;
      record += QStringLiteral("Numero%1=%2;Texto%1=%3;").arg(k).arg(o.valor).arg(TOParser::EscapeValue(o.texto));
    }
    // The count is written even with no options, as "Items=0".
    record += QStringLiteral("Items=%1").arg(k);
  }
  return codificarFormulario(record);
}

// --- definitions -----------------------------------------------------------------------

DefinicionTabla DefinicionTabla::leer(const QString& texto) {
  // The choice rests only on whether the text contains "<?xml", case-sensitively. Anything else,
  // including an empty text, goes to the semicolon reader.
  return texto.contains(QLatin1String("<?xml")) ? leerXml(texto) : leerTextoConjunto(texto);
}

DefinicionTabla DefinicionTabla::leerXml(const QString& texto) {
  const QDomDocument doc = parse(texto);
  DefinicionTabla d;
  // The root element's own name is not checked; only NOMBRE, the two descriptive expressions,
  // CAMPOS and ASIGNACIONES among its children are read. A repeated child overwrites or adds to
  // what the earlier one set.
  forEachChild(doc.documentElement(), [&d](const QString& name, const QDomElement& e) {
    if (name == QLatin1String("NOMBRE"))
      d.nombre = e.text();
    else if (name == QLatin1String("EXPRESION_DESCRIPTIVA"))
      d.expresionDescriptiva = e.text();
    else if (name == QLatin1String("EXPRESION_DESCRIPTIVA_LARGA"))
      d.expresionDescriptivaLarga = e.text();
    else if (name == QLatin1String("CAMPOS")) {
      forEachChild(e, [&d](const QString& n, const QDomElement& campo) {
        // Only CAMPO children become fields, appended in document order, even when one has no
        // NOMBRE.
        if (n != QLatin1String("CAMPO")) return;
        CampoDefinicion c;
        // ES_LLAVE and OBLIGATORIO are true for any non-zero number, not only for 1.
        forEachChild(campo, [&c](const QString& k, const QDomElement& v) {
          if (k == QLatin1String("NOMBRE"))
            c.nombre = v.text();
          else if (k == QLatin1String("TIPO"))
            c.tipo = v.text();
          else if (k == QLatin1String("LARGO"))
            c.largo = intOrZero(v.text());
          else if (k == QLatin1String("FORMATO"))
            c.formato = v.text();
          else if (k == QLatin1String("DESCRIPCION"))
            c.descripcion = v.text();
          else if (k == QLatin1String("ES_LLAVE"))
            c.esLlave = intOrZero(v.text()) != 0;
          else if (k == QLatin1String("OBLIGATORIO"))
            c.obligatorio = intOrZero(v.text()) != 0;
          else if (k == QLatin1String("REFERENCIA"))
            c.referencia = readReference(v);
        });
        d.campos.append(c);
      });
    } else if (name == QLatin1String("ASIGNACIONES")) {
      forEachChild(e, [&d](const QString& n, const QDomElement& asignacion) {
        // Only ASIGNACION children become assignments, and members missing from one keep their
        // defaults.
        if (n != QLatin1String("ASIGNACION")) return;
        Asignacion a;
        forEachChild(asignacion, [&a](const QString& k, const QDomElement& v) {
          if (k == QLatin1String("TABLA_ORIGEN"))
            a.tablaOrigen = v.text();
          else if (k == QLatin1String("CAMPO_ORIGEN"))
            a.campoOrigen = v.text();
          else if (k == QLatin1String("CAMPO_DESTINO"))
            a.campoDestino = v.text();
        });
        d.asignaciones.append(a);
      });
    }
  });
  return d;
}

DefinicionTabla DefinicionTabla::leerTextoConjunto(const QString& texto) {
  // Lines are split at CR and a leading LF is dropped from each, so both CR LF and bare CR line
  // ends work.
  QStringList lines = texto.split(QLatin1Char('\r'));
  for (QString& line : lines)
    if (line.startsWith(QLatin1Char('\n'))) line.remove(0, 1);
  // A missing line gives an empty list, so a text holding only the names row yields no fields,
  // because every type is then empty.
  auto row = [&lines](int i) {
    return i < lines.size() ? TOParser::SplitEntries(lines[i], QLatin1Char(';')) : QStringList();
  };
  // Row 0 holds names, row 1 types, row 2 lengths and row 3 captions, each split at ";" by
  // TOParser::SplitEntries. The names row decides how many columns are tried.
  const QStringList names = row(0), types = row(1), lengths = row(2), captions = row(3);
  DefinicionTabla d;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString type = types.value(i).trimmed();
    if (fieldTypeOfWord(type) == TFieldType::ftUnknown) continue;  // "hexadecimal", "" or an unknown word
    CampoDefinicion c;
    c.nombre = names[i];
    c.tipo = type;
    // Only "texto" fields keep a length: a "texto" field with length "40" gets 40, and any other
    // type gets 0 whatever its length says.
    c.largo = type == QLatin1String("texto") ? intOrZero(lengths.value(i)) : 0;
    // A blank caption falls back to the field name, while a non-blank caption is kept untrimmed.
    c.descripcion = captions.value(i).trimmed().isEmpty() ? c.nombre : captions.value(i);
    d.campos.append(c);
  }
  return d;
}

QString DefinicionTabla::escribirXml() const {
  // The declaration names ISO-8859-1, and all element text passes through xmlLatin1Text.
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>") + kLinea;
  out += open(0, "TABLA");
  out += element(1, "NOMBRE", nombre);
  // The two expressions are written trimmed; the name and the field texts are written as they are.
  out += element(1, "EXPRESION_DESCRIPTIVA", expresionDescriptiva.trimmed());
  out += element(1, "EXPRESION_DESCRIPTIVA_LARGA", expresionDescriptivaLarga.trimmed());
  QString campos;
  for (const CampoDefinicion& c : this->campos) {
    // A RecId field is never written, so reading back what was written yields the definition
    // without it.
    if (c.nombre == QLatin1String("RecId")) continue;
    campos += open(2, "CAMPO");
    campos += element(3, "NOMBRE", c.nombre);
    campos += element(3, "TIPO", c.tipo);
    campos += element(3, "LARGO", QString::number(c.largo));
    campos += element(3, "FORMATO", c.formato);
    campos += element(3, "DESCRIPCION", c.descripcion);
    campos += element(3, "ES_LLAVE", c.esLlave ? QStringLiteral("1") : QStringLiteral("0"));
    campos += element(3, "OBLIGATORIO", c.obligatorio ? QStringLiteral("1") : QStringLiteral("0"));
    // Every field writes its reference, so even a field whose reference type is neither 1 nor 2
    // gets a REFERENCIA element holding just its TIPO.
    campos += writeReference(c.referencia, 3);
    campos += close(2, "CAMPO");
  }
  // A section with no entries is written as a self-closing tag such as <CAMPOS/>, which leerXml
  // reads as no fields.
  out += campos.isEmpty() ? element(1, "CAMPOS", QString()) : open(1, "CAMPOS") + campos + close(1, "CAMPOS");
  QString asignaciones;
  for (const Asignacion& a : this->asignaciones) {
    asignaciones += open(2, "ASIGNACION");
    asignaciones += element(3, "TABLA_ORIGEN", a.tablaOrigen);
    asignaciones += element(3, "CAMPO_ORIGEN", a.campoOrigen);
    asignaciones += element(3, "CAMPO_DESTINO", a.campoDestino);
    asignaciones += close(2, "ASIGNACION");
  }
  out += asignaciones.isEmpty() ? element(1, "ASIGNACIONES", QString())
                                : open(1, "ASIGNACIONES") + asignaciones + close(1, "ASIGNACIONES");
  return out + close(0, "TABLA");
}

int DefinicionTabla::indiceLlave() const {
  // Scans from the end, so with several key fields the last one is answered, and -1 when no field
  // is a key.
  for (qsizetype i = campos.size() - 1; i >= 0; --i)
    if (campos[i].esLlave) return int(i);
  return -1;
}

const CampoDefinicion* DefinicionTabla::campo(const QString& name) const {
  // Matches names without regard to case, and the first match wins. The pointer points into campos
  // and holds only while that list is unchanged.
  for (const CampoDefinicion& c : campos)
    if (c.nombre.compare(name, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

}  // namespace vd::data
