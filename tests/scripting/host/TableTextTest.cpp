/*
 * Checks TableText, the text form of an in-memory table: a row of display labels, a row of type
 * names, a row of sizes and then one part per record, with items ended by ';' and parts separated
 * by '|'. The tests cover four things: writing a table, reading it back into a copy, skipping
 * columns whose type names are unknown, and using the same text from scripts through TvdTable's
 * LoadFromString and SaveToString, including the conversion errors scripts see.
 */
#include "HostTestSupport.h"

#include "data/TMemDataSet.h"
#include "scripting/host/TableText.h"

using namespace vd::script;
using vd::data::TFieldType;
using vd::test::HostUnderTest;

namespace {

// One row of every kind the text carries, a null among them, and a time stamp.
void fillKinds(vd::data::TMemDataSet& t) {
  t.AddField(QStringLiteral("Id"), TFieldType::ftInteger);
  // The header holds the display label rather than the field name, so the copy read back is named
  // 'Nombre cliente'.
  t.AddField(QStringLiteral("Nombre"), TFieldType::ftString, 30).SetDisplayLabel(QStringLiteral("Nombre cliente"));
  t.AddField(QStringLiteral("Monto"), TFieldType::ftFloat);
  t.AddField(QStringLiteral("Alta"), TFieldType::ftDate);
  // ftTimeStamp has no type name in the text, so this column is dropped from all that write
  // produces and the copy gets 6 fields, not 7.
  t.AddField(QStringLiteral("Marca"), TFieldType::ftTimeStamp);
  t.AddField(QStringLiteral("Visita"), TFieldType::ftDateTime);
  t.AddField(QStringLiteral("Activo"), TFieldType::ftBoolean);
  t.Open();
  // The second row leaves Monto and every date-like column null; write gives an empty item for
  // each one that is kept, hence '2;Luis;;;;False;'.
  const QVariantList rows[] = {
      {1, QStringLiteral("Ana"), 1234.5, QDate(2024, 3, 5), QDateTime(QDate(2024, 1, 1), QTime(8, 0)),
       QDateTime(QDate(2024, 3, 5), QTime(18, 0)), true},
      {2, QStringLiteral("Luis"), QVariant(), QVariant(), QVariant(), QVariant(), false},
  };
  for (const QVariantList& row : rows) {
    t.Append();
    // Values are set by position, so each list must follow the AddField order above.
    for (int c = 0; c < row.size(); ++c) t.Field(c).SetValue(row.at(c));
    t.Post();
  }
}

}  // namespace

// Dates go out as day numbers: the script test below prints 45356 as 2024-03-05, and 18:00 adds
// 0.75 of a day, giving 45356.75. Only the string column has a nonzero size.
TEST(TableText, SaveWritesNamesTypesSizesAndEveryRow) {
  vd::data::TMemDataSet table;
  fillKinds(table);
  // Leaves the cursor on record 2 so the check below can tell whether write moved it.
  table.Last();
  // the time stamp column has no type name and is left out of every part
  EXPECT_EQ(TableText::write(table),
            QStringLiteral("Id;Nombre cliente;Monto;Alta;Visita;Activo;|entero;texto;real;fecha;fecha-hora;logico;|"
                           "0;30;0;0;0;0;|1;Ana;1234.5;45356;45356.75;True;|2;Luis;;;;False;"));
  EXPECT_EQ(table.RecNo(), 2) << "the cursor stays where it was";
}

