/*
 * Works out who runs the process and which domain the host belongs to. current() gathers the raw
 * texts and fromSources() decides from those texts alone, so the same rules can be driven by given
 * texts; defaultRealm and resolverDomain are the two parsers it calls.
 */
#include "DirectoryAccount.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace vd::session {

namespace {

QString readText(const QString& fileName) {
  QFile file(fileName);
  // An absent or unreadable file gives an empty text, which the parsers treat as holding no entry;
  // at most 256 KiB is read.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.read(256 * 1024));
}

QString passwdUser() {
  // getpwuid, not $USER: the environment is whatever the caller wants it to be.
  const struct passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QStringList words(const QString& line) {
  return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace

DirectoryAccount::DirectoryAccount(const QString& user, const QString& domain)
    : FCurrentUser(user.trimmed()), FCurrentDomain(domain.trimmed()) {}

DirectoryAccount DirectoryAccount::current() {
  Sources s;
  s.passwdUser = passwdUser();
  s.envUser = qEnvironmentVariable("USER");
  s.krb5Conf = readText(QStringLiteral("/etc/krb5.conf"));
  s.hostName = QSysInfo::machineHostName();
  s.resolvConf = readText(QStringLiteral("/etc/resolv.conf"));
  return fromSources(s);
}

DirectoryAccount DirectoryAccount::fromSources(const Sources& s) {
  // A name that is blank after trimming falls back to $USER; the constructor then trims whichever
  // was chosen.
  const QString user = s.passwdUser.trimmed().isEmpty() ? s.envUser : s.passwdUser;
  QString domain = defaultRealm(s.krb5Conf);
  const QString host = s.hostName.trimmed();
  // Each later step runs only while domain is still empty: realm, then the host name after its
  // first dot ("pc1.corp.example" gives "corp.example"), then the resolver, then the bare host.
  if (domain.isEmpty() && host.contains(QLatin1Char('.'))) domain = host.mid(host.indexOf(QLatin1Char('.')) + 1);
  if (domain.isEmpty()) domain = resolverDomain(s.resolvConf);
  if (domain.isEmpty()) domain = host;
  return DirectoryAccount(user, domain);
}

QString DirectoryAccount::defaultRealm(const QString& krb5Conf) {
  bool inLibdefaults = false;
  for (QString line : krb5Conf.split(QLatin1Char('\n'))) {
    const qsizetype comment = line.indexOf(QRegularExpression(QStringLiteral("[#;]")));
    // Everything from the first # or ; onward is dropped before a [section] line switches whether
    // later keys count; the first default_realm inside [libdefaults] is returned as written.
    if (comment >= 0) line.truncate(comment);
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      inLibdefaults = line.compare(QLatin1String("[libdefaults]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!inLibdefaults || equals < 0) continue;
    if (line.left(equals).trimmed() == QLatin1String("default_realm")) return line.mid(equals + 1).trimmed();
  }
  return QString();
}

QString DirectoryAccount::resolverDomain(const QString& resolvConf) {
  QString search;
  for (const QString& line : resolvConf.split(QLatin1Char('\n'))) {
    const QStringList w = words(line);
    if (w.size() < 2) continue;
    // A domain line returns at once, even after a search line; otherwise only the first name of
    // the first search line is kept.
    if (w[0] == QLatin1String("domain")) return w[1];
    if (w[0] == QLatin1String("search") && search.isEmpty()) search = w[1];
  }
  return search;
}

}  // namespace vd::session
