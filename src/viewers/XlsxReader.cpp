/*
 * Reads an .xlsx workbook into memory and answers its sheets as rows of typed cells. The
 * constructor unpacks every zip entry, maps each sheet name to its part through the workbook
 * relationships, then loads the shared strings and the cell styles. sheet() parses one sheet on
 * demand, resolving each cell's style index and shared-string index against those tables.
 * FSheetNames and FSheetPaths stay parallel, in the workbook's sheet order, so a sheet index picks
 * both.
 */
#include "XlsxReader.h"

#include "viewers/libro/ArchivoZip.h"

#include <QFile>
#include "viewers/libro/XmlLibro.h"

#include <QXmlStreamReader>
#include <stdexcept>

namespace vd::viewers {

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// "BC12" -> 54 (from 0); -1 when the reference has no letters.
int columnOfReference(const QString& reference) {
  int column = 0;
  bool any = false;
  for (const QChar c : reference) {
    if (c < QLatin1Char('A') || c > QLatin1Char('Z')) break;
    column = column * 26 + (c.unicode() - 'A' + 1);
    any = true;
  }
  return any ? column - 1 : -1;
}

}  // namespace

XlsxReader::XlsxReader(const QString& archivo) {
  FEntries = leerArchivoZip(archivo);
  if (!FEntries.contains(QStringLiteral("xl/workbook.xml")))
    fail(QStringLiteral("%1 no contiene un libro").arg(archivo));

  // Relationship Id to Target; a sheet element names its part only through this id.
  QHash<QString, QString> targets;
  {
    QXmlStreamReader xml(entry(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship"))
        targets.insert(xmlLibro::atributo(xml, QLatin1String("Id")), xmlLibro::atributo(xml, QLatin1String("Target")));
    }
  }
  QXmlStreamReader xml(entry(QStringLiteral("xl/workbook.xml")));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("sheet")) continue;
    QString target = targets.value(xmlLibro::atributo(xml, QLatin1String("id")));
    // A Target starting with "/" is rooted at the package ("/xl/worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml"); any other is relative to xl/ ("worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml").
    target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    FSheetNames << xmlLibro::atributo(xml, QLatin1String("name"));
    FSheetPaths << target;
  }
  if (xml.hasError()) fail(QStringLiteral("%1: %2").arg(archivo, xml.errorString()));
  // Both tables must be filled before sheet() runs, since cells hold only indexes into them.
  readSharedStrings();
  readStyles();
}

// A missing entry gives empty bytes, so its reader finds no elements and its table stays empty.
QByteArray XlsxReader::entry(const QString& name) const { return FEntries.value(name); }

QStringList XlsxReader::sheetNames() const { return FSheetNames; }

void XlsxReader::readSharedStrings() {
  QXmlStreamReader xml(entry(QStringLiteral("xl/sharedStrings.xml")));
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
      FSharedStrings << xmlLibro::textoDeItem(xml);
  }
}

// The flags confine font and xf elements to the fonts and cellXfs sections, so xf elements
// elsewhere (cellStyleXfs) are not counted. A cell's s attribute indexes FCellFormats and
// FCellBold by position in cellXfs.
void XlsxReader::readStyles() {
  QHash<int, QString> custom;
  QList<bool> boldFonts;
  QXmlStreamReader xml(entry(QStringLiteral("xl/styles.xml")));
  bool cellXfs = false, fonts = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) cellXfs = false;
    if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("fonts")) fonts = false;
    if (token != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("numFmt")) {
      // Custom formats are keyed by id and, in the lookup below, take precedence over the built-in
      // format of the same id.
      custom.insert(xmlLibro::atributo(xml, QLatin1String("numFmtId")).toInt(),
                    xmlLibro::atributo(xml, QLatin1String("formatCode")));
    } else if (xml.name() == QLatin1String("fonts")) {
      fonts = true;
    } else if (fonts && xml.name() == QLatin1String("font")) {
      // Each font starts plain; a following b element inside it may make it bold. Its position in
      // the list is the fontId an xf refers to.
      boldFonts << false;
    } else if (fonts && xml.name() == QLatin1String("b") && !boldFonts.isEmpty()) {
      // <b/> and <b val="1"/> are bold, <b val="0"/> is not.
      const QString val = xmlLibro::atributo(xml, QLatin1String("val"));
      boldFonts.last() = val.isEmpty() || val == QLatin1String("1") || val == QLatin1String("true");
    } else if (xml.name() == QLatin1String("cellXfs")) {
      cellXfs = true;
    } else if (cellXfs && xml.name() == QLatin1String("xf")) {
      const int id = xmlLibro::atributo(xml, QLatin1String("numFmtId")).toInt();
      FCellFormats << custom.value(id, xmlLibro::formatoIncorporado(id));
      // A fontId outside the fonts read leaves the style plain.
      FCellBold << boldFonts.value(xmlLibro::atributo(xml, QLatin1String("fontId")).toInt(), false);
    }
  }
}

