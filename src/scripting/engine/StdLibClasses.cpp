/*
 * Registers the TDuplicates enum and the TStrings and TStringList classes with a HostRegistry.
 * Each method or property is a lambda that reads its arguments from CallArgs, works on the
 * StringListObject behind Self and wraps any result in a Value. TStrings gets editing, lookup,
 * text and file members. TStringList, added with TStrings as its base name, adds the constructor,
 * sorting, Find and the sorting options.
 */
#include "scripting/engine/StdLibClasses.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/StringListObject.h"

#include <QFile>

namespace vd::script {

namespace {

StringListObject* self(CallArgs& a) { return a.selfAs<StringListObject>(); }

// A null object also fails here, since dynamic_cast of a null pointer gives null, so the script
// sees EConvertError rather than a crash.
StringListObject* listArgument(CallArgs& a, int i) {
  auto* list = dynamic_cast<StringListObject*>(a.object(i));
  if (!list) throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("A string list is expected"));
  return list;
}

Value str(const QString& s) { return Value::fromString(s); }

void registerStrings(HostRegistry& r, ClassInfo& c) {
  // Add answers the index StringListObject::add reports for the new string; Append drops it.
  r.addMethod(c, QStringLiteral("function Add(const S: string): Integer"),
              [](CallArgs& a) { return Value::fromInt(self(a)->add(a.string(0))); });
  r.addMethod(c, QStringLiteral("procedure Append(const S: string)"), [](CallArgs& a) {
    self(a)->add(a.string(0));
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure AddStrings(Strings: TStrings)"), [](CallArgs& a) {
    // The source's items are copied into a local list first, so adding a list to itself adds each
    // original item once instead of following a list that grows.
    const QStringList items = listArgument(a, 0)->items();
    for (const QString& s : items) self(a)->add(s);
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure Assign(Source: TStrings)"), [](CallArgs& a) {
    self(a)->assign(listArgument(a, 0)->items());
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure Clear"), [](CallArgs& a) {
    self(a)->clear();
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure Delete(Index: Integer)"), [](CallArgs& a) {
    self(a)->remove(a.integer(0));
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure Insert(Index: Integer; const S: string)"), [](CallArgs& a) {
    self(a)->insert(a.integer(0), a.string(1));
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure Exchange(Index1, Index2: Integer)"), [](CallArgs& a) {
    self(a)->exchange(a.integer(0), a.integer(1));
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure Move(CurIndex, NewIndex: Integer)"), [](CallArgs& a) {
    self(a)->move(a.integer(0), a.integer(1));
    return Value();
  });
  r.addMethod(c, QStringLiteral("function IndexOf(const S: string): Integer"),
              [](CallArgs& a) { return Value::fromInt(self(a)->indexOf(a.string(0))); });
  r.addMethod(c, QStringLiteral("function IndexOfName(const Name: string): Integer"),
              [](CallArgs& a) { return Value::fromInt(self(a)->indexOfName(a.string(0))); });
  // BeginUpdate and EndUpdate do nothing; they are accepted so that scripts calling them still
  // run.
  r.addMethod(c, QStringLiteral("procedure BeginUpdate"), [](CallArgs&) { return Value(); });
  r.addMethod(c, QStringLiteral("procedure EndUpdate"), [](CallArgs&) { return Value(); });
  r.addMethod(c, QStringLiteral("procedure LoadFromFile(const FileName: string)"), [](CallArgs& a) {
    QFile file(a.string(0));
    // When the file cannot be opened, the script gets EInOutError naming the file, and the list is
    // left as it was.
    if (!file.open(QIODevice::ReadOnly))
      throw ScriptException(QStringLiteral("EInOutError"),
                            QStringLiteral("Unable to open file \"%1\"").arg(a.string(0)));
    // The whole file is decoded as UTF-8 and replaces the list's contents through setText.
    self(a)->setText(QString::fromUtf8(file.readAll()));
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure SaveToFile(const FileName: string)"), [](CallArgs& a) {
    QFile file(a.string(0));
    // Truncate empties an existing file first, so a shorter text leaves none of the old bytes
    // behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw ScriptException(QStringLiteral("EInOutError"),
                            QStringLiteral("Unable to create file \"%1\"").arg(a.string(0)));
    file.write(self(a)->text().toUtf8());
    return Value();
  });

