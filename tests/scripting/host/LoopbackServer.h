#pragma once

#include <QTcpSocket>

#include <atomic>
#include <functional>
#include <thread>

namespace vd::test {

// A TCP server on 127.0.0.1 for one test, run on a thread of its own with
// blocking sockets, so that the code under test may block while it talks to
// it. Each connection is handed to the handler in turn until the server is
// destroyed.
class LoopbackServer {
 public:
  using Handler = std::function<void(QTcpSocket& socket)>;

  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  quint16 port() const { return port_; }

  // Helpers for handlers: a line without its CRLF (null at the end of the
  // connection), a number of bytes, and a write that waits until sent.
  static QByteArray readLine(QTcpSocket& socket);
  static QByteArray readBytes(QTcpSocket& socket, qint64 count);
  static void send(QTcpSocket& socket, const QByteArray& data);

 private:
  Handler handler_;
  std::atomic<bool> stop_{false};
  quint16 port_ = 0;
  std::thread thread_;
};

}  // namespace vd::test
