/*
 * Turns the words of a form's layout into editor kinds, new component names, lookup option lists
 * and record descriptions, without creating any widget. Each function stands alone and keeps no
 * state between calls.
 */
#include "FormComponents.h"

namespace vd::viewers::form_components {

using vd::data::TFieldType;

Editor editorDeCampo(const QString& tipo, int tipoReferencia) {
  if (tipo == QLatin1String("texto")) {
    // A text field that refers to a table gets no editor. Kind 2 gets a drop-down, and any other
    // kind gets the plain editor.
    if (tipoReferencia == 1) return Editor::Ninguno;
    return tipoReferencia == 2 ? Editor::ListaTexto : Editor::Texto;
  }
  if (tipo == QLatin1String("entero")) {
    if (tipoReferencia == 1) return Editor::Referencia;
    return tipoReferencia == 2 ? Editor::ListaEntero : Editor::Entero;
  }
  if (tipo == QLatin1String("real")) return Editor::Decimal;
  if (tipo == QLatin1String("logico")) return Editor::Logico;
  if (tipo == QLatin1String("fecha")) return Editor::Fecha;
  if (tipo == QLatin1String("fecha-hora")) return Editor::FechaHora;
  if (tipo == QLatin1String("hora")) return Editor::Hora;
  if (tipo == QLatin1String("memo")) return Editor::Memo;
  if (tipo == QLatin1String("blob")) return Editor::Blob;
  // Comparisons are exact, so unknown or differently cased type words fall through to no editor.
  return Editor::Ninguno;
}

QString nombreNuevo(const QString& prefijo, const QStringList& existentes) {
  qint64 mayor = 0;
  for (const QString& nombre : existentes) {
    // A name must contain the prefix somewhere, but its number is read just after the prefix's
    // length. With prefix "Campo" and {"Campo3","Campo12","Boton9"}, it reads 3 and 12 and answers
    // "Campo13". Text that is not a whole number is ignored, so an empty list gives "Campo1".
    if (!nombre.contains(prefijo)) continue;
    bool ok = false;
    const qint64 numero = nombre.mid(prefijo.size(), 10).toLongLong(&ok);
    if (ok && numero > mayor) mayor = numero;
  }
  return prefijo + QString::number(mayor + 1);
}

std::unique_ptr<vd::data::TMemDataSet> listaOpciones(const vd::data::ReferenciaCampo& referencia) {
  auto lista = std::make_unique<vd::data::TMemDataSet>();
  lista->AddField(QStringLiteral("Valor_numerico"), TFieldType::ftInteger);
  lista->AddField(QStringLiteral("Valor_texto"), TFieldType::ftString, 255);
  lista->Open();
  for (const auto& opcion : referencia.opciones) {
    lista->Append();
    lista->FieldByName(QStringLiteral("Valor_numerico")).SetAsInteger(opcion.valor);
    lista->FieldByName(QStringLiteral("Valor_texto")).SetAsString(opcion.texto);
    lista->Post();
  }
  // Leaves the cursor on the first option for the caller.
  lista->First();
  return lista;
}

QString descripcion(const vd::data::TMemDataSet& fila, const QString& expresion) {
  QString texto;
  // An empty dataset answers an empty text without looking at the expression.
  if (fila.IsEmpty()) return texto;
  for (const QString& nombre : expresion.split(QLatin1Char(';'))) {
    const vd::data::TField* campo = fila.FindField(nombre.trimmed());
    const QString valor = campo ? campo->AsString() : QString();
    // A missing field still adds its blank once text exists: "A;X;B" with X missing gives "a  b"
    // with two blanks. A missing first field adds no leading blank.
    if (!texto.isEmpty()) texto += QLatin1Char(' ');
    texto += valor;
  }
  return texto;
}

QString pista(const QString& componente, const QString& campo) {
  return QStringLiteral("Componente: %1 - Campo: %2").arg(componente, campo);
}

}  // namespace vd::viewers::form_components
