#pragma once

#include "data/DefinicionTabla.h"
#include "data/TMemDataSet.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vd::viewers {

// The rules by which a form turns the entries of its layout into components, without the
// widgets: which editor a field gets, the names of new components, the option list of a
// lookup and the text that describes a referenced record.
namespace form_components {

enum class Editor {
  Ninguno,      // no component (a text field that refers to a table, an unknown type)
  Texto,        // single-line text
  ListaTexto,   // drop-down over the options: stores and shows the option's text
  Entero,       // integer spin editor with the field's format
  Referencia,   // reference to another table's record, with follow / pick / clear buttons
  ListaEntero,  // drop-down over the options: stores the number, shows the text
  Decimal,      // decimal spin editor with the field's format
  Logico,       // check box without caption
  Fecha,
  FechaHora,
  Hora,
  Memo,  // multi-line, Enter starts a new line
  Blob,  // binary object
};

// The editor of a field by its type word and the kind of its reference (0 none, 1 table,
// 2 list).
Editor editorDeCampo(const QString& tipo, int tipoReferencia);

// The name of a new component of a kind ("Campo", "ConjuntoDatos", "Etiqueta", "Boton",
// "Paginas", "Pestana"): the prefix and one more than the highest number found among the
// names containing it, read from up to 10 characters after the prefix's length (0 when
// they are not a whole number).
QString nombreNuevo(const QString& prefijo, const QStringList& existentes);

// The option list of a lookup: one row per option, Valor_numerico and Valor_texto.
std::unique_ptr<vd::data::TMemDataSet> listaOpciones(const vd::data::ReferenciaCampo& referencia);

// ObtenerDescripcion: the texts of the fields named in the expression (separated by ";")
// of the current row, joined by blanks.
QString descripcion(const vd::data::TMemDataSet& fila, const QString& expresion);

// The hint of a field editor.
QString pista(const QString& componente, const QString& campo);

}  // namespace form_components
}  // namespace vd::viewers
