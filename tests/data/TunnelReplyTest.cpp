// The tunnel's reply grammar, read straight into the dataset's typed columns.
#include "data/DataSetReader.h"
#include "data/EDatabaseError.h"
#include "data/TMemDataSet.h"
#include "data/tunnel/ReplyBuffer.h"
#include "data/tunnel/TunnelReply.h"
#include "data/tunnel/TunnelReplyWriter.h"

#include <gtest/gtest.h>

#include <QDateTime>

using vd::data::TFieldType;
using vd::data::TMemDataSet;
using vd::data::TunnelReply;

namespace {

TunnelReply::Estado cargar(const std::string& respuesta, TMemDataSet& ds) {
  TunnelReply::Estado e;
  EXPECT_TRUE(TunnelReply::cargar(respuesta, ds, e));
  return e;
}

}  // namespace

TEST(TunnelReply, AnInsertGivesItsKeyAndAnEmptyResult) {
  TMemDataSet ds;
  const auto e = cargar("rc1|0;1;57;0;0;||||", ds);
  EXPECT_EQ(e.llaveInsertada, 57);
  EXPECT_EQ(e.filasAfectadas, 1);
  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_EQ(ds.FieldCount(), 0);
}

TEST(TunnelReply, RowsGoIntoTypedColumns) {
  TMemDataSet ds;
  cargar(
      "rc1|0;0;0;8;3;|Id;Nombre;Monto;Alta;Hora;Foto;Precio;Nota|INT;string;real;date;datetime;blob;money;x|\r"
      "7;Ana;12.5;20240305;20240305093000;a\\tb\\nc\\rd;1.000;uno\\; dos\r"
      "0x00;0x00;0x00;00000000;20240305;0x00;;\r"
      "x;O'Higgins;-3e2;20241399;;\\q;p;",
      ds);
  ASSERT_EQ(ds.FieldCount(), 8);
  const struct {
    const char* nombre;
    TFieldType tipo;
  } campos[] = {{"Id", TFieldType::ftLargeint},   {"Nombre", TFieldType::ftString}, {"Monto", TFieldType::ftFloat},
                {"Alta", TFieldType::ftDate},     {"Hora", TFieldType::ftDateTime}, {"Foto", TFieldType::ftBlob},
                {"Precio", TFieldType::ftString}, {"Nota", TFieldType::ftString}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ds.Field(i).FieldName(), QLatin1String(campos[i].nombre));
    EXPECT_EQ(ds.Field(i).DataType(), campos[i].tipo) << campos[i].nombre;
  }
  EXPECT_EQ(ds.Field(1).Size(), 250);  // "string"
  EXPECT_EQ(ds.Field(6).Size(), 255);  // an unknown type
  ASSERT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.ValueAt(0, 0).toLongLong(), 7);
  EXPECT_EQ(ds.ValueAt(0, 1).toString(), QStringLiteral("Ana"));
  EXPECT_EQ(ds.ValueAt(0, 2).toDouble(), 12.5);
  EXPECT_EQ(ds.ValueAt(0, 3).toDateTime().date(), QDate(2024, 3, 5));
  EXPECT_EQ(ds.ValueAt(0, 4).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
  EXPECT_EQ(ds.ValueAt(0, 5).toByteArray(), QByteArray("a\tb\nc\rd"));
  EXPECT_EQ(ds.ValueAt(0, 6).toString(), QStringLiteral("1.000"));
  EXPECT_EQ(ds.ValueAt(0, 7).toString(), QStringLiteral("uno; dos"));
  // 0x00 is NULL in every type, the zero date too; eight digits of a date-time are midnight.
  for (int c : {0, 1, 2, 3, 5}) EXPECT_TRUE(ds.IsNullAt(1, c)) << c;
  EXPECT_EQ(ds.ValueAt(1, 4).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  EXPECT_EQ(ds.ValueAt(1, 6).toString(), QString());
  EXPECT_FALSE(ds.IsNullAt(1, 6));
  // Not a number reads 0; numbers are read with "."; a date no calendar holds is NULL; an
  // empty date-time is NULL; a backslash that escapes nothing stays.
  EXPECT_EQ(ds.ValueAt(2, 0).toLongLong(), 0);
  EXPECT_EQ(ds.ValueAt(2, 1).toString(), QStringLiteral("O'Higgins"));
  EXPECT_EQ(ds.ValueAt(2, 2).toDouble(), -300.0);
  EXPECT_TRUE(ds.IsNullAt(2, 3));
  EXPECT_TRUE(ds.IsNullAt(2, 4));
  EXPECT_EQ(ds.ValueAt(2, 5).toByteArray(), QByteArray("\\q"));
  EXPECT_EQ(ds.ValueAt(2, 7).toString(), QString());
}

TEST(TunnelReply, ErrorsEmptyRepliesAndShortRows) {
  TMemDataSet ds;
  cargar("rc1|0;0;0;1;1;|Nombre|string|\rAna", ds);
  // An error status raises the database's message and leaves the dataset as it was.
  TunnelReply::Estado e;
  try {
    TunnelReply::cargar("rc1|1062;0;0;0;0;duplicado \\; otra vez||||", ds, e);
    ADD_FAILURE() << "an error status loaded";
  } catch (const vd::data::EDatabaseError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Error de base de datos [duplicado ; otra vez]"));
  }
  EXPECT_EQ(e.numeroError, 1062);
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.ValueAt(0, 0).toString(), QStringLiteral("Ana"));
  // An empty reply changes nothing; a reply without a header is an error.
  EXPECT_FALSE(TunnelReply::cargar("", ds, e));
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_THROW(TunnelReply::cargar("<html>Bad gateway</html>", ds, e), vd::data::EDatabaseError);
  // A header only: the new fields and no rows; a row shorter than the header ends in NULLs;
  // a trailing carriage return ends the reply; UTF-8 texts stay whole.
  cargar("rc1|0;0;0;2;0;|A;B|int;string|", ds);
  EXPECT_EQ(ds.FieldCount(), 2);
  EXPECT_EQ(ds.RecordCount(), 0);
  cargar("rc1|0;0;0;2;2;|A;B|int;string|\r5\r6;Ñuñoa\r", ds);
  ASSERT_EQ(ds.RecordCount(), 2);
  EXPECT_TRUE(ds.IsNullAt(0, 1));
  EXPECT_EQ(ds.ValueAt(1, 1).toString(), QStringLiteral("Ñuñoa"));
}