TEST(TableText, WhatSaveWritesLoadsBack) {
  vd::data::TMemDataSet original, copy;
  fillKinds(original);
  const QString text = TableText::write(original);
  TableText::read(text, copy);
  // Six because the time stamp column was never written.
  ASSERT_EQ(copy.FieldCount(), 6);
  EXPECT_EQ(copy.Field(1).FieldName(), QStringLiteral("Nombre cliente"));
  EXPECT_EQ(copy.Field(1).Size(), 30);
  EXPECT_EQ(copy.RecordCount(), 2);
  copy.First();
  // Index 4 is Visita in the copy: dropping Marca shifted every later column down by one.
  EXPECT_EQ(copy.Field(4).AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
  copy.Next();
  EXPECT_TRUE(copy.Field(2).IsNull());
  // Writing the copy must reproduce the same text, so the round trip loses nothing that write
  // keeps.
  EXPECT_EQ(TableText::write(copy), text);
}

// 'blob' and 'raro' are unknown type names, so Foto and Nombre get no field; each row's items are
// still matched by position to Codigo ('cadena') and Precio ('real').
TEST(TableText, LoadMakesFieldsOnlyForKnownTypeNames) {
  vd::data::TMemDataSet table;
  // This field is gone after reading, so read replaces the table's fields instead of adding to
  // them.
  table.AddField(QStringLiteral("Viejo"), TFieldType::ftInteger);
  TableText::read(
      QStringLiteral("Codigo;Foto;Nombre;Precio|cadena;blob;raro;real|10;0;5;0|A-1;xx;Ana;2.50|B-2;yy;Luis;1e3"),
      table);
  EXPECT_EQ(table.FieldNames(), (QStringList{QStringLiteral("Codigo"), QStringLiteral("Precio")}));
  EXPECT_EQ(table.Field(0).Size(), 10);
  EXPECT_TRUE(table.Field(1).Visible());
  table.Last();
  EXPECT_EQ(table.Field(0).AsString(), QStringLiteral("B-2"));
  // '1e3' reads as 1000, so exponent notation is accepted for 'real'.
  EXPECT_DOUBLE_EQ(table.Field(1).AsFloat(), 1000.0);
}

TEST(TableText, ScriptsLoadSaveAndReadAsTheEngineFormats) {
  HostUnderTest t;
  // Even with ',' as the engine's decimal separator, the loaded 0.25 and the text that
  // SaveToString writes both keep '.'.
  t.host.Scripter().formatSettings().decimalSeparator = QLatin1Char(',');
  const QString out = t.run(QStringLiteral(
      "var T: TvdTable; S: string;\n"
      "begin\n"
      "  T := TvdTable.Create;\n"
      "  T.LoadFromString('Id;Monto;Fecha;|entero;real;fecha;|0;0;0;|7;0.25;45356;|8;2;45357;');\n"
      "  while not T.Eof do begin\n"
      "    WriteLn(T.FieldByName('Id').AsInteger, ' ', FloatToStr(T.FieldByName('Monto').AsFloat), ' ',\n"
      "            FormatDateTime('yyyy-mm-dd', T.FieldByName('Fecha').AsDateTime));\n"
      "    T.Next;\n"
      "  end;\n"
      "  T.SaveToString(S); WriteLn(S);\n"
      "  try T.First; T.Edit; T.FieldByName('Id').AsInteger := 9; except on E: EDatabaseError do WriteLn(E.Message); "
      "end;\n"
      "  T.Free;\n"
      "end."));
  // The last line comes from the EDatabaseError that editing a loaded field raises in the script.
  EXPECT_EQ(out, QStringLiteral("7 0.25 2024-03-05\n8 2 2024-03-06\n"
                                "Id;Monto;Fecha;|entero;real;fecha;|0;0;0;|7;0.25;45356;|8;2;45357;\n"
                                "Field 'Id' cannot be modified\n"));
}

// Each bad item raises EConvertError; 'fecha' values are parsed as floating point day numbers, and
// the sizes row is parsed as integers, so 'diez' there fails too.
TEST(TableText, AValueThatIsNoNumberRaisesAConversionError) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Id;|entero;|0;|uno;", "'uno' is not a valid integer value"},
      {"Monto;|real;|0;|1,5;", "'1,5' is not a valid floating point value"},
      {"Fecha;|fecha;|0;|hoy;", "'hoy' is not a valid floating point value"},
      {"Nombre;|cadena;|diez;|Ana;", "'diez' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    // A fresh host for each case, so output from one script cannot show up in the next case's
    // result.
    HostUnderTest t;
    const QString out =
        t.run(QStringLiteral("var T: TvdTable;\n"
                             "begin\n"
                             "  T := TvdTable.Create;\n"
                             "  try T.LoadFromString('%1'); except on E: EConvertError do WriteLn(E.Message); end;\n"
                             "  T.Free;\n"
                             "end.")
                  .arg(QLatin1String(c.text)));
    EXPECT_EQ(out, QString::fromLatin1(c.message) + QLatin1Char('\n')) << c.text;
  }
}
