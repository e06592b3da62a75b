#pragma once

#include "data/Process.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vd::test {

// The databases the dashboards read, as small SQLite files with fixed rows: a metadata
// database whose origen_dato names data source 8 (the billing tables) and data source 3
// (the CRM), and a process whose session reads it.
//   Billing: six machines; S6 has no web row, S5 has an empty state, S4 a state with a quote
//   and "</script>", two contractors with markup and quotes in their names.
//   CRM (the current date fixed at 15 March 2024): opportunities from December 2023 to June
//   2024; January, February and April have no open ones; the monthly goal is 1000.
class TablerosFixture {
 public:
  TablerosFixture();

  static constexpr const char* kRaiz = "https://plantillas.ejemplo";
  static QDate hoy() { return QDate(2024, 3, 15); }
  static QLocale locale() { return QLocale(QLocale::Spanish, QLocale::Chile); }
  static const QString kContratistaScript;  // <script>alert(1)</script>
  static const QString kNombreHostil;       // O'Brien "x" \ </script>

  void onNegocio(const QStringList& statements) const;
  void onCrm(const QStringList& statements) const;
  QString path(const QString& name) const { return dir_.filePath(name); }

  vd::data::Process process;

 private:
  void run(const QString& file, const QStringList& statements) const;
  QTemporaryDir dir_;
};

// A golden file of tests/modules/tableros/golden/: compared byte for byte, or written anew
// when the environment has VD_ACTUALIZAR_GOLDEN=1.
void compararConGolden(const QByteArray& obtenido, const QString& nombre);

}  // namespace vd::test
