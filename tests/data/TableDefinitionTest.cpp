// Table definitions: the XML form written and read back, the older dataset text, the
// reference details in both forms and their form encoding.
#include "data/DefinicionTabla.h"
#include "data/EDatabaseError.h"
#include "data/FormEncoding.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace vd::data;

namespace {
// Reads a demo definition from the source tree as Latin-1. A file that will not open gives an
// empty string, which then fails the checks that follow instead of stopping the test.
QString demoFile(const QString& name) {
  QFile f(QStringLiteral(VD_SOURCE_DIR "/demo/tablas/") + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll());
}
}  // namespace

// Every XML demo must come back from escribirXml exactly as stored, so its layout, tag order and
// escaping must match the files. Requiring more than ten files keeps an empty directory from
// passing.
TEST(DefinicionTabla, EveryDemoDefinitionIsWrittenBackAsItStands) {
  const QStringList files = QDir(QStringLiteral(VD_SOURCE_DIR "/demo/tablas")).entryList({QStringLiteral("*.xml")});
  ASSERT_GT(files.size(), 10);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const QString text = demoFile(file);
    const DefinicionTabla d = DefinicionTabla::leer(text);
    EXPECT_FALSE(d.campos.isEmpty());
    QString written = d.escribirXml();
    // Only line ends are evened out; everything else must match character for character.
    written.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(written, text);
  }
  const DefinicionTabla factura = DefinicionTabla::leer(demoFile(QStringLiteral("factura.xml")));
  const CampoDefinicion* cliente = factura.campo(QStringLiteral("id_cliente"));
  ASSERT_NE(cliente, nullptr);
  // Reference type 1 names a table; the factura definition's only assignment holds the three names
  // shown.
  EXPECT_EQ(cliente->referencia.tipo, 1);
  EXPECT_EQ(cliente->referencia.tabla, QStringLiteral("cliente"));
  ASSERT_EQ(factura.asignaciones.size(), 1);
  EXPECT_EQ(factura.asignaciones.first(),
            (Asignacion{QStringLiteral("cliente"), QStringLiteral("Id"), QStringLiteral("Id_cliente")}));
}

// Lower-case tags are accepted, unknown tags are ignored, and each malformed value is read
// leniently instead of failing the whole read.
TEST(DefinicionTabla, ReadsLowerCaseNamesAndForgivingValues) {
  const DefinicionTabla d = DefinicionTabla::leer(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<tabla><nombre>conjunto_dato</nombre>"
                     "<campos><campo><nombre>Codigo</nombre><tipo>entero</tipo><largo>abc</largo><es_llave>2</es_llave>"
                     "<desconocido>x</desconocido><referencia><tipo>2</tipo><opcion><valor_entero>1</valor_entero>"
                     "<valor_texto>Sí</valor_texto></opcion><opcion><valor_entero>0</valor_entero><valor_texto>No</"
                     "valor_texto></opcion>"
                     "</referencia></campo><campo><nombre>Id</nombre><es_llave>1</es_llave></campo></campos></tabla>"));
  EXPECT_EQ(d.nombre, QStringLiteral("conjunto_dato"));
  ASSERT_EQ(d.campos.size(), 2);
  EXPECT_EQ(d.campos[0].largo, 0) << "LARGO abc reads as 0";
  EXPECT_TRUE(d.campos[0].esLlave) << "ES_LLAVE 2 reads as true";
  EXPECT_EQ(d.indiceLlave(), 1) << "the last key wins";
  EXPECT_EQ(d.campos[0].referencia.opciones.size(), 2);
  EXPECT_EQ(d.campos[0].referencia.opciones[0].texto, QStringLiteral("Sí"));
  const QString written = d.escribirXml();
  EXPECT_TRUE(written.contains(QLatin1String("\t\t\t<ES_LLAVE>1</ES_LLAVE>"))) << "and is written back as 1";
  // Reading the written XML must give an equal definition, so the lenient values come back stable
  // after one pass.
  EXPECT_EQ(DefinicionTabla::leer(written), d);
}

