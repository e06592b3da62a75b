#pragma once

// unixODBC's driver manager, opened by the first ODBC connection or the first look at the
// installed drivers (see data/LazyLibrary.h). Include only from the .cpp files that call it:
// after this header each SQL* function below calls through the loaded library. A function
// missing from the list still calls the library directly, which the programs' link refuses.

#include "data/LazyLibrary.h"

#include <sql.h>
#include <sqlext.h>

#define VD_ODBC_FUNCTIONS(X) \
  X(SQLAllocHandle)          \
  X(SQLDescribeColW)         \
  X(SQLDisconnect)           \
  X(SQLDriverConnectW)       \
  X(SQLDrivers)              \
  X(SQLEndTran)              \
  X(SQLExecDirectW)          \
  X(SQLFetch)                \
  X(SQLFreeHandle)           \
  X(SQLGetData)              \
  X(SQLGetDiagRecW)          \
  X(SQLGetInfoW)             \
  X(SQLNumResultCols)        \
  X(SQLRowCount)             \
  X(SQLSetConnectAttr)       \
  X(SQLSetEnvAttr)           \
  X(SQLSetStmtAttr)

namespace vd::data {

struct OdbcFunctions {
  VD_ODBC_FUNCTIONS(VD_LAZY_FUNCTION)

  static OdbcFunctions load() {
    LazyLibrary library("odbc", 2);
    OdbcFunctions functions;
    VD_ODBC_FUNCTIONS(VD_LAZY_RESOLVE)
    return functions;
  }
};

inline const OdbcFunctions& lazyOdbc() { return loadedOnce<OdbcFunctions>(); }

}  // namespace vd::data

// Each name calls through the loaded library; &name is still the function's address.
#define SQLAllocHandle (*::vd::data::lazyOdbc().SQLAllocHandle)
#define SQLDescribeColW (*::vd::data::lazyOdbc().SQLDescribeColW)
#define SQLDisconnect (*::vd::data::lazyOdbc().SQLDisconnect)
#define SQLDriverConnectW (*::vd::data::lazyOdbc().SQLDriverConnectW)
#define SQLDrivers (*::vd::data::lazyOdbc().SQLDrivers)
#define SQLEndTran (*::vd::data::lazyOdbc().SQLEndTran)
#define SQLExecDirectW (*::vd::data::lazyOdbc().SQLExecDirectW)
#define SQLFetch (*::vd::data::lazyOdbc().SQLFetch)
#define SQLFreeHandle (*::vd::data::lazyOdbc().SQLFreeHandle)
#define SQLGetData (*::vd::data::lazyOdbc().SQLGetData)
#define SQLGetDiagRecW (*::vd::data::lazyOdbc().SQLGetDiagRecW)
#define SQLGetInfoW (*::vd::data::lazyOdbc().SQLGetInfoW)
#define SQLNumResultCols (*::vd::data::lazyOdbc().SQLNumResultCols)
#define SQLRowCount (*::vd::data::lazyOdbc().SQLRowCount)
#define SQLSetConnectAttr (*::vd::data::lazyOdbc().SQLSetConnectAttr)
#define SQLSetEnvAttr (*::vd::data::lazyOdbc().SQLSetEnvAttr)
#define SQLSetStmtAttr (*::vd::data::lazyOdbc().SQLSetStmtAttr)
