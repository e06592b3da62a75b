#pragma once

#include <QString>

namespace vd::data {
class TField;
}

namespace vd::viewers {

// The value of a form's field as one line of text and back, for the command line: dates
// as yyyy-MM-dd (with " HH:mm:ss" for a date and time), times as HH:mm:ss, logical values
// as 1 or 0, numbers with a point; binary data only as its size.
namespace form_value_text {

QString texto(const vd::data::TField& field);
// Sets the field from a text of that form (a date also as dd/MM/yyyy, a logical value also
// as si/no, true/false, a decimal comma also). An empty text empties the field. Answers
// the reason when the text does not fit the field, leaving the field as it was.
QString asignar(vd::data::TField& field, const QString& text);

}  // namespace form_value_text
}  // namespace vd::viewers
