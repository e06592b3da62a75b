/*
 * Shows a detached set of rows in a GridView over its own GridModel, with buttons that export them
 * to xlsx or CSV. The view owns the data set while the model only points at it. Both exports go
 * through exportar, which asks for a file name, writes under a busy cursor and records the outcome
 * in FMensaje.
 */
#include "CubeDetailView.h"

#include "GridView.h"
#include "app/widgets/BusyCursor.h"
#include "data/EFileError.h"
#include "data/TMemDataSet.h"
#include "viewers/CsvExport.h"
#include "viewers/XlsxExport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::viewers {

CubeDetailView::CubeDetailView(std::unique_ptr<vd::data::TMemDataSet> filas, const QString& nombre,
                               const QLocale& locale, QWidget* parent)
    : QWidget(parent), FFilas(std::move(filas)), FNombre(nombre) {
  auto* columna = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  auto* xlsx = new QPushButton(QStringLiteral("Exportar"), this);
  auto* csv = new QPushButton(QStringLiteral("Exportar CSV"), this);
  barra->addWidget(xlsx);
  barra->addWidget(csv);
  barra->addStretch(1);
  // The row count is formatted with the locale once, at construction.
  barra->addWidget(new QLabel(QStringLiteral("%1 filas").arg(locale.toString(FFilas->RecordCount())), this));
  columna->addLayout(barra);
  FModel.setLocale(locale);
  FModel.setDataSet(FFilas.get());
  FGrid = new GridView(this);
  FGrid->setModel(&FModel);
  FGrid->bestFitAll();
  columna->addWidget(FGrid, 1);
  connect(xlsx, &QPushButton::clicked, this, &CubeDetailView::exportarXlsx);
  connect(csv, &QPushButton::clicked, this, &CubeDetailView::exportarCsv);
}

// Detaches the model from the rows before members are destroyed, so the model holds no pointer
// into the data set while it goes.
CubeDetailView::~CubeDetailView() { FModel.setDataSet(nullptr); }

void CubeDetailView::exportarXlsx() {
  exportar(QStringLiteral("Exportar"), QStringLiteral("Libro de Excel (*.xlsx);;Todos los Archivos (*)"),
           QStringLiteral("xlsx"), [this](const QString& archivo) { XlsxExport::Exportar(FModel, archivo, FNombre); });
}

void CubeDetailView::exportarCsv() {
  exportar(QStringLiteral("Exportar CSV"), QStringLiteral("Archivo CSV (*.csv);;Todos los Archivos (*)"),
           QStringLiteral("csv"), [this](const QString& archivo) { CsvExport::ExportarCSV(FModel, archivo); });
}

// The file asked for, the export under the hourglass, and what came of it.
void CubeDetailView::exportar(const QString& titulo, const QString& filtro, const QString& extension,
                              const std::function<void(const QString&)>& escribir) {
  const QString archivo = Archivo.elegir(this, titulo, FNombre, filtro, extension);
  // An empty name means the user cancelled: nothing is written and FMensaje keeps the previous
  // text.
  if (archivo.isEmpty()) return;
  try {
    const vd::app::BusyCursor espera;
    escribir(archivo);
    // The success text is set only after escribir returns; only EFileError is caught and shown,
    // other exceptions leave this method.
    FMensaje = QStringLiteral("%1 filas exportadas a %2").arg(FFilas->RecordCount()).arg(archivo);
  } catch (const vd::data::EFileError& e) {
    FMensaje = e.message();
    QMessageBox::warning(this, QStringLiteral("Vendimar"), FMensaje);
  }
}

}  // namespace vd::viewers
