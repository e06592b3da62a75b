#include "app/LanguageTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace vd::app {

LanguageTable::LanguageTable(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    FError = QStringLiteral("No se puede abrir el archivo %1: %2").arg(fileName, file.errorString());
    return;
  }
  cargarTexto(QString::fromUtf8(file.readAll()));
}

LanguageTable LanguageTable::fromText(const QString& text) {
  LanguageTable table;
  table.cargarTexto(text);
  return table;
}

QString LanguageTable::archivoPredeterminado() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/idiomas.csv");
}

// line -> idioma "|" idComponente "|" texto   (the text keeps any further "|")
// A line without "|" gives an empty language and key; one "|" gives an empty text.
LanguageTable::Entrada LanguageTable::leerLinea(const QString& line) {
  Entrada e;
  const qsizetype first = line.indexOf(QLatin1Char('|'));
  if (first < 0) return e;
  e.idioma = line.left(first);
  const qsizetype second = line.indexOf(QLatin1Char('|'), first + 1);
  if (second < 0) {
    e.idComponente = line.mid(first + 1);
  } else {
    e.idComponente = line.mid(first + 1, second - first - 1);
    e.texto = line.mid(second + 1);
  }
  e.idioma.truncate(20);
  e.idComponente.truncate(255);
  e.texto.truncate(255);
  return e;
}

void LanguageTable::cargarTexto(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the end of the last line
  for (qsizetype i = 1; i < lines.size(); ++i) {                       // the first line is the heading
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    FEntradas.append(leerLinea(line));
  }
}

QString LanguageTable::ObtenerTexto(const QString& valor) const {
  const Entrada* found = nullptr;
  for (const Entrada& e : FEntradas) {
    if (e.idioma != FIdioma || e.idComponente != valor) continue;
    if (found) return QString();  // more than one entry: no text
    found = &e;
  }
  return found ? found->texto : QString();
}

}  // namespace vd::app
