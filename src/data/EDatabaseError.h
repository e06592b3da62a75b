#pragma once

#include "data/EClientError.h"

namespace vd::data {

// Every failure of the data layer reaches the caller as this exception, carrying the
// database's own message.
class EDatabaseError : public EClientError {
 public:
  using EClientError::EClientError;
};

}  // namespace vd::data
