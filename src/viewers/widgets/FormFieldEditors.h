#pragma once

#include "viewers/FormRuntime.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace vd::viewers {

// A reference field's editor: the referenced row's description (read-only) and three
// buttons: open the referenced record, pick another, clear.
class ReferenceEditor : public QWidget {
  Q_OBJECT
 public:
  explicit ReferenceEditor(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const;
  void setEditable(bool editable);  // picking and clearing; following stays
  bool eventFilter(QObject* watched, QEvent* event) override;
 Q_SIGNALS:
  void follow();
  void pick();
  void clear();

 private:
  QLineEdit* text_;
  QToolButton* follow_;
  QToolButton* pick_;
  QToolButton* clear_;
};

// One component of a form on the screen, bound to the record.
struct EditorEnPantalla {
  QString componente;
  QString campo;  // empty for grids and buttons
  QWidget* widget = nullptr;
  std::function<void()> leer;  // the record's value into the editor, without events
};

// What the editors ask of their form.
struct AccionesDeEditor {
  std::function<void(const QString& componente)> cambiado;          // after the record took the value
  std::function<void(const QString& componente)> salida;            // a text editor lost the focus
  std::function<void()> enter;                                      // Enter in a parameter form's field
  std::function<void(const QString& campo, int boton)> referencia;  // 0 follow, 1 pick, 2 clear
};

// The editor of a "campo" component as its field's type and reference ask, bound to the
// record: the hint names component and field; read-only forms disable it.
EditorEnPantalla crearEditorDeCampo(FormRuntime& form, const FormRuntime::Componente& componente,
                                    const AccionesDeEditor& acciones, QWidget* parent);

}  // namespace vd::viewers
