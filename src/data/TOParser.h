#pragma once

#include "data/TOParserField.h"
#include "data/TOStringList.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace vd::data {

// A key=value record written on one line: "key=value;" entries, a separator inside an entry
// written "\;". Used for command messages, functionality lists, parameters and the command
// line. A list of n items is written with numbered keys (Codigo1, Nombre1, ...) and "Items=n".
class TOParser {
 public:
  TOParser() = default;
  // A record read from text; sorted records hold their entries in key order.
  explicit TOParser(const QString& text, bool sorted = true);

  QChar Separator() const { return FSeparator; }
  void setSeparator(QChar separator) { FSeparator = separator; }
  QChar ListSeparator() const { return FListSeparator; }
  void setListSeparator(QChar separator) { FListSeparator = separator; }
  QString InvalidChars() const { return FInvalidChars; }
  void setInvalidChars(const QString& chars) { FInvalidChars = chars; }
  // Whether assigning Text sorts the entries (and so the text built from them).
  bool Sorted() const { return FSorted; }
  void setSorted(bool sorted) { FSorted = sorted; }

  // A value made safe to stand in a record: its separators escaped with a backslash, so
  // they do not end the entry early.
  static QString EscapeValue(const QString& value, QChar separator = QLatin1Char(';'));

  // The record text built from the entries, each followed by the separator.
  QString Text() const;
  // Reads a record: keeps the line, parses it and sorts the entries when Sorted.
  void setText(const QString& text);

  bool IsValid() const { return true; }
  const TOStringList& StringList() const { return FStringList; }
  TOStringList& StringList() { return FStringList; }
  // The last text given to setText (less the characters DeleteInvalidCharacters removed).
  QString ParametersLine() const { return FParametersLine; }
  int LastSearchIndex() const { return FLastSearchIndex; }

  // Splits a line into entries at the separators not preceded by a backslash.
  void Parse(const QString& line, QStringList& list, QChar separator);
  static QStringList SplitEntries(const QString& line, QChar separator);

  // The value of a key ("\;" read as ";"), empty when the key is missing. The object is the
  // record's own: the next FieldByName call replaces its value.
  TOParserField& FieldByName(const QString& name);
  // List form: the value of output<i> for the first item whose key<i> equals value. The
  // last item found is tried first on the next search.
  std::unique_ptr<TOParserField> FieldByField(const QString& key, const QString& value, const QString& output);
  // List form: the item number (from 1) whose key<i> equals value; 0 when none.
  int IndexOfField(const QString& key, const QString& value);
  // Sets one key's value; an empty value removes the key.
  void ReplaceFieldByName(const QString& name, const QString& value);
  // Splits the value of a key at ListSeparator into list.
  void LoadToStringList(const QString& name, QStringList& list);

  // Reads the record from a Latin-1 text file; false when the file cannot be read.
  bool LoadFromFile(const QString& fileName);
  // Reads the key=value lines of one section of an INI file; false when the file cannot
  // be read.
  bool LoadFromINIFile(const QString& fileName, const QString& section);

  // Removes the characters of InvalidChars from the stored line; the entries stay.
  void DeleteInvalidCharacters();

  // Values the client itself wrote as SQL literals (the dates a form publishes): the
  // variable substitution puts such a value into a statement as it is, for as long as
  // the key still holds exactly that value. setText forgets them.
  void MarkLiteral(const QString& name, const QString& value);
  bool IsLiteral(const QString& name, const QString& value) const;

 private:
  QChar FSeparator = QLatin1Char(';');
  QChar FListSeparator = QLatin1Char(',');
  QString FInvalidChars = QStringLiteral("\t");
  QString FParametersLine;
  TOStringList FStringList;
  int FLastSearchIndex = 0;
  bool FSorted = true;
  TOParserField FCampo;
  QHash<QString, QString> FLiterals;  // key in lower case -> the literal it holds
};

}  // namespace vd::data
