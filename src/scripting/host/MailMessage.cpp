/*
 * Builds the wire form of a mail message and parses address text from scripts. toText writes the
 * headers, then either one body part or a multipart/mixed body whose first part is the text and
 * each further part one attached file, read from disk at that moment. The helpers choose per value
 * between plain ASCII and base64 of UTF-8. parse and parseList turn script text into MailAddress
 * values. envelopeRecipients collects the delivery addresses, Bcc included, although no Bcc header
 * is written.
 */
#include "scripting/host/MailMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <stdexcept>

namespace vd::script {

namespace {

const QByteArray crlf("\r\n");

// Tab is the only control character accepted, and 127 and above count as non-ASCII, so any such
// character forces encoding.
bool isAscii(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t'))) return false;
  }
  return true;
}

// A header value: as it is when it is plain ASCII, else an RFC 2047 encoded word.
QByteArray headerText(const QString& text) {
  // Non-ASCII text becomes one encoded word whose payload is base64 of its UTF-8 bytes.
  if (isAscii(text)) return text.toLatin1();
  return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray addressText(const MailAddress& a) {
  if (a.name.isEmpty()) return a.address.toLatin1();
  QByteArray name = headerText(a.name);
  if (isAscii(a.name)) name = '"' + QByteArray(name).replace('\\', "\\\\").replace('"', "\\\"") + '"';
  return name + " <" + a.address.toLatin1() + '>';
}

QByteArray addressList(const QList<MailAddress>& list) {
  QByteArrayList parts;
  for (const MailAddress& a : list) parts << addressText(a);
  return parts.join(", ");
}

// Base64 in lines of 76 characters.
QByteArray base64Lines(const QByteArray& data) {
  const QByteArray encoded = data.toBase64();
  QByteArray out;
  // 100 bytes encode to 136 characters, giving one line of 76 and one of 60, each ending in CRLF.
  for (qsizetype i = 0; i < encoded.size(); i += 76) out += encoded.mid(i, 76) + crlf;
  return out;
}

// The body part: 7bit when it is short-lined ASCII, else base64 of UTF-8.
QByteArray bodyPart(const MailMessage& m) {
  const QString text = m.body.join(QStringLiteral("\r\n"));
  bool plain = true;
  // One non-ASCII line or one line longer than 998 characters switches the whole body to base64.
  // An empty body stays 7bit.
  for (const QString& line : m.body) plain = plain && isAscii(line) && line.size() <= 998;
  QByteArray out = "Content-Type: " + m.contentType.toLatin1() + "; charset=utf-8" + crlf;
  // For ASCII text, toLatin1 gives the same bytes as UTF-8, so the declared charset stays true.
  if (plain) return out + "Content-Transfer-Encoding: 7bit" + crlf + crlf + text.toLatin1() + crlf;
  return out + "Content-Transfer-Encoding: base64" + crlf + crlf + base64Lines(text.toUtf8());
}

// "Tue, 05 Mar 2024 14:03:00 -0300": English names and a numeric zone, whatever the locale.
QByteArray dateText(const QDateTime& when) {
  // offsetFromUtc is in seconds. For example, -10800 gives -180 minutes, then 3 hours and 0
  // minutes, written as -0300.
  const int minutes = when.offsetFromUtc() / 60;
  const int absolute = minutes < 0 ? -minutes : minutes;
  const QString zone = QStringLiteral("%1%2%3")
                           .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                           .arg(absolute / 60, 2, 10, QLatin1Char('0'))
                           .arg(absolute % 60, 2, 10, QLatin1Char('0'));
  return (QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

}  // namespace

QString MailAddress::text() const { return name.isEmpty() ? address : QStringLiteral("%1 <%2>").arg(name, address); }

// address -> [name] "<" mailbox ">" | mailbox
MailAddress MailAddress::parse(const QString& text) {
  MailAddress a;
  const QString t = text.trimmed();
  const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
  const qsizetype close = t.lastIndexOf(QLatin1Char('>'));
  if (open >= 0 && close > open) {
    a.address = t.mid(open + 1, close - open - 1).trimmed();
    a.name = t.left(open).trimmed();
    if (a.name.size() >= 2 && a.name.startsWith(QLatin1Char('"')) && a.name.endsWith(QLatin1Char('"')))
      a.name = a.name.mid(1, a.name.size() - 2);
  } else {
    a.address = t;
  }
  return a;
}

QList<MailAddress> MailAddress::parseList(const QString& text) {
  QList<MailAddress> list;
  QString current;
  bool quoted = false;
  auto flush = [&] {
    // Empty entries are dropped, so trailing or doubled separators add no blank addresses.
    if (!current.trimmed().isEmpty()) list << parse(current);
    current.clear();
  };
  for (const QChar c : text) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (!quoted && (c == QLatin1Char(',') || c == QLatin1Char(';')))
      flush();
    else
      current += c;
  }
  flush();
  return list;
}

QStringList MailMessage::envelopeRecipients() const {
  QStringList all;
  // Reply-To is left out. Blank addresses are skipped and duplicates are kept.
  for (const auto* list : {&recipients, &ccList, &bccList}) {
    for (const MailAddress& a : *list) {
      if (!a.address.isEmpty()) all << a.address;
    }
  }
  return all;
}

QByteArray MailMessage::toText() const {
  // A default date is not stored back, so each call on an undated message stamps its own time.
  const QDateTime when = date.isValid() ? date : QDateTime::currentDateTime();
  QByteArray out;
  out += "From: " + addressText(from) + crlf;
  if (!recipients.isEmpty()) out += "To: " + addressList(recipients) + crlf;
  if (!ccList.isEmpty()) out += "Cc: " + addressList(ccList) + crlf;
  if (!replyTo.isEmpty()) out += "Reply-To: " + addressList(replyTo) + crlf;
  out += "Subject: " + headerText(subject) + crlf;
  out += "Date: " + dateText(when) + crlf;
  out += "MIME-Version: 1.0" + crlf;
  if (attachments.isEmpty()) return out + bodyPart(*this);

  // A random 64-bit hex suffix makes it unlikely that the boundary appears inside body or
  // attachment text.
  const QByteArray boundary = "=_vendimar_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + crlf + crlf;
  out += "--" + boundary + crlf + bodyPart(*this);
  for (const QString& path : attachments) {
    QFile file(path);
    // One unreadable file aborts the whole text, so nothing partial is returned.
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error(QStringLiteral("Cannot read the attachment %1").arg(path).toStdString());
    const QString name = QFileInfo(path).fileName();
    out += "--" + boundary + crlf;
    out += "Content-Type: application/octet-stream; name=\"" + headerText(name) + '"' + crlf;
    out += "Content-Transfer-Encoding: base64" + crlf;
    out += "Content-Disposition: attachment; filename=\"" + headerText(name) + '"' + crlf + crlf;
    out += base64Lines(file.readAll());
  }
  return out + "--" + boundary + "--" + crlf;
}

}  // namespace vd::script
