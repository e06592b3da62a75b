#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace vd::modules::tableros {

// One chart of a dashboard page: the script element that waits for the chart library,
// makes the chart object (type, size in pixels, JSON data source) and renders it into an
// element of the page, at once or when a modal has been shown. The data source is written
// as lines of JSON; every text value goes through TextoPagina::json.
class GraficoTablero {
 public:
  using Lineas = QStringList;
  using Campos = std::initializer_list<std::pair<const char*, QString>>;

  GraficoTablero(QString tipo, int ancho, int alto, QString contenedor);

  // A chart attribute ("caption", "subCaption", ...).
  GraficoTablero& atributo(const char* nombre, const QString& valor);
  // A member of the data source after "chart": "data", "categories", "dataset", ...
  GraficoTablero& seccion(const Lineas& lineas);

  // The page lines of the script element. With a modal's id the chart is made each time
  // that modal has been shown ("shown.bs.modal"); a hidden element has no size before.
  Lineas script(const QString& modal = QString()) const;

  // "nombre": "valor", the value escaped.
  static QString par(const char* nombre, const QString& valor);
  // A data item on one line: {"label": "x","value": "1"}.
  static QString item(Campos campos);
  // "nombre": [ elements ] and "nombre": { members }, one element or member per line group,
  // nested one tab deeper; an empty name writes the bare brackets.
  static Lineas arreglo(const QString& nombre, const QList<Lineas>& elementos);
  static Lineas objeto(const QString& nombre, const QList<Lineas>& miembros);

 private:
  QString tipo_;
  int ancho_;
  int alto_;
  QString contenedor_;
  QList<Lineas> atributos_;
  QList<Lineas> secciones_;
};

}  // namespace vd::modules::tableros
