#pragma once

#include "CellText.h"
#include "ColumnRanking.h"
#include "GridColumn.h"
#include "GridFilter.h"
#include "GridSummary.h"
#include "NumberFormat.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <memory>
#include <vector>

namespace vd::data {
class TMemDataSet;
}

namespace vd::app {
class InterfaceTexts;
class LanguageTable;
}  // namespace vd::app

namespace vd::viewers {

// The grid over an in-memory dataset, without copying its rows: one column per result
// field (none for "RecId" and "SEMAFORO"), rows filtered, sorted and grouped by their
// values, group rows carrying their value, row count and expanded state, and the
// totalizers under the grid and in every group.
//
// Every change (filter, sort, grouping, totalizers) rebuilds a few index vectors once:
// the shown rows in their order, the groups as ranges of it and the totalizer values; the
// view then reads cells straight from the dataset's typed columns. Nothing is made per
// row but an index.
//
// As a tree: without grouping the top level holds the rows; with grouping it holds the
// groups of the first level, each group its subgroups, and the groups of the last level
// their rows.
class GridModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum Role {
    IsGroupRole = Qt::UserRole + 1,  // bool
    GroupLevelRole,                  // int, for a group row
    GroupValueRole,                  // QVariant, for a group row
    GroupCountRole,                  // qint64 rows under a group
    GroupExpandedRole,               // bool
    GroupSummaryRole,                // QString: the group summaries of this column, one per line
    SourceRowRole,                   // qint64 row of the dataset, for a data row
  };

  // A group: a run of the shown rows with one value in each grouping column so far.
  struct Group {
    int level = 0;
    int parent = -1;  // index in groups(), -1 at the first level
    int rowInParent = 0;
    int firstChild = -1;  // first subgroup; subgroups of a group are consecutive
    int childCount = 0;
    quint32 begin = 0;  // range in rows()
    quint32 end = 0;
    bool expanded = false;
  };

  struct SortKey {
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
  };

  explicit GridModel(QObject* parent = nullptr);
  ~GridModel() override;

  // Binds the dataset (null detaches) and makes its columns; sort, filter, grouping and
  // totalizers start empty. The dataset must stay unchanged while it is bound.
  void setDataSet(const vd::data::TMemDataSet* dataSet);
  const vd::data::TMemDataSet* dataSet() const { return FDataSet; }

  // A result loading in parts: the bound dataset grows while the load runs (filasAgregadas
  // after each part) and its rows show in the order they arrive. Sorting, filtering,
  // grouping and totalizers asked for meanwhile are kept (pendiente() says so) and applied
  // when the load ends, so the finished grid is that of a complete load.
  void iniciarCarga(const vd::data::TMemDataSet* dataSet);
  void filasAgregadas();
  void terminarCarga();
  bool cargando() const { return FCargando; }
  bool pendiente() const { return FPendiente; }

  // The reader's language: the collation of texts, the decimal point and the separator
  // of thousands of formatted totalizers.
  void setLocale(const QLocale& locale);
  const QLocale& locale() const { return FLocale; }
  // The separators the grid writes numbers with, in the reader's language.
  QChar puntoDecimal() const { return QLatin1Char(FCellText.decimalPoint()); }
  QChar separadorDeMiles() const;
  const CellText& cellText() const { return FCellText; }
  void setInterfaceTexts(const vd::app::InterfaceTexts* texts) { FTexts = texts; }
  // Display formats of number columns by field name in upper case; they hold for every
  // result set after this, and a total without its own format takes its column's.
  void setFormatosColumnas(const QHash<QString, QString>& formatos);
  const vd::app::InterfaceTexts* interfaceTexts() const { return FTexts; }
  QString textoSinDatos() const;    // the text of an empty view
  QString textoAgrupacion() const;  // the hint of the group-by area

  // --- columns -----------------------------------------------------------------------
  const std::vector<GridColumn>& columns() const { return FColumns; }
  const GridColumn& gridColumn(int column) const { return FColumns[size_t(column)]; }
  int columnOfFieldName(const QString& fieldName) const;  // first match, -1 when none
  int columnOfCaption(const QString& caption) const;      // first match, -1 when none
  void setCaption(int column, const QString& caption);
  void setColumnWidth(int column, int width);
  void setColumnVisible(int column, bool visible);
  // Column indexes in display order; moving changes only this order.
  const std::vector<int>& displayOrder() const { return FOrder; }
  void setDisplayOrder(const std::vector<int>& order);  // the columns not listed follow in their order
  void moveColumn(int fromPosition, int toPosition);
  std::vector<int> visibleColumnsInOrder() const;
  // Captions from the language table: key "ConjuntoDeDatoMN%d.%s" (dataset, column name);
  // a key without text keeps the caption.
  void TraducirTextos(const vd::app::LanguageTable& tabla, int idConjunto);

  // --- sorting, filtering, grouping -------------------------------------------------------
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;  // sorts by this column alone
  void setSortKeys(const std::vector<SortKey>& keys);
  const std::vector<SortKey>& sortKeys() const { return FSortKeys; }

