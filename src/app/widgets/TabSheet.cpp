/*
 * Shows one document widget that fills the sheet with no margins. A new document removes the old
 * one and deletes it later, and a null document leaves the sheet empty.
 */
#include "TabSheet.h"

#include "app/DocumentOperations.h"

#include <QVBoxLayout>

namespace vd::app {

TabSheet::TabSheet(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void TabSheet::setDocument(QWidget* document) {
  if (document_) {
    layout()->removeWidget(document_);
    // deleteLater lets a call that is still running inside the old document return before that
    // document is freed.
    document_->deleteLater();
  }
  document_ = document;
  if (document_) {
    document_->setParent(this);
    layout()->addWidget(document_);
    document_->show();
  }
}

// This is null when there is no document, or when the document is not a DocumentOperations.
DocumentOperations* TabSheet::operations() const { return dynamic_cast<DocumentOperations*>(document_); }

}  // namespace vd::app
