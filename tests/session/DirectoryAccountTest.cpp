/*
 * Checks how DirectoryAccount picks a user and a domain from the sources it is given, in the order
 * the cases show. The last test checks that the account of the running process has a non-empty,
 * trimmed user.
 */
#include "session/DirectoryAccount.h"

#include <gtest/gtest.h>

using namespace vd::session;

TEST(DirectoryAccount, UserAndDomainFromTheSystemSources) {
  // Only default_realm under [libdefaults] counts: the one under [realms] and the commented line
  // are skipped, and the ';' remark and blanks are cut, leaving VENTAS.EXAMPLE.COM.
  const QString krb5 = QStringLiteral(
      "[realms]\n default_realm = NOT.THIS\n"
      "[libdefaults]\n  # default_realm = COMMENTED.OUT\n  dns_lookup_realm = false\n  default_realm = "
      "VENTAS.EXAMPLE.COM  ; trailing\n");
  // Domain precedence shown by the cases: Kerberos realm, then the host name past its first dot,
  // then the resolver 'domain' line, then the first 'search' entry, and last the bare host name.
  // The user is trimmed, and the second user source is used only when the first is empty.
  const struct {
    const char* name;
    DirectoryAccount::Sources sources;
    const char* user;
    const char* domain;
  } cases[] = {
      {"realm wins",
       {QStringLiteral(" jperez "), QStringLiteral("otro"), krb5, QStringLiteral("pc1.lan.example"), QString()},
       "jperez",
       "VENTAS.EXAMPLE.COM"},
      {"qualified host name",
       {QStringLiteral("jperez"), QString(), QString(), QStringLiteral("pc1.lan.example"), QString()},
       "jperez",
       "lan.example"},
      {"resolver domain",
       {QStringLiteral("jperez"), QString(), QString(), QStringLiteral("pc1"),
        QStringLiteral("nameserver 10.0.0.1\nsearch a.example b.example\ndomain corp.example\n")},
       "jperez",
       "corp.example"},
      {"resolver search list",
       {QStringLiteral("jperez"), QString(), QString(), QStringLiteral("pc1"),
        QStringLiteral("search  a.example b.example\n")},
       "jperez",
       "a.example"},
      {"a local account lives on its host",
       {QStringLiteral("jperez"), QString(), QString(), QStringLiteral(" pc1 "), QString()},
       "jperez",
       "pc1"},
      {"$USER only when the user id has no name",
       {QString(), QStringLiteral(" ana "), QString(), QStringLiteral("pc1"), QString()},
       "ana",
       "pc1"},
  };
  for (const auto& c : cases) {
    const auto account = DirectoryAccount::fromSources(c.sources);
    EXPECT_EQ(account.CurrentUser(), QString::fromUtf8(c.user)) << c.name;
    EXPECT_EQ(account.CurrentDomain(), QString::fromUtf8(c.domain)) << c.name;
  }
}

// Uses the real system sources, so it only checks what holds on any machine: some user, and no
// padding on either value.
TEST(DirectoryAccount, CurrentAccountHasTheProcessUser) {
  const auto account = DirectoryAccount::current();
  EXPECT_FALSE(account.CurrentUser().isEmpty());
  EXPECT_EQ(account.CurrentUser(), account.CurrentUser().trimmed());
  EXPECT_EQ(account.CurrentDomain(), account.CurrentDomain().trimmed());
}
