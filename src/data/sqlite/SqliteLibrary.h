/*
 * Routes every sqlite3_* call made in a source file that includes this header through a table of
 * function pointers taken from the "sqlcipher" library, rather than through symbols bound at link
 * time. One list macro names the functions. It is expanded twice inside SqliteFunctions: once to
 * declare a member per name, and once in load to resolve each member. The #defines at the end then
 * rewrite each plain call, such as sqlite3_step(s), into a call through the table that lazySqlite
 * answers. Adding a function therefore takes one line in the list and one matching #define.
 */
#pragma once

// SQLCipher, opened by the first statement on a SQLite file (see data/LazyLibrary.h).
// Include only from the .cpp files that call it: after this header each sqlite3_* function
// below calls through the loaded library. A function missing from the list still calls
// the library directly, which the programs' link refuses.

#include "data/LazyLibrary.h"

#include <sqlite3.h>

// X is applied to each name in turn, VD_LAZY_FUNCTION in the struct and VD_LAZY_RESOLVE in load. A
// #define below whose name is missing here refers to a member that does not exist, so the file
// fails to compile.
#define VD_SQLITE_FUNCTIONS(X)    \
  X(sqlite3_bind_blob64)          \
  X(sqlite3_bind_double)          \
  X(sqlite3_bind_int64)           \
  X(sqlite3_bind_null)            \
  X(sqlite3_bind_parameter_index) \
  X(sqlite3_bind_text)            \
  X(sqlite3_bind_text64)          \
  X(sqlite3_busy_timeout)         \
  X(sqlite3_changes)              \
  X(sqlite3_close_v2)             \
  X(sqlite3_column_blob)          \
  X(sqlite3_column_bytes)         \
  X(sqlite3_column_count)         \
  X(sqlite3_column_decltype)      \
  X(sqlite3_column_double)        \
  X(sqlite3_column_int64)         \
  X(sqlite3_column_name)          \
  X(sqlite3_column_text)          \
  X(sqlite3_column_type)          \
  X(sqlite3_column_value)         \
  X(sqlite3_db_mutex)             \
  X(sqlite3_errcode)              \
  X(sqlite3_errmsg)               \
  X(sqlite3_exec)                 \
  X(sqlite3_finalize)             \
  X(sqlite3_get_autocommit)       \
  X(sqlite3_interrupt)            \
  X(sqlite3_key)                  \
  X(sqlite3_mutex_enter)          \
  X(sqlite3_mutex_leave)          \
  X(sqlite3_last_insert_rowid)    \
  X(sqlite3_open_v2)              \
  X(sqlite3_prepare_v2)           \
  X(sqlite3_reset)                \
  X(sqlite3_step)                 \
  X(sqlite3_value_blob)           \
  X(sqlite3_value_bytes)          \
  X(sqlite3_value_double)         \
  X(sqlite3_value_int64)          \
  X(sqlite3_value_text)           \
  X(sqlite3_value_type)

namespace vd::data {

struct SqliteFunctions {
  VD_SQLITE_FUNCTIONS(VD_LAZY_FUNCTION)

  static SqliteFunctions load() {
    // The resolve macro expanded two lines down receives only a function name, so it works on the
    // locals library and functions by these names.
    LazyLibrary library("sqlcipher", 0);
    SqliteFunctions functions;
    VD_SQLITE_FUNCTIONS(VD_LAZY_RESOLVE)
    return functions;
  }
};

// Every macro below calls this accessor, so each sqlite3_* call made after this header asks
// loadedOnce for the table before calling through it.
inline const SqliteFunctions& lazySqlite() { return loadedOnce<SqliteFunctions>(); }

}  // namespace vd::data

