/*
 * Builds the activity filter row, hands its values out as a FiltroActividades and turns Enter into
 * the ejecutar signal. Each labelled field gets the panel as its event filter, so eventFilter sees
 * its key presses first. The editable employee picker also has its line edit watched, because
 * typed keys reach that inner editor. setEmpleados stores each name with its id as item data, and
 * filtro gets the id back by matching the current text against those names.
 */
#include "ActivityFilterPanel.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vd::viewers {

namespace {
QDateEdit* dateEdit(QWidget* parent, const char* name) {
  auto* edit = new QDateEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  return edit;
}
}  // namespace

ActivityFilterPanel::ActivityFilterPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlFiltroActividades"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // Adds a label and its field to the row. The buddy lets the label's & mnemonic move focus to the
  // field, and the filter lets Enter in the field reach eventFilter.
  auto label = [this, row](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    row->addWidget(l);
    row->addWidget(buddy);
    buddy->installEventFilter(this);
    return l;
  };

  // The picker takes typing: a name is completed from any part of it.
  empleado_ = new QComboBox(this);
  empleado_->setObjectName(QStringLiteral("cmbEmpleado"));
  empleado_->setEditable(true);
  empleado_->setInsertPolicy(QComboBox::NoInsert);
  empleado_->setMinimumContentsLength(24);
  empleado_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  empleado_->completer()->setFilterMode(Qt::MatchContains);
  empleado_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  label(QStringLiteral("&Empleado"), empleado_);
  empleado_->lineEdit()->installEventFilter(this);
  fechaInicial_ = dateEdit(this, "edtFechaInicial");
  label(QStringLiteral("Fecha &Inicial"), fechaInicial_);
  fechaFinal_ = dateEdit(this, "edtFechaFinal");
  label(QStringLiteral("Fecha Fina&l"), fechaFinal_);
  tipo_ = new QLineEdit(this);
  tipo_->setObjectName(QStringLiteral("edtTipoActividad"));
  tipoLabel_ = label(QStringLiteral("&Tipo Actividad"), tipo_);
  row->addStretch(1);
  // Starts from the default filter for today, so the dates hold values before any caller sets a
  // filter.
  setFiltro(FiltroActividades::inicial(QDate::currentDate()));
}

void ActivityFilterPanel::setEmpleados(const QList<Empleado>& empleados, const QString& nombreActual) {
  empleado_->clear();
  for (const Empleado& e : empleados) empleado_->addItem(e.nombre, e.idPivotal);
  // findText gives -1 for a name that is not in the list, which leaves no item picked. setEditText
  // still shows the name as typed text.
  empleado_->setCurrentIndex(empleado_->findText(nombreActual));
  empleado_->setEditText(nombreActual);
}

void ActivityFilterPanel::setFiltro(const FiltroActividades& filtro) {
  fechaInicial_->setDate(filtro.fechaInicial);
  fechaFinal_->setDate(filtro.fechaFinal);
  tipo_->setText(filtro.tipoActividad);
}

void ActivityFilterPanel::setTipoVisible(bool visible) {
  tipoLabel_->setVisible(visible);
  tipo_->setVisible(visible);
}

FiltroActividades ActivityFilterPanel::filtro() const {
  FiltroActividades f;
  // The id comes from matching the text, not from currentIndex, so a name typed in full counts
  // even if it was not picked from the popup. findText matches exactly and by case by default, so
  // "ana" for "Ana" gives 0.
  const int picked = empleado_->findText(empleado_->currentText());
  f.idEmpleado = picked >= 0 ? empleado_->itemData(picked).toInt() : 0;
  f.fechaInicial = fechaInicial_->date();
  f.fechaFinal = fechaFinal_->date();
  f.tipoActividad = tipo_->text();
  return f;
}

bool ActivityFilterPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Q_EMIT ejecutar();
      // Returning true stops the event here, so the field does not also act on Enter.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vd::viewers
