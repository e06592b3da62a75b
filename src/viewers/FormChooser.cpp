/*
 * Builds the name-sorted list of forms that a dataset's rows may be opened with.
 * SetListaFormularios only stores the comma-separated Ids, and "*" leaves the list empty.
 * SetIdTabla reads the forms of one table, keeps those the permission callback grants, and passes
 * them to setForms, which orders them.
 */
#include "FormChooser.h"

#include "data/TvdQuery.h"

#include <algorithm>

namespace vd::viewers {

void FormChooser::SetListaFormularios(const QString& lista) {
  lista_.clear();
  // Empty parts are skipped before trimming, so "4, 7,,9" gives 4, 7 and 9.
  if (lista.trimmed() != QLatin1String("*"))
    for (const QString& id : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) lista_ << id.trimmed();
}

void FormChooser::SetIdTabla(vd::data::Process& process, int idTabla, const PermisoOtorgado& permitted) {
  vd::data::TvdQuery query(process);
  query.EstablecerConexion(1);
  query.SetTableName(QStringLiteral("formulario"));
  query.AddField(QStringLiteral("Id"));
  query.AddField(QStringLiteral("Nombre"));
  query.AddFilter(QStringLiteral("Id_tabla"), qint32(idTabla));
  query.Open();
  QList<Form> forms;
  for (; !query.Eof(); query.Next()) {
    const int id = query.FieldByName(QStringLiteral("Id")).AsInteger();
    // An empty callback grants nothing, so the list then comes out empty.
    if (permitted && permitted(vd::app::ObjectKind::Form, id, 1))
      forms.append({id, query.FieldByName(QStringLiteral("Nombre")).AsString()});
  }
  setForms(forms);
}

void FormChooser::setForms(QList<Form> forms) {
  // The sort is stable, so forms with equal names keep the order in which the query returned them.
  std::stable_sort(forms.begin(), forms.end(),
                   [](const Form& a, const Form& b) { return a.nombre.localeAwareCompare(b.nombre) < 0; });
  forms_ = std::move(forms);
}

}  // namespace vd::viewers
