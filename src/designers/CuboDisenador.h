#pragma once

#include "designers/CuboDefinicion.h"
#include "viewers/PivotField.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

namespace vd::data {
class Process;
}

namespace vd::designers {

// TFrmManCubo03 without its window: the field list of a cube's definition (one row per
// column of the dataset's result) and the two grand-total boxes. Stored mode (SetActualId)
// edits cubo.Datos; on-screen mode (SetCubo) edits the fields of a pivot on the screen and
// stores nothing. The list is the model the designer's grid shows.
class CuboDisenador : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Columna { Campo, Visible, Totales, Ubicacion, Formato, TipoTotal, kColumnas };
  // The fixed list a column offers (Ubicacion, Tipo_total), as a QStringList.
  static constexpr int ListaRole = Qt::UserRole + 1;
  using Fila = CuboDefinicion::Dimension;

  explicit CuboDisenador(vd::data::Process& process, QObject* parent = nullptr);

  static const QStringList& ubicaciones();   // "Columna", "Dato", "Fila", "Filtro"
  static const QStringList& tiposDeTotal();  // "Contar", "Maximo", "Minimo", "Promedio", "Suma"

  // Stored mode: reads the cube's row, its dataset's statement and the statement's data
  // source, opens the statement for its columns (one hidden filter row with totals each)
  // and applies the stored definition. Id 0 loads nothing. A failing statement raises
  // its error, with the list empty.
  void SetActualId(int id);
  int ActualId() const { return FActualId; }
  // Stores Datos in the cube's row with the modification audit columns. A row that no
  // longer exists is left alone; answers whether one was written.
  bool Grabar();

  // On-screen mode: one row per pivot field, in the pivot's order, named by its caption.
  void SetCubo(const std::vector<vd::viewers::PivotField>& campos, bool totalGeneralFilas, bool totalGeneralColumnas);
  bool EnPantalla() const { return enPantalla_; }
  // "Aceptar" in on-screen mode: the pivot's fields with the rows applied to the first
  // field of each row's caption: visibility, format, totals (automatic or none), the area
  // (a moved field goes last in its new area), and the summary when the row names one of
  // the five (else the field keeps its own).
  std::vector<vd::viewers::PivotField> CamposAceptados() const;

  // Whether "Aceptar" has something to apply or store.
  bool PuedeAceptar() const { return enPantalla_ || FActualId != 0; }

  // The definition of the list as it stands, in the XML form.
  QString Datos() const;
  // Applies a definition to the list: an empty text shows every row with totals and sums
  // and ticks both boxes; a Dimension updates the rows of its column (a column the result
  // no longer has is dropped). A text that cannot be read leaves what it applied.
  void SetDatos(const QString& texto);

  const std::vector<Fila>& filas() const { return filas_; }
  bool TotalGeneralFilas() const { return totalGeneralFilas_; }
  bool TotalGeneralColumnas() const { return totalGeneralColumnas_; }
  void SetTotalGeneralFilas(bool valor);
  void SetTotalGeneralColumnas(bool valor);

  const QString& SentenciaSQL() const { return FSentenciaSQL; }
  const QString& ParametrosConexion() const { return FParametrosConexion; }

  // QAbstractTableModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 Q_SIGNALS:
  void totalesGeneralesCambiados();

 private:
  void reiniciar(std::vector<Fila> filas);
  void aplicarDefinicion(const QString& texto);
  void aplicarRegistroAntiguo(const QString& texto);
  QStringList columnasDeLaSentencia();

  vd::data::Process& FProcess;
  int FActualId = 0;
  QString FSentenciaSQL;
  QString FParametrosConexion;
  bool enPantalla_ = false;
  std::vector<vd::viewers::PivotField> cubo_;  // the pivot's fields in on-screen mode
  std::vector<Fila> filas_;
  bool totalGeneralFilas_ = true;
  bool totalGeneralColumnas_ = true;
};

}  // namespace vd::designers
