/*
 * Tests StatementBuilder's text output for select, insert, update, and their ADO, parameterised
 * and HTTP variants. The helpers build one TvdTipoCampo per value type, and on() builds
 * StatementParts with a table, dialect, prefix and connection type. Tests fill the column, filter
 * and order lists, then compare the exact text. That text includes the blanks the builders leave
 * where an optional clause is empty.
 */
#include "data/StatementBuilder.h"

#include <gtest/gtest.h>

using namespace vd::data;

namespace {

// Only the name is set; the other members keep their defaults. This form serves both as a plain
// select column and as a base for the typed helpers.
TvdTipoCampo field(const QString& name) {
  TvdTipoCampo f;
  f.Campo = name;
  return f;
}
// The operator defaults to =; the tests pass like for pattern filters.
TvdTipoCampo text(const QString& name, const QString& value, const QString& op = QStringLiteral("=")) {
  TvdTipoCampo f = field(name);
  f.TipoValor = TvdTipoValor::vdtvCadena;
  f.ValorCadena = value;
  f.Operador = op;
  return f;
}
TvdTipoCampo integer(const QString& name, int value) {
  TvdTipoCampo f = field(name);
  f.TipoValor = TvdTipoValor::vdtvEntero;
  f.ValorEntero = value;
  return f;
}
TvdTipoCampo real(const QString& name, double value) {
  TvdTipoCampo f = field(name);
  f.TipoValor = TvdTipoValor::vdtvReal;
  f.ValorReal = value;
  return f;
}
TvdTipoCampo blob(const QString& name, const QByteArray& value) {
  TvdTipoCampo f = field(name);
  f.TipoValor = TvdTipoValor::vdtvBlob;
  f.ValorStream = value;
  return f;
}
TvdTipoCampo dateTime(const QString& name, const QDateTime& value) {
  TvdTipoCampo f = field(name);
  f.TipoValor = TvdTipoValor::vdtvFechaHora;
  f.ValorFechaHora = value;
  return f;
}
// The direction travels in ValorCadena; an empty direction writes the column name alone in the
// order by list.
TvdTipoCampo order(const QString& name, const QString& direction = QString()) {
  TvdTipoCampo f = field(name);
  f.ValorCadena = direction;
  return f;
}

// Defaults: MSSQL dialect, no table prefix, UNIDAC connection.
StatementParts on(const QString& table, const QString& dialect = QStringLiteral("MSSQL"),
                  const QString& prefix = QString(), const QString& connection = QStringLiteral("UNIDAC")) {
  StatementParts p;
  p.tableName = table;
  p.tipoBaseDatos = dialect;
  p.prefijoTablas = prefix;
  p.tipoConexion = connection;
  return p;
}

}  // namespace

