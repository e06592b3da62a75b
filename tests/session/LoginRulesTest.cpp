/*
 * Checks LoginRules: which missing item faltante names for a request built by solicitud under each
 * security type, and how the login language is defaulted and chosen per workspace.
 */
#include "session/LoginRules.h"

#include <gtest/gtest.h>

using namespace vd::session;

// Type 1 needs a workspace, a user and a password that is not all blanks, and reports 'Usuario o
// Clave'; a domain user does not stand in for the user. Type 2 needs a workspace and a non-blank
// domain user, reports 'Usuario', and ignores user and password.
TEST(LoginRules, AcceptChecksBySecurityType) {
  const struct {
    const char* name;
    int tipo;
    const char *ws, *user, *clave, *domainUser;
    const char* missing;
  } cases[] = {
      {"complete", 1, "DEMO", "admin", "admin", "", ""},
      {"blank password", 1, "DEMO", "admin", "   ", "", "Usuario o Clave"},
      {"no workspace", 1, " ", "admin", "admin", "", "Usuario o Clave"},
      {"no user", 1, "DEMO", "", "admin", "jperez", "Usuario o Clave"},
      {"system account", 2, "DEMO", "", "", "jperez", ""},
      {"system account without user", 2, "DEMO", "admin", "admin", " ", "Usuario"},
      {"system account without workspace", 2, "", "", "", "jperez", "Usuario"},
  };
  for (const auto& c : cases) {
    const LoginRequest r =
        LoginRules::solicitud(c.tipo, QString::fromUtf8(c.ws), QString::fromUtf8(c.user), QString::fromUtf8(c.clave),
                              QString(), QString::fromUtf8(c.domainUser), QString());
    EXPECT_EQ(LoginRules::faltante(r), QString::fromUtf8(c.missing)) << c.name;
  }
}

// A blank language becomes Español and others are trimmed; aldebra_chile_qa starts in English
// whatever was chosen, while ALDEBRA-CHILE with none gets Español.
TEST(LoginRules, LanguageDefaultsAndTheWorkspaceShownInEnglish) {
  EXPECT_EQ(LoginRules::idiomaNormalizado(QStringLiteral("  ")), QStringLiteral("Español"));
  EXPECT_EQ(LoginRules::idiomaNormalizado(QStringLiteral(" Português ")), QStringLiteral("Português"));
  EXPECT_EQ(LoginRules::idiomaInicial(QStringLiteral("aldebra_chile_qa"), QStringLiteral("Português")),
            QStringLiteral("English"));
  EXPECT_EQ(LoginRules::idiomaInicial(QStringLiteral("ALDEBRA-CHILE"), QStringLiteral("")), QStringLiteral("Español"));
  EXPECT_EQ(LoginRules::idiomas(),
            (QStringList{QStringLiteral("Español"), QStringLiteral("English"), QStringLiteral("Português")}));
}
