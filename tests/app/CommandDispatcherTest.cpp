/*
 * Drives CommandDispatcher::ProcesarAccion with command messages and records which shell action
 * each one calls. RecordingShell turns every ShellActions call into one line of text, so each case
 * states its expected effect as a single string, or none. A fresh shell for each case keeps one
 * message's calls out of the next case.
 */
#include "app/CommandDispatcher.h"
#include "app/ShellActions.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace vd::app;

namespace {

// Writes down every call as one line, so a case compares texts.
class RecordingShell : public ShellActions {
 public:
  QStringList calls;
  void CerrarPestanaActiva() override { calls << QStringLiteral("CerrarPestanaActiva"); }
  void MostrarObjeto(ObjectKind t, int id) override {
    calls << QStringLiteral("MostrarObjeto %1 %2").arg(tipoObjeto(t)).arg(id);
  }
  void MostrarFormulario(const QString& tabla, int id, bool d) override {
    calls << QStringLiteral("MostrarFormulario %1 %2 %3").arg(tabla).arg(id).arg(d ? "diseno" : "normal");
  }
  void MostrarPaginaWeb(const QString& p, const QString& t) override {
    calls << QStringLiteral("MostrarPaginaWeb %1 [%2]").arg(p, t);
  }
  void ActualizarBarra(const QString& m) override { calls << QStringLiteral("ActualizarBarra [%1]").arg(m); }
  void CerrarAplicacion() override { calls << QStringLiteral("CerrarAplicacion"); }
  void MostrarConjuntoDeDatos(int id) override { calls << QStringLiteral("MostrarConjuntoDeDatos %1").arg(id); }
  void IniciarSesionCliente() override { calls << QStringLiteral("IniciarSesionCliente"); }
  // An absent visibility prints "igual", meaning the message left visibility alone; true and false
  // print mostrar and ocultar.
  void ActualizaProgreso(std::optional<bool> v, int mn, int mx, int p) override {
    calls << QStringLiteral("ActualizaProgreso %1 %2 %3 %4")
                 .arg(v ? (*v ? "mostrar" : "ocultar") : "igual")
                 .arg(mn)
                 .arg(mx)
                 .arg(p);
  }
  void MostrarMensaje(const QString& m) override { calls << QStringLiteral("MostrarMensaje [%1]").arg(m); }
};

}  // namespace

TEST(CommandDispatcher, MessagesAndTheirEffects) {
  // Each case pairs a message with the single call it should produce, written in RecordingShell's
  // line format.
  struct Case {
    QString message;
    QString effect;  // empty: no effect
  };
  // The cases fix the parsing rules. Field names match in any case, but the action value does not:
  // mostrarconjuntodedatos does nothing. An Id that does not parse becomes 0, and "\;" escapes a
  // semicolon. Visible takes 0 or 1, and any other value leaves visibility unchanged. Disenando=2
  // counts as design while 256 does not, and field order does not matter. Reiniciar closes the
  // application, CargarPermisos starts the client session, and empty or unknown messages do
  // nothing.
  const Case cases[] = {
      {QStringLiteral("accion=CerrarPestanaActiva"), QStringLiteral("CerrarPestanaActiva")},
      {QStringLiteral("Accion=MostrarObjeto;TipoObjeto=6;CodigoNavegacion=12"), QStringLiteral("MostrarObjeto 6 12")},
      {QStringLiteral("accion=MostrarConjuntoDeDatos;Id=12"), QStringLiteral("MostrarConjuntoDeDatos 12")},
      {QStringLiteral("accion=mostrarconjuntodedatos;Id=12"), QString()},
      {QStringLiteral("ACCION=MostrarConjuntoDeDatos;ID=12"), QStringLiteral("MostrarConjuntoDeDatos 12")},
      {QStringLiteral("accion=MostrarConjuntoDeDatos;Id= 7x"), QStringLiteral("MostrarConjuntoDeDatos 0")},
      {QStringLiteral("accion=ActualizarBarra;Mensaje=a\\;b"), QStringLiteral("ActualizarBarra [a;b]")},
      {QStringLiteral("accion=ActualizaProgreso;minimo=0;maximo=200;progreso=50"),
       QStringLiteral("ActualizaProgreso igual 0 200 50")},
      {QStringLiteral("accion=ActualizaProgreso;visible=0"), QStringLiteral("ActualizaProgreso ocultar 0 0 0")},
      {QStringLiteral("accion=ActualizaProgreso;visible=1;"), QStringLiteral("ActualizaProgreso mostrar 0 0 0")},
      {QStringLiteral("accion=ActualizaProgreso;visible=si;progreso=3"),
       QStringLiteral("ActualizaProgreso igual 0 0 3")},
      {QStringLiteral("accion=Reiniciar"), QStringLiteral("CerrarAplicacion")},
      {QStringLiteral("accion=CerrarAplicacion;"), QStringLiteral("CerrarAplicacion")},
      {QStringLiteral("Accion=MostrarFormulario;Tabla=cliente;Id=5;Disenando=2;PaginaOrigen=3"),
       QStringLiteral("MostrarFormulario cliente 5 diseno")},
      {QStringLiteral("Accion=MostrarFormulario;Tabla=cliente;Id=5;Disenando=256"),
       QStringLiteral("MostrarFormulario cliente 5 normal")},
      {QStringLiteral("accion=MostrarPaginaWeb;Titulo=Mapa;Pagina=https://example.org/?a=1"),
       QStringLiteral("MostrarPaginaWeb https://example.org/?a=1 [Mapa]")},
      {QStringLiteral("Disenando=1;Accion=MostrarFormulario;Id=9;Tabla=formulario"),
       QStringLiteral("MostrarFormulario formulario 9 diseno")},
      {QStringLiteral("accion=CargarPermisos;"), QStringLiteral("IniciarSesionCliente")},
      {QStringLiteral("accion=MostrarMensaje;Mensaje=Hola"), QStringLiteral("MostrarMensaje [Hola]")},
      {QString(), QString()},
      {QStringLiteral("accion=Nada;x=1"), QString()},
  };
  for (const Case& c : cases) {
    RecordingShell shell;
    CommandDispatcher(shell).ProcesarAccion(c.message);
    // An empty effect expects no call at all, and any other effect expects exactly one call, so a
    // message that triggered two actions fails. The message is streamed so a failure names its
    // case.
    EXPECT_EQ(shell.calls, c.effect.isEmpty() ? QStringList() : QStringList{c.effect}) << c.message.toStdString();
  }
}