// Each name calls through the loaded library; &name is still the function's address.
#define sqlite3_bind_blob64 (*::vd::data::lazySqlite().sqlite3_bind_blob64)
// These macros come after #include <sqlite3.h>, so the library's own prototypes keep their plain
// names. Every later mention in the including file, whether a call or an address-of, is rewritten
// to go through lazySqlite().
#define sqlite3_bind_double (*::vd::data::lazySqlite().sqlite3_bind_double)
#define sqlite3_bind_int64 (*::vd::data::lazySqlite().sqlite3_bind_int64)
#define sqlite3_bind_null (*::vd::data::lazySqlite().sqlite3_bind_null)
#define sqlite3_bind_parameter_index (*::vd::data::lazySqlite().sqlite3_bind_parameter_index)
#define sqlite3_bind_text (*::vd::data::lazySqlite().sqlite3_bind_text)
#define sqlite3_bind_text64 (*::vd::data::lazySqlite().sqlite3_bind_text64)
#define sqlite3_busy_timeout (*::vd::data::lazySqlite().sqlite3_busy_timeout)
#define sqlite3_changes (*::vd::data::lazySqlite().sqlite3_changes)
#define sqlite3_close_v2 (*::vd::data::lazySqlite().sqlite3_close_v2)
#define sqlite3_column_blob (*::vd::data::lazySqlite().sqlite3_column_blob)
#define sqlite3_column_bytes (*::vd::data::lazySqlite().sqlite3_column_bytes)
#define sqlite3_column_count (*::vd::data::lazySqlite().sqlite3_column_count)
#define sqlite3_column_decltype (*::vd::data::lazySqlite().sqlite3_column_decltype)
#define sqlite3_column_double (*::vd::data::lazySqlite().sqlite3_column_double)
#define sqlite3_column_int64 (*::vd::data::lazySqlite().sqlite3_column_int64)
#define sqlite3_column_name (*::vd::data::lazySqlite().sqlite3_column_name)
#define sqlite3_column_text (*::vd::data::lazySqlite().sqlite3_column_text)
#define sqlite3_column_type (*::vd::data::lazySqlite().sqlite3_column_type)
#define sqlite3_column_value (*::vd::data::lazySqlite().sqlite3_column_value)
#define sqlite3_db_mutex (*::vd::data::lazySqlite().sqlite3_db_mutex)
#define sqlite3_errcode (*::vd::data::lazySqlite().sqlite3_errcode)
#define sqlite3_errmsg (*::vd::data::lazySqlite().sqlite3_errmsg)
#define sqlite3_exec (*::vd::data::lazySqlite().sqlite3_exec)
#define sqlite3_finalize (*::vd::data::lazySqlite().sqlite3_finalize)
#define sqlite3_get_autocommit (*::vd::data::lazySqlite().sqlite3_get_autocommit)
#define sqlite3_interrupt (*::vd::data::lazySqlite().sqlite3_interrupt)
#define sqlite3_key (*::vd::data::lazySqlite().sqlite3_key)
#define sqlite3_mutex_enter (*::vd::data::lazySqlite().sqlite3_mutex_enter)
#define sqlite3_mutex_leave (*::vd::data::lazySqlite().sqlite3_mutex_leave)
#define sqlite3_last_insert_rowid (*::vd::data::lazySqlite().sqlite3_last_insert_rowid)
#define sqlite3_open_v2 (*::vd::data::lazySqlite().sqlite3_open_v2)
#define sqlite3_prepare_v2 (*::vd::data::lazySqlite().sqlite3_prepare_v2)
#define sqlite3_reset (*::vd::data::lazySqlite().sqlite3_reset)
#define sqlite3_step (*::vd::data::lazySqlite().sqlite3_step)
#define sqlite3_value_blob (*::vd::data::lazySqlite().sqlite3_value_blob)
#define sqlite3_value_bytes (*::vd::data::lazySqlite().sqlite3_value_bytes)
#define sqlite3_value_double (*::vd::data::lazySqlite().sqlite3_value_double)
#define sqlite3_value_int64 (*::vd::data::lazySqlite().sqlite3_value_int64)
#define sqlite3_value_text (*::vd::data::lazySqlite().sqlite3_value_text)
#define sqlite3_value_type (*::vd::data::lazySqlite().sqlite3_value_type)
