/*
 * Builds the on-screen editor for one field of a form's record, picking the widget from the
 * component's editor kind. It returns the widget with a leer function that copies the field's
 * current value into it. User changes go straight into the record's field through tomar, and leer
 * goes the other way while blocking or skipping signals, so a refresh is not taken for an edit.
 * Enter in most editors runs acciones.enter, and reference editors pass follow, pick and clear to
 * acciones.referencia.
 */
#include "FormFieldEditors.h"

#include "data/TField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>

namespace vd::viewers {

using Editor = form_components::Editor;

namespace {

// The date that stands for "no date" in a date editor: shown blank.
const QDate kSinFecha(1899, 12, 30);

// Enter in a field of a parameter form runs its dataset; elsewhere it does nothing.
class EnterFilter : public QObject {
 public:
  EnterFilter(std::function<void()> enter, QObject* parent) : QObject(parent), enter_(std::move(enter)) {}
  // The key is consumed only when there is an action to run; otherwise Enter keeps its normal
  // meaning for the widget.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (enter_) enter_();
    return enter_ != nullptr;
  }

 private:
  std::function<void()> enter_;
};

// Decimals of a display format such as "#,##0.00".
int decimalsOf(const QString& formato) {
  const qsizetype point = formato.indexOf(QLatin1Char('.'));
  // No point means no decimals, except that an empty format defaults to 2.
  if (point < 0) return formato.isEmpty() ? 2 : 0;
  int n = 0;
  // Counts the 0 and # digits right after the point: "#,##0.00" gives 2, "0.0#" gives 2, "#,##0"
  // gives 0.
  for (qsizetype i = point + 1;
       i < formato.size() && (formato[i] == QLatin1Char('0') || formato[i] == QLatin1Char('#')); ++i)
    ++n;
  return n;
}

// Shows the size of a binary field and loads it from a file, saves it to a file or clears it.
class BlobEditor : public QWidget {
 public:
  BlobEditor(vd::data::TField& field, std::function<void()> changed, QWidget* parent)
      : QWidget(parent), field_(field), changed_(std::move(changed)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    size_ = new QLabel(this);
    auto* load = new QPushButton(QStringLiteral("Cargar…"), this);
    auto* save = new QPushButton(QStringLiteral("Guardar…"), this);
    auto* clear = new QPushButton(QStringLiteral("Limpiar"), this);
    row->addWidget(size_, 1);
    row->addWidget(load);
    row->addWidget(save);
    row->addWidget(clear);
    connect(load, &QPushButton::clicked, this, [this] {
      const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Cargar archivo"));
      if (file.isEmpty()) return;
      QFile f(file);
      if (!f.open(QIODevice::ReadOnly)) return;
      // The whole file replaces the field's value. The label is refreshed, and then the form is
      // told of the change.
      field_.SetValue(f.readAll());
      refresh();
      changed_();
    });
    connect(save, &QPushButton::clicked, this, [this] {
      const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar archivo"));
      if (file.isEmpty()) return;
      QFile f(file);
      if (f.open(QIODevice::WriteOnly)) f.write(field_.AsBytes());
    });
    connect(clear, &QPushButton::clicked, this, [this] {
      field_.Clear();
      refresh();
      changed_();
    });
  }
  void refresh() {
    // A null field and an empty one both show "(vacío)".
    const qsizetype n = field_.IsNull() ? 0 : field_.AsBytes().size();
    size_->setText(n == 0 ? QStringLiteral("(vacío)") : QStringLiteral("%1 bytes").arg(n));
  }

 private:
  vd::data::TField& field_;
  std::function<void()> changed_;
  QLabel* size_;
};

}  // namespace

// The text of a referenced record, shown read-only, with buttons to open it, pick another record
// or clear the reference. What each button does is left to whoever connects the signals.
ReferenceEditor::ReferenceEditor(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  text_ = new QLineEdit(this);
  text_->setReadOnly(true);
  const auto button = [this](QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
  };
  follow_ = button(QStyle::SP_ArrowRight, QStringLiteral("Abrir el registro referido"));
  pick_ = button(QStyle::SP_FileDialogContentsView, QStringLiteral("Seleccionar un registro (F4)"));
  clear_ = button(QStyle::SP_LineEditClearButton, QStringLiteral("Limpiar la referencia"));
  row->addWidget(text_, 1);
  row->addWidget(follow_);
  row->addWidget(pick_);
  row->addWidget(clear_);
  // Focusing the editor puts the focus in its text box.
  setFocusProxy(text_);
  connect(follow_, &QToolButton::clicked, this, &ReferenceEditor::follow);
  connect(pick_, &QToolButton::clicked, this, &ReferenceEditor::pick);
  connect(clear_, &QToolButton::clicked, this, &ReferenceEditor::clear);
  // F4 picks, Delete clears, as in a drop-down.
  text_->installEventFilter(this);
}

