/*
 * Presents an in-memory data set as a Qt item model: a flat list of rows, or a tree of groups when
 * columns are grouped, with filtering, multi-key sorting and totals. Each change of filter, sort,
 * grouping or summaries during a load, and of filter, sort, grouping or locale otherwise, goes
 * through rebuild, which runs applyFilter, applyOrder, buildGroups and computeSummaries in that
 * order. Their results are FRows, the source rows in display order, and FGroups, ranges over FRows
 * arranged level by level. Per-column rankings, built lazily, give each row an id and a rank, so a
 * condition is decided once per distinct value and sorting is a counting sort over ranks. A load
 * runs iniciarCarga, any number of filasAgregadas calls and then terminarCarga, and rebuilds are
 * put off until it ends.
 */
#include "GridModel.h"

#include "NumberFormat.h"
#include "app/InterfaceTexts.h"
#include "app/LanguageTable.h"
#include "data/TMemDataSet.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace vd::viewers {

using vd::data::MemColumn;
using vd::data::MemStorage;
using vd::data::TFieldType;

namespace {

// Maps how a column is stored to the kind the filter and the model use: integers typed ftBoolean
// are logical values, and date-time storage splits by ftDate and ftTime.
ValueKind kindOf(const MemColumn& column) {
  switch (column.storage()) {
    case MemStorage::Bytes: return ValueKind::Blob;
    case MemStorage::Int: return column.type() == TFieldType::ftBoolean ? ValueKind::Logico : ValueKind::Numero;
    case MemStorage::Real: return ValueKind::Numero;
    case MemStorage::DateTime:
      if (column.type() == TFieldType::ftDate) return ValueKind::Fecha;
      if (column.type() == TFieldType::ftTime) return ValueKind::Hora;
      return ValueKind::FechaHora;
    case MemStorage::Text: return ValueKind::Texto;
  }
  return ValueKind::Texto;
}

// CellText takes a char, so a locale whose decimal point is not a single ASCII character falls
// back to '.'.
char decimalPointOf(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
}

// An empty group separator becomes ','.
QChar groupSeparatorOf(const QLocale& locale) {
  const QString group = locale.groupSeparator();
  return group.isEmpty() ? QLatin1Char(',') : group[0];
}

}  // namespace

QChar GridModel::separadorDeMiles() const { return groupSeparatorOf(FLocale); }

GridModel::GridModel(QObject* parent)
    : QAbstractItemModel(parent), FCollator(FLocale), FCellText(decimalPointOf(FLocale)) {}

GridModel::~GridModel() = default;

// setDataSet clears FCargando, so the flag can only be set after it; with a null data set no load
// begins.
void GridModel::iniciarCarga(const vd::data::TMemDataSet* dataSet) {
  setDataSet(dataSet);
  FCargando = dataSet != nullptr;
}

void GridModel::filasAgregadas() {
  if (!FDataSet) return;
  // The rankings were built over fewer rows, so each is dropped and rebuilt on its next use.
  for (auto& ranking : FRankings) ranking.reset();  // the columns grew
  const qsizetype antes = qsizetype(FRows.size()), ahora = FDataSet->RecordCount();
  // Outside a load, or when no row was added, the rows shown stay as they are.
  if (!FCargando || ahora <= antes) return;
  // New rows are appended in source order, unfiltered and unsorted. Going from 100 to 150 records,
  // for instance, inserts model rows 100 to 149 holding source rows 100 to 149.
  beginInsertRows(QModelIndex(), int(antes), int(ahora - 1));
  FRows.resize(size_t(ahora));
  std::iota(FRows.begin() + antes, FRows.end(), quint32(antes));
  endInsertRows();
}

// Ends a load begun by iniciarCarga. A sort, filter, grouping or change of totals asked for
// meanwhile only set FPendiente, through rebuild, and is carried out now in one rebuild.
void GridModel::terminarCarga() {
  if (!FCargando) return;
  FCargando = false;
  for (auto& ranking : FRankings) ranking.reset();
  if (!FPendiente) {
    // Nothing was asked for: the rows stand as they came, and the view keeps its place.
    Q_EMIT rebuilt();
    return;
  }
  FPendiente = false;
  rebuild();
}

