// Libraries the client opens the first time it needs them: a library or function that is
// missing is an error naming it, and a failed load is tried again by the next use.
#include "data/EDatabaseError.h"
#include "data/LazyLibrary.h"

#include <gtest/gtest.h>
#include <functional>

using namespace vd::data;

namespace {

QString messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDatabaseError& e) {
    return e.message();
  }
  return QString();
}

// Fails its first load, as when the library is not installed yet.
struct FailsOnce {
  static inline int attempts = 0;
  int (*sqlite3_libversion_number)() = nullptr;

  static FailsOnce load() {
    if (++attempts == 1) throw EDatabaseError(QStringLiteral("todavía no"));
    LazyLibrary library("sqlcipher", 0);
    FailsOnce functions;
    library.resolve(functions.sqlite3_libversion_number, "sqlite3_libversion_number");
    return functions;
  }
};

}  // namespace

TEST(LazyLibrary, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
  const QString library = messageOf([] { LazyLibrary("vd-no-instalada", 1); });
  EXPECT_TRUE(library.startsWith(QStringLiteral("No se pudo cargar la biblioteca libvd-no-instalada: ")))
      << qPrintable(library);

  const QString function = messageOf([] {
    LazyLibrary sqlcipher("sqlcipher", 0);
    void (*missing)() = nullptr;
    sqlcipher.resolve(missing, "sqlite3_no_existe");
  });
  EXPECT_TRUE(function.startsWith(QStringLiteral("La biblioteca libsqlcipher no tiene la función sqlite3_no_existe")))
      << qPrintable(function);
}

TEST(LazyLibrary, AFailedLoadIsTriedAgainByTheNextUse) {
  EXPECT_EQ(messageOf([] { loadedOnce<FailsOnce>(); }), QStringLiteral("todavía no"));
  EXPECT_GT(loadedOnce<FailsOnce>().sqlite3_libversion_number(), 3000000);
  EXPECT_EQ(&loadedOnce<FailsOnce>(), &loadedOnce<FailsOnce>());
  EXPECT_EQ(FailsOnce::attempts, 2) << "a loaded library is not loaded again";
}
