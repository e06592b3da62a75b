#pragma once

#include <QString>

namespace vd::session {

// Who is logged on to this machine, for the login by the system account: the login name
// and the domain of the host (its Kerberos realm when it has joined one, else the DNS
// domain of the host, else the host itself, which is where a local account lives).
class DirectoryAccount {
 public:
  // What the account is read from; every text may be empty.
  struct Sources {
    QString passwdUser;  // the login name of the process's user id
    QString envUser;     // $USER, used only when the user id has no name
    QString krb5Conf;    // text of /etc/krb5.conf
    QString hostName;    // the host name, short or qualified
    QString resolvConf;  // text of /etc/resolv.conf
  };

  DirectoryAccount() = default;
  DirectoryAccount(const QString& user, const QString& domain);

  // The account of this process, read once at start-up.
  static DirectoryAccount current();
  static DirectoryAccount fromSources(const Sources& sources);

  // realm line -> "default_realm" "=" REALM, inside the [libdefaults] section
  static QString defaultRealm(const QString& krb5Conf);
  // resolver line -> ("domain" | "search") NAME {NAME}; "domain" wins over "search"
  static QString resolverDomain(const QString& resolvConf);

  const QString& CurrentUser() const { return FCurrentUser; }
  const QString& CurrentDomain() const { return FCurrentDomain; }

 private:
  QString FCurrentUser;
  QString FCurrentDomain;
};

}  // namespace vd::session