void GridModel::setDataSet(const vd::data::TMemDataSet* dataSet) {
  // Clears any load in progress, every per-column setting and the filter, since all of them refer
  // to the columns of the previous data set.
  FCargando = FPendiente = false;
  beginResetModel();
  FDataSet = dataSet;
  FColumns.clear();
  FOrder.clear();
  FRankings.clear();
  FSortKeys.clear();
  FFilter.clear();
  FGroupColumns.clear();
  FSummaries.clear();
  FToggled.clear();
  FExpandedByDefault = false;
  if (FDataSet) {
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
      const QString name = FDataSet->Field(i).FieldName();
      // RecId, and a SEMAFORO field in any case, get no column, so column numbers can differ from
      // field numbers; c.field keeps the field's number.
      if (name == QLatin1String("RecId") || name.toUpper() == QLatin1String("SEMAFORO")) continue;
      GridColumn c;
      c.field = i;
      c.kind = kindOf(FDataSet->Column(i));
      // A binary object is not bound: the column shows nothing and names no field.
      c.fieldName = c.kind == ValueKind::Blob ? QString() : name;
      // The name uses the field number, not the column number, so it does not change when fields
      // are skipped; TraducirTextos looks captions up by it.
      c.name = QStringLiteral("Campo%1").arg(i);
      c.caption = name;
      FColumns.push_back(c);
    }
  }
  // Formats must exist before the build steps, because cellDisplayText reads FColumnFormats by
  // column.
  aplicarFormatos();
  FOrder.resize(FColumns.size());
  std::iota(FOrder.begin(), FOrder.end(), 0);
  FRankings.resize(FColumns.size());
  applyFilter();
  applyOrder();
  buildGroups();
  computeSummaries();
  endResetModel();
  Q_EMIT columnsChanged();
  Q_EMIT rebuilt();
}

void GridModel::setLocale(const QLocale& locale) {
  FLocale = locale;
  // A new collation changes only the order of texts, so only the text rankings are dropped;
  // numbers and dates keep theirs.
  FCollator = QCollator(locale);
  FCellText = CellText(decimalPointOf(locale));
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].kind == ValueKind::Texto) FRankings[i].reset();
  rebuild();
}

QString GridModel::textoSinDatos() const { return FTexts ? FTexts->textoSinDatos() : QString(); }
QString GridModel::textoAgrupacion() const { return FTexts ? FTexts->textoAgrupacion() : QString(); }

const MemColumn& GridModel::memColumn(int column) const { return FDataSet->Column(FColumns[size_t(column)].field); }

// Built on first use and kept until it is reset, because filtering, sorting, grouping and distinct
// values all ask for it repeatedly.
const ColumnRanking& GridModel::ranking(int column) const {
  auto& slot = FRankings[size_t(column)];
  if (!slot) slot = std::make_unique<ColumnRanking>(memColumn(column), FCollator);
  return *slot;
}

// --- columns ---------------------------------------------------------------------------

int GridModel::columnOfFieldName(const QString& fieldName) const {
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].fieldName == fieldName) return int(i);
  return -1;
}

int GridModel::columnOfCaption(const QString& caption) const {
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].caption == caption) return int(i);
  return -1;
}

void GridModel::setCaption(int column, const QString& caption) {
  FColumns[size_t(column)].caption = caption;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
  Q_EMIT columnsChanged();
}

void GridModel::setColumnWidth(int column, int width) {
  if (FColumns[size_t(column)].width == width) return;
  FColumns[size_t(column)].width = width;
  Q_EMIT columnsChanged();
}

void GridModel::setColumnVisible(int column, bool visible) {
  if (FColumns[size_t(column)].visible == visible) return;
  FColumns[size_t(column)].visible = visible;
  Q_EMIT columnsChanged();
}

void GridModel::setDisplayOrder(const std::vector<int>& order) {
  std::vector<int> result;
  // The listed columns come first, in the given order, skipping out-of-range and repeated numbers;
  // any column left out keeps its relative place after them. With FOrder {0,1,2,3}, the order
  // {2,2,9,0} gives {2,0,1,3}.
  std::vector<bool> placed(FColumns.size(), false);
  for (const int c : order) {
    if (c < 0 || c >= int(FColumns.size()) || placed[size_t(c)]) continue;
    placed[size_t(c)] = true;
    result.push_back(c);
  }
  for (const int c : FOrder)
    if (!placed[size_t(c)]) result.push_back(c);
  FOrder = result;
  Q_EMIT columnsChanged();
}

void GridModel::moveColumn(int fromPosition, int toPosition) {
  const int n = int(FOrder.size());
  // Positions are places in FOrder, not column numbers; moving position 0 to 2 in {a,b,c,d} gives
  // {b,c,a,d}.
  if (fromPosition < 0 || fromPosition >= n || toPosition < 0 || toPosition >= n || fromPosition == toPosition) return;
  const int c = FOrder[size_t(fromPosition)];
  FOrder.erase(FOrder.begin() + fromPosition);
  FOrder.insert(FOrder.begin() + toPosition, c);
  Q_EMIT columnsChanged();
}

std::vector<int> GridModel::visibleColumnsInOrder() const {
  std::vector<int> out;
  for (const int c : FOrder)
    if (FColumns[size_t(c)].visible) out.push_back(c);
  return out;
}

void GridModel::TraducirTextos(const vd::app::LanguageTable& tabla, int idConjunto) {
  for (size_t i = 0; i < FColumns.size(); ++i) {
    // Looks up "ConjuntoDeDatoMN<id>.Campo<field>"; a column without a text keeps its caption.
    const QString texto =
        tabla.ObtenerTexto(QStringLiteral("ConjuntoDeDatoMN%1.%2").arg(idConjunto).arg(FColumns[i].name));
    if (!texto.isEmpty()) FColumns[i].caption = texto;
  }
  if (!FColumns.empty()) Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(FColumns.size()) - 1);
  Q_EMIT columnsChanged();
}

