// The form runtime's design side: the layout written back, components inserted, the layout
// saved into the form's row.
#include "FormRuntime.h"

#include "ConsultaRelacionada.h"

#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"

#include <QDateTime>
#include <QSet>
#include <functional>

namespace vd::viewers {

// Turns the form's design into one layout text and rebuilds the form from such a text, so undo,
// redo, component insertion and saving all work on whole snapshots of the design. The text lists
// components first in the layout model's order, then any others in FComponentes, each name once
// regardless of case, followed by the model's own arrangement as INI text. Every change first
// pushes the current text onto FDeshacer and empties FRehacer. Undo and redo move snapshots
// between the two stacks and reapply them through AplicarDiseno, which empties all component state
// and recreates it. Saving writes the same text into the form's table row, but only after checking
// that the row exists.
QString FormRuntime::ObtenerDiseno() const {
  QList<ComponenteLayout> lista;
  QSet<QString> escritos;
  // A size given in the customization window is the component's size from then on.
  auto conTamano = [this](ComponenteLayout c) {
    if (const LayoutNode* item = FDisposicion.find(FormLayoutModel::itemName(c.nombre))) {
      if (item->width > 0) c.ancho = item->width;
      if (item->height > 0) c.alto = item->height;
    }
    return c;
  };
  // Names with no component are skipped, and the lower-cased set keeps a name listed twice, or in
  // two cases, from being written twice.
  for (const QString& nombre : FDisposicion.componentOrder())
    if (const Componente* c = componente(nombre); c && !escritos.contains(nombre.toLower())) {
      lista.append(conTamano(c->layout));
      escritos.insert(nombre.toLower());
    }
  // Components the model does not place are still written, after the ordered ones, so none drops
  // out of the text.
  for (const Componente& c : FComponentes)
    if (!escritos.contains(c.layout.nombre.toLower())) lista.append(conTamano(c.layout));
  vd::app::IniText ini;
  FDisposicion.write(ini);
  return FormLayoutText::escribir(lista, ini);
}

void FormRuntime::AplicarDiseno(const QString& texto) {
  FRegistro.SetTextoLayout(texto);
  // Every collection built from the previous design is emptied before crearComponentes runs, so
  // nothing from the old layout survives the rebuild.
  FComponentes.clear();
  FListas.clear();
  FConjuntos.clear();
  FComponentesObligatorios.clear();
  FTextosReferencia.clear();
  crearComponentes();
}

namespace {

// The first free name of a kind: Campo1, Campo2, ...
QString nombreLibre(const QString& base, const std::function<bool(const QString&)>& usado) {
  // Counts up from 1 until the predicate rejects a name: with Campo1 and Campo2 taken, the answer
  // is Campo3.
  for (int n = 1;; ++n)
    if (const QString nombre = base + QString::number(n); !usado(nombre)) return nombre;
}

}  // namespace

void FormRuntime::recordarDiseno() {
  FDeshacer.append(ObtenerDiseno());
  // Once a new change is made, the redo history no longer follows from the current design, so it
  // is dropped.
  FRehacer.clear();
}

void FormRuntime::SetDisposicion(const FormLayoutModel& disposicion) {
  recordarDiseno();
  FDisposicion = disposicion;
}

bool FormRuntime::Deshacer() {
  if (FDeshacer.isEmpty()) return false;
  // The current design goes onto the opposite stack before the older snapshot is applied, so
  // Rehacer can bring it back.
  FRehacer.append(ObtenerDiseno());
  AplicarDiseno(FDeshacer.takeLast());
  return true;
}

bool FormRuntime::Rehacer() {
  if (FRehacer.isEmpty()) return false;
  FDeshacer.append(ObtenerDiseno());
  AplicarDiseno(FRehacer.takeLast());
  return true;
}

QString FormRuntime::CrearComponente(const NuevoComponente& nuevo) {
  using Pagina = NuevoComponente::Pagina;
  recordarDiseno();
  // Edits go to copies of the component list and the model, and they replace the live design only
  // through AplicarDiseno at the end.
  QList<ComponenteLayout> lista = FormLayoutText::leerComponentes(ObtenerDiseno());
  FormLayoutModel disposicion = FDisposicion;
  auto usado = [&](const QString& nombre) {
    for (const ComponenteLayout& c : lista)
      if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return true;
    // A name counts as taken if a component has it (ignoring case), or if the model holds it
    // either as a node or as a component's item.
    return disposicion.find(nombre) != nullptr || disposicion.find(FormLayoutModel::itemName(nombre)) != nullptr;
  };
  auto etiqueta = [&](const QString& texto, const QString& campo, const QString& color) {
    LayoutNode n;
    n.kind = LayoutNode::Kind::Etiqueta;
    n.name = nombreLibre(QStringLiteral("Etiqueta"), usado);
    n.caption = texto;
    n.campo = campo;
    n.color = color;
    n.width = 50;
    n.height = 17;
    disposicion.root().children.push_back(n);
    return n.name;
  };
  ComponenteLayout c;  // the component made, when the insertion makes one
  QString creado;
  switch (nuevo.pagina) {
    case Pagina::Campo:
      // A field can bring its own label as a separate node in the model, but the name returned is
      // still the field's.
      if (nuevo.insertarEtiqueta) etiqueta(nuevo.textoEtiqueta, nuevo.campo, QString());
      c.tipo = QStringLiteral("campo");
      c.nombre = nombreLibre(QStringLiteral("Campo"), usado);
      c.campo = nuevo.campo;
      c.ancho = 121;
      c.alto = 21;
      c.obligatorio = nuevo.obligatorio;
      break;
    case Pagina::Etiqueta: creado = etiqueta(nuevo.textoEtiqueta, nuevo.campo, nuevo.colorEtiqueta); break;
    case Pagina::Paginas: {
      LayoutNode paginas;
      paginas.kind = LayoutNode::Kind::Pestanas;
      paginas.name = nombreLibre(QStringLiteral("Paginas"), usado);
      paginas.width = 400;
      paginas.height = 200;
      // Each non-blank comma-separated title becomes a tab named after the tab set plus its
      // position, such as Paginas1Pagina1 and Paginas1Pagina2. Blank titles are skipped and do not
      // advance the number.
      for (const QString& titulo : FormLayoutText::listaPestanas(nuevo.pestanas).split(QLatin1Char(','))) {
        if (titulo.trimmed().isEmpty()) continue;
        LayoutNode pestana;
        pestana.name = paginas.name + QStringLiteral("Pagina") + QString::number(paginas.children.size() + 1);
        pestana.caption = titulo.trimmed();
        paginas.children.push_back(pestana);
      }
      disposicion.root().children.push_back(paginas);
      creado = paginas.name;
      break;
    }
    case Pagina::ConjuntoDeDatos:
      c.tipo = QStringLiteral("conjunto-datos");
      c.nombre = nombreLibre(QStringLiteral("ConjuntoDatos"), usado);
      c.idConjuntoDeDatos = nuevo.idConjuntoDeDatos;
      c.ancho = 400;
      c.alto = 200;
      break;
    case Pagina::Boton:
      c.tipo = QStringLiteral("boton");
      c.nombre = nombreLibre(QStringLiteral("Boton"), usado);
      c.textoBoton = nuevo.textoBoton.isEmpty() ? QStringLiteral("Boton") : nuevo.textoBoton;
      c.ancho = 75;
      c.alto = 21;
      break;
  }
  // Only the field, dataset and button cases fill c. Labels and tab sets live in the model alone
  // and have already set creado.
  if (!c.nombre.isEmpty()) {
    lista.append(c);
    creado = c.nombre;
  }
  vd::app::IniText ini;
  disposicion.write(ini);
  AplicarDiseno(FormLayoutText::escribir(lista, ini));
  return creado;
}

bool FormRuntime::GrabarFormulario() {
  const QString tabla = FRegistro.Tabla();
  const int id = FRegistro.ActualId();
  vd::data::TvdQuery q(FProcess);
  q.EstablecerConexion(1);
  // A missing row answers false before the layout text is even built, and nothing is written.
  q.SetSQL(QStringLiteral("select count(*) as Total from %1%2 where Id = %3").arg(q.PrefijoTablas(), tabla).arg(id));
  q.Open();
  if (q.Eof() || q.FieldByName(QStringLiteral("Total")).AsLargeInt() == 0) return false;
  const QString texto = ObtenerDiseno();
  q.Close();
  q.SetTableName(tabla);
  q.AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(FProcess.session.userId));
  q.AddField(QStringLiteral("vd_Fecha_modificacion"), QDateTime::currentDateTime());
  // The formulario table keeps the layout in Datos_layout; any other table receives it in
  // Formulario.
  q.AddField(tabla == QLatin1String("formulario") ? QStringLiteral("Datos_layout") : QStringLiteral("Formulario"),
             texto);
  // Only the row with this Id is updated, with the user and the time of the change stored
  // alongside the text.
  q.AddFilter(QStringLiteral("Id"), qint32(id));
  q.Update();
  // The record keeps the text just written, so it matches the database row.
  FRegistro.SetTextoLayout(texto);
  return true;
}

}  // namespace vd::viewers
