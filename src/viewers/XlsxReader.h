#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vd::viewers {

// Reads the cells of an .xlsx workbook: shared and inline strings, numbers (dates stay
// day numbers; the cell's number format tells them apart), logical values, and each row's
// outline level. Enough to read back what the exports write.
class XlsxReader {
 public:
  struct Cell {
    int column = 0;  // from 0
    QVariant value;  // QString, double or bool
    QString format;  // the number format code ("General", "0", "dd-mm-yyyy" ...)
  };
  struct Row {
    int number = 0;  // from 1, as the sheet numbers it
    int outlineLevel = 0;
    bool hidden = false;
    QList<Cell> cells;
    QVariant value(int column) const;
    QString format(int column) const;
  };
  struct Sheet {
    QString name;
    QList<Row> rows;
    const Row* row(int number) const;  // null when the sheet has no such row
  };

  // Raises std::runtime_error when the file is not a workbook that can be read.
  explicit XlsxReader(const QString& archivo);

  QStringList sheetNames() const;
  Sheet sheet(int index) const;

 private:
  QByteArray entry(const QString& name) const;
  void readSharedStrings();
  void readStyles();

  QHash<QString, QByteArray> FEntries;
  QStringList FSheetNames;
  QStringList FSheetPaths;
  QStringList FSharedStrings;
  QStringList FCellFormats;  // number format code of each cell style
};

}  // namespace vd::viewers
