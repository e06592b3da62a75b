#include "WorkspaceTable.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace vd::session {

namespace {

QString expand(QString text, const QString& demoDir) {
  static const QRegularExpression variable(QStringLiteral(R"(\$\{([A-Za-z_][A-Za-z0-9_]*)\})"));
  QString out;
  qsizetype last = 0;
  auto it = variable.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    const QString name = m.captured(1);
    out += name == QLatin1String("DEMO_DIR") ? demoDir : qEnvironmentVariable(name.toLocal8Bit().constData());
    last = m.capturedEnd();
  }
  out += text.mid(last);
  return out;
}

void expandTextNodes(QDomNode node, const QString& demoDir) {
  for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.isText())
      child.setNodeValue(expand(child.nodeValue(), demoDir));
    else
      expandTextNodes(child, demoDir);
  }
}

}  // namespace

WorkspaceTable WorkspaceTable::load(const QString& fileName, const QString& demoDir, QString* error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("No se puede leer la tabla de espacios de trabajo %1").arg(fileName);
    return {};
  }
  return fromText(QString::fromUtf8(file.readAll()), demoDir, error);
}

WorkspaceTable WorkspaceTable::fromText(const QString& xml, const QString& demoDir, QString* error) {
  WorkspaceTable table;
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
    for (const QString& name : e.firstChildElement(QStringLiteral("Nombres")).text().split(QLatin1Char(';')))
      if (!name.trimmed().isEmpty()) entry.names << name.trimmed();
    entry.demo = e.firstChildElement(QStringLiteral("Demo")).text().trimmed();
    QDomElement record = e.firstChildElement(QStringLiteral("Parametros_conexion"));
    if (!record.isNull()) {
      expandTextNodes(record, demoDir);
      QString text;
      QTextStream stream(&text);
      record.save(stream, -1);
      entry.record = text;
    }
    if (!entry.names.isEmpty()) table.entries_ << entry;
  }
  return table;
}

std::optional<WorkspaceTable::Entry> WorkspaceTable::find(const QString& workspace) const {
  const QString wanted = workspace.trimmed();
  for (const Entry& entry : entries_)
    for (const QString& name : entry.names)
      if (name.compare(wanted, Qt::CaseInsensitive) == 0) return entry;
  return std::nullopt;
}

}  // namespace vd::session
