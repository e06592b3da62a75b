/*
 * Opens a shared library by name and major version through QLibrary and looks up its functions.
 * Each failure becomes an EDatabaseError carrying QLibrary's reason.
 */
#include "LazyLibrary.h"

#include "data/EDatabaseError.h"

namespace vd::data {

LazyLibrary::LazyLibrary(const char* name, int major)
    : library_(QString::fromLatin1(name), major), name_(QStringLiteral("lib") + QLatin1String(name)) {
  if (!library_.load())
    throw EDatabaseError(QStringLiteral("No se pudo cargar la biblioteca %1: %2").arg(name_, library_.errorString()));
}

QFunctionPointer LazyLibrary::address(const char* symbol) {
  // A null pointer from resolve means the library lacks the symbol.
  const QFunctionPointer function = library_.resolve(symbol);
  if (!function)
    throw EDatabaseError(QStringLiteral("La biblioteca %1 no tiene la función %2 (%3)")
                             .arg(name_, QLatin1String(symbol), library_.errorString()));
  return function;
}

}  // namespace vd::data
