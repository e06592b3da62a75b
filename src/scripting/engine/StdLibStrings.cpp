/*
 * Registers the string routines: copying and searching, case and comparison, choice, splitting,
 * replacing and quoting, number and boolean conversion, Val, and file names. Positions seen by
 * scripts are 1-based and are mapped to QString's 0-based indices inside each routine;
 * out-of-range positions are clamped or answered with 0. UpperCase, LowerCase, UpCase, CompareText
 * and SameText change only ASCII letters, while AnsiUpperCase and AnsiLowerCase use QString's
 * Unicode case mapping. Numbers are parsed and printed by NumberFormatter, mostly with the
 * settings that CallArgs supplies.
 */
#include "scripting/engine/StdLibStrings.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Limits.h"
#include "scripting/engine/NumberFormatter.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/SetData.h"
#include "scripting/engine/TextFormatter.h"
#include "scripting/engine/TypeInfo.h"
#include "scripting/engine/ValueList.h"

#include <QRegularExpression>

namespace vd::script {

namespace {

Value str(const QString& s) { return Value::fromString(s); }

// Copy(S, Index, Count) with the library's clamping: Index below 1 counts from 1.
QString copyOf(const QString& s, qint64 index, qint64 count) {
  // Examples: Copy('abcdef', 0, 3) starts at 1 and gives 'abc'. Copy('abc', 3, 10) takes min(10,
  // 1) characters, giving 'c'. An Index past the end, or a Count of 0, gives ''.
  if (index < 1) index = 1;
  if (count <= 0 || index > s.size()) return QString();
  return s.mid(index - 1, qMin<qint64>(count, s.size() - index + 1));
}

// Only a to z change, by the fixed distance of 32 between the ASCII cases; accented and other
// letters stay as they are.
QString asciiUpper(QString s) {
  for (QChar& c : s) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  }
  return s;
}

QString asciiLower(QString s) {
  for (QChar& c : s) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  }
  return s;
}

// Drops every leading character with a code of 32 or less, control characters included, but no
// other Unicode spaces.
QString trimLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s.at(i).unicode() <= ' ') ++i;
  return s.mid(i);
}

QString trimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1).unicode() <= ' ') --n;
  return s.left(n);
}

// CompareStr/CompareText: the difference of the first differing characters, else of the lengths.
qint64 compareOrdinal(const QString& a, const QString& b) {
  // Returns the actual code difference, not just its sign: 'abc' against 'abd' gives -1, 'b'
  // against 'a' gives 1, and 'ab' against 'abcd' gives -2 from the lengths.
  const qsizetype n = qMin(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (a.at(i) != b.at(i)) return qint64(a.at(i).unicode()) - qint64(b.at(i).unicode());
  }
  return qint64(a.size()) - qint64(b.size());
}

// Reduces Qt's comparison results, which can be any size, to -1, 0 or 1.
qint64 sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// Both slash directions count, whatever the host platform.
bool isPathDelimiter(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// Scans from the end and returns the 0-based index of the last character found in delimiters, or
// -1. Callers add 1 to get a script position, so "not found" becomes 0.
qsizetype lastDelimiter(const QString& delimiters, const QString& s) {
  for (qsizetype i = s.size() - 1; i >= 0; --i) {
    if (delimiters.contains(s.at(i))) return i;
  }
  return -1;
}

[[noreturn]] void invalidInteger(const QString& s) {
  throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("\"%1\" is an invalid integer").arg(s));
}

[[noreturn]] void invalidFloat(const QString& s) {
  throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("\"%1\" is an invalid float").arg(s));
}

// Accepts -2147483648 to 4294967295, so unsigned 32-bit text also passes. Any value outside that
// range is treated by StrToInt and its variants as not a number.
bool toInt32(const QString& s, qint64& v) {
  return NumberFormatter::parseInt(s, v) && v >= -2147483648LL && v <= 4294967295LL;
}

// StringReplace: each match from left to right, the replacement not searched again.
QString replaced(const QString& s, const QString& oldPattern, const QString& newPattern, bool all,
                 Qt::CaseSensitivity cs) {
  // An empty pattern would match at every position, so the text is returned as it is.
  if (oldPattern.isEmpty()) return s;
  QString out;
  qsizetype from = 0;
  for (;;) {
    // The search always runs over s, never over out, so inserted text is not matched again:
    // replacing 'aa' with 'b' in 'aaa' gives 'ba'.
    const qsizetype at = s.indexOf(oldPattern, from, cs);
    if (at < 0) break;
    out += QStringView(s).mid(from, at - from) + newPattern;
    from = at + oldPattern.size();
    if (!all) break;
  }
  out += QStringView(s).mid(from);
  return out;
}

