// The table designer without its window, on the demo workspace's metadata: a stored definition
// loads into the grid and saves back as it was, edits and references reach the XML form, the
// older form turns into XML, and assignments keep only what still exists.
#include "app/DemoFixture.h"
#include "data/DefinicionTabla.h"
#include "data/TvdQuery.h"
#include "designers/TablaDisenador.h"

#include <gtest/gtest.h>

#include <QFile>

using vd::data::DefinicionTabla;
using vd::designers::TablaDisenador;

namespace {

// Each test starts with a fresh SQLite demo logged in as user 1.
class TablaDisenadorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = vd::test::DemoFixture::sqlite();
    demo_->login(process_, 1);
  }
  // Reads one column of the row with that Id from the table on data source 1, or returns an empty
  // string when the row does not exist.
  QString leer(const QString& tabla, const QString& columna, int id) {
    vd::data::TvdQuery q(process_);
    q.EstablecerConexion(1);
    q.SetTableName(tabla);
    q.AddField(columna);
    q.AddFilter(QStringLiteral("Id"), qint32(id));
    q.Open();
    return q.Eof() ? QString() : q.FieldByName(columna).AsString();
  }
  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
};

}  // namespace

TEST_F(TablaDisenadorTest, AStoredDefinitionLoadsIntoTheGridAndSavesBackAsItWas) {
  TablaDisenador d(process_);
  d.SetTabla(QStringLiteral("tabla"));
  d.SetActualId(104);  // ciudad
  EXPECT_TRUE(d.EnModoXml());
  EXPECT_TRUE(d.ClaveVisible());
  EXPECT_EQ(d.NombreTabla(), QStringLiteral("ciudad"));
  // The stored definition of row 104 points at connection 5 and is in XML form.
  EXPECT_EQ(d.IdConexion(), 5);
  EXPECT_EQ(d.expresionDescriptivaLarga, QStringLiteral("Nombre;Region"));
  ASSERT_GE(d.rowCount(), 3);
  EXPECT_EQ(d.data(d.index(0, TablaDisenador::Nombre)).toString(), QStringLiteral("Id"));
  EXPECT_EQ(d.data(d.index(0, TablaDisenador::Clave), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(d.data(d.index(1, TablaDisenador::Obligatorio), Qt::CheckStateRole).toInt(), Qt::Checked);
  // The first destination is empty, and field names follow it starting with Id.
  EXPECT_EQ(d.destinos().first(), QString());
  EXPECT_EQ(d.destinos()[1], QStringLiteral("Id"));

  const QString antes = leer(QStringLiteral("tabla"), QStringLiteral("Datos"), 104);
  // Parsed definitions are compared instead of raw text, so formatting differences in the stored
  // XML do not count.
  EXPECT_EQ(DefinicionTabla::leer(d.Definicion()), DefinicionTabla::leer(antes));
  // User 7 makes the modifier column show that Grabar wrote the row.
  process_.session.userId = 7;
  ASSERT_TRUE(d.Grabar());
  EXPECT_EQ(leer(QStringLiteral("tabla"), QStringLiteral("vd_Usuario_modificacion"), 104), QStringLiteral("7"));
  EXPECT_EQ(DefinicionTabla::leer(leer(QStringLiteral("tabla"), QStringLiteral("Datos"), 104)),
            DefinicionTabla::leer(antes));

  // A row that is gone is not written.
  d.SetActualId(99999);
  // Once the current id names no row, Grabar reports failure.
  EXPECT_FALSE(d.Grabar());
}

TEST_F(TablaDisenadorTest, EditsAndReferencesInEitherDetailFormReachTheXmlForm) {
  TablaDisenador d(process_);
  d.SetTabla(QStringLiteral("conjunto_dato"));
  EXPECT_FALSE(d.ClaveVisible());
  // An older-form definition: no keys, "RecId" dropped.
  d.SetDefinicion(QStringLiteral("RecId=1;Campos=Codigo,Fecha;Codigo=ftString,10,Código;Fecha=ftDate,0,Fecha"));
  EXPECT_FALSE(d.EnModoXml());
  // A new row defaults to type texto with length 30.
  d.agregar();
  const int nueva = d.rowCount() - 1;
  EXPECT_EQ(d.data(d.index(nueva, TablaDisenador::Tipo)).toString(), QStringLiteral("texto"));
  EXPECT_EQ(d.data(d.index(nueva, TablaDisenador::Largo)).toInt(), 30);
  d.setData(d.index(nueva, TablaDisenador::Nombre), QStringLiteral("Ciudad"));
  // Kind 1 takes a table detail in key=value form. Kind 2 further down takes an XML option list,
  // and the grid shows "Lista" for it.
  d.cambiarTipoReferencia(nueva, 1);
  d.setDetalleReferencia(nueva, QStringLiteral("NombreTabla=ciudad"));
  d.agregar();
  d.setData(d.index(nueva + 1, TablaDisenador::Nombre), QStringLiteral("Estado"));
  d.setData(d.index(nueva + 1, TablaDisenador::Obligatorio), Qt::Checked, Qt::CheckStateRole);
  d.cambiarTipoReferencia(nueva + 1, 2);
  d.setDetalleReferencia(nueva + 1, QStringLiteral("<REFERENCIA><TIPO>2</TIPO><OPCION><VALOR_ENTERO>1</VALOR_ENTERO>"
                                                   "<VALOR_TEXTO>Vigente</VALOR_TEXTO></OPCION></REFERENCIA>"));
  EXPECT_EQ(d.data(d.index(nueva + 1, TablaDisenador::Referencia)).toString(), QStringLiteral("Lista"));

  const DefinicionTabla escrita = DefinicionTabla::leer(d.Definicion());
  EXPECT_EQ(escrita.nombre, QStringLiteral("conjunto_dato"));
  // The XML has one field per grid row, so RecId is not among them.
  ASSERT_EQ(escrita.campos.size(), d.rowCount());
  EXPECT_EQ(escrita.campos[nueva].referencia.tipo, 1);
  EXPECT_EQ(escrita.campos[nueva].referencia.tabla, QStringLiteral("ciudad"));
  EXPECT_TRUE(escrita.campos[nueva + 1].obligatorio);
  ASSERT_EQ(escrita.campos[nueva + 1].referencia.opciones.size(), 1);
  EXPECT_EQ(escrita.campos[nueva + 1].referencia.opciones[0].texto, QStringLiteral("Vigente"));
  for (const auto& c : escrita.campos) EXPECT_NE(c.nombre, QStringLiteral("RecId"));

  // The kind chosen on the row wins over the detail's: back to none writes no reference.
  d.cambiarTipoReferencia(nueva + 1, 0);
  EXPECT_EQ(DefinicionTabla::leer(d.Definicion()).campos[nueva + 1].referencia.tipo, 0);
  d.eliminar(nueva + 1);
  EXPECT_EQ(d.rowCount(), nueva + 1);
}

TEST_F(TablaDisenadorTest, AssignmentsKeepOnlyCandidatesThatStillExist) {
  TablaDisenador d(process_);
  d.SetTabla(QStringLiteral("tabla"));
  // The assignment candidates come from the workspace. Building the definition from the first one
  // guarantees that one assignment survives, while "ya_no" is dropped.
  ASSERT_FALSE(d.asignaciones().isEmpty());
  const auto& primera = d.asignaciones().first();
  d.SetDefinicion(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><TABLA><NOMBRE>tabla</NOMBRE><CAMPOS><CAMPO>"
                     "<NOMBRE>Destino</NOMBRE><TIPO>texto</TIPO><LARGO>10</LARGO></CAMPO></CAMPOS><ASIGNACIONES>"
                     "<ASIGNACION><TABLA_ORIGEN>%1</TABLA_ORIGEN><CAMPO_ORIGEN>%2</CAMPO_ORIGEN>"
                     "<CAMPO_DESTINO>Destino</CAMPO_DESTINO></ASIGNACION><ASIGNACION><TABLA_ORIGEN>ya_no</TABLA_ORIGEN>"
                     "<CAMPO_ORIGEN>x</CAMPO_ORIGEN><CAMPO_DESTINO>Destino</CAMPO_DESTINO></ASIGNACION>"
                     "</ASIGNACIONES></TABLA>")
          .arg(primera.tablaOrigen, primera.campoOrigen));
  const DefinicionTabla escrita = DefinicionTabla::leer(d.Definicion());
  ASSERT_EQ(escrita.asignaciones.size(), 1);
  EXPECT_EQ(escrita.asignaciones[0].tablaOrigen, primera.tablaOrigen);
  EXPECT_EQ(escrita.asignaciones[0].campoDestino, QStringLiteral("Destino"));

  // An empty definition writes its name and nothing else.
  d.SetActualId(0);
  const DefinicionTabla vacia = DefinicionTabla::leer(d.Definicion());
  EXPECT_EQ(vacia.nombre, QStringLiteral("tabla"));
  EXPECT_TRUE(vacia.campos.isEmpty());
  EXPECT_TRUE(vacia.asignaciones.isEmpty());
}

TEST_F(TablaDisenadorTest, SynchronisingAddsTheBusinessTablesMissingColumns) {
  TablaDisenador d(process_);
  d.SetTabla(QStringLiteral("tabla"));
  d.SetActualId(104);
  const int antes = d.rowCount();
  // Removing the last column creates a difference. The first sincronizar adds it back, and the
  // second finds nothing to add.
  d.eliminar(antes - 1);
  EXPECT_EQ(d.sincronizar(), QStringLiteral("Los campos fueron sincronizados"));
  EXPECT_GE(d.rowCount(), antes);
  EXPECT_EQ(d.sincronizar(), QStringLiteral("No existen diferencias que sincronizar"));
}
