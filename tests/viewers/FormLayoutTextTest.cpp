// The layout text of a form: the component list read with its rules and written in its
// order, beside the arrangement the layout area keeps.
#include "viewers/FormLayoutText.h"

#include <gtest/gtest.h>

using namespace vd::viewers;

TEST(FormLayoutText, WritesTheComponentListAsTheFormKeepsIt) {
  const QList<ComponenteLayout> componentes = {
      {QStringLiteral("campo"), QStringLiteral("Campo1"), QStringLiteral("Nombre"), QString(), 121, 21, 0, false},
      {QStringLiteral("conjunto-datos"), QStringLiteral("ConjuntoDatos1"), QString(), QString(), 400, 200, 15, false}};
  vd::app::IniText disposicion;
  disposicion.write(QStringLiteral("Disposicion"), QStringLiteral("ItemCampo1"), QStringLiteral("Grupo1,0"));
  const QString texto = FormLayoutText::escribir(componentes, disposicion);
  EXPECT_TRUE(texto.endsWith(QStringLiteral(
      "[Lista de Componentes]\r\n"
      "TipoComponente1=campo\r\nNombreComponente1=Campo1\r\nNombreCampo1=Nombre\r\nTextoBoton1=\r\n"
      "AnchoComponente1=121\r\nAltoComponente1=21\r\nIdConjuntoDeDatos1=0\r\nObligatorioCampo1=0\r\n"
      "TipoComponente2=conjunto-datos\r\nNombreComponente2=ConjuntoDatos1\r\nNombreCampo2=\r\nTextoBoton2=\r\n"
      "AnchoComponente2=400\r\nAltoComponente2=200\r\nIdConjuntoDeDatos2=15\r\nObligatorioCampo2=0\r\n"
      "Items=2\r\n")))
      << texto.toStdString();
  EXPECT_TRUE(texto.startsWith(QLatin1String("[Disposicion]\r\nItemCampo1=Grupo1,0\r\n")));
  EXPECT_EQ(FormLayoutText::leerComponentes(texto), componentes);
}

TEST(FormLayoutText, ReadsOnlyTheComponentsItCanCreate) {
  const QString texto = QStringLiteral(
      "[Lista de Componentes]\n"
      "TipoComponente1=campo\nNombreComponente1=Campo1\nNombreCampo1=Rut\nObligatorioCampo1=1\n"
      "TipoComponente2=campo\nNombreComponente2=\nNombreCampo2=Nombre\n"
      "TipoComponente3=boton\nNombreComponente3=Boton1\n"
      "TipoComponente4=etiqueta\nNombreComponente4=Etiqueta1\n"
      "TipoComponente5=conjunto-datos\nNombreComponente5=Lineas\nIdConjuntoDeDatos5=abc\n"
      "Items=5\n");
  const QList<ComponenteLayout> c = FormLayoutText::leerComponentes(texto);
  ASSERT_EQ(c.size(), 3) << "the entry without a name and the unknown kind are skipped";
  EXPECT_EQ(c[0].campo, QStringLiteral("Rut"));
  EXPECT_TRUE(c[0].obligatorio);
  EXPECT_EQ(c[1].textoBoton, QStringLiteral("Boton")) << "a button without caption";
  EXPECT_EQ(c[2].idConjuntoDeDatos, 0);
  EXPECT_TRUE(FormLayoutText::leerComponentes(QStringLiteral("no es un INI")).isEmpty());
  EXPECT_TRUE(FormLayoutText::leerComponentes(QString()).isEmpty());
}

TEST(FormLayoutText, TabCaptionsOfTheDesignDialog) {
  EXPECT_EQ(FormLayoutText::listaPestanas({QStringLiteral("Datos"), QStringLiteral("  "), QStringLiteral("Notas")}),
            QStringLiteral("Datos,Notas,"));
  EXPECT_EQ(FormLayoutText::listaPestanas({}), QStringLiteral("Pagina1,Pagina2,Pagina3"));
}
