/*
 * Writes the visible columns of a grid to one sheet of a workbook through libxlsxwriter, in the
 * grid's column order and grouping. Exportar creates the workbook and lets Writer count the lines
 * first, refusing a grid past kMaxFilas. write then puts out a bold header row, the data rows
 * (with group headings, outline levels and group summaries when grouped) and the footer summaries.
 * Writer tracks the next sheet row in row and uses formats created once in its constructor. A
 * cancel, checked every 100 rows, unwinds as Cancelled, and the workbook is then never committed.
 */
#include "XlsxExport.h"

#include "GridModel.h"
#include "NumberFormat.h"
#include "data/TMemDataSet.h"

#include "XlsxWorkbook.h"
#include "XlsxWriterLibrary.h"
#include "data/EFileError.h"

namespace vd::viewers {

using vd::data::MemColumn;
using vd::data::MemStorage;

namespace {

struct Cancelled {};  // the user stopped the export part way

constexpr qint64 kMsPorDia = 86400000LL;
constexpr double kSerial1970 = 25569.0;           // 1970-01-01 as a workbook day number
constexpr qint64 kMs19000301 = -2203891200000LL;  // before this day, day numbers of workbooks are off by one

class Writer {
 public:
  Writer(const GridModel& model, XlsxWorkbook& book, const XlsxExport::Progress& progress,
         const XlsxExport::Cancel& cancel)
      : m(model),
        book(book),
        ws(book.sheet()),
        progress(progress),
        cancel(cancel),
        columns(model.visibleColumnsInOrder()) {
    // Formats are created once and shared by every cell. The bold variants are used for minimum
    // and maximum totals of date columns.
    bold = book.bold();
    entero = book.numberFormat(QStringLiteral("0"), false);
    fecha = book.numberFormat(QStringLiteral("dd-mm-yyyy"), false);
    fechaHora = book.numberFormat(QStringLiteral("dd-mm-yyyy hh:mm:ss"), false);
    hora = book.numberFormat(QStringLiteral("hh:mm:ss"), false);
    fechaNegrita = book.numberFormat(QStringLiteral("dd-mm-yyyy"), true);
    fechaHoraNegrita = book.numberFormat(QStringLiteral("dd-mm-yyyy hh:mm:ss"), true);
    horaNegrita = book.numberFormat(QStringLiteral("hh:mm:ss"), true);
    // data[j] is the dataset column under visible column j, so cell and summaryCell index both by
    // the same j.
    for (const int c : columns) data.push_back(&model.dataSet()->Column(model.gridColumn(c).field));
    levels = int(model.groupColumns().size());
  }

  // Lines the sheet will hold, to refuse a grid that does not fit before writing anything.
  qint64 lineCount() const {
    // Header plus data rows plus footer lines. Each group adds its heading and its summary lines.
    // Example: 100 rows, 2 footer lines and 5 groups with one summary line each give 1 + 100 + 2 +
    // 5 × 2 = 113.
    qint64 lines = 1 + m.dataRowCount() + summaryRowCount(SummaryPlace::General);
    const qint64 perGroup = 1 + summaryRowCount(SummaryPlace::Agrupamiento);
    return lines + qint64(m.groups().size()) * perGroup;
  }