TEST(StatementBuilder, SelectStatementsKeepTheirBlanks) {
  struct Case {
    const char* name;
    StatementParts parts;
    QString expected;
  };
  // The prefix mn_ joins the table name as mn_usuario. Filters follow where 1=1, each one added as
  // and Column = value.
  StatementParts login = on(QStringLiteral("usuario"), QStringLiteral("MSSQL"), QStringLiteral("mn_"));
  login.campos = {field(QStringLiteral("Id")), field(QStringLiteral("Nombre"))};
  login.filtros = {text(QStringLiteral("Usuario"), QStringLiteral("X")),
                   text(QStringLiteral("Clave"), QStringLiteral("y"))};

  StatementParts ordered = on(QStringLiteral("tabla"));
  ordered.orden = {order(QStringLiteral("Nombre")), order(QStringLiteral("Id"), QStringLiteral("desc"))};

  StatementParts like = on(QStringLiteral("t"));
  like.filtros = {text(QStringLiteral("Nombre"), QStringLiteral("%ab%"), QStringLiteral("like")),
                  integer(QStringLiteral("Id"), 7)};

  StatementParts quote = on(QStringLiteral("usuario"), QStringLiteral("SQLITE"));
  quote.filtros = {text(QStringLiteral("Usuario"), QStringLiteral("x' or '1'='1"))};

  StatementParts mysqlQuote = on(QStringLiteral("usuario"), QStringLiteral("MYSQL"));
  mysqlQuote.filtros = {text(QStringLiteral("Usuario"), QStringLiteral("a\\' or 1=1 -- "))};

  // The range 10,5 becomes limit 10,5 only over the HTTP connection; the same parts on UNIDAC
  // produce no limit.
  StatementParts tunnelRange = on(QStringLiteral("t"), QStringLiteral("MYSQL"), QString(), QStringLiteral("HTTP"));
  tunnelRange.rango1 = 10;
  tunnelRange.rango2 = 5;
  StatementParts unidacRange = tunnelRange;
  unidacRange.tipoConexion = QStringLiteral("UNIDAC");

  const Case cases[] = {
      {"login", login,
       QStringLiteral("select Id,Nombre from mn_usuario where 1=1 and Usuario = 'X' and Clave = 'y'  ")},
      {"bare", on(QStringLiteral("tabla")), QStringLiteral("select * from tabla   ")},
      {"order", ordered, QStringLiteral("select * from tabla  order by Nombre ,Id desc ")},
      {"like and integer", like, QStringLiteral("select * from t where 1=1 and Nombre like '%ab%' and Id = 7  ")},
      {"quote doubled", quote, QStringLiteral("select * from usuario where 1=1 and Usuario = 'x'' or ''1''=''1'  ")},
      // the session has NO_BACKSLASH_ESCAPES: the backslash stays, the quote is doubled
      {"mysql backslash", mysqlQuote,
       QStringLiteral("select * from usuario where 1=1 and Usuario = 'a\\'' or 1=1 -- '  ")},
      {"tunnel range", tunnelRange, QStringLiteral("select * from t   limit 10,5")},
      {"range only over the tunnel", unidacRange, QStringLiteral("select * from t   ")},
  };
  // Each expected text keeps its trailing blanks, so any change in spacing fails here.
  for (const Case& c : cases) EXPECT_EQ(StatementBuilder::select(c.parts), c.expected) << c.name;
}

TEST(StatementBuilder, InsertValuesByTypeAndBackEnd) {
  // The 4 ms show which insert forms keep milliseconds: the ADO MSSQL form writes .004, while the
  // MYSQL form drops them.
  const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 3, 4));
  struct Case {
    const char* name;
    QString dialect;
    bool ado;
    QList<TvdTipoCampo> fields;
    QString expected;
  };
  const Case cases[] = {
      {"mysql text doubled",
       QStringLiteral("MYSQL"),
       false,
       {text(QStringLiteral("Nombre"), QStringLiteral("O'Brien\\"))},
       QStringLiteral("insert into t (Nombre) values('O''Brien\\')")},
      {"mssql text doubled",
       QStringLiteral("MSSQL"),
       false,
       {text(QStringLiteral("Nombre"), QStringLiteral("O'Brien"))},
       QStringLiteral("insert into t (Nombre) values('O''Brien')")},
      {"sqlite text doubled",
       QStringLiteral("SQLITE"),
       false,
       {text(QStringLiteral("Nombre"), QStringLiteral("O'Brien"))},
       QStringLiteral("insert into t (Nombre) values('O''Brien')")},
      {"numbers",
       QStringLiteral("MSSQL"),
       false,
       {integer(QStringLiteral("A"), -3), real(QStringLiteral("B"), 2.5)},
       QStringLiteral("insert into t (A,B) values(-3,2.5)")},
      {"empty blob",
       QStringLiteral("MYSQL"),
       false,
       {blob(QStringLiteral("D"), QByteArray())},
       QStringLiteral("insert into t (D) values(0x00)")},
      {"mysql date-time",
       QStringLiteral("MYSQL"),
       false,
       {dateTime(QStringLiteral("F"), when)},
       QStringLiteral("insert into t (F) values(str_to_date('2024-3-5 9:7:3', '%Y-%m-%d %H:%i:%s'))")},
      {"ado mssql date-time",
       QStringLiteral("MSSQL"),
       true,
       {dateTime(QStringLiteral("F"), when)},
       QStringLiteral("insert into t (F) values(convert(datetime,'2024-3-5 9:7:3.004',121))")},
      {"ado zero date-time",
       QStringLiteral("MSSQL"),
       true,
       {dateTime(QStringLiteral("F"), QDateTime(QDate(1899, 12, 30), QTime(0, 0)))},
       QStringLiteral("insert into t (F) values(null)")},
  };
  for (const Case& c : cases) {
    StatementParts p = on(QStringLiteral("t"), c.dialect);
    p.campos = c.fields;
    // Cases flagged ado go through insertAdo; the rest use the plain insert.
    EXPECT_EQ(c.ado ? StatementBuilder::insertAdo(p) : StatementBuilder::insert(p), c.expected) << c.name;
  }
}

