// Text columns held as a dictionary (a code per row, each distinct text once) and given up
// for the row-by-row layout when the texts hardly repeat: every read and edit gives the same
// values in both layouts, and parts of a result appended to each other read as one column.
#include "data/MemColumn.h"

#include <gtest/gtest.h>

#include <QDate>
#include <optional>
#include <string>
#include <vector>

using vd::data::MemColumn;
using vd::data::MemStorage;
using vd::data::TFieldType;

namespace {

using Texto = std::optional<std::string>;  // nullopt for NULL

// Four bytes with embedded zeros, so reads must go by length and not stop at the first zero.
std::string conCeros() { return std::string("a\0b\0", 4); }

// One megabyte of 'x' with a letter every 997 bytes, a text too big for any small-string shortcut.
std::string largo() {
  std::string t(size_t(1) << 20, 'x');
  for (size_t i = 0; i < t.size(); i += 997) t[i] = char('a' + i % 26);
  return t;
}

// The awkward values of a text column.
std::vector<Texto> valoresDificiles() {
  // Ten distinct texts and two NULLs: empty text apart from NULL, accents, case variants, "a"
  // apart from "a" with a trailing zero byte, and repeats.
  return {std::string(),
          std::nullopt,
          std::string("Ñuñoa"),
          std::string("São Paulo"),
          largo(),
          std::string("Santiago"),
          std::string("santiago"),
          std::string("SANTIAGO"),
          conCeros(),
          std::string("a"),
          std::string("a\0", 2),
          std::nullopt,
          std::string("Ñuñoa"),
          std::string()};
}

void anexarTexto(MemColumn& columna, const Texto& valor) {
  if (valor)
    columna.appendText(*valor);
  else
    columna.appendNull();
}

// Each row of the column against what went in, through every read.
void esperarTextos(const MemColumn& columna, const std::vector<Texto>& esperados, const char* donde) {
  // Each row is checked through isNull, rawAt, textAt and variantAt, so both layouts must agree on
  // every form of read.
  ASSERT_EQ(columna.size(), qsizetype(esperados.size())) << donde;
  for (size_t r = 0; r < esperados.size(); ++r) {
    const qsizetype fila = qsizetype(r);
    const Texto& e = esperados[r];
    ASSERT_EQ(columna.isNull(fila), !e.has_value()) << donde << " row " << r;
    if (!e) {
      EXPECT_TRUE(columna.textAt(fila).isNull()) << donde << " row " << r;
      EXPECT_FALSE(columna.variantAt(fila).isValid()) << donde << " row " << r;
      continue;
    }
    const QString texto = QString::fromUtf8(e->data(), qsizetype(e->size()));
    ASSERT_EQ(columna.rawAt(fila), std::string_view(*e)) << donde << " row " << r;
    EXPECT_EQ(columna.textAt(fila), texto) << donde << " row " << r;
    EXPECT_EQ(columna.variantAt(fila), QVariant(texto)) << donde << " row " << r;
  }
}

// Gives a text that has not occurred before for each n.
std::string unico(int n) { return "único " + std::to_string(n); }

// Number of entries below which the column keeps its dictionary without weighing entries against
// rows.
constexpr int kUmbral = int(MemColumn::kEntradasSinJuicio);

MemColumn columnaPlana(const std::vector<Texto>& valores) {
  MemColumn c(TFieldType::ftString);
  for (const Texto& v : valores) anexarTexto(c, v);
  // Built like the dictionary form, then switched to row-by-row storage, so the same values can be
  // read in both layouts.
  c.dejarDiccionario();
  return c;
}

MemColumn columnaDiccionario(const std::vector<Texto>& valores) {
  MemColumn c(TFieldType::ftString);
  for (const Texto& v : valores) anexarTexto(c, v);
  return c;
}

}  // namespace

