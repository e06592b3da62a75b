/*
 * Reads the CRM's choice lists through the data source given at construction: one query gets the
 * list names, and another gets one list's choices by Ordinal.
 */
#include "ListasCrm.h"

#include "data/SqlDialect.h"
#include "data/TvdQuery.h"

#include <QSettings>

namespace vd::designers {

// A negative value or a value that is not a number reads as 0, meaning no CRM.
int ListasCrm::origenConfigurado() { return qMax(0, QSettings().value(QLatin1String(kAjuste)).toInt()); }

QStringList ListasCrm::nombres() const {
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(origen_);
  q.SetSQL(QStringLiteral("select Rn_descriptor from User_choice_names order by Rn_descriptor"));
  q.Open();
  QStringList nombres;
  // Field 0 is Rn_descriptor, the only column selected.
  for (; !q.Eof(); q.Next()) nombres << q.DataSet().Field(0).AsString();
  return nombres;
}

QList<vd::data::ReferenciaCampo::Opcion> ListasCrm::opciones(const QString& nombre) const {
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(origen_);
  // The name is a value of the list, written as a quoted literal of the CRM's dialect.
  q.SetSQL(QStringLiteral("select c.Ordinal, c.Rn_descriptor from User_choice_choices c "
                          "where c.User_choice_names_id = (select n.User_choice_names_id from User_choice_names n "
                          "where n.Rn_descriptor = %1) order by c.Ordinal")
               .arg(vd::data::dialect::quoteConditionText(q.TipoBaseDatos(), nombre)));
  // A name that matches no list gives no rows, and so an empty list of choices.
  q.Open();
  QList<vd::data::ReferenciaCampo::Opcion> opciones;
  for (; !q.Eof(); q.Next())
    opciones << vd::data::ReferenciaCampo::Opcion{q.DataSet().Field(0).AsInteger(), q.DataSet().Field(1).AsString()};
  return opciones;
}

}  // namespace vd::designers