// --- sorting, filtering, grouping -----------------------------------------------------------

void GridModel::sort(int column, Qt::SortOrder order) {
  // A column out of range clears every sort key.
  if (column < 0 || column >= int(FColumns.size()))
    setSortKeys({});
  else
    setSortKeys({SortKey{column, order}});
}

void GridModel::setSortKeys(const std::vector<SortKey>& keys) {
  FSortKeys.clear();
  // Keys on missing columns or on Blob columns are dropped, and the order of the rest sets
  // precedence, the first key deciding first.
  for (const auto& k : keys)
    if (k.column >= 0 && k.column < int(FColumns.size()) && FColumns[size_t(k.column)].kind != ValueKind::Blob)
      FSortKeys.push_back(k);
  rebuild();
}

void GridModel::setFilter(const GridFilter& filter) {
  FFilter = filter;
  rebuild();
}

void GridModel::setCondition(const GridCondition& condition) {
  FFilter.set(condition);
  rebuild();
}

void GridModel::clearFilter(int column) {
  FFilter.clear(column);
  rebuild();
}

void GridModel::clearFilter() {
  FFilter.clear();
  rebuild();
}

// One row holding each distinct value of a column in value order; -1 stands for the null.
std::vector<qsizetype> GridModel::distinctRows(int column) const {
  std::vector<qsizetype> rows;
  if (!FDataSet || column < 0 || column >= int(FColumns.size()) || FColumns[size_t(column)].kind == ValueKind::Blob)
    return rows;
  const ColumnRanking& r = ranking(column);
  const auto& ids = r.ids();
  // Id 0 is the null, so -1 comes first only when some row is empty; after it comes one row per
  // rank from 1 upwards, in value order.
  if (std::find(ids.begin(), ids.end(), 0u) != ids.end()) rows.push_back(-1);
  for (quint32 k = 1; k <= r.distinctCount(); ++k) rows.push_back(qsizetype(r.rowOfRank(k)));
  return rows;
}

QVariantList GridModel::distinctValues(int column) const {
  QVariantList values;
  // In the same order as distinctRows, with the null given as a null QVariant.
  for (const qsizetype row : distinctRows(column)) values << (row < 0 ? QVariant() : memColumn(column).variantAt(row));
  return values;
}

QStringList GridModel::distinctTexts(int column) const {
  QStringList texts;
  // Parallel to distinctValues, with the null given as an empty string.
  for (const qsizetype row : distinctRows(column)) texts << (row < 0 ? QString() : cellDisplayText(column, row));
  return texts;
}

void GridModel::setGrouping(const std::vector<int>& columns) {
  FGroupColumns.clear();
  for (const int c : columns) {
    // Blob and out-of-range columns are dropped, and a repeated column is kept only at its first
    // place; groupIndex then records each column's level, or -1 when the column is not grouped.
    if (c < 0 || c >= int(FColumns.size()) || FColumns[size_t(c)].kind == ValueKind::Blob) continue;
    if (std::find(FGroupColumns.begin(), FGroupColumns.end(), c) == FGroupColumns.end()) FGroupColumns.push_back(c);
  }
  for (auto& c : FColumns) c.groupIndex = -1;
  for (size_t i = 0; i < FGroupColumns.size(); ++i) FColumns[size_t(FGroupColumns[i])].groupIndex = int(i);
  rebuild();
  Q_EMIT columnsChanged();
}

void GridModel::groupByColumn(int column, int level) {
  std::vector<int> columns = FGroupColumns;
  // The column is removed first, so grouping an already grouped column moves it: groups {3,5} with
  // groupByColumn(5, 0) become {5,3}. A level out of range puts the column last.
  columns.erase(std::remove(columns.begin(), columns.end(), column), columns.end());
  if (level < 0 || level > int(columns.size())) level = int(columns.size());
  columns.insert(columns.begin() + level, column);
  setGrouping(columns);
}

void GridModel::ungroupColumn(int column) {
  std::vector<int> columns = FGroupColumns;
  columns.erase(std::remove(columns.begin(), columns.end(), column), columns.end());
  setGrouping(columns);
}

// --- totalizers -------------------------------------------------------------------------

void GridModel::setSummaries(const std::vector<GridSummary>& summaries) {
  FSummaries = summaries;
  for (auto& s : FSummaries)
    if (s.column >= int(FColumns.size())) s.column = -1;
  // During a load, rebuild only marks the work as pending; terminarCarga runs it.
  if (FCargando) {
    rebuild();
    return;
  }
  // Rows and groups stay as they are (a view keeps its expanded groups); only the texts change.
  Q_EMIT layoutAboutToBeChanged();
  computeSummaries();
  Q_EMIT layoutChanged();
  Q_EMIT rebuilt();
}

