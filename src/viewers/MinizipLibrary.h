#pragma once

// minizip, opened by the first workbook read (see data/LazyLibrary.h). Include only from
// the .cpp files that call it: after this header each unz* function below calls through
// the loaded library. A function missing from the list still calls the library directly,
// which the programs' link refuses.

#include "data/LazyLibrary.h"

#include <minizip/unzip.h>

#define VD_MINIZIP_FUNCTIONS(X) \
  X(unzClose)                   \
  X(unzCloseCurrentFile)        \
  X(unzGetCurrentFileInfo64)    \
  X(unzGoToFirstFile)           \
  X(unzGoToNextFile)            \
  X(unzOpen64)                  \
  X(unzOpenCurrentFile)         \
  X(unzReadCurrentFile)

namespace vd::viewers {

struct MinizipFunctions {
  VD_MINIZIP_FUNCTIONS(VD_LAZY_FUNCTION)

  static MinizipFunctions load() {
    vd::data::LazyLibrary library("minizip", 1);
    MinizipFunctions functions;
    VD_MINIZIP_FUNCTIONS(VD_LAZY_RESOLVE)
    return functions;
  }
};

inline const MinizipFunctions& lazyMinizip() { return vd::data::loadedOnce<MinizipFunctions>(); }

}  // namespace vd::viewers

// Each name calls through the loaded library; &name is still the function's address.
#define unzClose (*::vd::viewers::lazyMinizip().unzClose)
#define unzCloseCurrentFile (*::vd::viewers::lazyMinizip().unzCloseCurrentFile)
#define unzGetCurrentFileInfo64 (*::vd::viewers::lazyMinizip().unzGetCurrentFileInfo64)
#define unzGoToFirstFile (*::vd::viewers::lazyMinizip().unzGoToFirstFile)
#define unzGoToNextFile (*::vd::viewers::lazyMinizip().unzGoToNextFile)
#define unzOpen64 (*::vd::viewers::lazyMinizip().unzOpen64)
#define unzOpenCurrentFile (*::vd::viewers::lazyMinizip().unzOpenCurrentFile)
#define unzReadCurrentFile (*::vd::viewers::lazyMinizip().unzReadCurrentFile)
