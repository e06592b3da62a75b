#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vd::viewers {

// Reads the cells of an .xlsx workbook: shared and inline strings, numbers (dates stay
// day numbers; the cell's number format tells them apart), logical values, bold cells, each
// row's outline level and the merged ranges. Enough to read back what the exports write.
class XlsxReader {
 public:
  struct Cell {
    int column = 0;  // from 0
    QVariant value;  // QString, double or bool
    QString format;  // the number format code ("General", "0", "dd-mm-yyyy" ...)
    bool bold = false;
  };
  struct Row {
    int number = 0;  // from 1, as the sheet numbers it
    int outlineLevel = 0;
    bool hidden = false;
    QList<Cell> cells;
    QVariant value(int column) const;
    QString format(int column) const;
    bool bold(int column) const;
  };
  struct Sheet {
    QString name;
    QList<Row> rows;
    QStringList merges;                // the merged ranges as written ("B1:C1")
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
  QList<bool> FCellBold;     // whether each cell style's font is bold
};

}  // namespace vd::viewers
