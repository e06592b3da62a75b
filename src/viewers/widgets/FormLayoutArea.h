#pragma once

#include "viewers/FormLayoutModel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

namespace vd::viewers {

// The layout area of a form: places the form's components as its arrangement says, in
// groups (framed when they show a caption), rows, tabs and captioned items. Captions of
// one column line up; an item aligned "cliente" takes the width left; grids and memos
// stretch down. The keyboard goes through the components in the arrangement's order.
class FormLayoutArea : public QWidget {
  Q_OBJECT
 public:
  explicit FormLayoutArea(QWidget* parent = nullptr);

  // Places the components (by name) as the model says; components the model does not
  // place stay hidden. Rebuilding keeps the components, only their places change.
  void build(const FormLayoutModel& model, const QHash<QString, QWidget*>& components);
  // The caption label of a component's item, null when it shows none.
  QLabel* captionOf(const QString& component) const { return captions_.value(component.toLower()); }
  // Marks the caption of a mandatory field.
  void setMandatory(const QString& component, bool mandatory);
  // Another caption for a named group: its frame's title, or its tab's text.
  void setGroupCaption(const QString& group, const QString& caption);

  // The font size of the whole area (the form's zoom).
  int fontSize() const { return fontSize_; }
  void setFontSize(int points);

 private:
  QWidget* buildNode(const LayoutNode& node, QWidget* parent);
  QWidget* buildGroup(const LayoutNode& node, QWidget* parent);
  QWidget* buildTabs(const LayoutNode& node, QWidget* parent);
  QWidget* buildLabel(const LayoutNode& node, QWidget* parent);
  void placeItem(const LayoutNode& item, class QGridLayout* grid, int row, int column);
  void placeRow(const LayoutNode& row, QGridLayout* grid, int gridRow);
  QLabel* captionLabel(const LayoutNode& item, QWidget* component, QWidget* parent);
  static void sizeItem(const LayoutNode& item, QWidget* component);

  QHash<QString, QWidget*> components_;  // by name in lower case
  QHash<QString, QLabel*> captions_;
  QHash<QString, std::function<void(const QString&)>> groupCaptions_;  // by group name in lower case
  QPointer<QWidget> content_;
  int fontSize_ = 0;
};

}  // namespace vd::viewers