TEST(TunnelReply, DatesFollowTheirDigits) {
  const struct {
    const char* texto;
    bool valor;
    QDateTime esperado;
  } casos[] = {
      {"20240305093000", true, QDateTime(QDate(2024, 3, 5), QTime(9, 30))},
      {"20240305", true, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"00000000", false, {}},
      {"", false, {}},
      {"00000000123000", true, QDateTime(QDate(1899, 12, 30), QTime(12, 30))},  // a time on the zero date
      {"20240230", false, {}},                                                  // no such day
      {"20240305256000", false, {}},                                            // no such hour
      {"2024", false, {}},
  };
  for (const auto& c : casos) {
    qint64 ms = 0;
    EXPECT_EQ(TunnelReply::fecha(c.texto, ms), c.valor) << c.texto;
    if (c.valor) {
      EXPECT_EQ(vd::data::msToDateTime(ms), c.esperado) << c.texto;
    }
  }
}

// What the tunnel server writes reads back as it was, whatever a text or blob holds.
TEST(TunnelReply, TheWriterAndTheReaderAgreeOnEveryValue) {
  TMemDataSet origen;
  origen.AddField(QStringLiteral("Id"), TFieldType::ftInteger);
  origen.AddField(QStringLiteral("Nota;1"), TFieldType::ftMemo);
  origen.AddField(QStringLiteral("Monto"), TFieldType::ftFloat);
  origen.AddField(QStringLiteral("Alta"), TFieldType::ftDate);
  origen.AddField(QStringLiteral("Registro"), TFieldType::ftDateTime);
  origen.AddField(QStringLiteral("Foto"), TFieldType::ftBlob);
  origen.Open();
  const QString textos[] = {QStringLiteral("línea 1\r\nlínea 2; fin\\"), QStringLiteral("0x00"),
                            QStringLiteral("C:\\temp\\r\\n"), QString()};
  const QByteArray blobs[] = {QByteArray("\\t\t\r\n;\\", 7), QByteArray("0x00"), QByteArray("\0\x01\xff", 3),
                              QByteArray()};
  for (int i = 0; i < 4; ++i) {
    origen.Append();
    origen.Field(0).SetValue(i == 3 ? QVariant() : QVariant(i - 1));
    origen.Field(1).SetValue(i == 3 ? QVariant() : QVariant(textos[i]));
    origen.Field(2).SetValue(i == 3 ? QVariant() : QVariant(-0.1 * i));
    origen.Field(3).SetValue(i == 3 ? QVariant() : QVariant(QDateTime(QDate(2024, 2, 29), QTime())));
    origen.Field(4).SetValue(i == 3 ? QVariant() : QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))));
    origen.Field(5).SetValue(i == 3 ? QVariant() : QVariant(blobs[i]));
    origen.Post();
  }
  vd::data::DataSetReader lector(origen);
  const std::string respuesta(vd::data::TunnelReplyWriter::filas(lector)->view());
  TMemDataSet ds;
  const auto e = cargar(respuesta, ds);
  EXPECT_EQ(e.numeroRegistros, 4);
  ASSERT_EQ(ds.FieldCount(), 6);
  EXPECT_EQ(ds.Field(1).FieldName(), QStringLiteral("Nota;1"));
  ASSERT_EQ(ds.RecordCount(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ds.ValueAt(i, 0).toLongLong(), i - 1);
    EXPECT_EQ(ds.ValueAt(i, 1).toString(), textos[i]) << i;
    EXPECT_EQ(ds.ValueAt(i, 2).toDouble(), -0.1 * i);
    EXPECT_EQ(ds.ValueAt(i, 3).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime()));
    EXPECT_EQ(ds.ValueAt(i, 4).toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(ds.ValueAt(i, 5).toByteArray(), blobs[i]) << i;
  }
  for (int c = 0; c < 6; ++c) EXPECT_TRUE(ds.IsNullAt(3, c)) << c;

  // A statement without rows, and an error whose message holds the header's separators.
  cargar(vd::data::TunnelReplyWriter::ejecucion(3, 41), ds);
  EXPECT_EQ(ds.FieldCount(), 0);
  TunnelReply::Estado estado;
  try {
    TunnelReply::cargar(vd::data::TunnelReplyWriter::error(1146, QStringLiteral("Table 'x|y' doesn't exist;\n")), ds,
                        estado);
    ADD_FAILURE() << "an error reply loaded";
  } catch (const vd::data::EDatabaseError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Error de base de datos [Table 'x y' doesn't exist; ]"));
  }
  EXPECT_EQ(estado.numeroError, 1146);

  // Fed a byte at a time, the reply reads the same.
  TMemDataSet porPartes;
  vd::data::TunnelReplyLoader loader(porPartes);
  for (char c : respuesta) loader.agregar(std::string_view(&c, 1));
  EXPECT_TRUE(loader.terminar());
  ASSERT_EQ(porPartes.RecordCount(), 4);
  EXPECT_EQ(porPartes.ValueAt(0, 1).toString(), textos[0]);
  EXPECT_EQ(porPartes.ValueAt(0, 5).toByteArray(), blobs[0]);
}