TEST(MemColumnDictionary, ReadsBackEveryValueInBothLayouts) {
  std::vector<Texto> repetidos;
  for (int vuelta = 0; vuelta < 3; ++vuelta)
    for (const Texto& v : valoresDificiles()) repetidos.push_back(v);

  const MemColumn diccionario = columnaDiccionario(repetidos);
  EXPECT_TRUE(diccionario.diccionario()) << "few distinct texts keep the dictionary";
  // Three passes of the ten distinct texts give ten entries; case and the trailing zero byte count
  // as different, and NULL takes no entry.
  EXPECT_EQ(diccionario.entradas(), 10u) << "one entry per distinct text, NULL none";
  esperarTextos(diccionario, repetidos, "dictionary");

  const MemColumn plana = columnaPlana(repetidos);
  EXPECT_FALSE(plana.diccionario());
  EXPECT_EQ(plana.codigos(), nullptr);
  esperarTextos(plana, repetidos, "plain");

  // Values that come as variants take the same path.
  MemColumn variantes(TFieldType::ftString);
  // appendVariant must reach the same entries as appendText, down to the embedded zero bytes that
  // fromUtf8 keeps through the size.
  for (const Texto& v : repetidos)
    variantes.appendVariant(v ? QVariant(QString::fromUtf8(v->data(), qsizetype(v->size()))) : QVariant());
  EXPECT_TRUE(variantes.diccionario());
  esperarTextos(variantes, repetidos, "variants");

  // Binary columns keep their bytes row by row.
  MemColumn binaria(TFieldType::ftBlob);
  binaria.appendBytes(conCeros());
  binaria.appendBytes(conCeros());
  EXPECT_FALSE(binaria.diccionario());
  EXPECT_EQ(binaria.rawAt(1), std::string_view(conCeros()));
}

TEST(MemColumnDictionary, UniqueTextsGiveUpTheDictionaryAtTheThresholdAndKeepEarlierRows) {
  MemColumn c(TFieldType::ftString);
  std::vector<Texto> esperados;
  // kUmbral unique texts fill the column up to the threshold without a check, and codes run 0, 1,
  // 2, … in order of first appearance.
  for (int i = 0; i < kUmbral; ++i) {
    c.appendText(unico(i));
    esperados.push_back(unico(i));
  }
  EXPECT_TRUE(c.diccionario()) << "the first entries are not weighed";
  const quint32* codigos = c.codigos();
  ASSERT_NE(codigos, nullptr);
  quint32 enOrden = 0;
  while (enOrden < quint32(kUmbral) && codigos[enOrden] == enOrden) ++enOrden;
  EXPECT_EQ(enOrden, quint32(kUmbral)) << "codes in order of first appearance";
  EXPECT_EQ(c.entrada(7), std::string_view(unico(7)));

  c.appendText(unico(kUmbral));
  esperados.push_back(unico(kUmbral));
  // Entry kUmbral+1 arrives over kUmbral+1 rows, every row its own entry, so the dictionary is
  // dropped and entradas reads 0.
  EXPECT_FALSE(c.diccionario()) << "one more entry, over as many rows, does not pay";
  EXPECT_EQ(c.entradas(), 0u);
  for (const Texto& v : valoresDificiles()) {
    anexarTexto(c, v);
    esperados.push_back(v);
  }
  c.appendText(unico(3));
  esperados.push_back(unico(3));
  EXPECT_FALSE(c.diccionario()) << "once given up, for good";
  // Shrinking after the switch must not lose rows written before or after it.
  c.shrink();
  esperarTextos(c, esperados, "switched");

  // Texts that repeat keep the dictionary however many entries it holds.
  const int distintos = kUmbral + 1000;
  MemColumn triples(TFieldType::ftString);
  for (int i = 0; i < distintos; ++i)
    for (int vez = 0; vez < 3; ++vez) triples.appendText(unico(i));
  EXPECT_TRUE(triples.diccionario()) << "every text three times";
  EXPECT_EQ(triples.entradas(), quint32(distintos));
  MemColumn pares(TFieldType::ftString);
  for (int i = 0; i < distintos; ++i)
    for (int vez = 0; vez < 2; ++vez) pares.appendText(unico(i));
  EXPECT_FALSE(pares.diccionario()) << "every text twice: each new entry finds more entries than half the rows";
}

