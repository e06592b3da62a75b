/*
 * Checks that LeerParametrosLinea reads command-line switches in any case and stores each
 * name=value parameter in lineaComandos, where it is looked up here by a lowercase field name.
 */
#include "app/ClientContext.h"

#include <gtest/gtest.h>

using vd::app::ClientContext;

TEST(ClientContext, CommandLineSwitchesIgnoreCaseAndEveryParameterBecomesAnEntry) {
  struct Case {
    QStringList parameters;
    bool log, local;
    QString nombreArchivo;
  };
  const Case cases[] = {
      {{QStringLiteral("-grabarLog")}, true, false, QString()},
      {{QStringLiteral("-MNLOCAL"), QStringLiteral("NombreArchivo=/datos/x.xls")},
       false,
       true,
       QStringLiteral("/datos/x.xls")},
      {{QStringLiteral("NombreArchivo=a;b")}, false, false, QStringLiteral("a")},  // ";" splits a parameter
      {{}, false, false, QString()},
  };
  for (const Case& c : cases) {
    ClientContext context;
    // Starting from true shows that a call without -MNLOCAL sets modeloLocal back to false rather
    // than leaving it as it was.
    context.process.modeloLocal = true;
    context.LeerParametrosLinea(c.parameters);
    EXPECT_EQ(context.process.runLog().enabled(), c.log) << c.parameters.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(context.process.modeloLocal, c.local) << c.parameters.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(context.lineaComandos.FieldByName(QStringLiteral("nombrearchivo")).AsString(), c.nombreArchivo);
  }
}