  r.addProperty(c, QStringLiteral("property Count: Integer"),
                [](CallArgs& a) { return Value::fromInt(self(a)->count()); });
  // As the default property, Strings is what List[i] reads and writes; the setter converts any
  // value to a string.
  r.addProperty(
      c, QStringLiteral("property Strings[Index: Integer]: string; default"),
      [](CallArgs& a) { return str(self(a)->at(a.integer(0))); },
      [](CallArgs& a, const Value& v) { self(a)->set(a.integer(0), Convert::toString(v)); });
  // Names has no setter, so scripts can only read it.
  r.addProperty(c, QStringLiteral("property Names[Index: Integer]: string"), [](CallArgs& a) {
    self(a)->at(a.integer(0));  // range check
    return str(self(a)->name(a.integer(0)));
  });
  r.addProperty(
      c, QStringLiteral("property ValueFromIndex[Index: Integer]: string"),
      [](CallArgs& a) { return str(self(a)->valueFromIndex(a.integer(0))); },
      [](CallArgs& a, const Value& v) { self(a)->setValueFromIndex(a.integer(0), Convert::toString(v)); });
  r.addProperty(
      c, QStringLiteral("property Values[const Name: string]: string"),
      [](CallArgs& a) { return str(self(a)->value(a.string(0))); },
      [](CallArgs& a, const Value& v) { self(a)->setValue(a.string(0), Convert::toString(v)); });
  r.addProperty(
      c, QStringLiteral("property Text: string"), [](CallArgs& a) { return str(self(a)->text()); },
      [](CallArgs& a, const Value& v) { self(a)->setText(Convert::toString(v)); });
  r.addProperty(
      c, QStringLiteral("property CommaText: string"), [](CallArgs& a) { return str(self(a)->commaText()); },
      [](CallArgs& a, const Value& v) { self(a)->setCommaText(Convert::toString(v)); });
  r.addProperty(
      c, QStringLiteral("property DelimitedText: string"), [](CallArgs& a) { return str(self(a)->delimitedText()); },
      [](CallArgs& a, const Value& v) { self(a)->setDelimitedText(Convert::toString(v)); });
  // Char properties travel as the character's UTF-16 code unit: unicode() on the way out, QChar of
  // Convert::toChar on the way in.
  r.addProperty(
      c, QStringLiteral("property Delimiter: Char"),
      [](CallArgs& a) { return Value::fromChar(self(a)->delimiter.unicode()); },
      [](CallArgs& a, const Value& v) { self(a)->delimiter = QChar(Convert::toChar(v)); });
  r.addProperty(
      c, QStringLiteral("property QuoteChar: Char"),
      [](CallArgs& a) { return Value::fromChar(self(a)->quoteChar.unicode()); },
      [](CallArgs& a, const Value& v) { self(a)->quoteChar = QChar(Convert::toChar(v)); });
  r.addProperty(
      c, QStringLiteral("property NameValueSeparator: Char"),
      [](CallArgs& a) { return Value::fromChar(self(a)->nameValueSeparator.unicode()); },
      [](CallArgs& a, const Value& v) { self(a)->nameValueSeparator = QChar(Convert::toChar(v)); });
  r.addProperty(
      c, QStringLiteral("property StrictDelimiter: Boolean"),
      [](CallArgs& a) { return Value::fromBool(self(a)->strictDelimiter); },
      [](CallArgs& a, const Value& v) { self(a)->strictDelimiter = Convert::toBool(v); });
}

void registerStringList(HostRegistry& r, ClassInfo& c) {
  // The new list is made for a.targetClass() and handed back to the script as an object Value.
  r.addConstructor(c, QStringLiteral("constructor Create"),
                   [](CallArgs& a) { return Value::fromObject(new StringListObject(a.targetClass())); });
  r.addMethod(c, QStringLiteral("procedure Sort"), [](CallArgs& a) {
    self(a)->sort();
    return Value();
  });
  r.addMethod(c, QStringLiteral("function Find(const S: string; var Index: Integer): Boolean"), [](CallArgs& a) {
    // Index is written back through setVar whether or not the string was found; the Boolean result
    // tells which.
    qsizetype index = 0;
    const bool found = self(a)->find(a.string(0), index);
    a.setVar(1, Value::fromInt(index));
    return Value::fromBool(found);
  });
  r.addProperty(
      c, QStringLiteral("property Sorted: Boolean"), [](CallArgs& a) { return Value::fromBool(self(a)->isSorted()); },
      [](CallArgs& a, const Value& v) { self(a)->setSorted(Convert::toBool(v)); });
  r.addProperty(
      c, QStringLiteral("property CaseSensitive: Boolean"),
      [](CallArgs& a) { return Value::fromBool(self(a)->caseSensitive); },
      [](CallArgs& a, const Value& v) { self(a)->caseSensitive = Convert::toBool(v); });
  // TDuplicates values travel as their integer ordinal.
  r.addProperty(
      c, QStringLiteral("property Duplicates: TDuplicates"),
      [](CallArgs& a) { return Value::fromInt(int(self(a)->duplicates)); },
      [](CallArgs& a, const Value& v) {
        // Out-of-range numbers are clamped to the three TDuplicates values, e.g. 5 becomes 2
        // (dupError) and -1 becomes 0 (dupIgnore).
        self(a)->duplicates = StringListObject::Duplicates(qBound(qint64(0), Convert::toInt(v), qint64(2)));
      });
}

}  // namespace

void StdLibClasses::registerIn(HostRegistry& registry) {
  // Three names, matching the 0..2 range that the Duplicates setter clamps to.
  registry.addEnum(QStringLiteral("TDuplicates"),
                   {QStringLiteral("dupIgnore"), QStringLiteral("dupAccept"), QStringLiteral("dupError")});
  ClassInfo& strings = registry.addClass(QStringLiteral("TStrings"));
  registerStrings(registry, strings);
  // TStringList is added with TStrings as its base class name, after TStrings itself has been
  // registered.
  ClassInfo& list = registry.addClass(QStringLiteral("TStringList"), QStringLiteral("TStrings"));
  registerStringList(registry, list);
}

}  // namespace vd::script