TEST(MemColumnDictionary, EditsKeepRowsAndModesInStep) {
  struct Caso {
    const char* nombre;
    bool plana;
  };
  // The same edits on a dictionary column and a switched one must give equal values and leave each
  // in its layout.
  for (const Caso& caso : {Caso{"dictionary", false}, Caso{"switched", true}}) {
    std::vector<Texto> esperados;
    // Every fifth row is NULL (i % 5 == 4) and the rest cycle through seven city names, so row 4
    // starts NULL.
    for (int i = 0; i < 40; ++i) esperados.push_back(i % 5 == 4 ? Texto() : Texto("Ciudad " + std::to_string(i % 7)));
    MemColumn c = caso.plana ? columnaPlana(esperados) : columnaDiccionario(esperados);
    ASSERT_EQ(c.diccionario(), !caso.plana) << caso.nombre;

    const auto poner = [&](qsizetype fila, const Texto& v) {
      c.set(fila, v ? QVariant(QString::fromUtf8(v->data(), qsizetype(v->size()))) : QVariant());
      esperados[size_t(fila)] = v;
    };
    poner(3, std::string("Ñuñoa"));     // a new text
    poner(4, std::string("Ciudad 1"));  // a null row takes a known text
    poner(5, std::nullopt);             // and a row becomes null
    poner(6, std::string());            // empty, not null
    poner(39, conCeros());
    // Erasing the first and last rows and inserting NULLs at the front, the middle and the end
    // moves codes and NULL marks together.
    c.erase(0);
    esperados.erase(esperados.begin());
    c.erase(c.size() - 1);
    esperados.pop_back();
    c.insertNullAt(0);
    esperados.insert(esperados.begin(), std::nullopt);
    c.insertNullAt(10);
    esperados.insert(esperados.begin() + 10, std::nullopt);
    c.insertNullAt(c.size());
    esperados.push_back(std::nullopt);
    poner(10, std::string("São Paulo"));
    c.appendText("Ciudad 2");
    esperados.push_back(std::string("Ciudad 2"));
    EXPECT_EQ(c.diccionario(), !caso.plana) << caso.nombre;
    esperarTextos(c, esperados, caso.nombre);
  }

  // Edits that bring many new texts give up the dictionary by the same rule.
  const int filas = 2 * kUmbral + 10000;
  std::vector<Texto> esperados;
  for (int i = 0; i < filas; ++i) esperados.push_back("Grupo " + std::to_string(i % 1000));
  MemColumn c = columnaDiccionario(esperados);
  int cambiadas = 0;
  // Stops at the first set that drops the dictionary. Entries are the 1000 groups plus one per
  // changed row, so it drops when 1000 + cambiadas reaches filas/2 + 1, after filas/2 + 1 - 1000
  // changes.
  for (; c.diccionario() && cambiadas < filas; ++cambiadas) {
    c.set(cambiadas, QString::fromStdString(unico(cambiadas)));
    esperados[size_t(cambiadas)] = unico(cambiadas);
  }
  EXPECT_EQ(cambiadas, filas / 2 + 1 - 1000) << "one entry more than half the rows";
  esperarTextos(c, esperados, "edited past the threshold");

  // An emptied column starts again as a dictionary.
  c.clear();
  // clear brings back the dictionary layout given up above.
  EXPECT_TRUE(c.diccionario());
  c.appendText("otra vez");
  esperarTextos(c, {std::string("otra vez")}, "cleared");
}

