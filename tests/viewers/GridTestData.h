/*
 * Builds small in-memory datasets for the viewer tests: all fields are added first, then every
 * row's values are appended column by column, nulls through appendNull, and EndLoad closes the
 * load.
 */
#pragma once

#include "data/TMemDataSet.h"

#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace vd::test {

// An in-memory result built column by column, as a back-end fills one.
inline std::unique_ptr<vd::data::TMemDataSet> makeDataSet(
    const std::vector<std::pair<QString, vd::data::TFieldType>>& fields, const std::vector<QVariantList>& rows) {
  auto ds = std::make_unique<vd::data::TMemDataSet>();
  for (const auto& [name, type] : fields) ds->AddField(name, type);
  for (const auto& row : rows) {
    for (int i = 0; i < int(fields.size()); ++i) {
      // QList::value gives a null QVariant past the end, so a row shorter than the field list is
      // padded with nulls.
      const QVariant& v = row.value(i);
      if (v.isNull())
        ds->Column(i).appendNull();
      else
        ds->Column(i).appendVariant(v);
    }
  }
  ds->EndLoad();
  return ds;
}

}  // namespace vd::test
