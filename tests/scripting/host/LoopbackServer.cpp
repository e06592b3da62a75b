/*
 * Runs a TCP server on a background thread, bound to localhost on a port the system picks. Each
 * accepted socket goes to the handler one at a time and is then closed. The read and write helpers
 * block for at most five seconds per wait.
 */
#include "LoopbackServer.h"

#include <QTcpServer>

#include <future>

namespace vd::test {

namespace {
constexpr int kWaitMs = 5000;
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  // The constructor blocks on the future until the thread listens, so port_ is known on return,
  // and 0 if listen failed; the reference to listening stays valid because get() waits for
  // set_value.
  std::promise<quint16> listening;
  std::future<quint16> port = listening.get_future();
  thread_ = std::thread([this, &listening] {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
      listening.set_value(0);
      return;
    }
    listening.set_value(server.serverPort());
    while (!stop_) {
      // The 50 ms wait lets the loop see stop_ often, so the destructor's join returns soon after
      // the current handler ends.
      if (!server.waitForNewConnection(50)) continue;
      QTcpSocket* socket = server.nextPendingConnection();
      handler_(*socket);
      socket->disconnectFromHost();
      if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(1000);
      delete socket;
    }
  });
  port_ = port.get();
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
}

QByteArray LoopbackServer::readLine(QTcpSocket& socket) {
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(kWaitMs)) return QByteArray();
  }
  QByteArray line = socket.readLine();
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return line.isNull() ? QByteArray("") : line;
}

QByteArray LoopbackServer::readBytes(QTcpSocket& socket, qint64 count) {
  QByteArray data;
  while (data.size() < count) {
    // On a timeout the loop stops, and the caller may get fewer bytes than it asked for.
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kWaitMs)) break;
    data += socket.read(count - data.size());
  }
  return data;
}

void LoopbackServer::send(QTcpSocket& socket, const QByteArray& data) {
  socket.write(data);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(kWaitMs)) break;
  }
}

}  // namespace vd::test
