// A web page object's address: the session's variables put in percent-encoded, so a value
// stays one piece of the address, and the address made from what the row holds.
#include "app/DemoFixture.h"
#include "data/VariableSubstitution.h"
#include "viewers/PaginaWeb.h"

#include <gtest/gtest.h>

using vd::viewers::PaginaWeb;

// Each variable's value is percent-encoded before it is put in, so "/", "?", "#" or "@" in a
// parameter cannot add path segments, a query, a fragment or userinfo. Non-ASCII text goes in as
// encoded UTF-8 bytes. An unknown variable is left as written. Two adjacent variables are both
// replaced, giving 77.
TEST(PaginaWeb, ValuesPutIntoAnAddressCannotChangeWhereItLeads) {
  vd::data::SessionValues sesion;
  sesion.userId = 7;
  struct Caso {
    const char* direccion;
    const char* parametros;
    const char* esperada;
  } casos[] = {
      {"https://intra.local/panel?u=@IdUsuario", "", "https://intra.local/panel?u=7"},
      {"https://intra.local/c/@Cliente/ficha", "Cliente=../../admin?x=1#y",
       "https://intra.local/c/..%2F..%2Fadmin%3Fx%3D1%23y/ficha"},
      {"https://@Servidor/x", "Servidor=evil.example@good", "https://evil.example%40good/x"},
      {"https://intra.local/b?q=@Buscar", "Buscar=Peñalolén & Ñuñoa",
       "https://intra.local/b?q=Pe%C3%B1alol%C3%A9n%20%26%20%C3%91u%C3%B1oa"},
      {"https://intra.local/@Desconocida", "", "https://intra.local/@Desconocida"},
      {"https://intra.local/?a=@IdUsuario@IdUsuario", "", "https://intra.local/?a=77"},
  };
  for (const Caso& c : casos) {
    // The case's Name=value parameter text, parsed into the values the substitution looks up.
    const vd::data::TOParser parametros{QString::fromUtf8(c.parametros)};
    EXPECT_EQ(vd::data::sustituirVariablesEnDireccion(QString::fromUtf8(c.direccion), parametros, sesion),
              QString::fromUtf8(c.esperada))
        << c.direccion;
  }
}

// An absolute path becomes a file URL and a bare host gets http, while addresses that already have
// a scheme are kept as given.
TEST(PaginaWeb, TheAddressToOpenAndTheDemosPageWithTheUsersId) {
  struct Caso {
    const char* texto;
    const char* url;
  } casos[] = {
      {"https://a.local/b?c=1", "https://a.local/b?c=1"},
      {"/srv/paginas/inicio.html", "file:///srv/paginas/inicio.html"},
      {"intranet.local/tablero", "http://intranet.local/tablero"},
      {"localhost:8080/x", "http://localhost:8080/x"},
      {"mailto:ventas@ejemplo.cl", "mailto:ventas@ejemplo.cl"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(PaginaWeb::direccion(QLatin1String(c.texto)).toString(), QLatin1String(c.url)) << c.texto;

  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 2);
  PaginaWeb pagina(process);
  // Row 3 of the demo data is the welcome page, whose URL ends with the logged-in user's id, 2,
  // substituted.
  pagina.SetActualId(3);
  EXPECT_EQ(pagina.Nombre(), QStringLiteral("Bienvenida"));
  EXPECT_TRUE(pagina.URL().endsWith(QLatin1String("Usuario conectado: 2</p>"))) << pagina.URL().toStdString();
  // An id with no row gives an empty URL.
  pagina.SetActualId(999);
  EXPECT_TRUE(pagina.URL().isEmpty());
}