void GridModel::addSummary(const GridSummary& summary) {
  std::vector<GridSummary> all = FSummaries;
  all.push_back(summary);
  setSummaries(all);
}

bool GridModel::hasFooterSummaries() const {
  return std::any_of(FSummaries.begin(), FSummaries.end(),
                     [](const GridSummary& s) { return s.place == SummaryPlace::General; });
}

bool GridModel::hasGroupSummaries() const {
  return std::any_of(FSummaries.begin(), FSummaries.end(),
                     [](const GridSummary& s) { return s.place == SummaryPlace::Agrupamiento; });
}

QString GridModel::summaryText(int summary, const SummaryValue& value) const {
  if (!value.valid) return QString();
  const GridSummary& s = FSummaries[size_t(summary)];
  // A total without a format of its own is written as its column's cells are.
  const NumberFormat format(s.format.isEmpty() && s.column >= 0 ? FColumns[size_t(s.column)].formato : s.format);
  // The decimal point is the one the cells use, so totals and cells agree.
  const QChar point = QLatin1Char(FCellText.decimalPoint());
  const QChar group = groupSeparatorOf(FLocale);
  switch (s.kind) {
    case SummaryKind::Contar:
      // A count without a format is written as a plain integer.
      return format.isEmpty() ? QString::number(value.count) : format.format(double(value.count), point, group);
    case SummaryKind::Suma:
    case SummaryKind::Promedio: return format.format(value.number, point, group);
    case SummaryKind::Minimo:
    case SummaryKind::Maximo:
      // The minimum and maximum of a numeric column with a format are written as formatted
      // numbers; otherwise they show the cell text of the row that holds the value, so a date
      // total reads as the date cell does.
      if (s.column >= 0 && (FColumns[size_t(s.column)].kind == ValueKind::Numero) && !format.isEmpty())
        return format.format(value.number, point, group);
      return s.column >= 0 ? cellDisplayText(s.column, value.row) : QString();
  }
  return QString();
}

QStringList GridModel::footerTexts(int column) const {
  QStringList texts;
  // FFooterValues runs parallel to FSummaries, so index i of one is summary i of the other.
  for (size_t i = 0; i < FSummaries.size(); ++i)
    if (FSummaries[i].place == SummaryPlace::General && FSummaries[i].column == column)
      texts << summaryText(int(i), FFooterValues[i]);
  return texts;
}

// --- building ---------------------------------------------------------------------------

void GridModel::rebuild() {
  // While loading nothing is rebuilt: the request is remembered for terminarCarga, and the footer
  // values are blanked so no totals over partial rows are shown.
  if (FCargando) {
    FPendiente = true;
    FFooterValues.assign(FSummaries.size(), SummaryValue());
    Q_EMIT rebuilt();
    return;
  }
  // The steps depend on their order: sorting reorders the filtered rows, grouping reads runs in
  // the sorted rows, and totals read the groups.
  beginResetModel();
  applyFilter();
  applyOrder();
  buildGroups();
  computeSummaries();
  endResetModel();
  Q_EMIT rebuilt();
}

void GridModel::applyFilter() {
  FRows.clear();
  if (!FDataSet) return;
  const qsizetype n = FDataSet->RecordCount();
  // A condition is decided once per distinct value of its column; rows then only look up
  // their value's id.
  struct Test {
    // Points to the ranking's id for every source row.
    const std::vector<quint32>* ids;
    // allowed[k] says whether rows with id k pass; index 0 is the null.
    std::vector<char> allowed;
  };
  std::vector<Test> tests;
  for (const auto& condition : FFilter.condiciones()) {
    if (condition.column < 0 || condition.column >= int(FColumns.size())) continue;
    const GridColumn& column = FColumns[size_t(condition.column)];
    if (column.kind == ValueKind::Blob) continue;
    const ColumnRanking& r = ranking(condition.column);
    const MemColumn& values = memColumn(condition.column);
    GridFilter::Matcher matcher(condition, column.kind, FCollator);
    // One slot per distinct value, plus one for the null.
    Test test{&r.ids(), std::vector<char>(size_t(r.distinctCount()) + 1)};
    test.allowed[0] = matcher.matches(QVariant(), QString());
    const bool text = column.kind == ValueKind::Texto;
    for (quint32 k = 1; k <= r.distinctCount(); ++k) {
      const qsizetype row = r.rowOfId(k);
      if (text) {
        // A text is its own value: one string serves both.
        const QString shown = FCellText.text(values, row);
        test.allowed[k] = matcher.matches(QVariant(shown), shown);
      } else {
        // Other columns are tested on the stored value; the shown text is built only for operators
        // that need it.
        test.allowed[k] = matcher.matches(values.variantAt(row),
                                          matcher.needsText() ? cellDisplayText(condition.column, row) : QString());
      }
    }
    tests.push_back(std::move(test));
  }
  // With no conditions every row is shown, in source order.
  if (tests.empty()) {
    FRows.resize(size_t(n));
    std::iota(FRows.begin(), FRows.end(), 0u);
    return;
  }
  FRows.reserve(size_t(n));
  for (qsizetype row = 0; row < n; ++row) {
    bool pass = true;
    for (const auto& t : tests) {
      // A row must pass every condition; the first condition that refuses it ends the test.
      if (!t.allowed[(*t.ids)[size_t(row)]]) {
        pass = false;
        break;
      }
    }
    if (pass) FRows.push_back(quint32(row));
  }
}