TEST(StatementBuilder, UpdatesCompareWithEqualsAndQuoteForTheirBackEnd) {
  StatementParts p = on(QStringLiteral("x"), QStringLiteral("MSSQL"));
  p.campos = {text(QStringLiteral("Nombre"), QStringLiteral("O'Brien")), real(QStringLiteral("Valor"), 2.5)};
  p.filtros = {text(QStringLiteral("Nombre"), QStringLiteral("%ab%"), QStringLiteral("like")),
               integer(QStringLiteral("Id"), 7)};
  // The like filter is still written with = in the ADO update, and no column counts as memo
  // because the callable is empty.
  EXPECT_EQ(StatementBuilder::updateAdo(p, {}),
            QStringLiteral("update x set Nombre='O''Brien',Valor=2.5 where Nombre='%ab%' and Id=7"));

  QList<BoundParameter> parameters;
  StatementParts u = on(QStringLiteral("x"), QStringLiteral("MYSQL"));
  u.campos = {text(QStringLiteral("Nombre"), QStringLiteral("a")), real(QStringLiteral("Valor"), 1.5)};
  u.filtros = {integer(QStringLiteral("Id"), 7)};
  // Set values become :Name placeholders, in column order, with their values collected into
  // parameters, while the filter stays written inline.
  EXPECT_EQ(StatementBuilder::updateParameterised(u, parameters),
            QStringLiteral("update x set Nombre=:Nombre,Valor=:Valor where Id=7"));
  ASSERT_EQ(parameters.size(), 2);
  EXPECT_EQ(parameters[0].name, QStringLiteral("Nombre"));
  EXPECT_EQ(parameters[1].value.toDouble(), 1.5);

  StatementParts all = on(QStringLiteral("x"));
  all.campos = {integer(QStringLiteral("vd_Estado"), 0)};
  // With no filters, the text ends with a blank and has no where clause.
  EXPECT_EQ(StatementBuilder::updateHttp(all), QStringLiteral("update x set vd_Estado=0 "));
}

TEST(StatementBuilder, AdoBlobTakesTheMemoFormOnlyForMemoColumns) {
  StatementParts p = on(QStringLiteral("x"), QStringLiteral("MSSQL"));
  p.campos = {blob(QStringLiteral("Texto"), QByteArray("\x01\xAB", 2)),
              blob(QStringLiteral("Foto"), QByteArray("\x01\xAB", 2))};
  // Only columns for which the predicate returns true take the varchar(max) form; Foto keeps the
  // image cast.
  const QString sql = StatementBuilder::updateAdo(p, [](const QString& c) { return c == QLatin1String("Texto"); });
  EXPECT_EQ(sql, QStringLiteral("update x set Texto=cast(0x01AB as varchar(max)),Foto=cast(0x01AB as image) "));
}