void ReferenceEditor::setText(const QString& text) {
  text_->setText(text);
  text_->setCursorPosition(0);
}
QString ReferenceEditor::text() const { return text_->text(); }

bool ReferenceEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // F4 and Delete are handled only while the buttons are enabled; otherwise the key passes on to
    // the text box.
    if (key == Qt::Key_F4 && pick_->isEnabled()) {
      Q_EMIT pick();
      return true;
    }
    if (key == Qt::Key_Delete && clear_->isEnabled()) {
      Q_EMIT clear();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
// The open button is left enabled, so a read-only reference can still be followed.
void ReferenceEditor::setEditable(bool editable) {
  pick_->setEnabled(editable);
  clear_->setEnabled(editable);
}

EditorEnPantalla crearEditorDeCampo(FormRuntime& form, const FormRuntime::Componente& componente,
                                    const AccionesDeEditor& acciones, QWidget* parent) {
  EditorEnPantalla e;
  e.componente = componente.layout.nombre;
  e.campo = componente.layout.campo;
  vd::data::TMemDataSet& registro = form.registro().ConjuntoDeDatos();
  vd::data::TField& field = registro.FieldByName(e.campo);
  const vd::data::CampoDefinicion* def = form.definicionDeCampo(e.campo);
  const QString formato = def ? def->formato : QString();
  const QString nombre = e.componente;
  // A value from the editor: into the record (kept in edit state), then the form's events.
  const auto tomar = [&registro, acciones, nombre](auto&& asignar) {
    if (registro.GetState() == vd::data::TMemDataSet::State::Browse) registro.Edit();
    asignar();
    if (acciones.cambiado) acciones.cambiado(nombre);
  };
  // One filter per editor, owned by the parent widget; memo, check box, combo, blob and reference
  // editors do not install it.
  auto* enter = new EnterFilter(acciones.enter, parent);

  switch (componente.editor) {
    case Editor::Texto: {
      auto* w = new QLineEdit(parent);
      if (field.Size() > 0) w->setMaxLength(field.Size());
      // textEdited comes only from the user, so setText in leer does not write back into the
      // field.
      QObject::connect(w, &QLineEdit::textEdited, w,
                       [&field, tomar](const QString& t) { tomar([&] { field.SetAsString(t); }); });
      QObject::connect(w, &QLineEdit::editingFinished, w, [acciones, nombre] {
        if (acciones.salida) acciones.salida(nombre);
      });
      w->installEventFilter(enter);
      e.widget = w;
      e.leer = [w, &field] {
        // Compared first, so a refresh that changes nothing leaves the cursor and selection where
        // they are.
        if (w->text() != field.AsString()) w->setText(field.AsString());
      };
      break;
    }
    case Editor::ListaTexto:
    case Editor::ListaEntero: {
      auto* w = new QComboBox(parent);
      w->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      vd::data::TMemDataSet& lista = form.lista(componente.lista);
      // Each row of the form's list supplies a shown text and a number kept as the item's data.
      for (lista.First(); !lista.Eof(); lista.Next())
        w->addItem(lista.FieldByName(QStringLiteral("Valor_texto")).AsString(),
                   lista.FieldByName(QStringLiteral("Valor_numerico")).AsInteger());
      const bool porNumero = componente.editor == Editor::ListaEntero;
      // activated comes only from a user choice, so setCurrentIndex in leer writes nothing.
      QObject::connect(w, &QComboBox::activated, w, [w, &field, tomar, porNumero](int index) {
        tomar([&] {
          if (porNumero)
            field.SetAsInteger(w->itemData(index).toInt());
          else
            field.SetAsString(w->itemText(index));
        });
      });
      e.widget = w;
      e.leer = [w, &field, porNumero] {
        // A value that is not in the list gives -1, which leaves the combo blank.
        const int index = porNumero ? w->findData(int(field.AsInteger())) : w->findText(field.AsString());
        w->setCurrentIndex(index);
      };
      break;
    }
    case Editor::Entero: {
      auto* w = new QSpinBox(parent);
      w->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
      w->setGroupSeparatorShown(formato.contains(QLatin1Char(',')));
      w->setAlignment(Qt::AlignRight);
      QObject::connect(w, &QSpinBox::valueChanged, w,
                       [&field, tomar](int v) { tomar([&] { field.SetAsInteger(v); }); });
      w->installEventFilter(enter);
      e.widget = w;
      e.leer = [w, &field] {
        // valueChanged also fires for setValue, so signals are blocked to keep a refresh from
        // marking the record as edited.
        const QSignalBlocker block(w);
        w->setValue(int(field.AsInteger()));
      };
      break;
    }
    case Editor::Decimal: {
      auto* w = new QDoubleSpinBox(parent);
      w->setDecimals(decimalsOf(formato));
      // The group separator appears only when the display format has a comma.
      w->setRange(-1e15, 1e15);
      w->setGroupSeparatorShown(formato.contains(QLatin1Char(',')));
      w->setAlignment(Qt::AlignRight);
      QObject::connect(w, &QDoubleSpinBox::valueChanged, w,
                       [&field, tomar](double v) { tomar([&] { field.SetAsFloat(v); }); });
      w->installEventFilter(enter);
      e.widget = w;
      e.leer = [w, &field] {
        const QSignalBlocker block(w);
        w->setValue(field.AsFloat());
      };
      break;
    }
    case Editor::Logico: {
      auto* w = new QCheckBox(parent);
      QObject::connect(w, &QCheckBox::toggled, w, [&field, tomar](bool on) { tomar([&] { field.SetAsBoolean(on); }); });
      e.widget = w;
      e.leer = [w, &field] {
        const QSignalBlocker block(w);
        // A null field shows unchecked.
        w->setChecked(!field.IsNull() && field.AsBoolean());
      };
      break;
    }
    case Editor::Fecha:
    case Editor::FechaHora:
    case Editor::Hora: {
      QDateTimeEdit* w;
      if (componente.editor == Editor::Fecha) {
        w = new QDateEdit(parent);
        w->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
      } else if (componente.editor == Editor::FechaHora) {
        w = new QDateTimeEdit(parent);
        w->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
      } else {
        w = new QTimeEdit(parent);
        w->setDisplayFormat(QStringLiteral("HH:mm"));
      }
      if (componente.editor != Editor::Hora) {
        w->setCalendarPopup(true);
        // The first day the editor allows stands for "no date" and shows blank.
        w->setMinimumDate(kSinFecha);
        // On the minimum date the special value text is shown instead, so kSinFecha appears blank.
        w->setSpecialValueText(QStringLiteral(" "));
      }
      const bool hora = componente.editor == Editor::Hora;
      QObject::connect(w, &QDateTimeEdit::dateTimeChanged, w, [&field, tomar, hora](const QDateTime& v) {
        tomar([&] {
          // Moving a date editor back to kSinFecha clears the field. A time is stored on the
          // kSinFecha date.
          if (!hora && v.date() == kSinFecha)
            field.Clear();
          else
            field.SetAsDateTime(hora ? QDateTime(kSinFecha, v.time()) : v);
        });
      });
      w->installEventFilter(enter);
      e.widget = w;
      e.leer = [w, &field, hora] {
        const QSignalBlocker block(w);
        const QDateTime v = field.IsNull() ? QDateTime() : field.AsDateTime();
        if (hora)
          w->setTime(v.isValid() ? v.time() : QTime(0, 0));
        else
          w->setDateTime(v.isValid() ? v : QDateTime(kSinFecha, QTime(0, 0)));
      };
      break;
    }
    case Editor::Memo: {
      auto* w = new QPlainTextEdit(parent);
      w->setTabChangesFocus(true);
      w->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      QObject::connect(w, &QPlainTextEdit::textChanged, w, [w, &field, tomar] {
        // textChanged also fires for setPlainText. The comparison skips writes that would change
        // nothing.
        if (w->toPlainText() == field.AsString()) return;
        tomar([&] { field.SetAsString(w->toPlainText()); });
      });
      e.widget = w;
      e.leer = [w, &field] {
        if (w->toPlainText() == field.AsString()) return;
        const QSignalBlocker block(w);
        w->setPlainText(field.AsString());
      };
      break;
    }
    case Editor::Blob: {
      auto* w = new BlobEditor(
          field,
          [acciones, nombre] {
            if (acciones.cambiado) acciones.cambiado(nombre);
          },
          parent);
      e.widget = w;
      e.leer = [w] { w->refresh(); };
      break;
    }
    case Editor::Referencia: {
      auto* w = new ReferenceEditor(parent);
      const QString campo = e.campo;
      // The codes passed to acciones.referencia are 0 to open, 1 to pick and 2 to clear.
      QObject::connect(w, &ReferenceEditor::follow, w, [acciones, campo] { acciones.referencia(campo, 0); });
      QObject::connect(w, &ReferenceEditor::pick, w, [acciones, campo] { acciones.referencia(campo, 1); });
      QObject::connect(w, &ReferenceEditor::clear, w, [acciones, campo] { acciones.referencia(campo, 2); });
      e.widget = w;
      e.leer = [w, &form, campo] { w->setText(form.textoReferencia(campo)); };
      break;
    }
    // No widget is made, so the result has a null widget and no leer.
    case Editor::Ninguno: break;
  }
  if (e.widget) {
    // The widget carries the component's name as its object name.
    e.widget->setObjectName(e.componente);
    e.widget->setToolTip(form_components::pista(e.componente, e.campo));
  }
  return e;
}

}  // namespace vd::viewers
