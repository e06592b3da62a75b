// The readers that work from the codes of a text column held as a dictionary (the ranking of
// a grid column, the members of a pivot dimension) give exactly what they give for the same
// texts held row by row.
#include "data/MemColumn.h"
#include "data/TMemDataSet.h"
#include "viewers/ColumnRanking.h"
#include "viewers/PivotDimension.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <optional>
#include <string>
#include <vector>

using vd::data::MemColumn;
using vd::data::TFieldType;
using vd::data::TMemDataSet;
using vd::viewers::ColumnRanking;
using vd::viewers::PivotDimension;

namespace {

using Texto = std::optional<std::string>;  // nullopt for NULL

// Texts that collate close to each other: case, accents, numbers inside, the empty text.
std::string etiqueta(int n) {
  static const char* const kBases[] = {"Ñuñoa", "ñuñoa", "Nunoa", "São Paulo", "sao paulo", "Árica",  "arica",
                                       "",      "Z",     "z10",   "z9",        "Ciudad",    "ciudad", "CIUDAD"};
  constexpr int kCuantas = int(sizeof kBases / sizeof kBases[0]);
  if (n < kCuantas) return kBases[n];
  return std::string(kBases[n % kCuantas]) + " " + std::to_string(n / kCuantas);
}

// Each of `distintos` texts three times as it first comes (so the column keeps its
// dictionary), then `extra` rows drawn from them, with some nulls.
std::vector<Texto> muestra(int distintos, int extra) {
  std::vector<Texto> filas;
  quint32 semilla = 12345;
  const auto azar = [&semilla](int tope) {
    semilla = semilla * 1103515245u + 12345u;
    return int((semilla >> 8) % quint32(tope));
  };
  for (int d = 0; d < distintos; ++d) {
    const int n = (d * 7) % distintos;
    for (int vez = 0; vez < 3; ++vez) filas.push_back(etiqueta(n));
    if (d % 9 == 4) filas.push_back(std::nullopt);
  }
  for (int i = 0; i < extra; ++i) filas.push_back(azar(13) == 0 ? Texto() : Texto(etiqueta(azar(distintos))));
  return filas;
}

// The rows into the column, which then gives up its dictionary if `plana`.
void llenar(MemColumn& c, const std::vector<Texto>& filas, bool plana) {
  for (const Texto& v : filas) {
    if (v)
      c.appendText(*v);
    else
      c.appendNull();
  }
  if (plana) c.dejarDiccionario();
}

// The edits a user might make: rows set to new and known texts (leaving unused entries
// behind) and to null.
void editar(MemColumn& c) {
  c.set(0, QStringLiteral("pasajera"));
  for (qsizetype r = 0; r < c.size(); r += 17) c.set(r, QStringLiteral("Editada %1").arg(r % 5));
  for (qsizetype r = 5; r < c.size(); r += 23) c.set(r, QVariant());
  c.set(1, QStringLiteral("ñuñoa"));
}

QCollator collator() { return QCollator(QLocale(QLocale::Spanish, QLocale::Chile)); }

struct Caso {
  const char* nombre;
  int distintos;
  int extra;
  bool editada;
  bool enPartes;
};

const Caso kCasos[] = {
    {"few texts", 14, 400, false, false},
    {"many texts", 2500, 3000, false, false},
    {"edited", 300, 1500, true, false},
    {"appended parts", 600, 2000, false, true},
};

// The texts into a column in the wanted layout; in parts, the later half goes to a column of
// its own first and is appended.
void construir(MemColumn& c, const Caso& caso, bool plana) {
  const std::vector<Texto> filas = muestra(caso.distintos, caso.extra);
  if (caso.enPartes && !plana) {
    const size_t mitad = filas.size() / 2;
    llenar(c, std::vector<Texto>(filas.begin(), filas.begin() + qsizetype(mitad)), false);
    MemColumn resto(c.type());
    llenar(resto, std::vector<Texto>(filas.begin() + qsizetype(mitad), filas.end()), false);
    c.anexar(std::move(resto));
  } else {
    llenar(c, filas, plana);
  }
  if (caso.editada) editar(c);
}

}  // namespace

TEST(DictionaryColumnReaders, RankingFromCodesMatchesRankingFromTexts) {
  for (const Caso& caso : kCasos) {
    MemColumn diccionario(TFieldType::ftString), plana(TFieldType::ftString);
    construir(diccionario, caso, false);
    construir(plana, caso, true);
    ASSERT_TRUE(diccionario.diccionario()) << caso.nombre;
    ASSERT_FALSE(plana.diccionario()) << caso.nombre;

    const ColumnRanking desdeCodigos(diccionario, collator());
    const ColumnRanking desdeTextos(plana, collator());
    ASSERT_EQ(desdeCodigos.distinctCount(), desdeTextos.distinctCount()) << caso.nombre;
    EXPECT_EQ(desdeCodigos.ids(), desdeTextos.ids()) << caso.nombre;
    EXPECT_EQ(desdeCodigos.ranks(), desdeTextos.ranks()) << caso.nombre;
    for (quint32 i = 1; i <= desdeTextos.distinctCount(); ++i) {
      EXPECT_EQ(desdeCodigos.rowOfId(i), desdeTextos.rowOfId(i)) << caso.nombre << " id " << i;
      EXPECT_EQ(desdeCodigos.rowOfRank(i), desdeTextos.rowOfRank(i)) << caso.nombre << " rank " << i;
    }
    if (caso.editada) {
      EXPECT_LT(desdeCodigos.distinctCount(), diccionario.entradas()) << "unused entries skipped";
    }
  }
}

TEST(DictionaryColumnReaders, PivotMembersFromCodesMatchMembersFromTexts) {
  for (const Caso& caso : kCasos) {
    TMemDataSet diccionario, plana;
    for (TMemDataSet* ds : {&diccionario, &plana}) {
      ds->AddField(QStringLiteral("Ciudad"), TFieldType::ftString, 60);
      construir(ds->Column(0), caso, ds == &plana);
      ds->EndLoad();
    }
    ASSERT_TRUE(diccionario.Column(0).diccionario()) << caso.nombre;
    ASSERT_FALSE(plana.Column(0).diccionario()) << caso.nombre;

    const PivotDimension desdeCodigos = PivotDimension::codificar(diccionario, 0, collator());
    const PivotDimension desdeTextos = PivotDimension::codificar(plana, 0, collator());
    ASSERT_EQ(desdeCodigos.cardinalidad(), desdeTextos.cardinalidad()) << caso.nombre;
    EXPECT_TRUE(desdeCodigos.codigos() == desdeTextos.codigos()) << caso.nombre;
    for (quint32 m = 0; m < desdeTextos.cardinalidad(); ++m) {
      EXPECT_EQ(desdeCodigos.miembro(m), desdeTextos.miembro(m)) << caso.nombre << " member " << m;
      EXPECT_EQ(desdeCodigos.aparicion(m), desdeTextos.aparicion(m)) << caso.nombre << " member " << m;
    }
    EXPECT_TRUE(desdeCodigos.miembro(0).isNull()) << caso.nombre << ": the empty value first";
  }
}
