// Key=value records (command messages, functionality lists, parameters) read from any
// text, then used the ways the client uses them: values by key and by list item, typed
// reads, edits and the record written back.
#include "FuzzInput.h"
#include "data/TOParser.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vd::data::TOParser record(vd::fuzz::textOf(data, size));
  const QStringList entries = record.StringList().Entries();
  for (const QString& entry : entries.mid(0, 16)) {
    const QString key = vd::data::TOStringList::keyOf(entry);
    auto& field = record.FieldByName(key);
    field.AsInteger();
    field.AsFloat();
    field.AsBoolean();
    try {
      field.AsDateTime(QLocale::c());
    } catch (const std::invalid_argument&) {
    }
    QStringList list;
    record.LoadToStringList(key, list);
  }
  // The list form: Items=n with numbered keys, as the functionality lists are read.
  const int items = record.FieldByName(QStringLiteral("Items")).AsInteger();
  for (int i = 1; i <= items && i <= 16; ++i) record.FieldByName(QStringLiteral("Nombre%1").arg(i));
  record.ReplaceFieldByName(QStringLiteral("Buscar"), vd::data::TOParser::EscapeValue(record.ParametersLine()));
  record.ReplaceFieldByName(entries.isEmpty() ? QStringLiteral("Tipo") : entries.first(), QString());
  vd::data::TOParser again(record.Text());
  again.DeleteInvalidCharacters();
  return 0;
}
