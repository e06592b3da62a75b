/*
 * Builds the quick-access navigation list. Cargar reads the active rows of four metadata tables
 * from data source 1, ordered by name, and remembers every active dataset Id. add() files each
 * entry the permission callback allows under its quick-access group, creating groups in the order
 * they first appear. matches filters captions ignoring case, and fromHint recovers an entry's kind
 * and Id from a hint record.
 */
#include "NavigationModel.h"

#include "data/Process.h"
#include "data/TOParser.h"
#include "data/TvdQuery.h"

namespace vd::app {

// Other kinds get an empty caption.
QString NavigationModel::defaultGroup(ObjectKind tipo) {
  switch (tipo) {
    case ObjectKind::Cube: return QStringLiteral("Cubos");
    case ObjectKind::Dataset: return QStringLiteral("Conjuntos de dato");
    case ObjectKind::WebPage: return QStringLiteral("Paginas Web");
    case ObjectKind::Chart: return QStringLiteral("Graficos");
    default: return QString();
  }
}

void NavigationModel::add(ObjectKind tipo, int id, const QString& nombre, const QString& grupoAccesoRapido,
                          const PermisoOtorgado& permitted) {
  // Permission is asked for functionality 1; an empty callback drops every entry.
  if (!permitted || !permitted(tipo, id, 1)) return;
  QString group = grupoAccesoRapido.trimmed();
  if (group.isEmpty()) group = defaultGroup(tipo);
  // Captions are compared exactly, so "Ventas" and "ventas " trimmed to "ventas" make two groups.
  auto it = std::find_if(groups_.begin(), groups_.end(), [&group](const Group& g) { return g.caption == group; });
  if (it == groups_.end()) {
    groups_.append(Group{group, {}});
    it = groups_.end() - 1;
  }
  it->entries.append(Entry{nombre, tipo, id});
}

void NavigationModel::Cargar(vd::data::Process& process, const PermisoOtorgado& permitted) {
  groups_.clear();
  // conjuntos_ receives every active dataset Id, including ones the permission check later drops.
  conjuntos_.clear();
  // Charts come last; their table has no quick-access group, so they gather under
  // "Graficos".
  const struct {
    ObjectKind tipo;
    const char* table;
    bool grupo;
  } sources[] = {{ObjectKind::Cube, "cubo", true},
                 {ObjectKind::Dataset, "conjunto_dato", true},
                 {ObjectKind::WebPage, "pagina_web", true},
                 {ObjectKind::Chart, "grafico", false}};
  for (const auto& source : sources) {
    vd::data::TvdQuery query(process);
    query.EstablecerConexion(1);
    query.SetTableName(QLatin1String(source.table));
    query.AddField(QStringLiteral("Id"));
    query.AddField(QStringLiteral("Nombre"));
    if (source.grupo) query.AddField(QStringLiteral("Grupo_acceso_rapido"));
    query.AddFilter(QStringLiteral("vd_Estado"), qint32(1));
    query.AddOrderBy(QStringLiteral("Nombre"));
    query.Open();
    for (; !query.Eof(); query.Next()) {
      const int id = query.FieldByName(QStringLiteral("Id")).AsInteger();
      if (source.tipo == ObjectKind::Dataset) conjuntos_.insert(id);
      add(source.tipo, id, query.FieldByName(QStringLiteral("Nombre")).AsString(),
          source.grupo ? query.FieldByName(QStringLiteral("Grupo_acceso_rapido")).AsString() : QString(), permitted);
    }
  }
}

// Trimmed and uppercased, the filter " ven " becomes "VEN" and matches "Ventas"; a blank filter
// matches every entry.
bool NavigationModel::matches(const Entry& entry, const QString& filter) {
  const QString wanted = filter.trimmed().toUpper();
  return wanted.isEmpty() || entry.caption.toUpper().contains(wanted);
}

NavigationModel::Entry NavigationModel::fromHint(const QString& hint) {
  vd::data::TOParser record(hint);
  Entry e;
  // Only the low byte of Tipo is used, and the caption stays empty.
  e.tipo = static_cast<ObjectKind>(record.FieldByName(QStringLiteral("Tipo")).AsInteger() & 0xFF);
  e.id = record.FieldByName(QStringLiteral("Id")).AsInteger();
  return e;
}

}  // namespace vd::app
