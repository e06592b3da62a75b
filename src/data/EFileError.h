#pragma once

#include "data/EClientError.h"

namespace vd::data {

// A file the client needs could not be read or written; the message names the file.
class EFileError : public EClientError {
 public:
  using EClientError::EClientError;
};

}  // namespace vd::data