namespace {

// How a part of a result is made: its values and whether it gives up the dictionary first.
struct Parte {
  // Values of a part; plana makes construir switch it to row-by-row storage after filling it.
  std::vector<QVariant> valores;
  bool plana = false;
};

MemColumn construir(TFieldType tipo, const Parte& parte) {
  MemColumn c(tipo);
  // Text storage takes appendText; other types go through appendVariant; NULL always goes through
  // appendNull.
  const bool texto = c.storage() == MemStorage::Text;
  for (const QVariant& v : parte.valores) {
    if (v.isNull())
      c.appendNull();
    else if (texto)
      c.appendText(v.toString().toStdString());
    else
      c.appendVariant(v);
  }
  if (parte.plana) c.dejarDiccionario();
  return c;
}

std::vector<QVariant> textos(const std::vector<const char*>& lista) {
  std::vector<QVariant> v;
  for (const char* t : lista) v.push_back(t ? QVariant(QString::fromUtf8(t)) : QVariant());
  return v;
}

// Every eleventh row, i % 11 == 3, is NULL; the rest are "Nota n" with n = (desde + i) %
// distintos, so a smaller distintos makes texts repeat.
std::vector<QVariant> muchos(int desde, int cuantos, int distintos) {
  std::vector<QVariant> v;
  for (int i = 0; i < cuantos; ++i)
    v.push_back(i % 11 == 3 ? QVariant() : QVariant(QStringLiteral("Nota %1").arg((desde + i) % distintos)));
  return v;
}

}  // namespace

// Each case appends a part to a target, then compares every row with one column built from all the
// values at once.
TEST(MemColumnDictionary, AppendedPartsReadAsOneColumn) {
  const std::vector<QVariant> a = textos({"Ñuñoa", nullptr, "Santiago", "", "Ñuñoa", "São Paulo"});
  const std::vector<QVariant> b = textos({"Santiago", "Valdivia", nullptr, "", "Arica", "Valdivia", nullptr});
  const std::vector<QVariant> numeros{QVariant(5), QVariant(), QVariant(-7), QVariant(1 << 30)};
  const std::vector<QVariant> reales{QVariant(1.5), QVariant(), QVariant(-0.25)};
  const std::vector<QVariant> fechas{QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))), QVariant(),
                                     QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)))};
  // Nearly all different: each part keeps its dictionary, the two together do not.
  const std::vector<QVariant> casiUnicos = muchos(0, 70000, 1000000);
  const std::vector<QVariant> otrosCasiUnicos = muchos(500000, 70000, 1000000);
  constexpr bool kDiccionario = true, kPlana = false;
  struct Caso {
    const char* nombre;
    TFieldType tipo;
    Parte destino;
    Parte parte;
    bool diccionarioAlFinal;
  };
  const std::vector<Caso> casos{
      {"dict+dict", TFieldType::ftString, {a, false}, {b, false}, kDiccionario},
      {"dict+plain", TFieldType::ftString, {a, false}, {b, true}, kDiccionario},
      {"plain+dict", TFieldType::ftString, {a, true}, {b, false}, kPlana},
      {"plain+plain", TFieldType::ftString, {a, true}, {b, true}, kPlana},
      {"empty target", TFieldType::ftString, {{}, false}, {b, false}, kDiccionario},
      {"empty target, plain part", TFieldType::ftString, {{}, false}, {b, true}, kPlana},
      {"empty part", TFieldType::ftString, {a, false}, {{}, false}, kDiccionario},
      {"nulls only",
       TFieldType::ftString,
       {textos({nullptr, nullptr}), false},
       {textos({nullptr}), false},
       kDiccionario},
      {"nulls into texts", TFieldType::ftString, {a, false}, {textos({nullptr, nullptr}), false}, kDiccionario},
      {"dictionaries past the threshold", TFieldType::ftString, {casiUnicos, false}, {otrosCasiUnicos, false}, kPlana},
      {"large dictionaries",
       TFieldType::ftString,
       {muchos(0, 5000, 900), false},
       {muchos(300, 5000, 900), false},
       kDiccionario},
      {"memo", TFieldType::ftMemo, {a, false}, {b, false}, kDiccionario},
      {"numbers", TFieldType::ftInteger, {numeros, false}, {numeros, false}, kPlana},
      {"reals", TFieldType::ftFloat, {reales, false}, {reales, false}, kPlana},
      {"dates", TFieldType::ftDateTime, {fechas, false}, {fechas, false}, kPlana},
      {"empty target, dates", TFieldType::ftDateTime, {{}, false}, {fechas, false}, kPlana},
      {"bytes", TFieldType::ftBlob, {textos({"\x01\x02", nullptr}), false}, {textos({"", "\x03"}), false}, kPlana},
  };
  for (const Caso& caso : casos) {
    MemColumn destino = construir(caso.tipo, caso.destino);
    MemColumn parte = construir(caso.tipo, caso.parte);
    // The reference is always built as a dictionary column, so only the row values, not the
    // layout, are compared.
    Parte todo = caso.destino;
    todo.valores.insert(todo.valores.end(), caso.parte.valores.begin(), caso.parte.valores.end());
    todo.plana = false;
    const MemColumn referencia = construir(caso.tipo, todo);

    if (caso.tipo == TFieldType::ftString) {
      EXPECT_EQ(destino.diccionario(), !caso.destino.plana) << caso.nombre << ": the target as built";
      EXPECT_EQ(parte.diccionario(), !caso.parte.plana) << caso.nombre << ": the part as built";
    }
    destino.anexar(std::move(parte));
    // anexar takes the part by move and leaves it with no rows.
    EXPECT_EQ(parte.size(), 0) << caso.nombre << ": the part is handed over";
    // Once either side is row-by-row only a target with no rows keeps a dictionary, and joining
    // two large, nearly unique parts crosses the rule.
    EXPECT_EQ(destino.diccionario(), caso.diccionarioAlFinal) << caso.nombre;
    ASSERT_EQ(destino.size(), referencia.size()) << caso.nombre;
    for (qsizetype r = 0; r < referencia.size(); ++r) {
      ASSERT_EQ(destino.isNull(r), referencia.isNull(r)) << caso.nombre << " row " << r;
      EXPECT_EQ(destino.variantAt(r), referencia.variantAt(r)) << caso.nombre << " row " << r;
      EXPECT_EQ(destino.rawAt(r), referencia.rawAt(r)) << caso.nombre << " row " << r;
    }
    // The joined column goes on taking rows.
    destino.appendNull();
    destino.appendVariant(QVariant(QStringLiteral("7")));
    EXPECT_TRUE(destino.isNull(destino.size() - 2)) << caso.nombre;
    // The variant check is skipped for date columns; only the NULL row is checked there.
    if (caso.tipo != TFieldType::ftDateTime) {
      EXPECT_EQ(destino.variantAt(destino.size() - 1).toInt(), 7) << caso.nombre;
    }
  }
}