void GridModel::applyOrder() {
  // Grouping columns come first (in the direction the column is sorted, ascending when it
  // is not), then the sort keys; stable counting sorts from the last key to the first give
  // the whole order, equal values keeping the statement's order.
  std::vector<SortKey> keys;
  // A grouped column that is also sorted keeps its sort direction.
  for (const int g : FGroupColumns) {
    SortKey k{g, Qt::AscendingOrder};
    for (const auto& s : FSortKeys)
      if (s.column == g) k.order = s.order;
    keys.push_back(k);
  }
  for (const auto& s : FSortKeys)
    if (std::find(FGroupColumns.begin(), FGroupColumns.end(), s.column) == FGroupColumns.end()) keys.push_back(s);
  // With no key, or fewer than two rows, FRows stays as it is.
  if (keys.empty() || FRows.size() < 2) return;
  std::vector<quint32> scratch(FRows.size());
  std::vector<quint32> counts;
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    const ColumnRanking& r = ranking(key->column);
    const auto& ranks = r.ranks();
    const quint32 top = r.distinctCount();
    const bool descending = key->order == Qt::DescendingOrder;
    // Ranks run from 0, the null, up to top. counts[k + 1] counts key k, so after the running sum
    // counts[k] is where key k starts. Keys 2, 0, 2, 1 give counts {0,1,1,2} and then {0,1,2,4}:
    // key 0 starts at 0, key 1 at 1 and key 2 at 2.
    counts.assign(size_t(top) + 2, 0);
    for (const quint32 row : FRows) {
      // Descending order flips each rank to top - rank, so the null (rank 0) sorts last; ascending
      // order puts it first.
      const quint32 k = descending ? top - ranks[row] : ranks[row];
      ++counts[size_t(k) + 1];
    }
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    for (const quint32 row : FRows) {
      const quint32 k = descending ? top - ranks[row] : ranks[row];
      scratch[counts[k]++] = row;
    }
    // Each pass is stable, so sorting by the last key first lets earlier keys decide and later
    // keys break ties.
    FRows.swap(scratch);
  }
}

// Joins the shown texts of the group and of all its ancestors, outermost first, each followed by
// U+001F, as in Chile, U+001F, Santiago, U+001F. Because the key is built from values, it names
// the same group after any rebuild, which FToggled relies on.
QString GridModel::groupKey(int group) const {
  QString key;
  for (int g = group; g >= 0; g = FGroups[size_t(g)].parent) {
    const Group& node = FGroups[size_t(g)];
    key.prepend(cellDisplayText(FGroupColumns[size_t(node.level)], FRows[node.begin]) + QChar(0x1F));
  }
  return key;
}

void GridModel::buildGroups() {
  FGroups.clear();
  FTopGroups = 0;
  if (FGroupColumns.empty() || FRows.empty()) return;
  const quint32 n = quint32(FRows.size());
  // Every level is built from the previous one, so the subgroups of a group are consecutive.
  auto split = [this](int level, int parent, quint32 begin, quint32 end) {
    const auto& ranks = ranking(FGroupColumns[size_t(level)]).ranks();
    int count = 0;
    quint32 start = begin;
    for (quint32 i = begin + 1; i <= end; ++i) {
      if (i == end || ranks[FRows[i]] != ranks[FRows[i - 1]]) {
        Group g;
        g.level = level;
        g.parent = parent;
        g.rowInParent = count++;
        g.begin = start;
        g.end = i;
        FGroups.push_back(g);
        start = i;
      }
    }
    return count;
  };
  // The top groups occupy FGroups[0, FTopGroups), which groupOfIndex relies on for root rows.
  FTopGroups = split(0, -1, 0, n);
  size_t levelBegin = 0, levelEnd = FGroups.size();
  // Each level splits every group of the level before it, so one level's groups lie between
  // levelBegin and levelEnd, and a group's children are consecutive from firstChild on.
  for (int level = 1; level < int(FGroupColumns.size()); ++level) {
    for (size_t p = levelBegin; p < levelEnd; ++p) {
      const int first = int(FGroups.size());
      const int count = split(level, int(p), FGroups[p].begin, FGroups[p].end);
      FGroups[p].firstChild = first;
      FGroups[p].childCount = count;
    }
    levelBegin = levelEnd;
    levelEnd = FGroups.size();
  }
  // A group is expanded when the default and its presence in FToggled differ, so FToggled holds
  // exactly the groups that depart from the default.
  for (size_t g = 0; g < FGroups.size(); ++g)
    FGroups[g].expanded = FExpandedByDefault != (!FToggled.isEmpty() && FToggled.contains(groupKey(int(g))));
}

