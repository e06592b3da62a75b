/*
 * A checklist of one field's members, built once from the engine when the dialog is made. List row
 * i stands for FMiembros[i] for the dialog's whole life, because rows are only hidden by the
 * search, never removed or reordered. excluidos maps the rows that are not ticked back to their
 * member values.
 */
#include "PivotFilterDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd::viewers {

PivotFilterDialog::PivotFilterDialog(PivotEngine& engine, int campo, QWidget* parent)
    : QDialog(parent), FMiembros(engine.miembros(campo)) {
  setWindowTitle(QStringLiteral("Filtrar %1").arg(engine.campo(campo).rotulo()));
  auto* columna = new QVBoxLayout(this);
  FBuscar = new QLineEdit(this);
  FBuscar->setPlaceholderText(QStringLiteral("Buscar…"));
  FBuscar->setClearButtonEnabled(true);
  columna->addWidget(FBuscar);
  FLista = new QListWidget(this);
  columna->addWidget(FLista);
  auto* botones = new QHBoxLayout;
  auto* todos = new QPushButton(QStringLiteral("Todos"), this);
  auto* ninguno = new QPushButton(QStringLiteral("Ninguno"), this);
  botones->addWidget(todos);
  botones->addWidget(ninguno);
  botones->addStretch(1);
  columna->addLayout(botones);
  auto* caja = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  caja->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
  caja->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  columna->addWidget(caja);

  for (const PivotEngine::Miembro& m : FMiembros) {
    // A null value shows as a placeholder text; date-times show as day-month-year.
    QString texto = m.valor.isNull() ? QStringLiteral("(vacío)") : m.valor.toString();
    if (m.valor.typeId() == QMetaType::QDateTime) texto = m.valor.toDateTime().toString(QStringLiteral("dd-MM-yyyy"));
    auto* item = new QListWidgetItem(texto, FLista);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(m.excluido ? Qt::Unchecked : Qt::Checked);
  }
  connect(FBuscar, &QLineEdit::textChanged, this, &PivotFilterDialog::buscar);
  connect(todos, &QPushButton::clicked, this, [this] { marcarVisibles(true); });
  connect(ninguno, &QPushButton::clicked, this, [this] { marcarVisibles(false); });
  connect(caja, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(caja, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(320, 420);
}

void PivotFilterDialog::buscar(const QString& texto) {
  // Rows not containing the trimmed text, in any case, are hidden; empty text matches every row
  // and shows them all.
  for (int i = 0; i < FLista->count(); ++i)
    FLista->item(i)->setHidden(!FLista->item(i)->text().contains(texto.trimmed(), Qt::CaseInsensitive));
}

void PivotFilterDialog::marcarVisibles(bool marcar) {
  for (int i = 0; i < FLista->count(); ++i)
    if (!FLista->item(i)->isHidden()) FLista->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

QList<QVariant> PivotFilterDialog::excluidos() const {
  QList<QVariant> fuera;
  for (int i = 0; i < FLista->count(); ++i)
    if (FLista->item(i)->checkState() != Qt::Checked) fuera << FMiembros[size_t(i)].valor;
  return fuera;
}

}  // namespace vd::viewers
