/*
 * Checks that WorkspaceProfile::of turns a workspace name into a set of traits and a skin name.
 * Each case builds a profile from one name and asks tiene about one Rasgo. The table mixes letter
 * cases and also tries a trailing space, a longer name that contains a known one, a shorter prefix
 * and an empty name, so a match must be the whole name with case ignored.
 */
#include "modules/WorkspaceProfile.h"

#include <gtest/gtest.h>

using vd::modules::WorkspaceProfile;
using Rasgo = WorkspaceProfile::Rasgo;

TEST(WorkspaceProfile, EachTraitBelongsToItsWorkspacesInAnyLetterCase) {
  // One row per check: the name as given, the trait asked about and whether the profile must
  // report it. The same name appears with different traits because each trait is answered on its
  // own.
  const struct {
    const char* workspace;
    Rasgo rasgo;
    bool has;
  } cases[] = {
      {"ALDEBRA-CHILE", Rasgo::Cliente, true},
      {"aldebra_brasil_cdb", Rasgo::Cliente, true},
      {"DEMO_CLIENTE", Rasgo::Cliente, true},     // the customer demo and its dashboards
      {"ALDEBRA-CHILE ", Rasgo::Cliente, false},  // the session's name is already trimmed
      {"ALDEBRA_CHILE_BODEGA", Rasgo::Cliente, false},
      {"ALDEBRA_CHILE_BODEGA", Rasgo::Bodega, true},
      {"aldebra_chile_qa", Rasgo::InicioEnIngles, true},
      {"ALDEBRA-CHILE", Rasgo::InicioEnIngles, false},
      {"corvan_qa", Rasgo::VariablesCrm, true},
      {"CORVAN_QA", Rasgo::ConvencionesCrmAlAgregar, true},
      {"CORVAN_QA", Rasgo::ConvencionesCrmAlModificar, false},
      {"ALDEBRA-CHILE-DESA", Rasgo::ConvencionesCrmAlModificar, true},
      {"NORVIK", Rasgo::NombresDeRegistroNorvik, true},
      {"ALDEBRA_CHILE_DEV", Rasgo::IncidentesPorCompania, true},
      {"ALDEBRA-DESARROLLO", Rasgo::PanelDeActividades, true},
      {"ALDEBRA-ARGENTINA-QA", Rasgo::SeleccionArgentina, true},
      {"DEMO", Rasgo::Cliente, false},
      {"", Rasgo::Cliente, false},
      {"ALDEBRA", Rasgo::Cliente, false},  // a name is matched whole, not as a part
  };
  // The trait is streamed as an int so that a failing row shows its enum value next to the name.
  for (const auto& c : cases)
    EXPECT_EQ(WorkspaceProfile::of(QString::fromLatin1(c.workspace)).tiene(c.rasgo), c.has)
        << c.workspace << " " << int(c.rasgo);
}

TEST(WorkspaceProfile, OnlyTheWorkspacesWithTheirOwnSkinNameOne) {
  // Only a mixed-case spelling is tried, so the skin lookup must also ignore letter case. A
  // workspace without a skin of its own gives an empty string.
  EXPECT_EQ(WorkspaceProfile::of(QStringLiteral("Aldebra_Chile_QA")).apariencia(), QStringLiteral("Office2007Pink"));
  EXPECT_TRUE(WorkspaceProfile::of(QStringLiteral("DEMO")).apariencia().isEmpty());
}
