#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vd::script {

// One address of a mail message: "Name <address>" or a bare address.
struct MailAddress {
  QString address;
  QString name;

  // "Name <address>", or the address alone when there is no name.
  QString text() const;
  // Reads "Name <address>", "<address>" or "address".
  static MailAddress parse(const QString& text);
  // A comma- or semicolon-separated list of addresses.
  static QList<MailAddress> parseList(const QString& text);
};

// A mail message as scripts compose it and SMTP sends it: headers, body
// lines and attached files. toText() writes the message as it goes over the
// wire: CRLF line ends, non-ASCII headers as encoded words, a non-ASCII body
// in base64 of UTF-8, and multipart/mixed when files are attached.
struct MailMessage {
  MailAddress from;
  QList<MailAddress> recipients;
  QList<MailAddress> ccList;
  QList<MailAddress> bccList;  // in the envelope only
  QList<MailAddress> replyTo;
  QString subject;
  QStringList body;
  QString contentType = QStringLiteral("text/plain");
  QString charSet = QStringLiteral("utf-8");
  QDateTime date;           // the current time when invalid
  QStringList attachments;  // file paths

  // Every address the message goes to (To, Cc and Bcc).
  QStringList envelopeRecipients() const;
  // Throws std::runtime_error when an attached file cannot be read.
  QByteArray toText() const;
};

}  // namespace vd::script
