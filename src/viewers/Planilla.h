#pragma once

#include "viewers/libro/Libro.h"

#include <QDateTime>
#include <QString>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// The spreadsheet viewer without its window: the workbook kept in the business table
// de_planilla (data source 2), always the row whose Id is 1 whatever object opened it.
// Loading reads it (either workbook format); Grabar stores it back as .xlsx with the
// server's time and the session user as its modification; Importar replaces the shown
// workbook by a file's (stored only by Grabar); Exportar writes it to a file.
class Planilla {
 public:
  static constexpr int kOrigenDatos = 2;
  static constexpr int kIdPlanilla = 1;

  explicit Planilla(vd::data::Process& process) : process_(process) {}

  // The functionalities of the spreadsheet viewer.
  static QString Funcionalidades();

  // Reads the stored workbook. Without a row, or with a row without data, the viewer shows
  // an empty sheet. Database errors and an unreadable workbook reach the caller.
  void SetActualId(int id);
  int ActualId() const { return id_; }
  bool hayRegistro() const { return hayRegistro_; }

  // Stores the workbook; false (nothing written) when the row with Id 1 is gone.
  bool Grabar();
  // Errors (a missing or unreadable file) reach the caller and leave the shown workbook.
  void Importar(const QString& archivo);
  // Writes the workbook as .xlsx under the name ExportarComo gives; EFileError on failure.
  void Exportar(const QString& archivo) const;
  // The name a workbook is written under: ".xls" gets the "x" its format needs, a name
  // without an extension gets ".xlsx".
  static QString ExportarComo(const QString& archivo);

  Libro& libro() { return libro_; }
  const Libro& libro() const { return libro_; }
  bool modificada() const { return modificada_; }
  void marcarModificada() { modificada_ = true; }

 private:
  QDateTime horaDelServidor();

  vd::data::Process& process_;
  int id_ = 0;
  bool hayRegistro_ = false;
  bool modificada_ = false;
  Libro libro_;
};

}  // namespace vd::viewers
