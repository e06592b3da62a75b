/*
 * Plays an SMTP server on a LoopbackServer: it answers every command with success and records each
 * command, decoded AUTH PLAIN credentials and the last message's data. serve runs on the server's
 * thread for each connection, so every read and write of the records goes through mutex_, and
 * tests get copies of them.
 */
#pragma once

#include "LoopbackServer.h"

#include <QByteArray>
#include <QList>
#include <mutex>

namespace vd::test {

// An SMTP server that accepts everything and keeps what it was told.
class SmtpSink {
 public:
  // The handler captures this. server_ is built last, after the mutex and the records, so its
  // thread never serves before they exist.
  SmtpSink() : server_([this](QTcpSocket& s) { serve(s); }) {}

  quint16 port() const { return server_.port(); }
  QList<QByteArray> commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
  }
  QByteArray data() const {
    std::lock_guard lock(mutex_);
    return data_;
  }

 private:
  void record(const QByteArray& command) {
    std::lock_guard lock(mutex_);
    commands_ << command;
  }
  void serve(QTcpSocket& s) {
    LoopbackServer::send(s, "220 sink ESMTP\r\n");
    for (;;) {
      const QByteArray line = LoopbackServer::readLine(s);
      if (line.isNull()) return;
      // Only the upper-cased first four letters choose the reply, so MAIL FROM and RCPT TO fall
      // through to the last branch.
      const QByteArray verb = line.left(4).toUpper();
      if (verb == "EHLO") {
        record("EHLO");
        LoopbackServer::send(s, "250-sink\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
      } else if (verb == "AUTH") {
        // The decoded response holds authorization identity, user and password separated by NULs,
        // which the record shows as bars.
        QByteArray response = line.mid(11).trimmed();  // "AUTH PLAIN " and an initial response, if any
        if (response.isEmpty()) {
          LoopbackServer::send(s, "334 \r\n");
          response = LoopbackServer::readLine(s);
        }
        record("AUTH " + QByteArray::fromBase64(response).replace('\0', '|'));
        LoopbackServer::send(s, "235 2.7.0 accepted\r\n");
      } else if (verb == "DATA") {
        LoopbackServer::send(s, "354 go on\r\n");
        QByteArray data;
        // Reading stops at the lone dot or at the end of the connection, and each line gets its
        // CRLF back.
        for (QByteArray l = LoopbackServer::readLine(s); !l.isNull() && l != "."; l = LoopbackServer::readLine(s))
          data += (l.startsWith('.') ? l.mid(1) : l) + "\r\n";  // undo the dot-stuffing
        {
          std::lock_guard lock(mutex_);
          // Each DATA replaces the data kept so far, so only the last message remains.
          data_ = data;
          commands_ << "DATA";
        }
        LoopbackServer::send(s, "250 2.0.0 queued\r\n");
      } else if (verb == "QUIT") {
        LoopbackServer::send(s, "221 bye\r\n");
        return;
      } else {
        // Recorded verbatim, so tests see MAIL FROM and RCPT TO lines with their addresses.
        record(line);
        LoopbackServer::send(s, "250 ok\r\n");
      }
    }
  }

  mutable std::mutex mutex_;
  QList<QByteArray> commands_;
  QByteArray data_;
  LoopbackServer server_;  // last: it stops before the rest goes
};

}  // namespace vd::test