  void setFilter(const GridFilter& filter);
  void setCondition(const GridCondition& condition);
  void clearFilter(int column);
  void clearFilter();
  const GridFilter& filter() const { return FFilter; }
  QString filterDescription() const { return FFilter.description(FColumns, FLocale, FTexts); }
  // The distinct values of a column in their order, for a pick list (null first when present).
  QVariantList distinctValues(int column) const;
  // What the grid shows for each of those values, in the same order ("" for the null).
  QStringList distinctTexts(int column) const;

  // Columns in grouping order; replaces the grouping.
  void setGrouping(const std::vector<int>& columns);
  const std::vector<int>& groupColumns() const { return FGroupColumns; }
  void groupByColumn(int column, int level = -1);  // -1: as the last level
  void ungroupColumn(int column);

  // --- totalizers -------------------------------------------------------------------
  void setSummaries(const std::vector<GridSummary>& summaries);
  void addSummary(const GridSummary& summary);
  void clearSummaries() { setSummaries({}); }
  const std::vector<GridSummary>& summaries() const { return FSummaries; }
  bool hasFooterSummaries() const;
  bool hasGroupSummaries() const;
  SummaryValue footerValue(int summary) const { return FFooterValues[size_t(summary)]; }
  SummaryValue groupSummaryValue(int group, int summary) const {
    return FGroupValues[size_t(group) * FSummaries.size() + size_t(summary)];
  }
  // The text a summary value shows, in the summary's format.
  QString summaryText(int summary, const SummaryValue& value) const;
  // The footer texts under a column (several summaries may sit under one).
  QStringList footerTexts(int column) const;

  // --- the rows as built ---------------------------------------------------------------
  const std::vector<quint32>& rows() const { return FRows; }  // dataset rows in the order shown
  // Rows to measure a column's content by, from the whole result: the first and last of
  // the order shown and an even spread between them, each at most porTramo.
  std::vector<quint32> filasDeMuestra(size_t porTramo = 100) const;
  qsizetype dataRowCount() const { return qsizetype(FRows.size()); }
  const std::vector<Group>& groups() const { return FGroups; }
  int topGroupCount() const { return FTopGroups; }
  QVariant groupValue(int group) const;
  QString groupText(int group) const;  // "Ciudad: Santiago (123)"
  QString cellDisplayText(int column, qsizetype sourceRow) const;
  QVariant cellValue(int column, qsizetype sourceRow) const;

  // What a new run of the same statement keeps beyond the saved view: the sort order (by
  // field, so that a result of another shape keeps what still applies) and which groups
  // are open.
  struct EstadoVista {
    std::vector<std::pair<QString, Qt::SortOrder>> orden;
    bool expandidosPorDefecto = false;
    QSet<QString> alternados;
  };
  EstadoVista estadoVista() const;
  void restaurarEstadoVista(const EstadoVista& estado);
  // The index of a dataset row as the grid shows it now; invalid when the filter hides it.
  QModelIndex indexOfSourceRow(qsizetype sourceRow, int column = 0) const;

  void setExpanded(const QModelIndex& index, bool expanded);
  void setAllExpanded(bool expanded);
  int groupOfIndex(const QModelIndex& index) const;            // -1 for a data row
  qsizetype sourceRowOfIndex(const QModelIndex& index) const;  // -1 for a group row

  // --- QAbstractItemModel -----------------------------------------------------------------
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 Q_SIGNALS:
  // Captions, widths, visibility or the display order changed (the view follows).
  void columnsChanged();
  // The rows, groups or totalizers were rebuilt.
  void rebuilt();

 private:
  const ColumnRanking& ranking(int column) const;
  std::vector<qsizetype> distinctRows(int column) const;
  void rebuild();
  void applyFilter();
  void applyOrder();
  void buildGroups();
  void computeSummaries();
  SummaryValue summarize(const GridSummary& summary, quint32 begin, quint32 end) const;
  QString groupKey(int group) const;
  int firstShownColumn() const;
  const vd::data::MemColumn& memColumn(int column) const;

  const vd::data::TMemDataSet* FDataSet = nullptr;
  bool FCargando = false;
  bool FPendiente = false;  // a change asked for while loading waits for the end
  const vd::app::InterfaceTexts* FTexts = nullptr;
  QLocale FLocale;
  QCollator FCollator;
  CellText FCellText;
  QHash<QString, QString> FFormatosColumnas;
  std::vector<NumberFormat> FColumnFormats;  // per column; empty formats for the rest
  void aplicarFormatos();
  std::vector<GridColumn> FColumns;
  std::vector<int> FOrder;
  mutable std::vector<std::unique_ptr<ColumnRanking>> FRankings;  // made when first needed

  std::vector<SortKey> FSortKeys;
  GridFilter FFilter;
  std::vector<int> FGroupColumns;
  std::vector<GridSummary> FSummaries;

  std::vector<quint32> FRows;
  std::vector<Group> FGroups;
  int FTopGroups = 0;
  std::vector<SummaryValue> FFooterValues;
  std::vector<SummaryValue> FGroupValues;
  bool FExpandedByDefault = false;
  QSet<QString> FToggled;  // groups (by their value path) whose state differs from the default
};

}  // namespace vd::viewers
