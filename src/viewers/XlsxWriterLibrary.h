/*
 * Routes every libxlsxwriter call made by the export sources through function pointers resolved
 * from the library at first use. VD_XLSXWRITER_FUNCTIONS lists the functions once; that list
 * declares a pointer field for each in XlsxWriterFunctions and resolves them all in load().
 * lazyXlsxWriter() hands out the loaded set, and the defines at the end rename each library
 * function to a call through its pointer.
 */
#pragma once

// libxlsxwriter, opened by the first workbook export (see data/LazyLibrary.h). Include
// only from the .cpp files that call it: after this header each function below calls
// through the loaded library. A function missing from the list still calls the library
// directly, which the programs' link refuses.

#include "data/LazyLibrary.h"

#include <xlsxwriter.h>

// Adding a function takes both an entry here and a matching define below; an entry alone leaves
// calls going to the library directly.
#define VD_XLSXWRITER_FUNCTIONS(X) \
  X(format_set_align)              \
  X(format_set_bg_color)           \
  X(format_set_bold)               \
  X(format_set_font_color)         \
  X(format_set_italic)             \
  X(format_set_num_format)         \
  X(format_set_pattern)            \
  X(format_set_text_wrap)          \
  X(format_set_underline)          \
  X(lxw_strerror)                  \
  X(workbook_add_format)           \
  X(workbook_add_worksheet)        \
  X(workbook_close)                \
  X(workbook_new_opt)              \
  X(worksheet_activate)            \
  X(worksheet_freeze_panes)        \
  X(worksheet_merge_range)         \
  X(worksheet_outline_settings)    \
  X(worksheet_set_column)          \
  X(worksheet_set_row)             \
  X(worksheet_set_row_opt)         \
  X(worksheet_write_blank)         \
  X(worksheet_write_boolean)       \
  X(worksheet_write_formula_num)   \
  X(worksheet_write_formula_str)   \
  X(worksheet_write_number)        \
  X(worksheet_write_string)
namespace vd::viewers {

struct XlsxWriterFunctions {
  // One pointer field per listed function, declared by VD_LAZY_FUNCTION.
  VD_XLSXWRITER_FUNCTIONS(VD_LAZY_FUNCTION)

  static XlsxWriterFunctions load() {
    // The library is opened here, at the first call of any listed function, not at program start.
    vd::data::LazyLibrary library("xlsxwriter", 4);
    XlsxWriterFunctions functions;
    // Fills every field from the opened library.
    VD_XLSXWRITER_FUNCTIONS(VD_LAZY_RESOLVE)
    return functions;
  }
};

// vd::data::loadedOnce supplies the XlsxWriterFunctions that each define below goes through.
inline const XlsxWriterFunctions& lazyXlsxWriter() { return vd::data::loadedOnce<XlsxWriterFunctions>(); }

}  // namespace vd::viewers

// Each name calls through the loaded library; &name is still the function's address.
#define format_set_align (*::vd::viewers::lazyXlsxWriter().format_set_align)
// These defines come after the struct and load(), where the same names must stay plain
// identifiers; the prototypes from xlsxwriter.h, included earlier, are likewise left untouched.
#define format_set_bg_color (*::vd::viewers::lazyXlsxWriter().format_set_bg_color)
#define format_set_bold (*::vd::viewers::lazyXlsxWriter().format_set_bold)
#define format_set_font_color (*::vd::viewers::lazyXlsxWriter().format_set_font_color)
#define format_set_italic (*::vd::viewers::lazyXlsxWriter().format_set_italic)
#define format_set_num_format (*::vd::viewers::lazyXlsxWriter().format_set_num_format)
#define format_set_pattern (*::vd::viewers::lazyXlsxWriter().format_set_pattern)
#define format_set_text_wrap (*::vd::viewers::lazyXlsxWriter().format_set_text_wrap)
#define format_set_underline (*::vd::viewers::lazyXlsxWriter().format_set_underline)
#define lxw_strerror (*::vd::viewers::lazyXlsxWriter().lxw_strerror)
#define workbook_add_format (*::vd::viewers::lazyXlsxWriter().workbook_add_format)
#define workbook_add_worksheet (*::vd::viewers::lazyXlsxWriter().workbook_add_worksheet)
#define workbook_close (*::vd::viewers::lazyXlsxWriter().workbook_close)
#define workbook_new_opt (*::vd::viewers::lazyXlsxWriter().workbook_new_opt)
#define worksheet_activate (*::vd::viewers::lazyXlsxWriter().worksheet_activate)
#define worksheet_freeze_panes (*::vd::viewers::lazyXlsxWriter().worksheet_freeze_panes)
#define worksheet_merge_range (*::vd::viewers::lazyXlsxWriter().worksheet_merge_range)
#define worksheet_outline_settings (*::vd::viewers::lazyXlsxWriter().worksheet_outline_settings)
#define worksheet_set_column (*::vd::viewers::lazyXlsxWriter().worksheet_set_column)
#define worksheet_set_row (*::vd::viewers::lazyXlsxWriter().worksheet_set_row)
#define worksheet_set_row_opt (*::vd::viewers::lazyXlsxWriter().worksheet_set_row_opt)
#define worksheet_write_blank (*::vd::viewers::lazyXlsxWriter().worksheet_write_blank)
#define worksheet_write_boolean (*::vd::viewers::lazyXlsxWriter().worksheet_write_boolean)
#define worksheet_write_formula_num (*::vd::viewers::lazyXlsxWriter().worksheet_write_formula_num)
#define worksheet_write_formula_str (*::vd::viewers::lazyXlsxWriter().worksheet_write_formula_str)
#define worksheet_write_number (*::vd::viewers::lazyXlsxWriter().worksheet_write_number)
#define worksheet_write_string (*::vd::viewers::lazyXlsxWriter().worksheet_write_string)
