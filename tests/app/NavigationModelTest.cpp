/*
 * Tests for NavigationModel, which groups the objects a user may open into named groups for the
 * navigation panel. The first test adds entries by hand with a permission predicate and checks the
 * group order, the naming rules, the text filter and the round trip through an entry's hint. The
 * second loads the demo metadata with Cargar and checks the order inside each group and the set of
 * existing datasets.
 */
#include "app/NavigationModel.h"
#include "data/Process.h"
#include "session/DemoWorkspace.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace vd::app;

namespace {
// Shows each group as "caption: entry, entry", so the whole layout is compared in one assertion.
QStringList describe(const NavigationModel& model) {
  QStringList out;
  for (const auto& g : model.groups()) {
    QStringList names;
    for (const auto& e : g.entries) names << e.caption;
    out << g.caption + QStringLiteral(": ") + names.join(QStringLiteral(", "));
  }
  return out;
}
}  // namespace

// Group names are trimmed but keep their case, so "Ventas " joins "Ventas" while "ventas" gets its
// own group. A blank group falls back to the one used for that kind, entry 99 is refused and its
// group is never made, and groups keep the order of first use.
TEST(NavigationModel, GroupsByTrimmedNameInOrderOfFirstUseAndOnlyPermittedObjects) {
  NavigationModel model;
  // Entries appear, so add asks with functionality code 1; only id 99 is refused.
  const auto allowed = [](ObjectKind, int id, int codigo) { return codigo == 1 && id != 99; };
  model.add(ObjectKind::Cube, 1, QStringLiteral("Cubo de ventas"), QStringLiteral("Conjuntos de dato"), allowed);
  model.add(ObjectKind::Dataset, 2, QStringLiteral("Ventas por mes"), QStringLiteral("Ventas "), allowed);
  model.add(ObjectKind::Dataset, 3, QStringLiteral("Inventario"), QStringLiteral("Ventas"), allowed);
  model.add(ObjectKind::Dataset, 4, QStringLiteral("minusculas"), QStringLiteral("ventas"), allowed);
  model.add(ObjectKind::Dataset, 5, QStringLiteral("Sin grupo"), QStringLiteral("  "), allowed);
  model.add(ObjectKind::Dataset, 99, QStringLiteral("Prohibido"), QStringLiteral("Secreto"), allowed);
  model.add(ObjectKind::WebPage, 7, QStringLiteral("Mapa"), QString(), allowed);
  EXPECT_EQ(describe(model), (QStringList{QStringLiteral("Conjuntos de dato: Cubo de ventas, Sin grupo"),
                                          QStringLiteral("Ventas: Ventas por mes, Inventario"),
                                          QStringLiteral("ventas: minusculas"), QStringLiteral("Paginas Web: Mapa")}));

  const auto& ventas = model.groups()[1].entries;
  // The filter is trimmed and compared without regard to case, so "ven" matches "Ventas por mes"
  // and also "Inventario"; an empty filter matches every entry.
  EXPECT_TRUE(NavigationModel::matches(ventas[0], QStringLiteral(" ven ")));
  EXPECT_TRUE(NavigationModel::matches(ventas[1], QStringLiteral("ven")));
  EXPECT_FALSE(NavigationModel::matches(ventas[1], QStringLiteral("mes")));
  EXPECT_TRUE(NavigationModel::matches(ventas[1], QString()));

  // hint encodes the entry's type and id, and fromHint reads them back.
  const auto back = NavigationModel::fromHint(ventas[1].hint());
  EXPECT_EQ(back.tipo, ObjectKind::Dataset);
  EXPECT_EQ(back.id, 3);
  // 262 is 0x106; its lowest byte, 6, is the dataset type.
  EXPECT_EQ(NavigationModel::fromHint(QStringLiteral("Tipo=262;Id=4")).tipo, ObjectKind::Dataset)
      << "only the lowest byte is the type";
}

// Cargar reads the demo metadata from a SQLite file built in a temporary folder, asking the
// predicate for each object.
TEST(NavigationModel, LoadsTheDemoMetadataOrderedByNameWithinType) {
  QTemporaryDir dir;
  vd::session::DemoWorkspace(QStringLiteral(VD_SOURCE_DIR "/demo")).ensureSqlite(dir.path());
  vd::data::Process process;
  // The record points data source 1 at the file with the "mn_" table prefix.
  process.session.record =
      vd::session::DemoWorkspace::sqliteRecord(dir.path() + QStringLiteral("/metadatos.db"), QStringLiteral("mn_"));
  NavigationModel model;
  model.Cargar(process, [](ObjectKind tipo, int id, int) { return tipo == ObjectKind::Dataset && id >= 100; });
  ASSERT_FALSE(model.groups().isEmpty());
  for (const auto& group : model.groups()) {
    for (qsizetype i = 1; i < group.entries.size(); ++i)
      EXPECT_LE(group.entries[i - 1].caption.compare(group.entries[i].caption), 0) << group.caption.toStdString();
    for (const auto& e : group.entries) EXPECT_EQ(e.tipo, ObjectKind::Dataset);
  }
  EXPECT_TRUE(model.conjuntosExistentes().contains(1)) << "datasets the user may not see still exist";
  EXPECT_FALSE(model.conjuntosExistentes().contains(29));
  NavigationModel none;
  none.Cargar(process, [](ObjectKind, int, int) { return false; });
  // With every object refused, Cargar makes no groups.
  EXPECT_TRUE(none.groups().isEmpty()) << "a user without rights sees an empty panel";
}
