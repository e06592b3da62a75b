#pragma once

#include "FieldType.h"

#include <QList>
#include <QString>

namespace vd::data {

// Where the values of a field come from: nowhere in particular (0), another table's
// records (1) or a fixed list of choices (2).
struct ReferenciaCampo {
  struct Opcion {
    int valor = 0;
    QString texto;
    bool operator==(const Opcion&) const = default;
  };
  int tipo = 0;
  QString tabla;           // kind 1: the Nombre of the referenced table definition
  QList<Opcion> opciones;  // kind 2, in list order

  // The reference detail a designer row keeps: the REFERENCIA element as XML text, or the
  // older form-encoded record ("NombreTabla=..." / "Numero1=..;Texto1=..;Items=n").
  static ReferenciaCampo leerDetalle(int tipo, const QString& detalle);
  QString detalleXml() const;
  QString detalleAntiguo() const;
  bool operator==(const ReferenciaCampo&) const = default;
};

struct CampoDefinicion {
  QString nombre;
  QString tipo;  // "texto", "entero", ... (see fieldTypeWord)
  int largo = 0;
  QString formato;
  QString descripcion;
  bool esLlave = false;
  bool obligatorio = false;
  ReferenciaCampo referencia;
  bool operator==(const CampoDefinicion&) const = default;
  // A field by its name, type and length, the rest as a new field has it.
  static CampoDefinicion de(const QString& nombre, const QString& tipo, int largo = 0) {
    CampoDefinicion c;
    c.nombre = nombre;
    c.tipo = tipo;
    c.largo = largo;
    return c;
  }
};

// A value a new record takes from the open record of another table's form.
struct Asignacion {
  QString tablaOrigen;
  QString campoOrigen;
  QString campoDestino;
  bool operator==(const Asignacion&) const = default;
};

// A table definition: the fields of a business table (or the parameters of a dataset or
// chart), two descriptive expressions and the automatic assignments. It reads the XML form
// and the older dataset text form, and writes the XML form.
class DefinicionTabla {
 public:
  QString nombre;  // the metadata table that holds it: "tabla", "conjunto_dato" or "grafico"
  QString expresionDescriptiva;
  QString expresionDescriptivaLarga;
  QList<CampoDefinicion> campos;
  QList<Asignacion> asignaciones;

  // Reads either form: XML when the text holds "<?xml", else the older dataset text.
  // Malformed XML raises EDatabaseError.
  static DefinicionTabla leer(const QString& texto);
  static DefinicionTabla leerXml(const QString& texto);
  static DefinicionTabla leerTextoConjunto(const QString& texto);

  // The XML form, declared ISO-8859-1 and indented with a tab per level; characters
  // outside Latin-1 are written as character references so the text stays Latin-1. A
  // field named "RecId" is never written.
  QString escribirXml() const;

  // The key field: the last one marked as key; -1 when none is.
  int indiceLlave() const;
  const CampoDefinicion* campo(const QString& nombre) const;  // by name, ignoring case

  bool operator==(const DefinicionTabla&) const = default;
};

}  // namespace vd::data
