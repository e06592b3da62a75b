#pragma once

// FreeXL, opened by the first legacy .xls workbook read (see data/LazyLibrary.h). Include
// only from the .cpp files that call it: after this header each freexl_* function below
// calls through the loaded library.

#include "data/LazyLibrary.h"

#include <freexl.h>

#define VD_FREEXL_FUNCTIONS(X)      \
  X(freexl_close)                   \
  X(freexl_get_cell_value)          \
  X(freexl_get_info)                \
  X(freexl_get_worksheet_name)      \
  X(freexl_open)                    \
  X(freexl_select_active_worksheet) \
  X(freexl_worksheet_dimensions)

namespace vd::viewers {

struct FreeXlFunctions {
  VD_FREEXL_FUNCTIONS(VD_LAZY_FUNCTION)

  static FreeXlFunctions load() {
    vd::data::LazyLibrary library("freexl", 1);
    FreeXlFunctions functions;
    VD_FREEXL_FUNCTIONS(VD_LAZY_RESOLVE)
    return functions;
  }
};

inline const FreeXlFunctions& lazyFreeXl() { return vd::data::loadedOnce<FreeXlFunctions>(); }

}  // namespace vd::viewers

#define freexl_close (*::vd::viewers::lazyFreeXl().freexl_close)
#define freexl_get_cell_value (*::vd::viewers::lazyFreeXl().freexl_get_cell_value)
#define freexl_get_info (*::vd::viewers::lazyFreeXl().freexl_get_info)
#define freexl_get_worksheet_name (*::vd::viewers::lazyFreeXl().freexl_get_worksheet_name)
#define freexl_open (*::vd::viewers::lazyFreeXl().freexl_open)
#define freexl_select_active_worksheet (*::vd::viewers::lazyFreeXl().freexl_select_active_worksheet)
#define freexl_worksheet_dimensions (*::vd::viewers::lazyFreeXl().freexl_worksheet_dimensions)