void GridModel::computeSummaries() {
  const size_t count = FSummaries.size();
  FFooterValues.assign(count, SummaryValue());
  // Group values are laid out flat, with summary s of group g at g * count + s.
  FGroupValues.assign(FGroups.size() * count, SummaryValue());
  for (size_t s = 0; s < count; ++s) {
    if (FSummaries[s].place == SummaryPlace::General) {
      FFooterValues[s] = summarize(FSummaries[s], 0, quint32(FRows.size()));
    } else {
      for (size_t g = 0; g < FGroups.size(); ++g)
        FGroupValues[g * count + s] = summarize(FSummaries[s], FGroups[g].begin, FGroups[g].end);
    }
  }
}

SummaryValue GridModel::summarize(const GridSummary& summary, quint32 begin, quint32 end) const {
  SummaryValue v;
  if (!FDataSet) return v;
  if (summary.column < 0) {
    // Without a column only a count of rows means something.
    if (summary.kind == SummaryKind::Contar) {
      v.valid = true;
      v.count = qint64(end - begin);
      v.number = double(v.count);
    }
    return v;
  }
  const MemColumn& c = memColumn(summary.column);
  const ValueKind kind = FColumns[size_t(summary.column)].kind;
  const quint32* rows = FRows.data();
  if (summary.kind == SummaryKind::Contar) {
    // Contar counts the non-null rows in the range.
    for (quint32 i = begin; i < end; ++i) v.count += c.isNull(rows[i]) ? 0 : 1;
    v.valid = true;
    v.number = double(v.count);
    return v;
  }
  const bool numeric = kind == ValueKind::Numero || kind == ValueKind::Logico;
  if (summary.kind == SummaryKind::Suma || summary.kind == SummaryKind::Promedio) {
    // Sums and averages are made only on numbers and logical values, true counting as 1; nulls are
    // skipped.
    if (!numeric) return v;
    double sum = 0;
    qint64 n = 0;
    if (c.storage() == MemStorage::Real) {
      for (quint32 i = begin; i < end; ++i) {
        if (c.isNull(rows[i])) continue;
        sum += c.realAt(rows[i]);
        ++n;
      }
    } else {
      for (quint32 i = begin; i < end; ++i) {
        if (c.isNull(rows[i])) continue;
        sum += double(c.intAt(rows[i]));
        ++n;
      }
    }
    v.count = n;
    // With no non-null value the total stays invalid, so it shows empty rather than zero.
    v.valid = n > 0;
    v.number = summary.kind == SummaryKind::Suma ? sum : (n > 0 ? sum / double(n) : 0);
    return v;
  }
  // Minimo and Maximo keep the row that holds the value.
  const bool wantMax = summary.kind == SummaryKind::Maximo;
  if (kind == ValueKind::Blob) return v;
  // Texts compare by rank in collation order, skipping rank 0, the null; the first row to reach
  // the best rank is kept, so ties keep the earliest row.
  if (kind == ValueKind::Texto) {
    const auto& ranks = ranking(summary.column).ranks();
    quint32 best = 0;
    for (quint32 i = begin; i < end; ++i) {
      const quint32 k = ranks[rows[i]];
      if (k == 0) continue;
      if (best == 0 || (wantMax ? k > best : k < best)) {
        best = k;
        v.row = rows[i];
      }
    }
    v.valid = best != 0;
    return v;
  }
  bool first = true;
  double bestValue = 0;
  for (quint32 i = begin; i < end; ++i) {
    if (c.isNull(rows[i])) continue;
    // Dates and times compare by their stored number, and on ties the first row holding the
    // extreme value is kept.
    const double x = c.storage() == MemStorage::Real ? c.realAt(rows[i]) : double(c.intAt(rows[i]));
    if (first || (wantMax ? x > bestValue : x < bestValue)) {
      bestValue = x;
      v.row = rows[i];
      first = false;
    }
    ++v.count;
  }
  v.valid = !first;
  v.number = bestValue;
  return v;
}

// --- reading ----------------------------------------------------------------------------

QString GridModel::cellDisplayText(int column, qsizetype sourceRow) const {
  if (!FDataSet || column < 0 || sourceRow < 0) return QString();
  const MemColumn& values = memColumn(column);
  const NumberFormat& format = FColumnFormats[size_t(column)];
  // Formats apply only to non-null values; empty cells and columns without a format use the plain
  // cell text.
  if (format.isEmpty() || values.isNull(sourceRow)) return FCellText.text(values, sourceRow);
  return format.format(values.variantAt(sourceRow).toDouble(), QLatin1Char(FCellText.decimalPoint()),
                       groupSeparatorOf(FLocale));
}

