#pragma once

#include <QString>
#include <exception>
#include <string>

namespace vd::data {

// Every failure of the data layer reaches the caller as this exception, carrying the
// database's own message.
class EDatabaseError : public std::exception {
 public:
  explicit EDatabaseError(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString message_;
  std::string utf8_;
};

}  // namespace vd::data
