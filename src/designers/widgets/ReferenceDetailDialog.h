#pragma once

#include <QDialog>

class QComboBox;
class QTabWidget;
class QTableWidget;

namespace vd::data {
class Process;
}

namespace vd::designers {

// TFrmManTabla03, "Detalle de Referencia": where a field's values come from, another table
// (page "Tabla", the active table definitions by name) or a list of choices (page "Lista",
// a number and a text of at most 100 characters each). It reads a detail in either of its
// forms and answers the XML form.
class ReferenceDetailDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReferenceDetailDialog(vd::data::Process& process, QWidget* parent = nullptr);

  void SetTipoReferencia(int tipo);  // 1 a table, 2 a list
  int TipoReferencia() const { return tipo_; }
  void SetDatos(const QString& detalle);
  QString Datos() const;

  QComboBox* tablas() const { return tablas_; }
  QTableWidget* opciones() const { return opciones_; }
  // Copying a choice list of the CRM database: its data source, "Cargar" (the list names),
  // the chosen list's choices and "Transferir" (appended to the field's choices).
  QComboBox* origenCrm() const { return origenCrm_; }
  QComboBox* listasCrm() const { return listasCrm_; }
  QTableWidget* opcionesCrm() const { return opcionesCrm_; }
  void CargarListasCrm();
  void TransferirListaCrm();

 private:
  void agregarOpcion(int valor, const QString& texto);
  QWidget* crearCopiaCrm(QWidget* parent);
  void mostrarListaCrm(const QString& nombre);
  void agregarFilasActivas(QComboBox* combo, const QString& tabla);
  vd::data::Process& process_;
  int tipo_ = 1;
  QTabWidget* paginas_;
  QComboBox* tablas_;
  QTableWidget* opciones_;
  QComboBox* origenCrm_;
  QComboBox* listasCrm_;
  QTableWidget* opcionesCrm_;
};

}  // namespace vd::designers
