#pragma once

#include <QString>
#include <QStringList>

namespace vd::data {

// The entries of a key=value record, one "key=value" string each, with a sorted index of
// their keys for fast lookups. Keys compare without regard to case.
class TOStringList {
 public:
  TOStringList() = default;

  // Case-insensitive comparison used for sorting and searching keys.
  static int compareKeys(const QString& a, const QString& b);
  // The key of an entry: the text before its first "=", or the whole entry without one.
  static QString keyOf(const QString& entry);
  // What follows the first "=" of an entry (empty without one).
  static QString valueOf(const QString& entry);

  // Appends an entry as it stands; the key index is no longer valid afterwards.
  void Add(const QString& entry);
  void Clear();
  void setEntries(const QStringList& entries);  // replaces the entries, sorting off
  void RemoveAt(int index);

  int Count() const { return FEntries.size(); }
  const QString& At(int index) const { return FEntries.at(index); }
  const QStringList& Entries() const { return FEntries; }

  bool Sorted() const { return FSorted; }
  // On: sort the entries by key and build the key index. Off: drop the index.
  void setSorted(bool sorted);

  // Position of the first entry whose key matches, -1 when none does.
  int IndexOfName(const QString& key) const;
  // The value of a key; empty when the key is missing.
  QString Value(const QString& key) const;
  // Sets a key's value: replaces the first entry of that key, appends one when the key is
  // missing, removes it when the value is empty. A sorted list stays sorted.
  void setValue(const QString& key, const QString& value);

 private:
  QStringList FEntries;
  QStringList FFastList;  // keys of FEntries, same order, valid while FSorted
  bool FSorted = false;
};

}  // namespace vd::data
