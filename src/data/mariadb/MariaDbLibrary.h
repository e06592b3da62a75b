#pragma once

// MariaDB Connector/C, opened by the first connection to a server (see data/LazyLibrary.h).
// Include only from the .cpp files that call it: after this header each mysql_* function
// below calls through the loaded library. A function missing from the list still calls
// the library directly, which the programs' link refuses.

#include "data/EDatabaseError.h"
#include "data/LazyLibrary.h"

#include <mysql.h>

#define VD_MARIADB_FUNCTIONS(X) \
  X(mysql_affected_rows)        \
  X(mysql_close)                \
  X(mysql_errno)                \
  X(mysql_error)                \
  X(mysql_fetch_fields)         \
  X(mysql_fetch_lengths)        \
  X(mysql_fetch_row)            \
  X(mysql_field_count)          \
  X(mysql_free_result)          \
  X(mysql_init)                 \
  X(mysql_insert_id)            \
  X(mysql_next_result)          \
  X(mysql_num_fields)           \
  X(mysql_options)              \
  X(mysql_query)                \
  X(mysql_real_connect)         \
  X(mysql_real_query)           \
  X(mysql_server_init)          \
  X(mysql_stmt_affected_rows)   \
  X(mysql_stmt_bind_param)      \
  X(mysql_stmt_close)           \
  X(mysql_stmt_errno)           \
  X(mysql_stmt_error)           \
  X(mysql_stmt_execute)         \
  X(mysql_stmt_init)            \
  X(mysql_stmt_insert_id)       \
  X(mysql_stmt_prepare)         \
  X(mysql_store_result)         \
  X(mysql_thread_id)            \
  X(mysql_use_result)

namespace vd::data {

struct MariaDbFunctions {
  VD_MARIADB_FUNCTIONS(VD_LAZY_FUNCTION)

  static MariaDbFunctions load() {
    LazyLibrary library("mariadb", 3);
    MariaDbFunctions functions;
    VD_MARIADB_FUNCTIONS(VD_LAZY_RESOLVE)
    // The library sets itself up here, where one thread runs, rather than in the first
    // mysql_init of whichever thread comes first.
    if (functions.mysql_server_init(0, nullptr, nullptr) != 0)
      throw EDatabaseError(QStringLiteral("No se pudo iniciar la biblioteca libmariadb"));
    return functions;
  }
};

inline const MariaDbFunctions& lazyMariaDb() { return loadedOnce<MariaDbFunctions>(); }

}  // namespace vd::data

// Each name calls through the loaded library; &name is still the function's address.
#define mysql_affected_rows (*::vd::data::lazyMariaDb().mysql_affected_rows)
#define mysql_close (*::vd::data::lazyMariaDb().mysql_close)
#define mysql_errno (*::vd::data::lazyMariaDb().mysql_errno)
#define mysql_error (*::vd::data::lazyMariaDb().mysql_error)
#define mysql_fetch_fields (*::vd::data::lazyMariaDb().mysql_fetch_fields)
#define mysql_fetch_lengths (*::vd::data::lazyMariaDb().mysql_fetch_lengths)
#define mysql_fetch_row (*::vd::data::lazyMariaDb().mysql_fetch_row)
#define mysql_field_count (*::vd::data::lazyMariaDb().mysql_field_count)
#define mysql_free_result (*::vd::data::lazyMariaDb().mysql_free_result)
#define mysql_init (*::vd::data::lazyMariaDb().mysql_init)
#define mysql_insert_id (*::vd::data::lazyMariaDb().mysql_insert_id)
#define mysql_next_result (*::vd::data::lazyMariaDb().mysql_next_result)
#define mysql_num_fields (*::vd::data::lazyMariaDb().mysql_num_fields)
#define mysql_options (*::vd::data::lazyMariaDb().mysql_options)
#define mysql_query (*::vd::data::lazyMariaDb().mysql_query)
#define mysql_real_connect (*::vd::data::lazyMariaDb().mysql_real_connect)
#define mysql_real_query (*::vd::data::lazyMariaDb().mysql_real_query)
#define mysql_server_init (*::vd::data::lazyMariaDb().mysql_server_init)
#define mysql_stmt_affected_rows (*::vd::data::lazyMariaDb().mysql_stmt_affected_rows)
#define mysql_stmt_bind_param (*::vd::data::lazyMariaDb().mysql_stmt_bind_param)
#define mysql_stmt_close (*::vd::data::lazyMariaDb().mysql_stmt_close)
#define mysql_stmt_errno (*::vd::data::lazyMariaDb().mysql_stmt_errno)
#define mysql_stmt_error (*::vd::data::lazyMariaDb().mysql_stmt_error)
#define mysql_stmt_execute (*::vd::data::lazyMariaDb().mysql_stmt_execute)
#define mysql_stmt_init (*::vd::data::lazyMariaDb().mysql_stmt_init)
#define mysql_stmt_insert_id (*::vd::data::lazyMariaDb().mysql_stmt_insert_id)
#define mysql_stmt_prepare (*::vd::data::lazyMariaDb().mysql_stmt_prepare)
#define mysql_store_result (*::vd::data::lazyMariaDb().mysql_store_result)
#define mysql_thread_id (*::vd::data::lazyMariaDb().mysql_thread_id)
#define mysql_use_result (*::vd::data::lazyMariaDb().mysql_use_result)
