#pragma once

#include <QString>

namespace vd::script {

// The tab page that shows a viewer, as its script reaches it under the name
// "Pagina". The client's tab sheet implements it; tests use a plain one.
class ScriptPage {
 public:
  virtual ~ScriptPage();

  virtual QString caption() const = 0;
  virtual void setCaption(const QString& caption) = 0;
  // The number the main window gives the page (the origin page of opened forms).
  virtual qint64 tag() const = 0;
  virtual void setTag(qint64 tag) = 0;
};

}  // namespace vd::script
