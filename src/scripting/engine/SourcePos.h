#pragma once

namespace vd::script {

// A place in the script text; lines and columns count from 1, 0 means unknown.
struct SourcePos {
  int line = 0;
  int column = 0;

  bool isValid() const { return line > 0; }
};

}  // namespace vd::script
