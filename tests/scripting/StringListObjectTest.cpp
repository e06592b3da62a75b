/*
 * Exercises the script engine's string list object through its public members only. It covers
 * reading and writing comma text with quotes, name=value lookup and update, sorted insertion with
 * its duplicate policies and range errors, and change notification. Each list is built with a null
 * owner.
 */
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/StringListObject.h"

#include <gtest/gtest.h>

using namespace vd::script;

TEST(StringListObjectTest, DelimitedTextReadsAndWritesQuotes) {
  // Each case gives the input text, whether only commas split it (strict), the items expected and
  // what delimitedText writes back; without strict a space also splits, so "w v" becomes two items
  // and "y z" is quoted again on output, while strict keeps "w v" whole and writes "y z" bare.
  const struct {
    const char* text;
    bool strict;
    QStringList items;
    const char* written;
  } cases[] = {
      {"a,b,c", false, {"a", "b", "c"}, "a,b,c"},
      {"x, \"y z\" ,w v", false, {"x", "y z", "w", "v"}, "x,\"y z\",w,v"},
      {"x,\"y z\",w v", true, {"x", "y z", "w v"}, "x,y z,w v"},
      {"one,\"two, three\",\"q\"\"uote\"", false, {"one", "two, three", "q\"uote"}, "one,\"two, three\",\"q\"\"uote\""},
      {"a,,b,", false, {"a", "", "b", ""}, "a,,b,"},
      {"", false, {}, ""},
  };
  // A doubled quote inside quotes reads as one quote and is doubled again on write; empty fields
  // between and after commas are kept, so "a,,b," gives four items.
  for (const auto& c : cases) {
    StringListObject list(nullptr);
    list.strictDelimiter = c.strict;
    list.setDelimitedText(QString::fromLatin1(c.text));
    EXPECT_EQ(list.items(), c.items) << c.text;
    EXPECT_EQ(list.delimitedText(), QString::fromLatin1(c.written)) << c.text;
  }
  // A single empty item writes as a pair of quotes, unlike an empty list, which writes nothing.
  StringListObject single(nullptr);
  single.add(QString());
  EXPECT_EQ(single.commaText(), QStringLiteral("\"\""));
}

TEST(StringListObjectTest, NameValuePairs) {
  StringListObject list(nullptr);
  // Lines may end in CRLF or LF, and the trailing newline adds no empty fourth item.
  list.setText(QStringLiteral("host=localhost\r\nport=5432\nflag\n"));
  EXPECT_EQ(list.count(), 3);
  // Names are matched without regard to case.
  EXPECT_EQ(list.value(QStringLiteral("PORT")), QStringLiteral("5432"));
  EXPECT_EQ(list.value(QStringLiteral("flag")), QString());
  // A line with no '=' has neither a name nor a value.
  EXPECT_EQ(list.name(2), QString());
  list.setValue(QStringLiteral("user"), QStringLiteral("ana"));
  list.setValue(QStringLiteral("port"), QStringLiteral("1"));
  // Setting an existing name replaces its line in place and a new name is appended; text() ends
  // every line with LF alone.
  EXPECT_EQ(list.text(), QStringLiteral("host=localhost\nport=1\nflag\nuser=ana\n"));
  // an empty value removes the entry
  list.setValue(QStringLiteral("host"), QString());
  EXPECT_EQ(list.indexOfName(QStringLiteral("host")), -1);
  // Removing "host" takes the count from 4 to 3.
  EXPECT_EQ(list.count(), 3);
}

TEST(StringListObjectTest, SortedListsKeepOrderAndHandleDuplicates) {
  StringListObject list(nullptr);
  list.setSorted(true);
  for (const char* s : {"pear", "Apple", "fig", "apple"}) list.add(QString::fromLatin1(s));
  // an item equal but for case goes before the ones already there
  EXPECT_EQ(list.items(), (QStringList{"apple", "Apple", "fig", "pear"}));
  qsizetype index = -1;
  // On a hit, find matches without regard to case and sets index to the match.
  EXPECT_TRUE(list.find(QStringLiteral("FIG"), index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.find(QStringLiteral("grape"), index));
  // On a miss, index is where the item would be inserted: "grape" falls between fig (2) and pear
  // (3), so 3.
  EXPECT_EQ(index, 3);

  list.duplicates = StringListObject::Duplicates::Ignore;
  // Under Ignore, adding an existing item changes nothing and answers the index it already has.
  EXPECT_EQ(list.add(QStringLiteral("pear")), 3);
  EXPECT_EQ(list.count(), 4);
  list.duplicates = StringListObject::Duplicates::Error;
  EXPECT_THROW(list.add(QStringLiteral("fig")), ScriptException);
  // While the list is sorted, inserting at an explicit position throws.
  EXPECT_THROW(list.insert(0, QStringLiteral("x")), ScriptException);
  // Index 4 is one past the last of the four items.
  EXPECT_THROW(list.at(4), ScriptException);
}

TEST(StringListObjectTest, ChangesAreReported) {
  StringListObject list(nullptr);
  int changes = 0;
  // setText adds two lines but counts as one change, so add, setText and clear make 3.
  list.onChange = [&changes] { ++changes; };
  list.add(QStringLiteral("select *"));
  list.setText(QStringLiteral("a\nb"));
  list.clear();
  EXPECT_EQ(changes, 3);
}
