/*
 * Reads and writes the component list of a form's layout text, the "Lista de Componentes" section,
 * as keys numbered from 1 up to Items. leerComponentes parses the text and keeps only well-formed
 * components of the three known types. escribir starts from an existing text, so its other
 * sections, such as the arrangement, are kept. listaPestanas builds the page list of a page
 * control.
 */
#include "FormLayoutText.h"

namespace vd::viewers {

const QString FormLayoutText::kSeccion = QStringLiteral("Lista de Componentes");

QList<ComponenteLayout> FormLayoutText::leerComponentes(const QString& texto) {
  const vd::app::IniText ini = vd::app::IniText::parse(texto);
  QList<ComponenteLayout> componentes;
  const qint64 items = ini.readInteger(kSeccion, QStringLiteral("Items"), 0);
  // A missing or non-positive Items value reads no components.
  for (qint64 k = 1; k <= items; ++k) {
    auto text = [&ini, k](const char* key) { return ini.read(kSeccion, QLatin1String(key) + QString::number(k)); };
    auto number = [&ini, k](const char* key) {
      return int(ini.readInteger(kSeccion, QLatin1String(key) + QString::number(k), 0));
    };
    ComponenteLayout c;
    c.tipo = text("TipoComponente");
    c.nombre = text("NombreComponente");
    c.campo = text("NombreCampo");
    c.ancho = number("AnchoComponente");
    c.alto = number("AltoComponente");
    if (c.tipo == QLatin1String("campo")) {
      // A field needs both a component name and a field name; an incomplete entry is dropped
      // without notice.
      if (c.nombre.isEmpty() || c.campo.isEmpty()) continue;
      c.obligatorio = number("ObligatorioCampo") != 0;
    } else if (c.tipo == QLatin1String("conjunto-datos")) {
      if (c.nombre.isEmpty()) continue;
      c.idConjuntoDeDatos = number("IdConjuntoDeDatos");
    } else if (c.tipo == QLatin1String("boton")) {
      // A button without TextoBoton gets the caption "Boton".
      c.textoBoton = ini.read(kSeccion, QStringLiteral("TextoBoton%1").arg(k), QStringLiteral("Boton"));
    } else {
      // Any other type word, the empty one included, is skipped.
      continue;
    }
    componentes.append(c);
  }
  return componentes;
}

QString FormLayoutText::escribir(const QList<ComponenteLayout>& componentes, const vd::app::IniText& disposicion) {
  // Works on a copy, so the given text is untouched and its other sections and keys carry into the
  // result.
  vd::app::IniText ini = disposicion;
  int k = 0;
  for (const ComponenteLayout& c : componentes) {
    const QString n = QString::number(++k);
    const bool campo = c.tipo == QLatin1String("campo");
    ini.write(kSeccion, QStringLiteral("TipoComponente") + n, c.tipo);
    ini.write(kSeccion, QStringLiteral("NombreComponente") + n, c.nombre);
    // Keys that belong to other types are written blank or 0, so every component has the same set
    // of keys.
    ini.write(kSeccion, QStringLiteral("NombreCampo") + n, campo ? c.campo : QString());
    ini.write(kSeccion, QStringLiteral("TextoBoton") + n, c.tipo == QLatin1String("boton") ? c.textoBoton : QString());
    ini.writeInteger(kSeccion, QStringLiteral("AnchoComponente") + n, c.ancho);
    ini.writeInteger(kSeccion, QStringLiteral("AltoComponente") + n, c.alto);
    ini.writeInteger(kSeccion, QStringLiteral("IdConjuntoDeDatos") + n,
                     c.tipo == QLatin1String("conjunto-datos") ? c.idConjuntoDeDatos : 0);
    ini.writeInteger(kSeccion, QStringLiteral("ObligatorioCampo") + n, c.obligatorio ? 1 : 0);
  }
  // Items bounds the read, so numbered keys beyond it that remain from the given text are never
  // read back.
  ini.writeInteger(kSeccion, QStringLiteral("Items"), k);
  return ini.text();
}

QString FormLayoutText::listaPestanas(const QStringList& lineas) {
  QString texto;
  for (const QString& linea : lineas)
    if (!linea.trimmed().isEmpty()) texto += linea + QLatin1Char(',');
  // Blank lines are dropped and every other line gets a trailing comma, so {"A"," ","B"} gives
  // "A,B,". With nothing left, the default of three pages is used.
  return texto.isEmpty() ? QStringLiteral("Pagina1,Pagina2,Pagina3") : texto;
}

}  // namespace vd::viewers
