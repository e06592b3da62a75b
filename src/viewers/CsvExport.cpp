/*
 * Writes a grid's result set as semicolon-separated UTF-8 text. ExportarCSV goes through
 * escribirArchivo, which opens the temporary file, writes the optional byte-order mark and runs
 * escribir. escribir builds rows into a byte buffer that vaciar writes out each time it passes
 * about a megabyte. The target is replaced only when escribir completes. appendValue and
 * appendText do each cell's trimming, quoting and formula protection.
 */
#include "CsvExport.h"

#include "GridModel.h"
#include "data/TMemDataSet.h"

#include "ExportFile.h"

#include <QFile>
#include <QSettings>
#include <cerrno>
#include <cstdlib>

namespace vd::viewers {

using vd::data::MemStorage;

namespace {

// This is the flush threshold. Flushing waits for a line to end, so the buffer can pass it by up
// to one line.
constexpr size_t kBloque = 1 << 20;

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

void CsvExport::vaciar(QIODevice& out, std::string& buffer) {
  if (buffer.empty()) return;
  // errno is cleared before the write so a failure reports its own cause; a failure that sets none
  // is reported as EIO.
  errno = 0;
  if (out.write(buffer.data(), qint64(buffer.size())) != qint64(buffer.size())) {
    const auto* file = qobject_cast<QFile*>(&out);
    ExportFile::fail(file ? file->fileName() : QStringLiteral("el archivo CSV"), errno ? errno : EIO);
  }
  buffer.clear();
}

void CsvExport::appendText(std::string& line, std::string_view value, bool protegerFormulas) {
  if (!protegerFormulas || !pareceFormula(value)) {
    appendValue(line, value);
    return;
  }
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  // Leading blanks are dropped first so the apostrophe sits right before the sign: " =A1" becomes
  // "'=A1".
  std::string cell(1, '\'');
  cell.append(value);
  appendValue(line, cell);
}

void CsvExport::appendValue(std::string& line, std::string_view value) {
  size_t begin = 0, end = value.size();
  while (begin < end && blank(value[begin])) ++begin;
  while (end > begin && blank(value[end - 1])) --end;
  value = value.substr(begin, end - begin);
  bool quote = false;
  for (const char c : value) {
    // Only a separator, quote or line break forces quoting: the value a"b is written as "a""b".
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

CsvOpciones CsvOpciones::configuradas() {
  const QSettings settings;
  CsvOpciones o;
  // Both default to on here, while a default-constructed CsvOpciones has both off.
  o.bom = settings.value(QStringLiteral("Exportar/BOM"), true).toBool();
  o.protegerFormulas = settings.value(QStringLiteral("Exportar/ProtegerFormulas"), true).toBool();
  return o;
}

bool CsvExport::pareceFormula(std::string_view value) {
  size_t begin = 0, end = value.size();
  while (begin < end && blank(value[begin])) ++begin;
  while (end > begin && blank(value[end - 1])) --end;
  if (begin == end || std::string_view("=+-@").find(value[begin]) == std::string_view::npos) return false;
  // A signed number stays a number.
  const std::string text(value.substr(begin, end - begin));
  char* stop = nullptr;
  std::strtod(text.c_str(), &stop);
  // A value counts as a formula when strtod cannot read all of it as a number: "-12.5" stays
  // plain, while "-A1" and "=1+1" get the apostrophe.
  return stop != text.c_str() + text.size() || text.size() == 1;
}

bool CsvExport::escribir(const GridModel& model, QIODevice& out, const Progress& progress, const Cancel& cancel,
                         bool protegerFormulas) {
  const vd::data::TMemDataSet& data = *model.dataSet();
  std::string buffer;
  buffer.reserve(kBloque + 4096);
  for (int f = 0; f < data.FieldCount(); ++f) {
    if (f > 0) buffer.push_back(';');
    const QByteArray name = data.Field(f).DisplayLabel().toUtf8();
    appendValue(buffer, std::string_view(name.constData(), size_t(name.size())));
  }
  buffer.append("\r\n");

  const qint64 total = data.RecordCount();
  const CellText& text = model.cellText();
  std::string cell;
  for (qint64 row = 0; row < total; ++row) {
    // Progress and cancel are checked every 100 rows. A cancel returns at once, and rows still in
    // the buffer are never written.
    if ((row + 1) % 100 == 0) {
      if (progress) progress(total, row + 1);
      if (cancel && cancel()) return false;
    }
    for (int f = 0; f < data.FieldCount(); ++f) {
      if (f > 0) buffer.push_back(';');
      const vd::data::MemColumn& column = data.Column(f);
      // A null leaves the cell empty, with only its separator written.
      if (column.isNull(row)) continue;
      switch (column.storage()) {
        case MemStorage::Text: appendText(buffer, column.rawAt(row), protegerFormulas); break;
        case MemStorage::Bytes: break;
        case MemStorage::Int:
          // Numbers and dates hold no blank, quote or separator (the decimal point is never ";").
          if (column.type() == vd::data::TFieldType::ftBoolean)
            text.append(buffer, column, row);
          else
            CellText::appendInt(buffer, column.intAt(row));
          break;
        case MemStorage::Real:
          // With ";" as the decimal point, a real would split the cell, so it is built apart and
          // quoted through appendValue.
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
    if (buffer.size() >= kBloque) vaciar(out, buffer);
  }
  vaciar(out, buffer);
  if (progress) progress(total, total);
  // A cancel asked for after the last progress step still makes the answer false, so the file is
  // not replaced.
  return !(cancel && cancel());
}

bool CsvExport::escribirArchivo(const QString& archivo, const Opciones& opciones,
                                const std::function<bool(QIODevice&)>& contenido) {
  ExportFile target(archivo);
  QFile file(target.temporaryPath());
  // Unbuffered: each block is one write, and a failing one leaves the system's reason in errno.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) ExportFile::fail(archivo, errno);
  errno = 0;
  if (opciones.bom && file.write("\xEF\xBB\xBF", 3) != 3) ExportFile::fail(archivo, errno);
  const bool complete = contenido(file);
  file.close();
  // A cancelled export returns before commit, so the target file is not replaced.
  if (!complete) return false;
  target.commit();
  return true;
}

bool CsvExport::ExportarCSV(const GridModel& model, const QString& archivo, const Progress& progress,
                            const Cancel& cancel, const Opciones& opciones) {
  return escribirArchivo(archivo, opciones, [&](QIODevice& out) {
    return escribir(model, out, progress, cancel, opciones.protegerFormulas);
  });
}

}  // namespace vd::viewers