TEST(MemColumnDictionary, AMillionRowsOfFourThousandTextsHoldUnderFiveMegabytes) {
  MemColumn c(TFieldType::ftString);
  c.reserve(1000000);
  std::string texto = "Grupo 0000";
  for (qint64 i = 0; i < 1000000; ++i) {
    // 7919 and 4000 share no factor, so the first 4000 rows give 4000 different groups; row 1 gets
    // 7919 % 4000 = 3919.
    const qint64 g = (i * 7919) % 4000;
    // Writes the four digits of g into places 6 to 9 of one reused string, zero-padded, so row 1
    // reads "Grupo 3919".
    for (qint64 d = 9, v = g; d >= 6; --d, v /= 10) texto[size_t(d)] = char('0' + v % 10);
    c.appendText(texto);
  }
  c.shrink();
  EXPECT_TRUE(c.diccionario());
  EXPECT_EQ(c.entradas(), 4000u);
  // Codes are quint32, 4 bytes × 1,000,000 rows = 4,000,000 bytes, leaving under 1 MB for the 4000
  // texts and their lookup.
  EXPECT_LT(c.memoryBytes(), 5000000);
  EXPECT_EQ(c.textAt(1), QStringLiteral("Grupo 3919"));
  EXPECT_EQ(c.textAt(999999), QStringLiteral("Grupo %1").arg((999999LL * 7919) % 4000, 4, 10, QLatin1Char('0')));
}
