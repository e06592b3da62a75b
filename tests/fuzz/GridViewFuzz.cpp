// The saved view of a dataset's grid (CONFIGURACION_VISTA, as stored per user) applied to
// a grid of every value kind, and the filter's JSON text read on its own. A document is
// whatever the user's row holds, so any text must apply or be refused cleanly. What the
// grid then writes must apply to a fresh grid and be written the same again; a filter
// read from its own text must read again the same.
#include "FuzzInput.h"
#include "data/TMemDataSet.h"
#include "viewers/GridFilter.h"
#include "viewers/GridModel.h"
#include "viewers/GridViewDocument.h"

#include <QDate>
#include <memory>
#include <stdexcept>

using vd::data::TFieldType;
using vd::viewers::GridFilter;
using vd::viewers::GridModel;
using vd::viewers::GridViewDocument;

namespace {

// Id, Nombre, Fecha, Total, Activo, Hora, Momento: a field of each kind the grid compares
// differently, nulls and repeated values among the rows.
std::unique_ptr<vd::data::TMemDataSet> resultado() {
  auto ds = std::make_unique<vd::data::TMemDataSet>();
  const std::pair<const char*, TFieldType> fields[] = {
      {"Id", TFieldType::ftInteger},      {"Nombre", TFieldType::ftString},  {"Fecha", TFieldType::ftDate},
      {"Total", TFieldType::ftFloat},     {"Activo", TFieldType::ftBoolean}, {"Hora", TFieldType::ftTime},
      {"Momento", TFieldType::ftDateTime}};
  for (const auto& [name, type] : fields) ds->AddField(QLatin1String(name), type);
  const QDate base(2024, 1, 15);
  for (int row = 0; row < 12; ++row) {
    const QVariant values[] = {row + 1,
                               row % 5 == 4 ? QVariant() : QVariant(QStringLiteral("Cliente %1").arg(row % 4)),
                               QVariant(base.addDays(row * 17 % 40)),
                               QVariant(row % 3 == 0 ? -1.5 * row : 1234.25 * row),
                               QVariant(row % 2 == 0),
                               QVariant(QTime(row, row * 5 % 60)),
                               row == 7 ? QVariant() : QVariant(QDateTime(base.addDays(row), QTime(8, row)))};
    for (int c = 0; c < int(std::size(values)); ++c) {
      if (values[c].isNull())
        ds->Column(c).appendNull();
      else
        ds->Column(c).appendVariant(values[c]);
    }
  }
  ds->EndLoad();
  return ds;
}

// Every cell, group row and footer as the view would paint them.
void pintar(const GridModel& model, const QModelIndex& parent, int depth) {
  const int rows = model.rowCount(parent);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < model.columnCount(parent); ++c) model.data(model.index(r, c, parent));
    const QModelIndex child = model.index(r, 0, parent);
    if (depth < 8 && model.rowCount(child) > 0) pintar(model, child, depth + 1);
  }
  for (int c = 0; c < model.columnCount(); ++c) {
    model.footerTexts(c);
    model.headerData(c, Qt::Horizontal);
  }
  model.filterDescription();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto ds = resultado();
  const QString text = vd::fuzz::textOf(data, size);

  GridModel model;
  model.setDataSet(ds.get());
  try {
    GridViewDocument::Aplicar(text, model);
  } catch (const std::runtime_error&) {
  }
  model.setAllExpanded(true);
  pintar(model, QModelIndex(), 0);

  const QString escrito = GridViewDocument::Escribir(model);
  GridModel fresco;
  fresco.setDataSet(ds.get());
  try {
    GridViewDocument::Aplicar(escrito, fresco);
  } catch (const std::runtime_error& e) {
    fprintf(stderr, "%s\n", e.what());
    vd::fuzz::require(false, "the document a grid writes applies again");
  }
  vd::fuzz::require(GridViewDocument::Escribir(fresco) == escrito, "a grid writes back the document it applied");

  const auto filter = GridFilter::fromText(text, model.columns());
  if (filter) {
    const QString again = filter->toText(model.columns());
    const auto reread = GridFilter::fromText(again, model.columns());
    vd::fuzz::require(reread && reread->toText(model.columns()) == again, "a filter reads back its own text");
    model.setFilter(*filter);
    pintar(model, QModelIndex(), 0);
  }
  return 0;
}
