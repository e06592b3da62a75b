/*
 * Exposes a single FormatSettings object to scripts in two forms that share it: a TFormatSettings
 * record variable and one global variable per field. A static table maps each field name to a
 * member pointer of the matching type, and typeName, read and write dispatch on which pointer is
 * set. Every accessor captures a pointer to the same settings, so a write through either form is
 * seen by the other and by anything else that reads that object.
 */
#include "scripting/engine/StdLibFormats.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ValueList.h"

#include <QChar>

namespace vd::script {

namespace {

// One field of TFormatSettings: its name and type as scripts declare them,
// and where it lives in FormatSettings.
struct Field {
  const char* name;
  // Exactly one of the three member pointers is set in each entry; when character and text are
  // both null, the entry is numeric.
  QChar FormatSettings::*character = nullptr;
  QString FormatSettings::*text = nullptr;
  int FormatSettings::*number = nullptr;
};

// This order is the record's field order. The declarations, the record getter and the record
// setter all match fields by position.
const Field fields[] = {
    {"DecimalSeparator", &FormatSettings::decimalSeparator},
    {"ThousandSeparator", &FormatSettings::thousandSeparator},
    {"DateSeparator", &FormatSettings::dateSeparator},
    {"TimeSeparator", &FormatSettings::timeSeparator},
    {"ShortDateFormat", nullptr, &FormatSettings::shortDateFormat},
    {"LongDateFormat", nullptr, &FormatSettings::longDateFormat},
    {"ShortTimeFormat", nullptr, &FormatSettings::shortTimeFormat},
    {"LongTimeFormat", nullptr, &FormatSettings::longTimeFormat},
    {"TimeAMString", nullptr, &FormatSettings::timeAmString},
    {"TimePMString", nullptr, &FormatSettings::timePmString},
    {"CurrencyString", nullptr, &FormatSettings::currencyString},
    {"CurrencyDecimals", nullptr, nullptr, &FormatSettings::currencyDecimals},
};

QString typeName(const Field& f) {
  if (f.character) return QStringLiteral("Char");
  if (f.text) return QStringLiteral("string");
  return QStringLiteral("Byte");
}

Value read(const FormatSettings& fs, const Field& f) {
  if (f.character) return Value::fromChar((fs.*f.character).unicode());
  if (f.text) return Value::fromString(fs.*f.text);
  return Value::fromInt(fs.*f.number);
}

// Converts the script value to the field's type. Numbers are clamped to the Byte range, so 300
// stores 255 and -5 stores 0.
void write(FormatSettings& fs, const Field& f, const Value& v) {
  if (f.character)
    fs.*f.character = QChar(Convert::toChar(v));
  else if (f.text)
    fs.*f.text = Convert::toString(v);
  else
    fs.*f.number = int(qBound(qint64(0), Convert::toInt(v), qint64(255)));
}

}  // namespace

void StdLibFormats::registerIn(HostRegistry& registry, FormatSettings& formats) {
  QStringList declarations;
  // Each declaration reads "Name: Type", for example "CurrencyDecimals: Byte".
  for (const Field& f : fields) declarations << QLatin1String(f.name) + QStringLiteral(": ") + typeName(f);
  registry.addRecordType(QStringLiteral("TFormatSettings"), declarations);
  // Every accessor holds this pointer, so formats must outlive the registry's variables.
  FormatSettings* fs = &formats;
  registry.addVariable(
      QStringLiteral("FormatSettings: TFormatSettings"),
      [fs] {
        // Every read builds a new record from the current values.
        auto* list = new ValueList(qsizetype(std::size(fields)), true);
        Value record = Value::fromList(ValueKind::Record, list);
        for (size_t i = 0; i < std::size(fields); ++i) list->items[i] = read(*fs, fields[i]);
        return record;
      },
      [fs](const Value& v) {
        const ValueList* list = v.deref().list();
        // A value without a list is ignored. A list shorter than the table updates only its
        // leading fields.
        if (!list) return;
        for (size_t i = 0; i < std::size(fields) && i < list->items.size(); ++i) write(*fs, fields[i], list->items[i]);
      });
  // the global variables that came before the record, over the same settings
  for (const Field& f : fields) {
    // &f refers into the static fields array, so the reference stays valid for the program's
    // lifetime.
    registry.addVariable(
        QLatin1String(f.name) + QStringLiteral(": ") + typeName(f), [fs, &f] { return read(*fs, f); },
        [fs, &f](const Value& v) { write(*fs, f, v); });
  }
}

}  // namespace vd::script
