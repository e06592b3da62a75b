#pragma once

#include "viewers/SummaryChoices.h"

#include <QDialog>

class QListWidget;

namespace vd::app {
class InterfaceTexts;
}

namespace vd::viewers {

// "Total General…" and "Total de agrupamiento…": one dialog that picks the function and the
// format of a column's total, the formats shown as examples.
class SummaryDialog : public QDialog {
  Q_OBJECT
 public:
  SummaryDialog(const QString& titulo, const QString& columna, QChar decimalPoint, QChar groupSeparator,
                const vd::app::InterfaceTexts* texts, QWidget* parent = nullptr);

  SummaryKind funcion() const;
  QString formato() const;
  QListWidget* listaFunciones() const { return funciones_; }
  QListWidget* listaFormatos() const { return formatos_; }

 private:
  QListWidget* funciones_;
  QListWidget* formatos_;
  std::vector<SummaryChoices::Formato> opciones_;
};

}  // namespace vd::viewers
