#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vd::viewers {

// Where an export goes: the save dialog opens in the folder used last (else the documents
// folder) with the object's name; an existing file is replaced only after asking. Empty
// when the user gives up.
struct ExportFileChooser {
  // Answers the dialog's question; the dialog unless a caller (a test) answers.
  std::function<QString(const QString& filtro, const QString& extension)> ElegirArchivo;
  std::function<bool(const QString&)> Confirmar;

  QString elegir(QWidget* parent, const QString& titulo, const QString& nombre, const QString& filtro,
                 const QString& extension) const;
  // The file first offered: the folder used last and the name made safe for a file.
  static QString sugerencia(const QString& nombre, const QString& extension);
};

}  // namespace vd::viewers
