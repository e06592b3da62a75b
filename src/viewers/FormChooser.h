#pragma once

#include "app/ObjectKind.h"

#include <QList>
#include <QString>
#include <functional>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// The forms a dataset's rows can be opened with: the forms of its table that the user
// may view (object type 11, right 1), sorted by name. The dataset's list of forms ("*"
// or Ids separated by commas) is split but, as ever, every permitted form is offered.
class FormChooser {
 public:
  struct Form {
    int id = 0;
    QString nombre;
  };
  using PermisoOtorgado = vd::app::PermisoOtorgado;

  void SetListaFormularios(const QString& lista);
  QStringList listaFormularios() const { return lista_; }
  // IdTabla: fills the list from formulario (data source 1).
  void SetIdTabla(vd::data::Process& process, int idTabla, const PermisoOtorgado& permitted);
  void setForms(QList<Form> forms);  // already filtered, e.g. in tests

  const QList<Form>& forms() const { return forms_; }
  int FormulariosDisponibles() const { return int(forms_.size()); }

 private:
  QStringList lista_;
  QList<Form> forms_;
};

}  // namespace vd::viewers
