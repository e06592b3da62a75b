#pragma once

#include "data/DefinicionTabla.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace vd::data {
class Process;
}  // namespace vd::data

namespace vd::designers {

// The table designer without its window: one table definition (of a business table, or the
// parameters of a dataset or chart) as a list of fields, its two descriptive expressions and
// the automatic assignments, loaded from and saved to its metadata row. As a model it is the
// grid of fields: Nombre, Tipo, Largo, Descripcion, Clave (table definitions only),
// Referencia (read-only), Obligatorio, Formato.
class TablaDisenador : public QAbstractTableModel {
 public:
  static constexpr int ListaRole = Qt::UserRole + 1;  // the fixed choices of a cell
  enum Columna { Nombre, Tipo, Largo, Descripcion, Clave, Referencia, Obligatorio, Formato, kColumnas };

  struct Fila {
    QString nombre;
    QString tipo = QStringLiteral("texto");
    int largo = 30;
    QString descripcion;
    int idTipo = 1;  // the data type number a new or synchronised row came with; not saved
    bool clave = false;
    int idTipoReferencia = 0;   // 0 none, 1 another table, 2 a list of choices
    QString detalleReferencia;  // the reference detail, in either of its forms
    bool obligatorio = false;
    QString formato;
    QString tipoReferencia() const;  // "", "Tabla" or "Lista"
  };
  struct Asignacion {
    QString tablaOrigen;
    QString campoOrigen;
    QString campoDestino;  // empty: not assigned
  };

  // Reads the assignment candidates: every field of every XML table definition.
  explicit TablaDisenador(vd::data::Process& process, QObject* parent = nullptr);

  // "tabla" (the definition is Datos, the key column shows), "conjunto_dato" or "grafico"
  // (Parametros).
  void SetTabla(const QString& tabla);
  const QString& Tabla() const { return FTabla; }
  bool ClaveVisible() const { return FTabla == QLatin1String("tabla"); }
  // Loads the definition of that row; 0 gives an empty one. Malformed XML raises EDatabaseError.
  void SetActualId(int id);
  int ActualId() const { return FActualId; }
  // Reads a definition text in either form into the designer.
  void SetDefinicion(const QString& texto);

  QString expresionDescriptiva;
  QString expresionDescriptivaLarga;
  const QList<Fila>& filas() const { return filas_; }
  QList<Asignacion>& asignaciones() { return asignaciones_; }
  // The destination choices: an empty entry, then every field's name in list order.
  QStringList destinos() const;
  static const QStringList& tipos();
  bool EnModoXml() const { return FEnModoXML; }
  const QString& NombreTabla() const { return FNombreTabla; }
  int IdConexion() const { return FIdConexion; }

  void agregar();
  void eliminar(int fila);
  void cambiarTipoReferencia(int fila, int tipo);
  void setDetalleReferencia(int fila, const QString& detalle);
  // "Sincronizar" on the business table of a table definition; answers the message to show.
  QString sincronizar();

  // The definition as it stands, and its XML form as table definitions are stored. A
  // reference detail that cannot be read raises EDatabaseError.
  vd::data::DefinicionTabla definicion() const;
  QString Definicion() const;
  // "Aceptar": writes the definition into its row with the audit columns; false when the
  // row is gone (nothing is written).
  bool Grabar();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QString columnaDefinicion() const;
  void leerCandidatos();

  vd::data::Process& FProcess;
  QString FTabla = QStringLiteral("tabla");
  int FActualId = 0;
  bool FEnModoXML = false;
  QString FNombreTabla;
  int FIdConexion = 0;
  QList<Fila> filas_;
  QList<Asignacion> asignaciones_;
};

}  // namespace vd::designers