// RecId fields are not written, so one field reads back. The descriptive expression is trimmed,
// "<" and "&" become entities, and characters above 0xFF become numeric references, so the whole
// text stays within Latin-1. Unterminated XML throws EDatabaseError.
TEST(DefinicionTabla, WritesLatinOneAndNeverRecId) {
  DefinicionTabla d;
  d.nombre = QStringLiteral("tabla");
  d.expresionDescriptiva = QStringLiteral("  Nombre  ");
  d.campos = {{QStringLiteral("RecId"), QStringLiteral("entero")},
              {QStringLiteral("Nota"), QStringLiteral("texto"), 40, QString(), QStringLiteral("Año < 2024 & € ok")}};
  const QString xml = d.escribirXml();
  EXPECT_FALSE(xml.contains(QLatin1String("RecId")));
  EXPECT_TRUE(xml.contains(QLatin1String("<EXPRESION_DESCRIPTIVA>Nombre</EXPRESION_DESCRIPTIVA>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("Año &lt; 2024 &amp; &#8364; ok")));
  for (const QChar c : xml) ASSERT_LE(c.unicode(), 0xFF);
  const DefinicionTabla back = DefinicionTabla::leer(xml);
  ASSERT_EQ(back.campos.size(), 1);
  EXPECT_EQ(back.campos[0].descripcion, QStringLiteral("Año < 2024 & € ok"));
  EXPECT_THROW(DefinicionTabla::leer(QStringLiteral("<?xml version=\"1.0\"?><TABLA><CAMPOS>")), EDatabaseError);
}

// The older form is rows split by carriage returns: names, types, lengths, descriptions, then
// data. "\;" keeps a separator inside a name, and a blank description falls back to the field
// name. Fields typed "hexadecimal" or "palabra" are left out.
TEST(DefinicionTabla, ReadsTheOlderDatasetText) {
  const DefinicionTabla d =
      DefinicionTabla::leer(QStringLiteral("Desde;Hasta;Codigo;Foto;Nota\\;larga;Raro\r"
                                           "fecha;fecha;texto;hexadecimal;memo;palabra\r"
                                           "0;0;12;0;500;0\r"
                                           "Fecha inicial; ;Código;Foto;Nota;Raro\r"
                                           "2024-01-01;2024-12-31;A;x;y;z"));
  QStringList seen;
  for (const auto& c : d.campos)
    seen << QStringLiteral("%1:%2:%3:%4").arg(c.nombre, c.tipo).arg(c.largo).arg(c.descripcion);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Desde:fecha:0:Fecha inicial"), QStringLiteral("Hasta:fecha:0:Hasta"),
                               QStringLiteral("Codigo:texto:12:Código"), QStringLiteral("Nota;larga:memo:0:Nota")}));
}

TEST(ReferenciaCampo, DetailsReadInBothFormsAndTheEncodingRoundTrips) {
  ReferenciaCampo lista;
  lista.tipo = 2;
  lista.opciones = {{1, QStringLiteral("Sí, con IVA")}, {2, QStringLiteral("100% exento")}};
  ReferenciaCampo tabla;
  tabla.tipo = 1;
  tabla.tabla = QStringLiteral("mi tabla");
  for (const ReferenciaCampo& r : {lista, tabla}) {
    // A list reference (tipo 2) and a table reference (tipo 1) must both read back equal from the
    // XML detail and from the older form-encoded detail.
    EXPECT_EQ(ReferenciaCampo::leerDetalle(r.tipo, r.detalleXml()), r);
    EXPECT_EQ(ReferenciaCampo::leerDetalle(r.tipo, r.detalleAntiguo()), r);
  }
  EXPECT_EQ(tabla.detalleAntiguo(), QStringLiteral("NombreTabla%3dmi+tabla"));
  EXPECT_TRUE(tabla.detalleXml().contains(QLatin1String("<TABLA>mi tabla</TABLA>")));

  struct Case {
    const char* text;
    const char* encoded;
  };
  // Form encoding turns a space into "+", writes other reserved characters as "%" with two
  // lower-case hex digits of the Latin-1 byte, and leaves the listed punctuation alone.
  const Case cases[] = {{"a b", "a+b"}, {"100%", "100%25"}, {"Año;x=1", "A%f1o%3bx%3d1"}, {"!$'()*-.@_", "!$'()*-.@_"}};
  for (const auto& c : cases) {
    EXPECT_EQ(codificarFormulario(QString::fromUtf8(c.text)), QLatin1String(c.encoded));
    EXPECT_EQ(decodificarFormulario(QLatin1String(c.encoded)), QString::fromUtf8(c.text));
  }
  // "%%" decodes to a single "%", while a "%" followed by non-hex digits or by too few digits
  // throws EDatabaseError.
  EXPECT_EQ(decodificarFormulario(QStringLiteral("50%%+off")), QStringLiteral("50% off"));
  EXPECT_THROW(decodificarFormulario(QStringLiteral("mal%zz")), EDatabaseError);
  EXPECT_THROW(decodificarFormulario(QStringLiteral("corto%4")), EDatabaseError);
}

// What the fuzzer found: a control character in a name made XML that never read again,
// and a list detail announcing two thousand million options ran until memory ran out.
TEST(DefinicionTabla, HostileTextsGiveDefinitionsThatReadBackAndEndAtOnce) {
  DefinicionTabla d;
  d.nombre = QStringLiteral("Nombre\x01\x1f con\ttab");
  CampoDefinicion campo;
  campo.nombre = QStringLiteral("Cam\x02po");
  campo.tipo = QStringLiteral("texto");
  d.campos.append(campo);
  // Control characters in names are dropped on write, but the tab survives, so the XML reads back.
  const DefinicionTabla leida = DefinicionTabla::leerXml(d.escribirXml());
  EXPECT_EQ(leida.nombre, QStringLiteral("Nombre con\ttab"));
  EXPECT_EQ(leida.campos.value(0).nombre, QStringLiteral("Campo"));

  // However large the announced Items count, at most one option is built and the read returns
  // promptly.
  const ReferenciaCampo lista = ReferenciaCampo::leerDetalle(2, QStringLiteral("Items=2000000000"));
  EXPECT_TRUE(lista.opciones.size() <= 1) << lista.opciones.size();
}
