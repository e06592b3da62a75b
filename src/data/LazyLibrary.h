#pragma once

#include <QLibrary>

namespace vd::data {

// A shared library the programs do not link but open the first time one of its functions
// is needed: a process that never connects to a database or writes a workbook (an empty
// script, most vdtool commands) does not pay at start for loading the library and the
// ones behind it (OpenSSL above all). The library stays loaded until the process ends.
//
// Each library has a header listing the functions the client calls (sqlite/SqliteLibrary.h,
// mariadb/MariaDbLibrary.h, ...). Only the .cpp files that call the library include it:
// after it, each function's own name calls through the loaded library.
class LazyLibrary {
 public:
  // Opens lib<name>.so.<major>; throws EDatabaseError saying why it could not.
  LazyLibrary(const char* name, int major);

  // Points `function` at the library's function `symbol`; throws EDatabaseError when the
  // library lacks it.
  template <typename Function>
  void resolve(Function& function, const char* symbol) {
    function = reinterpret_cast<Function>(address(symbol));
  }

 private:
  QFunctionPointer address(const char* symbol);

  QLibrary library_;
  QString name_;
};

// A library's functions, filled by Functions::load() the first time they are asked for.
// Threads may ask at once; a failed load throws and is tried again by the next use.
template <typename Functions>
const Functions& loadedOnce() {
  static const Functions functions = Functions::load();
  return functions;
}

}  // namespace vd::data

// In a library's list of functions: the member pointing at the function `name`.
#define VD_LAZY_FUNCTION(name) decltype(&::name) name = nullptr;
// In Functions::load(): points the member `name` of `functions` at the function of `library`.
#define VD_LAZY_RESOLVE(name) library.resolve(functions.name, #name);