// Keys are upper-case field names, and only numeric columns take a format.
void GridModel::setFormatosColumnas(const QHash<QString, QString>& formatos) {
  FFormatosColumnas = formatos;
  aplicarFormatos();
  if (!FColumns.empty()) {
    computeSummaries();
    // Covers every column of the root rows, so views redraw the newly formatted cells.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, int(FColumns.size()) - 1));
  }
}

void GridModel::aplicarFormatos() {
  FColumnFormats.assign(FColumns.size(), NumberFormat());
  for (size_t i = 0; i < FColumns.size(); ++i) {
    GridColumn& c = FColumns[i];
    c.formato = c.kind == ValueKind::Numero ? FFormatosColumnas.value(c.fieldName.toUpper()) : QString();
    if (!c.formato.isEmpty()) FColumnFormats[i] = NumberFormat(c.formato);
  }
}

QVariant GridModel::cellValue(int column, qsizetype sourceRow) const {
  if (!FDataSet || column < 0 || sourceRow < 0 || FColumns[size_t(column)].kind == ValueKind::Blob) return {};
  return memColumn(column).variantAt(sourceRow);
}

// A group's value is read from its first row, since every row of the group has the same rank for
// that column.
QVariant GridModel::groupValue(int group) const {
  const Group& g = FGroups[size_t(group)];
  return cellValue(FGroupColumns[size_t(g.level)], FRows[g.begin]);
}

QString GridModel::groupText(int group) const {
  const Group& g = FGroups[size_t(group)];
  const int column = FGroupColumns[size_t(g.level)];
  // A group of twelve rows reads, for instance, "Ciudad: Temuco (12)".
  return QStringLiteral("%1: %2 (%3)")
      .arg(FColumns[size_t(column)].caption, cellDisplayText(column, FRows[g.begin]))
      .arg(qint64(g.end - g.begin));
}

// Column 0 when no column is visible.
int GridModel::firstShownColumn() const {
  for (const int c : FOrder)
    if (FColumns[size_t(c)].visible) return c;
  return 0;
}

// FToggled records only the groups whose state differs from the default, so closing a group that
// was opened by hand removes its key.
void GridModel::setExpanded(const QModelIndex& index, bool expanded) {
  const int g = groupOfIndex(index);
  if (g < 0 || FGroups[size_t(g)].expanded == expanded) return;
  FGroups[size_t(g)].expanded = expanded;
  const QString key = groupKey(g);
  if (expanded != FExpandedByDefault)
    FToggled.insert(key);
  else
    FToggled.remove(key);
  Q_EMIT dataChanged(index, index, {GroupExpandedRole});
}

// Returns the first porTramo rows, porTramo rows spread evenly through the middle, and the last
// porTramo rows. With 100 rows and porTramo 10, the step is (100 - 20) / 10 = 8, the middle rows
// sit at positions 10, 18, ..., 82, and 30 rows come back; 30 or fewer rows are returned whole.
std::vector<quint32> GridModel::filasDeMuestra(size_t porTramo) const {
  const size_t total = FRows.size();
  if (total <= 3 * porTramo) return FRows;
  std::vector<quint32> muestra(FRows.begin(), FRows.begin() + qsizetype(porTramo));
  const size_t paso = (total - 2 * porTramo) / porTramo;
  for (size_t i = 0; i < porTramo; ++i) muestra.push_back(FRows[porTramo + i * paso]);
  muestra.insert(muestra.end(), FRows.end() - qsizetype(porTramo), FRows.end());
  return muestra;
}

GridModel::EstadoVista GridModel::estadoVista() const {
  EstadoVista estado;
  // Sort keys are saved by field name, so they can be restored against columns in another order.
  for (const SortKey& key : FSortKeys) estado.orden.emplace_back(FColumns[size_t(key.column)].fieldName, key.order);
  estado.expandidosPorDefecto = FExpandedByDefault;
  estado.alternados = FToggled;
  return estado;
}

void GridModel::restaurarEstadoVista(const EstadoVista& estado) {
  // Nothing to bring back (no order, no group opened or closed): no second rebuild.
  if (estado.orden.empty() && FSortKeys.empty() && estado.alternados.isEmpty() &&
      estado.expandidosPorDefecto == FExpandedByDefault)
    return;
  FExpandedByDefault = estado.expandidosPorDefecto;
  FToggled = estado.alternados;
  std::vector<SortKey> keys;
  // Fields that are no longer present are dropped.
  for (const auto& [field, order] : estado.orden)
    if (const int column = columnOfFieldName(field); column >= 0) keys.push_back(SortKey{column, order});
  setSortKeys(keys);  // rebuilds, opening the groups as they were
}

