#pragma once

#include "app/IniText.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vd::viewers {

// One component a form's layout lists: a field editor ("campo"), a related-dataset grid
// ("conjunto-datos") or a push button ("boton").
struct ComponenteLayout {
  QString tipo;
  QString nombre;
  QString campo;       // "campo": the record's field
  QString textoBoton;  // "boton": the caption
  int ancho = 0;
  int alto = 0;
  int idConjuntoDeDatos = 0;  // "conjunto-datos": the dataset
  bool obligatorio = false;
  bool operator==(const ComponenteLayout&) const = default;
};

// The layout text of a form: an INI text whose section "Lista de Componentes" lists the
// components to create; the layout area keeps the arrangement in its own sections of the
// same text.
class FormLayoutText {
 public:
  static const QString kSeccion;  // "Lista de Componentes"

  // The components to create, as the form reads them: a "campo" needs a name and a field,
  // a "conjunto-datos" a name, a "boton" without caption reads "Boton"; entries of other
  // kinds are skipped. Missing keys read as empty or 0.
  static QList<ComponenteLayout> leerComponentes(const QString& texto);
  // The layout text: the arrangement's sections, then the component list with the keys
  // of each component in order and "Items" last.
  static QString escribir(const QList<ComponenteLayout>& componentes, const vd::app::IniText& disposicion);

  // The tab captions of the design dialog: every non-blank line followed by ","; no line
  // gives "Pagina1,Pagina2,Pagina3".
  static QString listaPestanas(const QStringList& lineas);
};

}  // namespace vd::viewers
