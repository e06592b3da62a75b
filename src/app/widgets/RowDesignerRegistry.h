#pragma once

#include "app/DocumentOperations.h"

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace vd::data {
class Process;
}

namespace vd::app {

// What a dataset that lists metadata rows asks of a designer: the row to edit.
struct RowDesignRequest {
  vd::data::Process& process;
  int id = 0;                 // the row's Id
  QWidget* parent = nullptr;  // the designer is modal over it
};

// The designers this client has for metadata rows, by the design command and the table
// the row belongs to (Configurar on "cubo" opens the cube designer). Each designer folder
// registers its own at start-up; the dataset viewer knows the registry, not the designers.
class RowDesignerRegistry {
 public:
  // Opens the designer modally on the row; answers whether it stored something (the list
  // of rows is then run again). Errors while loading the row reach the caller.
  using Designer = std::function<bool(const RowDesignRequest&)>;

  void add(DocumentOperation operation, const QString& tabla, Designer designer);
  // The designer of a command on a table's rows; none when this client has none yet.
  const Designer* find(DocumentOperation operation, const QString& tabla) const;

 private:
  static QString key(DocumentOperation operation, const QString& tabla);
  QHash<QString, Designer> designers_;
};

}  // namespace vd::app
