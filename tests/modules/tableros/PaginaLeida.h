#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace vd::test {

// A dashboard page as a browser reads it: parsed by libxml2's HTML parser, with the chart
// objects of its scripts read back as JSON (the configuration between "new FusionCharts("
// and ");").
class PaginaLeida {
 public:
  explicit PaginaLeida(const QByteArray& html);
  ~PaginaLeida();
  PaginaLeida(const PaginaLeida&) = delete;
  PaginaLeida& operator=(const PaginaLeida&) = delete;

  bool valida() const { return documento_ != nullptr; }
  // The text content of the nodes an XPath expression selects, one entry per node.
  QStringList textos(const QString& xpath) const;
  int cuenta(const QString& xpath) const { return int(textos(xpath).size()); }
  // The chart configurations in page order, and the one rendered into an element.
  const QList<QJsonObject>& graficos() const { return graficos_; }
  QJsonObject grafico(const QString& renderAt) const;
  // The scripts whose configuration did not parse (should be none).
  const QStringList& errores() const { return errores_; }

  // "label" (or another key) of every item of a data list.
  static QStringList campo(const QJsonArray& items, const QString& clave);

 private:
  void* documento_ = nullptr;
  QList<QJsonObject> graficos_;
  QStringList errores_;
};

}  // namespace vd::test
