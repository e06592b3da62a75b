/*
 * Runs a script outside its viewer, for its designer. For a form it builds a FormRuntime, which
 * owns the script host and reports every fired event into traza_. For any other table it builds
 * its own ScriptHost bound to a fresh query as the dataset. host() picks whichever exists, so
 * setFuente, abrirRegistro and llamar work the same for both.
 */
#include "EjecucionScript.h"

#include "ConjuntoDeDatos.h"
#include "FormRuntime.h"

#include "data/Process.h"
#include "data/TvdQuery.h"
#include "scripting/host/ScriptHost.h"

#include <QScopeGuard>
#include <stdexcept>

namespace vd::viewers {

EjecucionScript::EjecucionScript(vd::data::Process& process, const QString& tabla, int id) : tabla_(tabla), id_(id) {
  if (tabla == QLatin1String("formulario")) {
    formulario_ = std::make_unique<FormRuntime>(process, compartidos_, nullptr);
    formulario_->SetTabla(tabla);
    // Each event the runtime fires is appended to the trace, marked when the script has no routine
    // for it.
    formulario_->trazaEventos = [this](const QString& rutina, bool conRutina) {
      traza_ << (conRutina ? rutina : rutina + QStringLiteral(" (sin rutina)"));
    };
    // Loaded for design first, so that only the calls asked for run.
    formulario_->SetDisenando(true);
    // The form starts on a new record (id 0), so its load events run once at construction.
    abrirRegistro(0);
    formulario_->SetDisenando(false);
    return;
  }
  host_ = std::make_unique<vd::script::ScriptHost>(process);
  filas_ = std::make_unique<vd::data::TvdQuery>(process);
  host_->SetConjuntoDeDatos(*filas_);
  // For datasets, the general search declaration is given a stub that answers empty text to any
  // call.
  if (tabla == QLatin1String("conjunto_dato"))
    host_->Scripter().registerFunction(ConjuntoDeDatos::kDeclaracionBuscadorGeneral,
                                       [](vd::script::CallArgs&) { return vd::script::Value::fromString(QString()); });
}

EjecucionScript::~EjecucionScript() = default;

vd::script::ScriptHost& EjecucionScript::host() { return formulario_ ? formulario_->script() : *host_; }

void EjecucionScript::setFuente(const QString& fuente) {
  host().setSource(fuente, QStringLiteral("%1MN%2").arg(tabla_).arg(id_));
}

void EjecucionScript::abrirRegistro(int idRegistro) {
  if (!formulario_) return;
  // The record travels in the session's parameter record, which is the session's again after.
  vd::data::TOParser& parametros = formulario_->process().parametros;
  const QString antes = parametros.Text();
  // The guard restores the session's parameter text even when a load event throws.
  const auto devolver = qScopeGuard([&] { parametros.setText(antes); });
  // The current source is kept before SetActualId and set again after it, so the load events run
  // the text given to setFuente.
  const QString fuente = host().source();
  parametros.setText(QStringLiteral("IdRegistro=%1").arg(idRegistro));
  formulario_->SetActualId(id_);
  if (!fuente.isEmpty())
    host().setSource(fuente, QStringLiteral("%1MN%2").arg(tabla_).arg(id_));  // the text being edited
  formulario_->ejecutarEventosDeCarga();
}

QString EjecucionScript::llamar(const QString& rutina, const QString& argumentos) {
  auto& engine = host().Scripter();
  // A missing routine raises an error before anything is added to the trace.
  if (!engine.hasRoutine(rutina))
    throw std::runtime_error(QStringLiteral("El script no tiene la rutina «%1»").arg(rutina).toStdString());
  traza_ << rutina + QStringLiteral(" (llamada)");
  const QVariant resultado = engine.call(rutina, leerArgumentos(argumentos));
  // A procedure yields an invalid QVariant, which becomes empty text.
  return resultado.isValid() ? resultado.toString() : QString();
}

QVariantList EjecucionScript::leerArgumentos(const QString& texto) {
  QVariantList valores;
  QString actual;
  bool enTexto = false, fueTexto = false;
  // Closes one argument. A quoted text is kept exactly, blanks included. Any other piece is tried
  // as an integer, then a double, then true/false, and anything else raises an error. "1, 'a''b',
  // 2.5, True" gives 1, "a'b", 2.5 and true.
  auto cerrar = [&] {
    const QString t = actual.trimmed();
    if (fueTexto) {
      valores << actual;
    } else if (!t.isEmpty()) {
      bool ok = false;
      if (const qlonglong n = t.toLongLong(&ok); ok)
        valores << n;
      else if (const double d = t.toDouble(&ok); ok)
        valores << d;
      else if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        valores << true;
      else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        valores << false;
      else
        throw std::runtime_error(
            QStringLiteral("No se entiende el argumento «%1»: escriba números, textos entre comillas o True/False")
                .arg(t)
                .toStdString());
    }
    actual.clear();
    fueTexto = false;
  };
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (enTexto) {
      if (c == QLatin1Char('\'')) {
        if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\'')) {
          actual += c;
          ++i;
        } else {
          enTexto = false;
        }
      } else {
        actual += c;
      }
    } else if (c == QLatin1Char('\'')) {
      enTexto = true;
      fueTexto = true;
      // Opening a quote discards whatever was gathered before it, so "x'a'" gives "a".
      actual.clear();
    } else if (c == QLatin1Char(',')) {
      cerrar();
    } else if (!fueTexto) {
      actual += c;
    }
  }
  if (enTexto) throw std::runtime_error("Falta cerrar una comilla en los argumentos");
  cerrar();
  return valores;
}

}  // namespace vd::viewers
