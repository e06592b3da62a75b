/*
 * Checks the in-memory dataset and the loader of its text form. The dataset tests walk a cursor,
 * edit, cancel and delete, and check that columns of different types stay row-aligned. The loader
 * test reads a header of names, type words, sizes and labels, then data rows split on ';' and
 * ended by '\r'.
 */
#include "data/EDatabaseError.h"
#include "data/MemTableLoader.h"
#include "data/TMemDataSet.h"

#include <gtest/gtest.h>

using namespace vd::data;

TEST(TMemDataSet, NavigationFollowsTheCursorRules) {
  TMemDataSet ds;
  ds.AddField(QStringLiteral("n"), TFieldType::ftInteger);
  ds.Open();
  EXPECT_TRUE(ds.Eof());
  EXPECT_TRUE(ds.Bof());
  for (int i = 1; i <= 3; ++i) {
    ds.Append();
    // The field was added as "n"; reading it as "N" expects name lookup to ignore case.
    ds.FieldByName(QStringLiteral("N")).SetAsInteger(i);
    ds.Post();
  }
  QList<int> seen;
  for (ds.First(); !ds.Eof(); ds.Next()) seen << ds.FieldByName(QStringLiteral("n")).AsInteger();
  EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
  ds.Last();
  EXPECT_TRUE(ds.Eof()) << "Last leaves the cursor at the end, as a walk expects";
  EXPECT_EQ(ds.FieldByName(QStringLiteral("n")).AsInteger(), 3);
  ds.Prior();
  EXPECT_EQ(ds.RecNo(), 2);
  // An unknown field name throws and does not return an empty field.
  EXPECT_THROW(ds.FieldByName(QStringLiteral("otro")), EDatabaseError);
}

TEST(TMemDataSet, EditCancelAndDeleteKeepTheColumnsInStep) {
  TMemDataSet ds;
  ds.AddField(QStringLiteral("texto"), TFieldType::ftString, 20);
  ds.AddField(QStringLiteral("fecha"), TFieldType::ftDateTime);
  ds.AddField(QStringLiteral("real"), TFieldType::ftFloat);
  ds.Open();
  for (const char* t : {"uno", "dos", "tres"}) {
    ds.Append();
    ds.FieldByName(QStringLiteral("texto")).SetAsString(QString::fromLatin1(t));
    ds.FieldByName(QStringLiteral("fecha")).SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    ds.Post();
  }
  ds.First();
  ds.Next();
  ds.Edit();
  ds.FieldByName(QStringLiteral("texto")).SetAsString(QStringLiteral("DOS con ñ"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("texto")).AsString(), QStringLiteral("DOS con ñ")) << "reads see the edit";
  ds.Post();
  // Cancel drops the pending edit and keeps the value posted before it.
  ds.Edit();
  ds.FieldByName(QStringLiteral("texto")).SetAsString(QStringLiteral("descartado"));
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName(QStringLiteral("texto")).AsString(), QStringLiteral("DOS con ñ"));
  EXPECT_TRUE(ds.FieldByName(QStringLiteral("real")).IsNull());
  EXPECT_EQ(ds.FieldByName(QStringLiteral("fecha")).AsDateTime(),
            QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
  // After deleting row 2 of 3, the cursor expects to rest on the row that followed, "tres".
  ds.Delete();
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("texto")).AsString(), QStringLiteral("tres"));
}

// Lines: names, type words, sizes, labels (an empty label falls back to the name), then data. "\;"
// keeps a semicolon inside a value, and the last line has no closing '\r', so it is not loaded.
TEST(MemTableLoader, ReadsTheOlderTextFormAndSkipsAnUnfinishedLine) {
  const QString text = QStringLiteral(
      "Id;Nombre;Foto;Alta;Monto\r"
      "entero;texto;hexadecimal;fecha;real\r"
      "0;30;0;0;0\r"
      ";Nombre completo;;Fecha de alta;\r"
      "1;Ana\\; y Luis;x;45356;2.5\r"
      "2;Sin fin;x;2024-03-05;3");
  TMemDataSet ds;
  cargarTablaEnMemoria(text, ds);
  // "hexadecimal" is not a known type word, so Foto is dropped and its values are skipped.
  ASSERT_EQ(ds.FieldCount(), 4) << "a type word outside the vocabulary gives no field";
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Nombre")).Size(), 30);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).DisplayLabel(), QStringLiteral("Id"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Alta")).DisplayLabel(), QStringLiteral("Fecha de alta"));
  ASSERT_EQ(ds.RecordCount(), 1);
  ds.First();
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("Ana; y Luis"));
  // The complete row gives 45356 in its date column, which is expected to read as 5 March 2024.
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Alta")).AsDateTime().date(), QDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("Monto")).AsFloat(), 2.5);
}