  void write() {
    for (size_t j = 0; j < columns.size(); ++j) {
      const GridColumn& c = m.gridColumn(columns[j]);
      // The grid width in pixels becomes about 7 pixels per character: 140 gives 20. With no
      // width, the caption length plus 2 is used, never below 10: "Total" gives 10.
      const double width = c.width > 0 ? c.width / 7.0 : std::max<double>(10, c.caption.size() + 2);
      check(worksheet_set_column(ws, lxw_col_t(j), lxw_col_t(j), width, nullptr));
    }
    if (levels > 0) worksheet_outline_settings(ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    // Freezing one row keeps the header visible while scrolling.
    worksheet_freeze_panes(ws, 1, 0);
    for (size_t j = 0; j < columns.size(); ++j)
      writeText(j, m.gridColumn(columns[j]).caption.toUtf8().toStdString(), bold);
    ++row;
    if (m.groups().empty()) {
      for (const quint32 source : m.rows()) dataRow(source, 0);
    } else {
      for (int g = 0; g < m.topGroupCount(); ++g) group(g);
    }
    summaryRows(SummaryPlace::General, -1, 0);
    // A last call reports the whole count, since rows are reported only every 100.
    if (progress) progress(m.dataRowCount(), m.dataRowCount());
  }

 private:
  static void check(lxw_error e) { XlsxWorkbook::check(e); }

  lxw_format* summaryFormat(const QString& pattern) {
    if (pattern.isEmpty()) return bold;
    // A total with a display pattern gets a bold number format translated from that pattern.
    return book.numberFormat(NumberFormat(pattern).workbookFormat(), true);
  }

  int summaryRowCount(SummaryPlace place) const {
    // The most summaries any single column has at this place. Example: a column with Suma and
    // Promedio and another with Contar give 2 lines.
    int most = 0;
    for (const int c : columns) {
      int n = 0;
      for (const auto& s : m.summaries()) n += s.place == place && s.column == c ? 1 : 0;
      most = std::max(most, n);
    }
    return most;
  }

  void startRow(int level) {
    // Guards the row index against the sheet limit even after the earlier count.
    if (row >= lxw_row_t(XlsxExport::kMaxFilas))
      throw vd::data::EFileError(QStringLiteral("El libro no admite tantas filas"));
    if (level <= 0) return;
    // Outline levels are capped at 7.
    lxw_row_col_options options{0, uint8_t(std::min(level, 7)), 0};
    check(worksheet_set_row_opt(ws, row, LXW_DEF_ROW_HEIGHT, nullptr, &options));
  }

  void writeText(size_t column, const std::string& text, lxw_format* format) {
    book.writeText(row, lxw_col_t(column), text, format);
  }

  void writeDate(size_t column, const MemColumn& c, qint64 ms, lxw_format* date, lxw_format* dateTime,
                 lxw_format* time) {
    if (c.type() == vd::data::TFieldType::ftTime) {
      // Keeps only the time of day, with negative values wrapped forward: -1000 ms gives 86399000
      // ms, the fraction of a day for 23:59:59.
      const qint64 rest = ((ms % kMsPorDia) + kMsPorDia) % kMsPorDia;
      check(worksheet_write_number(ws, row, lxw_col_t(column), double(rest) / double(kMsPorDia), time));
      return;
    }
    if (ms < kMs19000301) {  // a day number would show the wrong date
      scratch.clear();
      CellText::appendDateTime(scratch, ms, c.type());
      writeText(column, scratch, nullptr);
      return;
    }
    // Milliseconds since 1970 become a day number: 0 gives 25569.
    const double serial = double(ms) / double(kMsPorDia) + kSerial1970;
    check(worksheet_write_number(ws, row, lxw_col_t(column), serial,
                                 c.type() == vd::data::TFieldType::ftDate ? date : dateTime));
  }

  void cell(size_t j, qsizetype source) {
    const MemColumn& c = *data[j];
    // Null values and byte columns leave the cell empty.
    if (c.isNull(source)) return;
    switch (c.storage()) {
      case MemStorage::Text: {
        const auto raw = c.rawAt(source);
        scratch.assign(raw.data(), raw.size());
        writeText(j, scratch, nullptr);
        break;
      }
      case MemStorage::Int:
        if (c.type() == vd::data::TFieldType::ftBoolean)
          check(worksheet_write_boolean(ws, row, lxw_col_t(j), c.intAt(source) != 0, nullptr));
        else
          check(worksheet_write_number(ws, row, lxw_col_t(j), double(c.intAt(source)), entero));
        break;
      case MemStorage::Real: check(worksheet_write_number(ws, row, lxw_col_t(j), c.realAt(source), nullptr)); break;
      case MemStorage::DateTime: writeDate(j, c, c.intAt(source), fecha, fechaHora, hora); break;
      case MemStorage::Bytes: break;
    }
  }

  void dataRow(qsizetype source, int level) {
    // Progress and cancel are checked every 100 rows, not on each row.
    if (++written % 100 == 0) {
      if (progress) progress(m.dataRowCount(), written);
      if (cancel && cancel()) throw Cancelled{};
    }
    startRow(level);
    for (size_t j = 0; j < columns.size(); ++j) cell(j, source);
    ++row;
  }

  void group(int g) {
    const GridModel::Group& node = m.groups()[size_t(g)];
    startRow(node.level);
    if (!columns.empty()) writeText(0, m.groupText(g).toUtf8().toStdString(), bold);
    ++row;
    if (node.childCount > 0) {
      // Inner groups are written depth first. Only leaf groups hold rows, and those rows always
      // sit at the deepest outline level.
      for (int k = 0; k < node.childCount; ++k) group(node.firstChild + k);
    } else {
      for (quint32 i = node.begin; i < node.end; ++i) dataRow(m.rows()[i], levels);
    }
    // A group's summaries sit one outline level below its heading.
    summaryRows(SummaryPlace::Agrupamiento, g, node.level + 1);
  }

  void summaryCell(size_t j, int s, const SummaryValue& v) {
    if (!v.valid) return;
    const GridSummary& summary = m.summaries()[size_t(s)];
    lxw_format* format = summaryFormat(summary.format);
    const ValueKind kind = m.gridColumn(columns[j]).kind;
    const bool extreme = summary.kind == SummaryKind::Minimo || summary.kind == SummaryKind::Maximo;
    // A count writes the number of values. Other totals, and a minimum or maximum of a numeric
    // column, write the computed number. A minimum or maximum of a date, time or boolean column
    // writes the value of the source row that held it, in bold. Any other column writes the
    // summary as text.
    if (summary.kind == SummaryKind::Contar) {
      check(worksheet_write_number(ws, row, lxw_col_t(j), double(v.count), format));
    } else if (!extreme || kind == ValueKind::Numero) {
      check(worksheet_write_number(ws, row, lxw_col_t(j), v.number, format));
    } else if (kind == ValueKind::Fecha || kind == ValueKind::FechaHora || kind == ValueKind::Hora) {
      writeDate(j, *data[j], data[j]->intAt(v.row), fechaNegrita, fechaHoraNegrita, horaNegrita);
    } else if (kind == ValueKind::Logico) {
      check(worksheet_write_boolean(ws, row, lxw_col_t(j), data[j]->intAt(v.row) != 0, bold));
    } else {
      writeText(j, m.summaryText(s, v).toUtf8().toStdString(), bold);
    }
  }

  // The summaries of a place, one line per summary sitting under the same column.
  void summaryRows(SummaryPlace place, int g, int level) {
    const int lines = summaryRowCount(place);
    for (int line = 0; line < lines; ++line) {
      startRow(level);
      for (size_t j = 0; j < columns.size(); ++j) {
        int seen = 0;
        for (size_t s = 0; s < m.summaries().size(); ++s) {
          const GridSummary& summary = m.summaries()[s];
          if (summary.place != place || summary.column != columns[j]) continue;
          // Line k takes the k-th summary of each column. A column with fewer summaries leaves
          // that cell blank.
          if (seen++ != line) continue;
          summaryCell(j, int(s), g < 0 ? m.footerValue(int(s)) : m.groupSummaryValue(g, int(s)));
        }
      }
      ++row;
    }
  }

  const GridModel& m;
  XlsxWorkbook& book;
  lxw_worksheet* ws;
  const XlsxExport::Progress& progress;
  const XlsxExport::Cancel& cancel;
  qint64 written = 0;
  std::vector<int> columns;
  std::vector<const MemColumn*> data;
  int levels = 0;
  lxw_row_t row = 0;
  std::string scratch;
  lxw_format *bold, *entero, *fecha, *fechaHora, *hora, *fechaNegrita, *fechaHoraNegrita, *horaNegrita;
};

}  // namespace

bool XlsxExport::Exportar(const GridModel& model, const QString& archivo, const QString& nombreHoja,
                          const Progress& progress, const Cancel& cancel) {
  // A grid without a dataset throws before any file is created.
  if (!model.dataSet()) throw vd::data::EFileError(QStringLiteral("La grilla no tiene datos"));
  XlsxWorkbook book(archivo, nombreHoja);
  try {
    Writer writer(model, book, progress, cancel);
    if (writer.lineCount() > kMaxFilas)
      throw vd::data::EFileError(
          QStringLiteral("La grilla tiene %1 líneas y una hoja admite %2: filtre o agrupe antes de exportar")
              .arg(writer.lineCount())
              .arg(kMaxFilas));
    writer.write();
    if (cancel && cancel()) throw Cancelled{};
  } catch (const Cancelled&) {
    return false;
  }
  book.commit();
  return true;
}

}  // namespace vd::viewers