// Returns a copy of the items of an array value. Anything else, or an array without a list, gives
// an empty vector.
std::vector<Value> openArray(const Value& v) {
  const Value& a = v.deref();
  if (a.kind() == ValueKind::Array && a.list()) return a.list()->items;
  return {};
}

void registerBasics(HostRegistry& r) {
  HostFunction& copy = r.addFunction(
      QStringLiteral("function Copy(const S: Variant; Index: Integer = 1; Count: Integer = MaxInt): Variant"),
      [](CallArgs& a) {
        const Value& v = a[0].deref();
        // Arrays take the slice branch; every other value is converted to text and copied by
        // character.
        if (v.kind() == ValueKind::Array) {
          const ValueList* src = v.list();
          const qint64 size = src ? qint64(src->items.size()) : 0;
          // Both bounds are clamped into the array, with from used as a 0-based index, so an
          // out-of-range slice shrinks to the elements that exist instead of failing.
          const qint64 from = qBound(qint64(0), qint64(a.integer(1)), qint64(size));
          const qint64 count = qBound(qint64(0), qint64(a.integer(2)), qint64(size - from));
          auto* list = new ValueList(qsizetype(count), false);
          Value result = Value::fromList(ValueKind::Array, list);
          // Each element passes through Convert::unshared before it goes into the new list.
          for (qint64 i = 0; i < count; ++i) list->items[size_t(i)] = Convert::unshared(src->items[size_t(from + i)]);
          return result;
        }
        return str(copyOf(Convert::toString(v), a.integer(1), a.integer(2)));
      });
  // addFunction returns the HostFunction by reference, which is what lets this flag be set after
  // registration.
  copy.resultLikeFirstArgument = true;
  r.addFunction(QStringLiteral("function Pos(const SubStr, S: string): Integer"), [](CallArgs& a) {
    const QString sub = a.string(0);
    // An empty SubStr gives 0. Otherwise indexOf's -1 for "not found" becomes 0, and a match at
    // index 2 becomes 3.
    return Value::fromInt(sub.isEmpty() ? 0 : a.string(1).indexOf(sub) + 1);
  });
  r.addFunction(QStringLiteral("function AnsiPos(const SubStr, S: string): Integer"), [](CallArgs& a) {
    const QString sub = a.string(0);
    return Value::fromInt(sub.isEmpty() ? 0 : a.string(1).indexOf(sub) + 1);
  });
  r.addFunction(QStringLiteral("function PosEx(const SubStr, S: string; Offset: Integer = 1): Integer"),
                [](CallArgs& a) {
                  const QString sub = a.string(0);
                  const qint64 offset = a.integer(2);
                  // An Offset below 1 returns 0 directly. An Offset past the end leaves indexOf at
                  // -1, which also gives 0.
                  if (sub.isEmpty() || offset < 1) return Value::fromInt(0);
                  return Value::fromInt(a.string(1).indexOf(sub, offset - 1) + 1);
                });
  r.addFunction(QStringLiteral("procedure Delete(var S: string; Index, Count: Integer)"), [](CallArgs& a) {
    QString s = a.string(0);
    const qint64 index = a.integer(1);
    const qint64 count = a.integer(2);
    // An Index outside 1..Length, or a Count of 0 or less, leaves the text as it was, though it is
    // still written back. Delete('abcdef', 2, 10) leaves 'a'.
    if (index >= 1 && index <= s.size() && count > 0) s.remove(index - 1, qMin<qint64>(count, s.size() - index + 1));
    a.setVar(0, str(s));
    return Value();
  });
  r.addFunction(QStringLiteral("procedure Insert(const Source: string; var S: string; Index: Integer)"),
                [](CallArgs& a) {
                  QString s = a.string(1);
                  // Index is clamped to 1..Length+1, so 0 inserts at the front and 99 appends:
                  // Insert('X', 'abc', 99) gives 'abcX'.
                  const qint64 index = qBound(qint64(1), qint64(a.integer(2)), qint64(s.size() + 1));
                  s.insert(index - 1, a.string(0));
                  a.setVar(1, str(s));
                  return Value();
                });
  r.addFunction(QStringLiteral("function Concat(const S1, S2: string; const S3: string = ''; const S4: string = ''; "
                               "const S5: string = ''; const S6: string = ''): string"),
                [](CallArgs& a) {
                  QString s;
                  // Joins every argument that CallArgs counts. Defaults that were not filled are
                  // empty strings and add nothing.
                  for (int i = 0; i < a.count(); ++i) s += a.string(i);
                  return str(s);
                });
  r.addFunction(QStringLiteral("function StringOfChar(Ch: Char; Count: Integer): string"), [](CallArgs& a) {
    const qint64 n = qMax<qint64>(0, a.integer(1));
    // The requested length is checked against the text limit before the string is allocated.
    Limits::checkText(n);
    return str(QString(n, QChar(a[0].asChar())));
  });
  r.addFunction(QStringLiteral("function DupeString(const AText: string; ACount: Integer): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    const qint64 n = qMax<qint64>(0, a.integer(1));
    // The check counts an empty text as one character per copy, so a huge ACount fails even when
    // the result would be empty. Repeating 'ab' three times checks 6.
    Limits::checkText(n * qMax<qint64>(1, s.size()));
    return str(s.repeated(n));
  });
  // A negative count is raised to 0, which gives ''; RightStr does the same.
  r.addFunction(QStringLiteral("function LeftStr(const AText: string; ACount: Integer): string"),
                [](CallArgs& a) { return str(a.string(0).left(qMax<qint64>(0, a.integer(1)))); });
  r.addFunction(QStringLiteral("function RightStr(const AText: string; ACount: Integer): string"),
                [](CallArgs& a) { return str(a.string(0).right(qMax<qint64>(0, a.integer(1)))); });
  r.addFunction(QStringLiteral("function MidStr(const AText: string; AStart, ACount: Integer): string"),
                [](CallArgs& a) { return str(copyOf(a.string(0), a.integer(1), a.integer(2))); });
  r.addFunction(QStringLiteral("function ReverseString(const AText: string): string"), [](CallArgs& a) {
    QString s = a.string(0);
    std::reverse(s.begin(), s.end());
    return str(s);
  });
  // lastDelimiter's -1 for "none" becomes 0, and a hit at index i becomes i+1.
  r.addFunction(QStringLiteral("function LastDelimiter(const Delimiters, S: string): Integer"),
                [](CallArgs& a) { return Value::fromInt(lastDelimiter(a.string(0), a.string(1)) + 1); });
}

