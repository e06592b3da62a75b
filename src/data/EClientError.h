#pragma once

#include <QString>
#include <exception>
#include <string>

namespace vd::data {

// Every failure the client raises itself derives from this one type, so a caller that
// shows errors catches it once; the derived types say where the failure came from.
class EClientError : public std::exception {
 public:
  explicit EClientError(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString message_;
  std::string utf8_;
};

}  // namespace vd::data
