#include "data/TOStringList.h"

#include <algorithm>

namespace vd::data {

int TOStringList::compareKeys(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

QString TOStringList::keyOf(const QString& entry) {
  const qsizetype eq = entry.indexOf(QLatin1Char('='));
  return eq < 0 ? entry : entry.left(eq);
}

QString TOStringList::valueOf(const QString& entry) {
  const qsizetype eq = entry.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : entry.mid(eq + 1);
}

void TOStringList::Add(const QString& entry) {
  FEntries.append(entry);
  FSorted = false;
  FFastList.clear();
}

void TOStringList::Clear() {
  FEntries.clear();
  FFastList.clear();
  FSorted = false;
}

void TOStringList::setEntries(const QStringList& entries) {
  FEntries = entries;
  FFastList.clear();
  FSorted = false;
}

void TOStringList::RemoveAt(int index) {
  FEntries.removeAt(index);
  if (FSorted) FFastList.removeAt(index);
}

void TOStringList::setSorted(bool sorted) {
  FFastList.clear();
  FSorted = sorted;
  if (!sorted) return;
  // The entries are ordered by their key first, so that the n-th key of the index always
  // belongs to the n-th entry (ordering whole entries would put "Codigo10=x" before
  // "Codigo1=y" while the keys order the other way round).
  // Keys are compared in place: the sort copies no text.
  const auto keyView = [](const QString& entry) {
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? QStringView(entry) : QStringView(entry).left(eq);
  };
  std::stable_sort(FEntries.begin(), FEntries.end(), [&keyView](const QString& a, const QString& b) {
    const int byKey = keyView(a).compare(keyView(b), Qt::CaseInsensitive);
    if (byKey != 0) return byKey < 0;
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  FFastList.reserve(FEntries.size());
  for (const QString& entry : std::as_const(FEntries)) FFastList.append(keyOf(entry));
}

int TOStringList::IndexOfName(const QString& key) const {
  if (FSorted) {
    const auto it = std::lower_bound(FFastList.cbegin(), FFastList.cend(), key,
                                     [](const QString& a, const QString& b) { return compareKeys(a, b) < 0; });
    if (it != FFastList.cend() && compareKeys(*it, key) == 0) return int(it - FFastList.cbegin());
    return -1;
  }
  for (int i = 0; i < FEntries.size(); ++i)
    if (compareKeys(keyOf(FEntries.at(i)), key) == 0) return i;
  return -1;
}

QString TOStringList::Value(const QString& key) const {
  const int index = IndexOfName(key);
  return index < 0 ? QString() : valueOf(FEntries.at(index));
}

void TOStringList::setValue(const QString& key, const QString& value) {
  const bool wasSorted = FSorted;
  FSorted = false;  // plain positions while the entry changes
  const int index = IndexOfName(key);
  if (value.isEmpty()) {
    if (index >= 0) FEntries.removeAt(index);
  } else if (index >= 0) {
    FEntries[index] = key + QLatin1Char('=') + value;
  } else {
    FEntries.append(key + QLatin1Char('=') + value);
  }
  setSorted(wasSorted);
}

}  // namespace vd::data