void registerCase(HostRegistry& r) {
  r.addFunction(QStringLiteral("function UpperCase(const S: string): string"),
                [](CallArgs& a) { return str(asciiUpper(a.string(0))); });
  r.addFunction(QStringLiteral("function LowerCase(const S: string): string"),
                [](CallArgs& a) { return str(asciiLower(a.string(0))); });
  r.addFunction(QStringLiteral("function AnsiUpperCase(const S: string): string"),
                [](CallArgs& a) { return str(a.string(0).toUpper()); });
  r.addFunction(QStringLiteral("function AnsiLowerCase(const S: string): string"),
                [](CallArgs& a) { return str(a.string(0).toLower()); });
  r.addFunction(QStringLiteral("function UpCase(C: Char): Char"), [](CallArgs& a) {
    const char16_t c = a[0].asChar();
    // Only a to z are raised; any other Char passes through unchanged.
    return Value::fromChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
  });
  r.addFunction(QStringLiteral("function Trim(const S: string): string"),
                [](CallArgs& a) { return str(trimRight(trimLeft(a.string(0)))); });
  r.addFunction(QStringLiteral("function TrimLeft(const S: string): string"),
                [](CallArgs& a) { return str(trimLeft(a.string(0))); });
  r.addFunction(QStringLiteral("function TrimRight(const S: string): string"),
                [](CallArgs& a) { return str(trimRight(a.string(0))); });
  r.addFunction(QStringLiteral("function CompareStr(const S1, S2: string): Integer"),
                [](CallArgs& a) { return Value::fromInt(compareOrdinal(a.string(0), a.string(1))); });
  r.addFunction(QStringLiteral("function CompareText(const S1, S2: string): Integer"), [](CallArgs& a) {
    // Both sides are upper-cased in ASCII first, so CompareText('abc', 'ABD') is 'C' minus 'D',
    // which is -1.
    return Value::fromInt(compareOrdinal(asciiUpper(a.string(0)), asciiUpper(a.string(1))));
  });
  r.addFunction(QStringLiteral("function SameStr(const S1, S2: string): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a.string(0) == a.string(1)); });
  r.addFunction(QStringLiteral("function SameText(const S1, S2: string): Boolean"),
                [](CallArgs& a) { return Value::fromBool(asciiUpper(a.string(0)) == asciiUpper(a.string(1))); });
  r.addFunction(QStringLiteral("function AnsiCompareStr(const S1, S2: string): Integer"), [](CallArgs& a) {
    // QString's locale-aware order can differ from code order; only the sign of its result is
    // kept.
    return Value::fromInt(sign(QString::localeAwareCompare(a.string(0), a.string(1))));
  });
  r.addFunction(QStringLiteral("function AnsiCompareText(const S1, S2: string): Integer"), [](CallArgs& a) {
    return Value::fromInt(sign(QString::compare(a.string(0), a.string(1), Qt::CaseInsensitive)));
  });
  r.addFunction(QStringLiteral("function AnsiSameText(const S1, S2: string): Boolean"), [](CallArgs& a) {
    return Value::fromBool(QString::compare(a.string(0), a.string(1), Qt::CaseInsensitive) == 0);
  });
  r.addFunction(QStringLiteral("function AnsiSameStr(const S1, S2: string): Boolean"),
                [](CallArgs& a) { return Value::fromBool(a.string(0) == a.string(1)); });
  // Each kind encodes two choices. Kinds 0 and 1 mean contains, 2 and 3 mean starts, and 4 and 5
  // mean ends. An odd kind ignores case. Each Ansi name shares the kind of its plain name.
  const std::pair<const char*, int> tests[] = {
      {"ContainsStr", 0}, {"ContainsText", 1}, {"AnsiContainsStr", 0}, {"AnsiContainsText", 1},
      {"StartsStr", 2},   {"StartsText", 3},   {"AnsiStartsStr", 2},   {"AnsiStartsText", 3},
      {"EndsStr", 4},     {"EndsText", 5},     {"AnsiEndsStr", 4},     {"AnsiEndsText", 5},
  };
  for (const auto& [name, kind] : tests) {
    // StartsStr(ASubText, AText) but ContainsStr(AText, ASubText), as the library declares them
    const bool contains = kind < 2;
    const QString declaration =
        contains ? QStringLiteral("function %1(const AText, ASubText: string): Boolean").arg(QLatin1String(name))
                 : QStringLiteral("function %1(const ASubText, AText: string): Boolean").arg(QLatin1String(name));
    // Copied into k so that the lambda can capture it by value.
    const int k = kind;
    r.addFunction(declaration, [k](CallArgs& a) {
      const Qt::CaseSensitivity cs = k % 2 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      // an empty ASubText is not contained (its Pos is 0) but starts and ends every text
      if (k < 2) return Value::fromBool(!a.string(1).isEmpty() && a.string(0).contains(a.string(1), cs));
      // For the starts and ends forms, argument 0 is ASubText and argument 1 is AText, the reverse
      // of the contains forms.
      if (k < 4) return Value::fromBool(a.string(1).startsWith(a.string(0), cs));
      return Value::fromBool(a.string(1).endsWith(a.string(0), cs));
    });
  }
  // AnsiIndexStr and AnsiIndexText: the position of the first equal item, -1 when none; the
  // Match forms whether there is one
  const std::pair<const char*, int> lookups[] = {
      {"AnsiIndexStr", 0}, {"AnsiIndexText", 1}, {"AnsiMatchStr", 2}, {"AnsiMatchText", 3}};
  for (const auto& [name, kind] : lookups) {
    const int k = kind;
    const QString result = k < 2 ? QStringLiteral("Integer") : QStringLiteral("Boolean");
    r.addFunction(QStringLiteral("function %1(const AText: string; const AValues: array of string): %2")
                      .arg(QLatin1String(name), result),
                  [k](CallArgs& a) {
                    const QString text = a.string(0);
                    const Qt::CaseSensitivity cs = k % 2 ? Qt::CaseInsensitive : Qt::CaseSensitive;
                    // Items are compared as text after Convert::toString, so items that are not
                    // strings still take part.
                    const std::vector<Value> values = openArray(a[1]);
                    qint64 found = -1;
                    for (size_t i = 0; i < values.size() && found < 0; ++i) {
                      // The loop stops at the first match, so when an item appears twice, the
                      // lower 0-based index wins.
                      if (QString::compare(Convert::toString(values[i]), text, cs) == 0) found = qint64(i);
                    }
                    // The Index forms return that 0-based index, or -1; the Match forms report
                    // whether a match was found.
                    return k < 2 ? Value::fromInt(found) : Value::fromBool(found >= 0);
                  });
  }
}

// IfThen of StrUtils (strings) and of Math (numbers) in one: without AFalse
// the result is the empty value of ATrue's kind.
void registerChoice(HostRegistry& r) {
  // Examples: IfThen(False, 5) is 0, IfThen(False, 2.5) is 0.0, and IfThen(False, 'x') is ''. Any
  // ATrue that is neither text nor real falls through to integer 0.
  r.addFunction(
      QStringLiteral("function IfThen(AValue: Boolean; const ATrue: Variant; const AFalse: Variant = Unassigned): "
                     "Variant"),
      [](CallArgs& a) {
        if (a[0].asBool()) return a[1].deref();
        const Value& otherwise = a[2].deref();
        if (!otherwise.isEmpty()) return otherwise;
        const Value& like = a[1].deref();
        if (like.isText()) return str(QString());
        if (like.isDouble()) return Value::fromDouble(0);
        return Value::fromInt(0);
      });
}

// SplitString: the parts between any of the delimiter characters, empty
// parts included; an empty text is one empty part.
void registerSplit(HostRegistry& r) {
  // The array type and its alias are added before the declaration below names TStringDynArray.
  r.addArrayType(QStringLiteral("TStringDynArray"), QStringLiteral("string"));
  r.addTypeAlias(QStringLiteral("TStringArray"), QStringLiteral("TStringDynArray"));
  r.addFunction(QStringLiteral("function SplitString(const S, Delimiters: string): TStringDynArray"), [](CallArgs& a) {
    const QString s = a.string(0);
    const QString delimiters = a.string(1);
    QStringList parts;
    qsizetype from = 0;
    // Every delimiter closes a part, even right after another one: 'a,,b' with ',' gives 'a', ''
    // and 'b', and 'a,' gives 'a' and ''.
    for (qsizetype i = 0; i < s.size(); ++i) {
      if (delimiters.contains(s.at(i))) {
        parts << s.mid(from, i - from);
        from = i + 1;
      }
    }
    // The remainder after the last delimiter is always added, which is what makes an empty text
    // one empty part.
    parts << s.mid(from);
    auto* list = new ValueList(parts.size(), false);
    Value result = Value::fromList(ValueKind::Array, list);
    for (qsizetype i = 0; i < parts.size(); ++i) list->items[size_t(i)] = str(parts.at(i));
    return result;
  });
}

void registerReplace(HostRegistry& r) {
  // The enum ordinals, 0 for rfReplaceAll and 1 for rfIgnoreCase, are the set members tested
  // below. The set type is added after the enum it is built on.
  r.addEnum(QStringLiteral("TReplaceFlag"), {QStringLiteral("rfReplaceAll"), QStringLiteral("rfIgnoreCase")});
  r.addSetType(QStringLiteral("TReplaceFlags"), QStringLiteral("TReplaceFlag"));
  r.addFunction(
      QStringLiteral("function StringReplace(const S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string"),
      [](CallArgs& a) {
        const QString s = a.string(0);
        const QString oldPattern = a.string(1);
        const QString newPattern = a.string(2);
        // A value without set data counts as an empty set, meaning first match only and
        // case-sensitive.
        const SetData* flags = a[3].deref().setData();
        const bool all = flags && flags->contains(0);
        const Qt::CaseSensitivity cs = flags && flags->contains(1) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return str(replaced(s, oldPattern, newPattern, all, cs));
      });
  r.addFunction(
      QStringLiteral("function AnsiReplaceStr(const AText, AFromText, AToText: string): string"),
      [](CallArgs& a) { return str(replaced(a.string(0), a.string(1), a.string(2), true, Qt::CaseSensitive)); });
  r.addFunction(
      QStringLiteral("function AnsiReplaceText(const AText, AFromText, AToText: string): string"),
      [](CallArgs& a) { return str(replaced(a.string(0), a.string(1), a.string(2), true, Qt::CaseInsensitive)); });
  r.addFunction(QStringLiteral("function QuotedStr(const S: string): string"), [](CallArgs& a) {
    QString s = a.string(0);
    // Every single quote is doubled before the text is wrapped: it's becomes 'it''s'.
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return str(QLatin1Char('\'') + s + QLatin1Char('\''));
  });
  r.addFunction(QStringLiteral("function AnsiQuotedStr(const S: string; Quote: Char): string"), [](CallArgs& a) {
    const QChar q(a[1].asChar());
    QString s = a.string(0);
    // Works like QuotedStr, with the quote character the caller passes.
    s.replace(q, QString(2, q));
    return str(q + s + q);
  });
  r.addFunction(QStringLiteral("function AnsiDequotedStr(const S: string; AQuote: Char): string"), [](CallArgs& a) {
    const QChar q(a[1].asChar());
    const QString s = a.string(0);
    // Text shorter than two characters, or not enclosed by the quote at both ends, comes back
    // unchanged.
    if (s.size() < 2 || s.front() != q || s.back() != q) return str(s);
    QString inner = s.mid(1, s.size() - 2);
    // Doubled quotes inside collapse to one: with ' as the quote, the text 'a''b' yields a'b. A
    // single quote inside is kept.
    inner.replace(QString(2, q), QString(q));
    return str(inner);
  });
}

void registerConversions(HostRegistry& r) {
  r.addFunction(QStringLiteral("function IntToStr(Value: Int64): string"),
                [](CallArgs& a) { return str(QString::number(a[0].asInt())); });
  r.addFunction(QStringLiteral("function IntToHex(Value: Int64; Digits: Integer = 1): string"), [](CallArgs& a) {
    const qint64 v = a[0].asInt();
    // Values that fit in 32 signed bits are printed as their 32-bit pattern, so -1 gives FFFFFFFF
    // rather than sixteen F's.
    const bool small = v >= -2147483648LL && v <= 2147483647LL;
    QString s = QString::number(small ? quint64(quint32(v)) : quint64(v), 16).toUpper();
    // Digits is capped at 64 and only adds padding; a smaller request never truncates, so
    // IntToHex(255, 1) is FF.
    const qint64 digits = qMin<qint64>(a.integer(1), 64);
    if (s.size() < digits) s.prepend(QString(digits - s.size(), QLatin1Char('0')));
    return str(s);
  });
  r.addFunction(QStringLiteral("function StrToInt(const S: string): Integer"), [](CallArgs& a) {
    const QString s = a.string(0);
    qint64 v = 0;
    if (!toInt32(s, v)) invalidInteger(s);
    return Value::fromInt(v);
  });
  r.addFunction(QStringLiteral("function StrToIntDef(const S: string; Default: Integer): Integer"), [](CallArgs& a) {
    qint64 v = 0;
    // If the text fails toInt32, the Default argument comes back as it was passed.
    return toInt32(a.string(0), v) ? Value::fromInt(v) : a[1];
  });
  // the out value is 0 when the text is not a number
  r.addFunction(QStringLiteral("function TryStrToInt(const S: string; out Value: Integer): Boolean"), [](CallArgs& a) {
    qint64 v = 0;
    const bool ok = toInt32(a.string(0), v);
    a.setVar(1, Value::fromInt(ok ? v : 0));
    return Value::fromBool(ok);
  });
  r.addFunction(QStringLiteral("function StrToInt64(const S: string): Int64"), [](CallArgs& a) {
    const QString s = a.string(0);
    qint64 v = 0;
    // Unlike StrToInt, this returns any value NumberFormatter::parseInt accepts, without the
    // 32-bit range check.
    if (!NumberFormatter::parseInt(s, v)) invalidInteger(s);
    return Value::fromInt(v);
  });
  r.addFunction(QStringLiteral("function StrToInt64Def(const S: string; Default: Int64): Int64"), [](CallArgs& a) {
    qint64 v = 0;
    return NumberFormatter::parseInt(a.string(0), v) ? Value::fromInt(v) : a[1];
  });
  r.addFunction(QStringLiteral("function StrToFloat(const S: string): Double"), [](CallArgs& a) {
    const QString s = a.string(0);
    double v = 0;
    if (!NumberFormatter::parseFloat(s, v, a.formats())) invalidFloat(s);
    return Value::fromDouble(v);
  });
  r.addFunction(QStringLiteral("function StrToFloatDef(const S: string; Default: Double): Double"), [](CallArgs& a) {
    double v = 0;
    return NumberFormatter::parseFloat(a.string(0), v, a.formats()) ? Value::fromDouble(v) : a[1];
  });
  // the out value is 0 when the text is not a number
  r.addFunction(QStringLiteral("function TryStrToFloat(const S: string; out Value: Double): Boolean"), [](CallArgs& a) {
    double v = 0;
    const bool ok = NumberFormatter::parseFloat(a.string(0), v, a.formats());
    a.setVar(1, Value::fromDouble(ok ? v : 0.0));
    return Value::fromBool(ok);
  });
  // Currency is handled as a double here, parsed the same way as StrToFloat.
  r.addFunction(QStringLiteral("function StrToCurr(const S: string): Currency"), [](CallArgs& a) {
    const QString s = a.string(0);
    double v = 0;
    if (!NumberFormatter::parseFloat(s, v, a.formats())) invalidFloat(s);
    return Value::fromDouble(v);
  });
  r.addFunction(QStringLiteral("function FloatToStr(Value: Double): string"),
                [](CallArgs& a) { return str(NumberFormatter::floatToStr(a[0].asDouble(), a.formats())); });
  r.addFunction(QStringLiteral("function CurrToStr(Value: Currency): string"),
                [](CallArgs& a) { return str(NumberFormatter::floatToStr(a[0].asDouble(), a.formats())); });
  r.addFunction(QStringLiteral("function FormatFloat(const Format: string; Value: Double): string"), [](CallArgs& a) {
    return str(NumberFormatter::formatFloat(a.string(0), a[1].asDouble(), a.formats()));
  });
  r.addFunction(QStringLiteral("function FormatCurr(const Format: string; Value: Currency): string"), [](CallArgs& a) {
    return str(NumberFormatter::formatFloat(a.string(0), a[1].asDouble(), a.formats()));
  });
  r.addFunction(QStringLiteral("function Format(const Fmt: string; const Args: array of const): string"),
                [](CallArgs& a) { return str(TextFormatter::format(a.string(0), openArray(a[1]), a.formats())); });
  r.addEnum(QStringLiteral("TFloatFormat"),
            {QStringLiteral("ffGeneral"), QStringLiteral("ffExponent"), QStringLiteral("ffFixed"),
             QStringLiteral("ffNumber"), QStringLiteral("ffCurrency")});
  r.addFunction(
      QStringLiteral("function FloatToStrF(Value: Double; Format: TFloatFormat; Precision, Digits: Integer): string"),
      [](CallArgs& a) {
        const double v = a[0].asDouble();
        const int precision = int(a.integer(2));
        const int digits = int(a.integer(3));
        const FormatSettings& fs = a.formats();
        // Switches on the TFloatFormat ordinal: 1 exponent, 2 fixed, 3 number with thousand
        // separators, 4 currency, and 0 or any other value general.
        switch (a.integer(1)) {
          // Precision is held to 1..18 and passed on as one less; the exponent digits are held to
          // 1..4.
          case 1: return str(NumberFormatter::scientific(v, qBound(1, precision, 18) - 1, qBound(1, digits, 4), fs));
          case 2: return str(NumberFormatter::fixed(v, digits, false, fs));
          case 3: return str(NumberFormatter::fixed(v, digits, true, fs));
          case 4:
            // The minus sign goes before the currency string, and the magnitude is formatted as a
            // number with thousand separators.
            return str((v < 0 ? QStringLiteral("-") : QString()) + fs.currencyString +
                       NumberFormatter::fixed(std::abs(v), digits, true, fs));
          default: return str(TextFormatter::general(v, precision, fs));
        }
      });
  r.addFunction(QStringLiteral("function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): string"),
                [](CallArgs& a) {
                  const bool b = a[0].asBool();
                  if (a[1].asBool()) return str(b ? QStringLiteral("True") : QStringLiteral("False"));
                  // Without UseBoolStrs the numeric forms are returned, with True as -1.
                  return str(b ? QStringLiteral("-1") : QStringLiteral("0"));
                });
  r.addFunction(QStringLiteral("function StrToBool(const S: string): Boolean"), [](CallArgs& a) {
    // Surrounding whitespace is trimmed, True and False match in any case, and any number is
    // accepted: '0' is False and '2' is True.
    const QString s = a.string(0).trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return Value::fromBool(true);
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return Value::fromBool(false);
    double d = 0;
    // This parseFloat call passes no FormatSettings.
    if (NumberFormatter::parseFloat(s, d)) return Value::fromBool(d != 0);
    throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("\"%1\" is not a valid boolean.").arg(s));
  });
}

// Val(S, V, Code): Code is 0 on success, else the position of the first character not read.
void registerVal(HostRegistry& r) {
  r.addFunction(QStringLiteral("procedure Val(const S: string; var V: Variant; var Code: Integer)"), [](CallArgs& a) {
    const QString s = a.string(0);
    const TypeInfo* target = a.varType(1);
    // The declared type of the var parameter chooses the grammar. Integer and enum targets read
    // decimal digits, or hex digits after $. Any other target reads a real with '.' and an
    // optional exponent.
    const bool integer = target && (target->kind == TypeKind::Integer || target->kind == TypeKind::Enum);
    static const QRegularExpression intPattern(QStringLiteral("^\\s*[+-]?(\\$[0-9A-Fa-f]+|[0-9]+)"));
    static const QRegularExpression realPattern(
        QStringLiteral("^\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch m = (integer ? intPattern : realPattern).match(s);
    // read is the number of characters the pattern consumed from the start, leading spaces
    // included.
    const qsizetype read = m.hasMatch() ? m.capturedLength(0) : 0;
    // Anything short of the whole text fails, and V is not touched: '12x' reads 2 and sets Code 3,
    // and '' sets Code 1. Trailing spaces also count as unread.
    if (read == 0 || read < s.size()) {
      a.setVar(2, Value::fromInt(read + 1));
      return Value();
    }
    if (integer) {
      qint64 v = 0;
      // The text has already matched the whole pattern, so the result of the parse is not checked.
      NumberFormatter::parseInt(s, v);
      a.setVar(1, Value::fromInt(v));
    } else {
      double v = 0;
      NumberFormatter::parseFloat(s, v);
      a.setVar(1, Value::fromDouble(v));
    }
    a.setVar(2, Value::fromInt(0));
    return Value();
  });
}

void registerFileNames(HostRegistry& r) {
  // stored scripts come from Windows: both separators count
  r.addFunction(QStringLiteral("function ExtractFileName(const FileName: string): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    // Returns everything after the last '/', '\' or ':': 'C:\dir\a.txt' gives 'a.txt'. With no
    // delimiter, lastDelimiter's -1 makes the result the whole text.
    return str(s.mid(lastDelimiter(QStringLiteral("/\\:"), s) + 1));
  });
  r.addFunction(QStringLiteral("function ExtractFilePath(const FileName: string): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    // Keeps the trailing delimiter: 'C:\dir\a.txt' gives 'C:\dir\', and a name with no delimiter
    // gives ''.
    return str(s.left(lastDelimiter(QStringLiteral("/\\:"), s) + 1));
  });
  r.addFunction(QStringLiteral("function ExtractFileDir(const FileName: string): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    qsizetype i = lastDelimiter(QStringLiteral("/\\:"), s);
    // A trailing slash is dropped unless it is the first character, so '/a' gives '/' and 'dir/a'
    // gives 'dir'. A ':' is kept, so 'C:a' gives 'C:'.
    if (i > 0 && isPathDelimiter(s.at(i))) return str(s.left(i));
    return str(s.left(i + 1));
  });
  r.addFunction(QStringLiteral("function ExtractFileExt(const FileName: string): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    // '.' is searched together with the separators, so a dot in a folder name does not count:
    // 'a.b/c' has no extension, and 'c.tar.gz' gives '.gz'.
    const qsizetype i = lastDelimiter(QStringLiteral("./\\:"), s);
    return str(i >= 0 && s.at(i) == QLatin1Char('.') ? s.mid(i) : QString());
  });
  r.addFunction(QStringLiteral("function ChangeFileExt(const FileName, Extension: string): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    qsizetype i = lastDelimiter(QStringLiteral("./\\:"), s);
    // Without an extension the new one is appended, so ChangeFileExt('a', '.md') gives 'a.md', and
    // 'a.txt' also gives 'a.md'.
    if (i < 0 || s.at(i) != QLatin1Char('.')) i = s.size();
    return str(s.left(i) + a.string(1));
  });
  r.addFunction(QStringLiteral("function IncludeTrailingPathDelimiter(const S: string): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    // An empty string, or one that ends in neither slash, gains '/', even when its other
    // separators are backslashes.
    return str(!s.isEmpty() && isPathDelimiter(s.back()) ? s : s + QLatin1Char('/'));
  });
  r.addFunction(QStringLiteral("function IncludeTrailingBackslash(const S: string): string"), [](CallArgs& a) {
    const QString s = a.string(0);
    return str(!s.isEmpty() && isPathDelimiter(s.back()) ? s : s + QLatin1Char('/'));
  });
  r.addFunction(QStringLiteral("function ExcludeTrailingPathDelimiter(const S: string): string"), [](CallArgs& a) {
    QString s = a.string(0);
    // Only one trailing separator is removed: 'a//' becomes 'a/'.
    if (!s.isEmpty() && isPathDelimiter(s.back())) s.chop(1);
    return str(s);
  });
}

}  // namespace

void StdLibStrings::registerIn(HostRegistry& registry) {
  registerBasics(registry);
  registerCase(registry);
  registerChoice(registry);
  registerSplit(registry);
  registerReplace(registry);
  registerConversions(registry);
  registerVal(registry);
  registerFileNames(registry);
}

}  // namespace vd::script