XlsxReader::Sheet XlsxReader::sheet(int index) const {
  if (index < 0 || index >= FSheetPaths.size()) fail(QStringLiteral("El libro no tiene la hoja %1").arg(index + 1));
  Sheet sheet;
  sheet.name = FSheetNames[index];
  QXmlStreamReader xml(entry(FSheetPaths[index]));
  // Points at the last row appended, the one the following c elements belong to; a cell before any
  // row is skipped.
  Row* row = nullptr;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("mergeCell")) {
      sheet.merges << xmlLibro::atributo(xml, QLatin1String("ref"));
    } else if (xml.name() == QLatin1String("row")) {
      Row r;
      r.number = xmlLibro::atributo(xml, QLatin1String("r")).toInt();
      // A row without an r attribute follows the previous one, or is row 1 when it comes first.
      if (r.number == 0) r.number = sheet.rows.isEmpty() ? 1 : sheet.rows.last().number + 1;
      r.outlineLevel = xmlLibro::atributo(xml, QLatin1String("outlineLevel")).toInt();
      r.hidden = xmlLibro::atributo(xml, QLatin1String("hidden")) == QLatin1String("1");
      sheet.rows << r;
      // Reset after each append, because appending may move the list's elements.
      row = &sheet.rows.last();
    } else if (xml.name() == QLatin1String("c") && row) {
      Cell cell;
      const int column = columnOfReference(xmlLibro::atributo(xml, QLatin1String("r")));
      // A cell without a usable reference takes the column after the previous cell of its row, or
      // column 0.
      cell.column = column >= 0 ? column : (row->cells.isEmpty() ? 0 : row->cells.last().column + 1);
      const QString type = xmlLibro::atributo(xml, QLatin1String("t"));
      // A missing s attribute gives style 0; a style index beyond cellXfs falls back to "General"
      // and not bold.
      const int style = xmlLibro::atributo(xml, QLatin1String("s")).toInt();
      cell.format = FCellFormats.value(style, QStringLiteral("General"));
      cell.bold = FCellBold.value(style, false);
      QString raw;
      // Reads the children of c until its end element: v holds the value or shared-string index,
      // is holds inline text, anything else is skipped.
      while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v"))
          raw = xml.readElementText();
        else if (xml.name() == QLatin1String("is"))
          raw = xmlLibro::textoDeItem(xml);
        else
          xml.skipCurrentElement();
      }
      // Type s looks up the shared-string table; an out-of-range index gives an empty string. A
      // cell with no type and an empty value keeps a null QVariant.
      if (type == QLatin1String("s"))
        cell.value = FSharedStrings.value(raw.toInt());
      else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e"))
        cell.value = raw;
      else if (type == QLatin1String("b"))
        cell.value = raw == QLatin1String("1");
      else if (!raw.isEmpty())
        cell.value = raw.toDouble();
      row->cells << cell;
    }
  }
  if (xml.hasError()) fail(QStringLiteral("Hoja %1: %2").arg(sheet.name, xml.errorString()));
  return sheet;
}

// Linear search by column; a column the row has no cell in gives a null QVariant, as format and
// bold below give an empty string and false.
QVariant XlsxReader::Row::value(int column) const {
  for (const auto& c : cells)
    if (c.column == column) return c.value;
  return QVariant();
}

QString XlsxReader::Row::format(int column) const {
  for (const auto& c : cells)
    if (c.column == column) return c.format;
  return QString();
}

bool XlsxReader::Row::bold(int column) const {
  for (const auto& c : cells)
    if (c.column == column) return c.bold;
  return false;
}

// Linear search by the sheet's own row number, not by position in rows.
const XlsxReader::Row* XlsxReader::Sheet::row(int number) const {
  for (const auto& r : rows)
    if (r.number == number) return &r;
  return nullptr;
}

}  // namespace vd::viewers