QModelIndex GridModel::indexOfSourceRow(qsizetype sourceRow, int column) const {
  // A linear search for the row's position in FRows; a row that was filtered out gives an invalid
  // index.
  const auto at = std::find(FRows.begin(), FRows.end(), quint32(sourceRow));
  if (at == FRows.end()) return {};
  const auto position = quint32(at - FRows.begin());
  if (FGroups.empty()) return index(int(position), column);
  // Down the groups that hold the position, to the innermost one.
  int first = 0, count = FTopGroups;
  while (true) {
    int g = first;
    while (g < first + count && !(FGroups[size_t(g)].begin <= position && position < FGroups[size_t(g)].end)) ++g;
    if (g == first + count) return {};
    const Group& group = FGroups[size_t(g)];
    // A leaf group holds data rows: the index's row is the position within that group, and its id
    // names the group.
    if (group.childCount == 0) return createIndex(int(position - group.begin), column, quintptr(g + 1));
    first = group.firstChild;
    count = group.childCount;
  }
}

void GridModel::setAllExpanded(bool expanded) {
  // Clearing FToggled makes every group, including those built later, take the new default.
  FExpandedByDefault = expanded;
  FToggled.clear();
  for (auto& g : FGroups) g.expanded = expanded;
  // Only the top-level rows are reported as changed.
  if (FTopGroups > 0 && !FColumns.empty())
    Q_EMIT dataChanged(index(0, 0), index(FTopGroups - 1, int(FColumns.size()) - 1), {GroupExpandedRole});
}

// The internal id of an index names its parent: 0 the root, g + 1 the group g.
int GridModel::groupOfIndex(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return -1;
  const quintptr parent = index.internalId();
  // At the root the rows are the top groups, which are the first entries of FGroups, so the row is
  // the group number.
  if (parent == 0) return FGroupColumns.empty() || FGroups.empty() ? -1 : index.row();
  const Group& p = FGroups[size_t(parent - 1)];
  // Under a group with subgroups the row is a subgroup; under a leaf group it is a data row, not a
  // group.
  return p.childCount > 0 ? p.firstChild + index.row() : -1;
}

qsizetype GridModel::sourceRowOfIndex(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return -1;
  const quintptr parent = index.internalId();
  // Root rows are data rows only when nothing is grouped.
  if (parent == 0) return FGroups.empty() ? qsizetype(FRows[size_t(index.row())]) : -1;
  const Group& p = FGroups[size_t(parent - 1)];
  return p.childCount > 0 ? -1 : qsizetype(FRows[p.begin + quint32(index.row())]);
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= int(FColumns.size()) || row >= rowCount(parent)) return {};
  const int g = groupOfIndex(parent);
  // The id names the parent. A valid parent that reaches this line is a group, because rowCount
  // gives nothing else any children.
  return createIndex(row, column, quintptr(parent.isValid() ? g + 1 : 0));
}

QModelIndex GridModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  const Group& p = FGroups[size_t(child.internalId() - 1)];
  // Builds the parent group's own index: its row among its siblings, and an id naming its own
  // parent, 0 at the top.
  return createIndex(p.rowInParent, 0, quintptr(p.parent + 1));
}

int GridModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return FGroups.empty() ? int(FRows.size()) : FTopGroups;
  // Only column 0 of a group row has children.
  if (parent.column() != 0) return 0;
  const int g = groupOfIndex(parent);
  if (g < 0) return 0;
  const Group& group = FGroups[size_t(g)];
  return group.childCount > 0 ? group.childCount : int(group.end - group.begin);
}

int GridModel::columnCount(const QModelIndex&) const { return int(FColumns.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FDataSet) return {};
  const int column = index.column();
  const int g = groupOfIndex(index);
  if (g >= 0) {
    const Group& group = FGroups[size_t(g)];
    auto summaries = [&] {
      QStringList texts;
      for (size_t s = 0; s < FSummaries.size(); ++s)
        if (FSummaries[s].place == SummaryPlace::Agrupamiento && FSummaries[s].column == column)
          texts << summaryText(int(s), groupSummaryValue(g, int(s)));
      return texts.join(QLatin1Char('\n'));
    };
    switch (role) {
      // A group row shows its label in the first shown column and its group totals under the other
      // columns.
      case Qt::DisplayRole: return column == firstShownColumn() ? groupText(g) : summaries();
      case IsGroupRole: return true;
      case GroupLevelRole: return group.level;
      case GroupValueRole: return groupValue(g);
      case GroupCountRole: return qint64(group.end - group.begin);
      case GroupExpandedRole: return group.expanded;
      case GroupSummaryRole: return summaries();
      default: return {};
    }
  }
  const qsizetype row = sourceRowOfIndex(index);
  if (row < 0) return {};
  switch (role) {
    case Qt::DisplayRole: return cellDisplayText(column, row);
    case Qt::EditRole: return cellValue(column, row);
    case Qt::TextAlignmentRole:
      return FColumns[size_t(column)].kind == ValueKind::Numero ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                : int(Qt::AlignLeft | Qt::AlignVCenter);
    case IsGroupRole: return false;
    case SourceRowRole: return qint64(row);
    default: return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers count from 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= int(FColumns.size())) return {};
  return FColumns[size_t(section)].caption;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Data rows are marked as leaves, so views need not ask for their children.
  if (groupOfIndex(index) < 0) f |= Qt::ItemNeverHasChildren;
  return f;
}

}  // namespace vd::viewers
