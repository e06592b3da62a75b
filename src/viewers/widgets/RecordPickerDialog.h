#pragma once

#include <QDialog>
#include <functional>

namespace vd::data {
class Process;
}

namespace vd::viewers {

class DatasetViewer;
struct SharedFormRecords;

// A dataset shown modally to pick one of its rows, as the forms use it for a reference
// field: a double click, Enter or "Aceptar" on a row with an Id closes the dialog with OK;
// "Cancelar" or Escape picks nothing.
class RecordPickerDialog : public QDialog {
  Q_OBJECT
 public:
  RecordPickerDialog(vd::data::Process& process, const SharedFormRecords& compartidos, int idConjunto,
                     QWidget* parent = nullptr);
  ~RecordPickerDialog() override;

  DatasetViewer* viewer() const { return viewer_; }
  // The Id of the row picked; 0 until a row is picked.
  int IdRegistro() const { return id_; }

 private:
  DatasetViewer* viewer_;
  int id_ = 0;
};

}  // namespace vd::viewers
