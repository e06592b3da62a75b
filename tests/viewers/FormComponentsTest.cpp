// Which component a form field gets, how new components are named, lookups' option lists
// and the text describing a referenced record.
#include "../viewers/GridTestData.h"
#include "viewers/FormComponents.h"

#include <gtest/gtest.h>

using namespace vd::viewers::form_components;

// editorDeCampo chooses from the type name and the reference kind. Texts and integers change with
// 0, 1 or 2, real gives Decimal even with 1, memo stays Memo with 2, and an unknown or empty type
// gets Ninguno.
TEST(FormComponents, EachFieldTypeGetsItsEditor) {
  struct Case {
    const char* tipo;
    int referencia;
    Editor editor;
  };
  const Case cases[] = {
      {"texto", 0, Editor::Texto},       {"texto", 2, Editor::ListaTexto},
      {"texto", 1, Editor::Ninguno},     {"entero", 0, Editor::Entero},
      {"entero", 1, Editor::Referencia}, {"entero", 2, Editor::ListaEntero},
      {"real", 1, Editor::Decimal},      {"logico", 0, Editor::Logico},
      {"fecha", 0, Editor::Fecha},       {"fecha-hora", 0, Editor::FechaHora},
      {"hora", 0, Editor::Hora},         {"memo", 2, Editor::Memo},
      {"blob", 0, Editor::Blob},         {"hexadecimal", 0, Editor::Ninguno},
      {"", 0, Editor::Ninguno},
  };
  for (const auto& c : cases)
    EXPECT_EQ(editorDeCampo(QLatin1String(c.tipo), c.referencia), c.editor) << c.tipo << c.referencia;
}

// nombreNuevo takes the highest number right after the exact prefix and adds one. Campo3 gives
// Campo4; once that is added to the list, the next one is Campo5. A prefix with no match starts at
// 1.
TEST(FormComponents, NewNamesFollowTheHighestNumber) {
  QStringList existentes = {QStringLiteral("Campo3"), QStringLiteral("Campo9x"), QStringLiteral("Boton12"),
                            QStringLiteral("MiCampo8")};
  const QString primero = nombreNuevo(QStringLiteral("Campo"), existentes);
  existentes << primero;
  EXPECT_EQ(primero, QStringLiteral("Campo4")) << "9x is no number and MiCampo8 reads from the prefix's length";
  EXPECT_EQ(nombreNuevo(QStringLiteral("Campo"), existentes), QStringLiteral("Campo5"));
  EXPECT_EQ(nombreNuevo(QStringLiteral("Boton"), existentes), QStringLiteral("Boton13"));
  EXPECT_EQ(nombreNuevo(QStringLiteral("Paginas"), existentes), QStringLiteral("Paginas1"));
}

// listaOpciones turns the options, in their given order, into a dataset with the text in
// Valor_texto and the code in Valor_numerico.
TEST(FormComponents, OptionListsAndDescriptions) {
  vd::data::ReferenciaCampo r;
  r.tipo = 2;
  r.opciones = {{1, QStringLiteral("Pagada")}, {0, QStringLiteral("Pendiente")}};
  const auto lista = listaOpciones(r);
  ASSERT_EQ(lista->RecordCount(), 2);
  EXPECT_EQ(lista->FieldByName(QStringLiteral("Valor_texto")).AsString(), QStringLiteral("Pagada"));
  lista->Next();
  EXPECT_EQ(lista->FieldByName(QStringLiteral("Valor_numerico")).AsInteger(), 0);

  auto fila = vd::test::makeDataSet({{QStringLiteral("Rut"), vd::data::TFieldType::ftString},
                                     {QStringLiteral("Nombre"), vd::data::TFieldType::ftString}},
                                    {{QStringLiteral("76095746-1"), QStringLiteral("Agrícola Andes Ltda.")}});
  // The dataset must be open and on its row before descripcion reads the current record.
  fila->Open();
  fila->First();
  // descripcion joins the values of the fields named in the ;-separated list with one blank, in
  // the order listed.
  EXPECT_EQ(descripcion(*fila, QStringLiteral("Rut;Nombre")), QStringLiteral("76095746-1 Agrícola Andes Ltda."));
  EXPECT_EQ(descripcion(*fila, QStringLiteral("Nombre")), QStringLiteral("Agrícola Andes Ltda."));
  // pista labels the component and then the field it is bound to.
  EXPECT_EQ(pista(QStringLiteral("Campo1"), QStringLiteral("Rut")), QStringLiteral("Componente: Campo1 - Campo: Rut"));
}
