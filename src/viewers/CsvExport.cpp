#include "CsvExport.h"

#include "GridModel.h"
#include "data/TMemDataSet.h"

#include <QFile>
#include <stdexcept>

namespace vd::viewers {

using vd::data::MemStorage;

namespace {

constexpr size_t kBloque = 1 << 20;

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void flush(QIODevice& out, std::string& buffer) {
  if (buffer.empty()) return;
  if (out.write(buffer.data(), qint64(buffer.size())) != qint64(buffer.size()))
    throw std::runtime_error(
        QStringLiteral("No se pudo escribir el archivo CSV: %1").arg(out.errorString()).toStdString());
  buffer.clear();
}

}  // namespace

void CsvExport::appendValue(std::string& line, std::string_view value) {
  size_t begin = 0, end = value.size();
  while (begin < end && blank(value[begin])) ++begin;
  while (end > begin && blank(value[end - 1])) --end;
  value = value.substr(begin, end - begin);
  bool quote = false;
  for (const char c : value) {
    if (c == ';' || c == '"' || c == '\n' || c == '\r') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    line.append(value.data(), value.size());
    return;
  }
  line.push_back('"');
  for (const char c : value) {
    if (c == '"') line.push_back('"');
    line.push_back(c);
  }
  line.push_back('"');
}

void CsvExport::escribir(const GridModel& model, QIODevice& out, const Progress& progress) {
  const std::vector<int> columns = model.visibleColumnsInOrder();
  std::string buffer;
  buffer.reserve(kBloque + 4096);
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) buffer.push_back(';');
    const QByteArray caption = model.gridColumn(columns[i]).caption.toUtf8();
    appendValue(buffer, std::string_view(caption.constData(), size_t(caption.size())));
  }
  buffer.append("\r\n");

  const auto& rows = model.rows();
  const qint64 total = qint64(rows.size());
  std::vector<const vd::data::MemColumn*> data;
  for (const int c : columns) data.push_back(&model.dataSet()->Column(model.gridColumn(c).field));
  const CellText& text = model.cellText();
  std::string cell;
  for (qint64 i = 0; i < total; ++i) {
    if (progress && (i + 1) % 100 == 0) progress(total, i + 1);
    const qsizetype row = rows[size_t(i)];
    for (size_t j = 0; j < data.size(); ++j) {
      if (j > 0) buffer.push_back(';');
      const vd::data::MemColumn& column = *data[j];
      if (column.isNull(row)) continue;
      switch (column.storage()) {
        case MemStorage::Text: appendValue(buffer, column.rawAt(row)); break;
        case MemStorage::Bytes: break;
        case MemStorage::Int:
          // Numbers and dates hold no blank, quote or separator (the decimal point is never ";").
          if (column.type() == vd::data::TFieldType::ftBoolean)
            text.append(buffer, column, row);
          else
            CellText::appendInt(buffer, column.intAt(row));
          break;
        case MemStorage::Real:
          if (text.decimalPoint() == ';') {
            cell.clear();
            text.appendReal(cell, column.realAt(row));
            appendValue(buffer, cell);
          } else {
            text.appendReal(buffer, column.realAt(row));
          }
          break;
        case MemStorage::DateTime: CellText::appendDateTime(buffer, column.intAt(row), column.type()); break;
      }
    }
    buffer.append("\r\n");
    if (buffer.size() >= kBloque) flush(out, buffer);
  }
  flush(out, buffer);
  if (progress) progress(total, total);
}

void CsvExport::ExportarCSV(const GridModel& model, const QString& archivo, const Progress& progress) {
  QFile file(archivo);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(
        QStringLiteral("No se pudo crear el archivo %1: %2").arg(archivo, file.errorString()).toStdString());
  escribir(model, file, progress);
  if (!file.flush())
    throw std::runtime_error(
        QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, file.errorString()).toStdString());
}

}  // namespace vd::viewers
