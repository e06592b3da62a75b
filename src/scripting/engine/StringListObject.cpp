/*
 * Implements the string list. Every edit goes through items_ and then changed(), which calls
 * onChange when one is set. bytes_ tracks what this list has charged to the MemoryMeter: adding()
 * charges one new line, removals release one line's share, and recount() recomputes the total
 * after a bulk rebuild and settles the difference. The destructor releases whatever is left. While
 * sorted_ is set, add() places lines with find(), insert() is refused, and assign, setText and
 * setDelimited sort again; compare() applies caseSensitive to searches, sorting and name lookups
 * alike.
 */
#include "scripting/engine/StringListObject.h"

#include "scripting/engine/MemoryMeter.h"
#include "scripting/engine/ScriptException.h"

#include <algorithm>

namespace vd::script {

namespace {

// A line's charge is the QString object itself plus its text, as MemoryMeter::textBytes counts it.
qint64 lineBytes(const QString& line) { return qint64(sizeof(QString)) + MemoryMeter::textBytes(line); }

}  // namespace

StringListObject::~StringListObject() { MemoryMeter::remove(bytes_); }

void StringListObject::adding(const QString& line) {
  const qint64 bytes = lineBytes(line);
  // The meter is asked before it is charged, and each caller calls adding() before it touches
  // items_.
  MemoryMeter::require(bytes);
  MemoryMeter::add(bytes);
  bytes_ += bytes;
}

// Sums every line and moves the meter by the difference, so this works whether the list grew,
// shrank or was emptied; after clear() the difference is -bytes_ and bytes_ ends at 0.
void StringListObject::recount() {
  qint64 bytes = 0;
  for (const QString& line : std::as_const(items_)) bytes += lineBytes(line);
  MemoryMeter::add(bytes - bytes_);
  bytes_ = bytes;
}

// limit is exclusive; insert passes size()+1 so that index == size() appends. Out of range raises
// EStringListError naming the index.
void StringListObject::checkIndex(qsizetype index, qsizetype limit) const {
  if (index < 0 || index >= limit)
    throw ScriptException(QStringLiteral("EStringListError"),
                          QStringLiteral("List index (%1) out of bounds").arg(index));
}

void StringListObject::changed() {
  if (onChange) onChange();
}

int StringListObject::compare(const QString& a, const QString& b) const {
  return QString::compare(a, b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString StringListObject::at(qsizetype index) const {
  checkIndex(index, items_.size());
  return items_.at(index);
}

void StringListObject::set(qsizetype index, const QString& s) {
  checkIndex(index, items_.size());
  // The new text is charged before the old line's share is released, so for a moment both are
  // counted.
  adding(s);
  const qint64 old = lineBytes(items_.at(index));
  MemoryMeter::remove(old);
  bytes_ -= old;
  items_[index] = s;
  changed();
}

qsizetype StringListObject::add(const QString& s) {
  // Unsorted lists just append; sorted ones insert at the position find() reports.
  if (!sorted_) {
    adding(s);
    items_.append(s);
    changed();
    return items_.size() - 1;
  }
  qsizetype index = 0;
  if (find(s, index)) {
    // With Ignore, the index of the equal item already present comes back and nothing is added;
    // with Accept, the new line goes in at the first of the equal ones.
    if (duplicates == Duplicates::Ignore) return index;
    if (duplicates == Duplicates::Error)
      throw ScriptException(QStringLiteral("EStringListError"),
                            QStringLiteral("String list does not allow duplicates"));
  }
  adding(s);
  items_.insert(index, s);
  changed();
  return index;
}

void StringListObject::insert(qsizetype index, const QString& s) {
  // Inserting at a chosen index could break the order of a sorted list, so it is refused.
  if (sorted_)
    throw ScriptException(QStringLiteral("EStringListError"), QStringLiteral("Operation not allowed on sorted list"));
  checkIndex(index, items_.size() + 1);
  adding(s);
  items_.insert(index, s);
  changed();
}

void StringListObject::remove(qsizetype index) {
  checkIndex(index, items_.size());
  const qint64 old = lineBytes(items_.at(index));
  MemoryMeter::remove(old);
  bytes_ -= old;
  items_.removeAt(index);
  changed();
}

void StringListObject::clear() {
  items_.clear();
  // clear() empties items_ without meter calls; recount() then releases the whole charge.
  recount();
  changed();
}

void StringListObject::exchange(qsizetype a, qsizetype b) {
  checkIndex(a, items_.size());
  checkIndex(b, items_.size());
  items_.swapItemsAt(a, b);
  changed();
}

void StringListObject::move(qsizetype from, qsizetype to) {
  checkIndex(from, items_.size());
  // Both indices must name existing items; to is the moved line's final position.
  checkIndex(to, items_.size());
  items_.move(from, to);
  changed();
}

void StringListObject::assign(const QStringList& items) {
  items_ = items;
  recount();
  // A sorted list sorts what it was given.
  if (sorted_) sort();
  changed();
}

qsizetype StringListObject::indexOf(const QString& s) const {
  // Sorted lists use the binary search; otherwise a linear scan with compare(), so "ABC" finds
  // "abc" when caseSensitive is false.
  if (sorted_) {
    qsizetype index = 0;
    return find(s, index) ? index : -1;
  }
  for (qsizetype i = 0; i < items_.size(); ++i) {
    if (compare(items_.at(i), s) == 0) return i;
  }
  return -1;
}

QString StringListObject::name(qsizetype index) const {
  const QString& s = items_.at(index);
  // Only the first separator counts, so "a=b=c" has the name "a"; a line without one has an empty
  // name.
  const qsizetype sep = s.indexOf(nameValueSeparator);
  return sep < 0 ? QString() : s.left(sep);
}

qsizetype StringListObject::indexOfName(const QString& wanted) const {
  for (qsizetype i = 0; i < items_.size(); ++i) {
    const qsizetype sep = items_.at(i).indexOf(nameValueSeparator);
    if (sep >= 0 && compare(items_.at(i).left(sep), wanted) == 0) return i;
  }
  return -1;
}

QString StringListObject::valueFromIndex(qsizetype index) const {
  checkIndex(index, items_.size());
  const QString& s = items_.at(index);
  const qsizetype sep = s.indexOf(nameValueSeparator);
  // The value is everything after the first separator: "a=b=c" gives "b=c".
  return sep < 0 ? QString() : s.mid(sep + 1);
}

void StringListObject::setValueFromIndex(qsizetype index, const QString& value) {
  // A line without a separator has an empty name, so "abc" given the value "x" becomes "=x".
  checkIndex(index, items_.size());
  set(index, name(index) + nameValueSeparator + value);
}

QString StringListObject::value(const QString& wanted) const {
  const qsizetype i = indexOfName(wanted);
  return i < 0 ? QString() : valueFromIndex(i);
}

void StringListObject::setValue(const QString& entry, const QString& value) {
  const qsizetype i = indexOfName(entry);
  // An empty value removes the entry. A missing name appends name=value through add(), so the
  // sorting and duplicate rules apply; an existing one is rewritten in place through set().
  if (value.isEmpty()) {
    if (i >= 0) remove(i);
    return;
  }
  if (i < 0)
    add(entry + nameValueSeparator + value);
  else
    set(i, entry + nameValueSeparator + value);
}

QString StringListObject::text() const {
  QString out;
  // Every line, the last included, is followed by lineBreak: [a, b] gives "a\nb\n" and an empty
  // list gives "".
  for (const QString& s : items_) out += s + lineBreak;
  return out;
}

void StringListObject::setText(const QString& text) {
  items_.clear();
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    // Breaks at LF, CR or a CR LF pair, and a pair counts as one break: "a\r\nb" gives two lines,
    // "a\n" one, "\n" one empty line, and "" none.
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      items_.append(text.mid(start, i - start));
      if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
      start = i + 1;
    }
  }
  // Text after the last break becomes the final line.
  if (start < n) items_.append(text.mid(start));
  recount();
  if (sorted_) sort();
  changed();
}

QString StringListObject::delimited(QChar delimiterChar, QChar quote, bool strict) const {
  // A single empty line is written as two quote characters, so reading it back gives one empty
  // line again; an empty list gives an empty string.
  if (items_.size() == 1 && items_.first().isEmpty()) return QString(2, quote);
  QStringList parts;
  for (const QString& s : items_) {
    bool needsQuotes = false;
    for (QChar c : s) {
      // A line is quoted when it holds the quote or the delimiter, or, when not strict, any
      // character up to space. Inner quotes are doubled: a"b becomes "a""b".
      if (c == quote || c == delimiterChar || (!strict && c.unicode() <= ' ')) {
        needsQuotes = true;
        break;
      }
    }
    if (needsQuotes) {
      QString q = s;
      q.replace(quote, QString(2, quote));
      parts << quote + q + quote;
    } else {
      parts << s;
    }
  }
  return parts.join(delimiterChar);
}

void StringListObject::setDelimited(const QString& text, QChar delimiterChar, QChar quote, bool strict) {
  items_.clear();
  const qsizetype n = text.size();
  qsizetype p = 0;
  // blank covers control characters 1 to 32, which non-strict parsing skips around items.
  auto blank = [&](qsizetype i) { return i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= ' '; };
  if (!strict) {
    while (blank(p)) ++p;
  }
  while (p < n) {
    QString item;
    // Quoted item: a doubled quote stands for one quote and the next single quote closes the item,
    // so "b""c" gives b"c; an unclosed quote takes the rest of the text.
    if (text.at(p) == quote) {
      ++p;
      while (p < n) {
        if (text.at(p) == quote) {
          if (p + 1 < n && text.at(p + 1) == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text.at(p++);
      }
    } else {
      // An unquoted item runs to the delimiter, or when not strict also to the first character up
      // to space, so non-strict "a b" gives two items.
      const qsizetype start = p;
      while (p < n && text.at(p) != delimiterChar && (strict || text.at(p).unicode() > ' ')) ++p;
      item = text.mid(start, p - start);
    }
    items_.append(item);
    if (!strict) {
      while (blank(p)) ++p;
    }
    if (p < n && text.at(p) == delimiterChar) {
      // A delimiter at the very end adds a last empty item: "a," gives "a" and "".
      if (p + 1 == n) items_.append(QString());
      // Skips the delimiter and, when not strict, the blanks after it.
      do {
        ++p;
      } while (!strict && blank(p));
    }
  }
  recount();
  if (sorted_) sort();
  changed();
}

void StringListObject::sort() {
  // stable_sort keeps equal lines, such as "A" and "a" without case, in their current order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const QString& a, const QString& b) { return compare(a, b) < 0; });
  changed();
}

void StringListObject::setSorted(bool sorted) {
  // Turning sorting on sorts now; turning it off keeps the current order.
  if (sorted && !sorted_) sort();
  sorted_ = sorted;
}

bool StringListObject::find(const QString& s, qsizetype& index) const {
  // the first of equal items, or where s would go (the library's binary search)
  qsizetype low = 0;
  qsizetype high = items_.size() - 1;
  bool found = false;
  while (low <= high) {
    const qsizetype mid = (low + high) / 2;
    const int c = compare(items_.at(mid), s);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // Without Accept, an equal item ends the search here, because low = mid now exceeds high;
        // with Accept, the search goes on leftward to the first equal item.
        if (duplicates != Duplicates::Accept) low = mid;
      }
    }
  }
  // For example, in [a, b, c] "b" gives 1 and true, while "bb" belongs after b, so it gives 2 and
  // false.
  index = low;
  return found;
}

}  // namespace vd::script
