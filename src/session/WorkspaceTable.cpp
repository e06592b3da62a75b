/*
 * Builds the workspace table from an XML file or text. load() checks that the file can be read and
 * is small enough, then decodes it. fromText() checks the nesting depth with a streaming reader
 * before building a DOM. It then collects each Espacio child of the root: its ";" names, its Demo
 * text and its connection record, with ${...} variables expanded in that record's text nodes.
 * Failures are reported through the optional error text, and the table returned has no entries.
 * find() searches the entries in file order.
 */
#include "WorkspaceTable.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextStream>
#include <QXmlStreamReader>

namespace vd::session {

namespace {

QString expand(QString text, const QString& demoDir) {
  // ${NAME}, or ${NAME:-default} for a value the environment may leave unset or empty.
  static const QRegularExpression variable(QStringLiteral(R"(\$\{([A-Za-z_][A-Za-z0-9_]*)(?::-([^}]*))?\})"));
  QString out;
  qsizetype last = 0;
  auto it = variable.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    const QString name = m.captured(1);
    // DEMO_DIR comes from the argument, never from the environment.
    QString value = name == QLatin1String("DEMO_DIR") ? demoDir : qEnvironmentVariable(name.toLocal8Bit().constData());
    // An unset or empty value takes the default, or "" without one. With PORT unset,
    // "${PORT:-3306}" gives "3306" and "${PORT}" gives "".
    if (value.isEmpty()) value = m.captured(2);
    out += value;
    last = m.capturedEnd();
  }
  out += text.mid(last);
  return out;
}

void expandTextNodes(QDomNode node, const QString& demoDir) {
  for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
    // Only text nodes are rewritten; attribute values are not children and stay unexpanded.
    if (child.isText())
      child.setNodeValue(expand(child.nodeValue(), demoDir));
    else
      expandTextNodes(child, demoDir);
  }
}

// The deepest nesting a workspace table needs is a handful of levels; a deeper one is
// refused before the document is built (building and saving it recurse per level).
QString tooDeep(const QString& xml) {
  QXmlStreamReader reader(xml);
  int depth = 0;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    // Counts open elements, so the 33rd nested start tag is refused and its line is reported.
    if (token == QXmlStreamReader::StartElement && ++depth > WorkspaceTable::kMaxDepth)
      return QStringLiteral("anida más de %1 elementos (línea %2)")
          .arg(WorkspaceTable::kMaxDepth)
          .arg(reader.lineNumber());
    if (token == QXmlStreamReader::EndElement) --depth;
  }
  return QString();
}

}  // namespace

WorkspaceTable WorkspaceTable::load(const QString& fileName, const QString& demoDir, QString* error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("No se puede leer la tabla de espacios de trabajo %1").arg(fileName);
    return {};
  }
  // The size is checked before reading, so an oversized file is never loaded into memory.
  if (file.size() > kMaxBytes) {
    if (error)
      *error = QStringLiteral("La tabla de espacios de trabajo %1 es demasiado grande (%2 bytes; se admiten %3)")
                   .arg(fileName)
                   .arg(file.size())
                   .arg(kMaxBytes);
    return {};
  }
  const QByteArray bytes = file.readAll();
  // UTF-8 unless a byte-order mark says UTF-16 or UTF-32 (as some editors save it).
  QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
  QString partial;
  WorkspaceTable table = fromText(decoder.decode(bytes), demoDir, &partial);
  // fromText's error is prefixed with the file name; the table fromText built is still returned.
  if (!partial.isEmpty() && error) *error = QStringLiteral("%1: %2").arg(fileName, partial);
  return table;
}

WorkspaceTable WorkspaceTable::fromText(const QString& xml, const QString& demoDir, QString* error) {
  WorkspaceTable table;
  // Runs before setContent, so an over-deep document is never built.
  if (const QString deep = tooDeep(xml); !deep.isEmpty()) {
    if (error) *error = QStringLiteral("La tabla de espacios de trabajo %1").arg(deep);
    return table;
  }
  QDomDocument doc;
  QString message;
  int line = 0;
  if (!doc.setContent(xml, &message, &line)) {
    if (error)
      *error = QStringLiteral("Tabla de espacios de trabajo mal formada (línea %1): %2").arg(line).arg(message);
    return table;
  }
  for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("Espacio")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("Espacio"))) {
    Entry entry;
    // Names are trimmed and empty parts dropped, so " A ; ;b" gives ["A", "b"].
    for (const QString& name : e.firstChildElement(QStringLiteral("Nombres")).text().split(QLatin1Char(';')))
      if (!name.trimmed().isEmpty()) entry.names << name.trimmed();
    entry.demo = e.firstChildElement(QStringLiteral("Demo")).text().trimmed();
    QDomElement record = e.firstChildElement(QStringLiteral("Parametros_conexion"));
    if (!record.isNull()) {
      expandTextNodes(record, demoDir);
      QString text;
      QTextStream stream(&text);
      // An indent of -1 adds no whitespace, so the record text is the element exactly as stored.
      record.save(stream, -1);
      entry.record = text;
    }
    // An Espacio without any name is left out of the table.
    if (!entry.names.isEmpty()) table.entries_ << entry;
  }
  return table;
}

std::optional<WorkspaceTable::Entry> WorkspaceTable::find(const QString& workspace) const {
  // Only the wanted text is trimmed, because names were trimmed when loaded. When a name repeats,
  // the first entry wins.
  const QString wanted = workspace.trimmed();
  for (const Entry& entry : entries_)
    for (const QString& name : entry.names)
      if (name.compare(wanted, Qt::CaseInsensitive) == 0) return entry;
  return std::nullopt;
}

}  // namespace vd::session
