#pragma once

#include "app/ObjectKind.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace vd::data {
class Process;
}

namespace vd::app {

// The entries of the quick-access panel: every cube, dataset, web page and chart the user
// may view, grouped under their quick-access group name, in the order the groups first
// appear.
class NavigationModel {
 public:
  struct Entry {
    QString caption;
    ObjectKind tipo = ObjectKind::None;
    int id = 0;
    QString hint() const { return QStringLiteral("Tipo=%1;Id=%2").arg(tipoObjeto(tipo)).arg(id); }
  };
  struct Group {
    QString caption;
    QList<Entry> entries;
  };
  // CargarAccesoRapido: reads cubo, conjunto_dato, pagina_web and grafico of data source 1.
  // A failing query raises; what was added before it stays.
  void Cargar(vd::data::Process& process, const PermisoOtorgado& permitted);
  // Adds one object as the loader does (also for tests and other sources).
  void add(ObjectKind tipo, int id, const QString& nombre, const QString& grupoAccesoRapido,
           const PermisoOtorgado& permitted);
  void clear() { groups_.clear(); }

  const QList<Group>& groups() const { return groups_; }
  // Whether an entry shows under a filter text: the trimmed, upper-case text anywhere in
  // the upper-case caption; an empty text shows everything.
  static bool matches(const Entry& entry, const QString& filter);
  static QString defaultGroup(ObjectKind tipo);
  // The Ids of the active datasets the last load read, whoever may see them.
  const QSet<int>& conjuntosExistentes() const { return conjuntos_; }
  // "Tipo=%d;Id=%d" read back; only the lowest byte of Tipo counts.
  static Entry fromHint(const QString& hint);

 private:
  QList<Group> groups_;
  QSet<int> conjuntos_;
};

}  // namespace vd::app
