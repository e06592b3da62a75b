#pragma once

#include <QList>
#include <QString>

namespace vd::app {

// The language table: the file "idiomas.csv" beside the program, a heading line and then
// one entry per line, "Idioma|Id_componente|Texto". A look-up by language and component
// key answers the entry's text, or "" when no entry or more than one matches; callers
// keep a component's own text when the answer is empty.
class LanguageTable {
 public:
  struct Entrada {
    QString idioma;        // up to 20 characters
    QString idComponente;  // up to 255
    QString texto;         // up to 255
  };

  LanguageTable() = default;
  // Reads the file; a missing or unreadable file leaves the table empty and says why in
  // error().
  explicit LanguageTable(const QString& fileName);
  static LanguageTable fromText(const QString& text);
  // "idiomas.csv" in the program's folder.
  static QString archivoPredeterminado();

  bool cargada() const { return FError.isEmpty(); }
  const QString& error() const { return FError; }

  const QString& Idioma() const { return FIdioma; }
  void SetIdioma(const QString& idioma) { FIdioma = idioma; }
  QString ObtenerTexto(const QString& valor) const;

  const QList<Entrada>& entradas() const { return FEntradas; }
  static Entrada leerLinea(const QString& line);

 private:
  void cargarTexto(const QString& text);
  QList<Entrada> FEntradas;
  QString FIdioma;
  QString FError;
};

}  // namespace vd::app
