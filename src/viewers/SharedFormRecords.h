#pragma once

#include <QString>

namespace vd::data {
class TMemDataSet;
}

namespace vd::viewers {

// The records the form runtime shares across tabs for the whole run. The client keeps one
// in its context and hands it to every dataset and form it opens.
struct SharedFormRecords {
  // The record of the form the user works in: the table its records belong to and the
  // dataset holding the record. A new record learns its parent from it, and some datasets
  // filter by it. The form that registered it clears it before it goes away.
  struct Registered {
    QString table;
    const vd::data::TMemDataSet* data = nullptr;
  };
  Registered formRecord;
  // The key of the marketing campaign opened last (a customer workspace's campaign forms
  // hand it to the new records created from them).
  int ultimaCampana = 0;
  // The record a form saved last (table and key), for screens that refresh from it.
  struct Saved {
    QString table;
    int id = 0;
  };
  Saved ultimoRegistroGrabado;
};

}  // namespace vd::viewers
