#pragma once

#include <QWidget>

namespace vd::app {

class DocumentOperations;

// One tab of the main window: it owns the document it shows and carries the tab
// number (or an object type) in Tag.
class TabSheet : public QWidget {
  Q_OBJECT
 public:
  explicit TabSheet(QWidget* parent = nullptr);

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  void setDocument(QWidget* document);  // takes ownership; it fills the sheet
  QWidget* document() const { return document_; }
  // The document's ribbon operations; null when the sheet holds none (a chart tab).
  DocumentOperations* operations() const;
  // A document asks for another caption of its tab (a form's script, vdCambiarTitulo).
  void setCaption(const QString& caption) { Q_EMIT captionRequested(caption); }

 Q_SIGNALS:
  void captionRequested(const QString& caption);

 private:
  int tag_ = 0;
  QWidget* document_ = nullptr;
};

}  // namespace vd::app
