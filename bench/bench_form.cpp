// The form runtime on a big form, each case beside a plain reference built in the same run:
//   open   a form of 40 fields and two related grids of 1,000 rows each, opened on an existing
//          record until painted (offscreen), beside plain Qt: the same editors with labels in
//          a form layout and two table views filled from the same queries, no layout text,
//          no script
//   save   the form's save of a new record (insert) and then of a change (update), beside a
//          raw prepared insert and update of the same values through the same back-end
//   bench_form [--dir DIR] [--only open|save]
#include "BenchArgs.h"
#include "data/Connection.h"
#include "data/Process.h"
#include "data/ProcessEnvironment.h"
#include "data/TvdQuery.h"
#include "data/sqlite/SqliteConnection.h"
#include "session/DemoWorkspace.h"
#include "viewers/FormRuntime.h"
#include "viewers/widgets/FormViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace vd::viewers;

namespace {

// Runs of each open case; seconds() hands this count to bestSeconds unless a caller gives another.
constexpr int kRuns = 5;
// A save of a few milliseconds moves with the disk's flushes: the best of many.
constexpr int kSaveRuns = 30;
// Id of the form's row in mn_formulario; preparar deletes any row with this id before inserting it
// again, so a rerun replaces the earlier definition instead of colliding on the key.
constexpr int kFormulario = 900;
// Id of the table definition in mn_tabla, which the form row points at through Id_tabla.
constexpr int kTabla = 900;

// The 40 fields: name, type word, column type.
struct Campo {
  // nombre is both the column and the component's field name, tipo picks the editor, the test
  // value and the XML TIPO, and columna is the SQL type used in create table.
  QString nombre, tipo, columna;
};
// Builds the fields in the order of kinds: 12 + 10 + 8 + 5 + 3 + 2 = 40, named texto_1 to
// texto_12, then entero_1 and so on. Every caller rebuilds the list, and the layout, the reference
// editors and both saves rely on this same order.
QList<Campo> campos() {
  QList<Campo> list;
  const struct {
    const char* tipo;
    const char* columna;
    int n;
  } kinds[] = {{"texto", "varchar(60)", 12}, {"entero", "int", 10}, {"real", "double", 8},
               {"fecha", "date", 5},         {"logico", "int", 3},  {"memo", "text", 2}};
  for (const auto& k : kinds)
    for (int i = 1; i <= k.n; ++i)
      list.append(
          {QStringLiteral("%1_%2").arg(QLatin1String(k.tipo)).arg(i), QLatin1String(k.tipo), QLatin1String(k.columna)});
  return list;
}

// Returns the value as an SQL literal ready to paste into an insert, quoted for the text kinds. i
// is the field's position in the whole list, so entero_1, at index 12, gets 12 * 17 = 204 and
// logico_1, at index 35, gets 35 % 2 = 1.
QString valorDePrueba(const Campo& c, int i) {
  if (c.tipo == QLatin1String("texto")) return QStringLiteral("'Texto %1'").arg(i);
  if (c.tipo == QLatin1String("entero")) return QString::number(i * 17);
  if (c.tipo == QLatin1String("real")) return QString::number(i * 1.5, 'f', 2);
  if (c.tipo == QLatin1String("fecha")) return QStringLiteral("'2024-03-%1'").arg(i + 1, 2, 10, QLatin1Char('0'));
  if (c.tipo == QLatin1String("logico")) return QString::number(i % 2);
  return QStringLiteral("'Nota larga %1'").arg(i);
}

// Runs one statement through a TvdQuery on the given origin id; no result is read, and both the
// bench table and the metadata rows are written this way.
void ejecutar(vd::data::Process& process, int origen, const QString& sql) {
  vd::data::TvdQuery q(process);
  q.EstablecerConexion(origen);
  q.SetSQL(sql);
  q.ExecSQL();
}

// The bench's table, its definition, two datasets of 1,000 rows and the form over them.
void preparar(vd::data::Process& process) {
  // columnas, nombres and valores are filled in one pass so that the i-th entry of each belongs to
  // the same field.
  const QList<Campo> list = campos();
  QStringList columnas, nombres, valores;
  // Table definition text: it opens with the key field Id and gets one CAMPO element per field in
  // the loop below.
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><TABLA><EXPRESION_DESCRIPTIVA_LARGA>texto_1"
      "</EXPRESION_DESCRIPTIVA_LARGA><CAMPOS><CAMPO><NOMBRE>Id</NOMBRE><TIPO>entero</TIPO><ES_LLAVE>1</ES_LLAVE>"
      "</CAMPO>");
  // Layout text: each component is numbered by its position from 1, so the 40 fields are 1 to 40
  // and the grids follow as 41 and 42.
  QString componentes = QStringLiteral("[Lista de Componentes]\n");
  for (int i = 0; i < list.size(); ++i) {
    const Campo& c = list[i];
    columnas << c.nombre + QLatin1Char(' ') + c.columna;
    nombres << c.nombre;
    valores << valorDePrueba(c, i);
    xml += QStringLiteral(
               "<CAMPO><NOMBRE>%1</NOMBRE><TIPO>%2</TIPO><LARGO>60</LARGO><DESCRIPCION>Campo %3"
               "</DESCRIPCION></CAMPO>")
               .arg(c.nombre, c.tipo)
               .arg(i + 1);
    // Memo fields get a height of 60 against 21 for the rest.
    componentes += QStringLiteral(
                       "TipoComponente%1=campo\nNombreComponente%1=Campo%1\nNombreCampo%1=%2\n"
                       "AnchoComponente%1=160\nAltoComponente%1=%3\n")
                       .arg(i + 1)
                       .arg(c.nombre)
                       .arg(c.tipo == QLatin1String("memo") ? 60 : 21);
  }
  xml += QStringLiteral("</CAMPOS></TABLA>");
  // Each grid names its dataset as 900 + g, that is 901 and 902, the ids inserted into
  // mn_conjunto_dato at the end.
  for (int g = 1; g <= 2; ++g)
    componentes += QStringLiteral(
                       "TipoComponente%1=conjunto-datos\nNombreComponente%1=Grilla%2\n"
                       "IdConjuntoDeDatos%1=%3\nAnchoComponente%1=600\nAltoComponente%1=240\n")
                       .arg(list.size() + g)
                       .arg(g)
                       .arg(900 + g);
  // Items counts every component: 40 fields plus the two grids, 42.
  componentes += QStringLiteral("Items=%1\n").arg(list.size() + 2);
  // The audit columns are created on the table because the reference save writes vd_Estado, both
  // users and both dates along with the field values.
  const QString audit = QStringLiteral(
      "vd_Estado int, vd_Usuario_creacion int, vd_Fecha_creacion datetime, vd_Usuario_modificacion int, "
      "vd_Fecha_modificacion datetime");
  // Dropping and recreating leaves bench_ficha with only the row inserted next each time the bench
  // starts.
  ejecutar(process, 5, QStringLiteral("drop table if exists bench_ficha"));
  ejecutar(process, 5,
           QStringLiteral("create table bench_ficha (Id integer primary key autoincrement, %1, %2)")
               .arg(columnas.join(QStringLiteral(", ")), audit));
  // Row Id 1 is the existing record that the open case asks for with IdRegistro=1.
  ejecutar(process, 5,
           QStringLiteral("insert into bench_ficha (Id, %1) values (1, %2)")
               .arg(nombres.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
  // Wraps a text as an SQL string literal and doubles its quotes, so a'b becomes 'a''b'; the XML
  // and layout texts reach the inserts through it.
  const auto texto = [](const QString& s) -> QString {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
  };
  // Deleting the three metadata rows before inserting them keeps reruns from failing on their
  // primary keys.
  ejecutar(process, 1, QStringLiteral("delete from mn_tabla where Id = %1").arg(kTabla));
  ejecutar(process, 1, QStringLiteral("delete from mn_formulario where Id = %1").arg(kFormulario));
  ejecutar(process, 1, QStringLiteral("delete from mn_conjunto_dato where Id in (901, 902)"));
  // Id_origen_dato 5 is the same origin id on which bench_ficha was created above.
  ejecutar(process, 1,
           QStringLiteral("insert into mn_tabla (Id, vd_Estado, Nombre, Datos, Id_origen_dato) values (%1, 1, "
                          "'bench_ficha', %2, 5)")
               .arg(kTabla)
               .arg(texto(xml)));
  ejecutar(process, 1,
           QStringLiteral("insert into mn_formulario (Id, vd_Estado, Id_tabla, Nombre, Codigo_script, Datos_layout) "
                          "values (%1, 1, %2, 'Ficha', '', %3)")
               .arg(kFormulario)
               .arg(kTabla)
               .arg(texto(componentes)));
  // These two selects must stay word for word the ones abrirReferencia runs, or the grids would no
  // longer be compared on the same data.
  ejecutar(process, 1,
           QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                          "values (901, 1, 5, 0, 'Facturas', %1), (902, 1, 5, 0, 'Lineas', %2)")
               .arg(texto(QStringLiteral("select Id, Numero, Fecha, Total, Estado_pago from factura order by Id "
                                         "limit 1000")),
                    texto(QStringLiteral("select Id, Id_factura, Id_producto, Cantidad, Precio, Descuento from "
                                         "factura_linea order by Id limit 1000"))));
}

// Times work through bestSeconds with kRuns unless a count is given.
double seconds(const std::function<void()>& work, int runs = kRuns) { return bestSeconds(work, runs); }

// Sizes the window the same for both sides, shows it and lets pending events run, then grab
// renders the widget into a pixmap so the paint really happens; an empty pixmap is only reported.
void paint(QWidget& w) {
  w.resize(1000, 800);
  w.show();
  QApplication::processEvents();
  const QPixmap picture = w.grab();
  if (picture.isNull()) std::fprintf(stderr, "nothing painted\n");
}

// The plain reference: the same kinds of editors, labels and two grids from the same queries.
void abrirReferencia(vd::data::Process& process) {
  // The window lives on the stack and owns every layout, editor and model through Qt parenting, so
  // each call builds and destroys the whole screen.
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  vd::data::TvdQuery registro(process);
  registro.EstablecerConexion(5);
  registro.SetSQL(QStringLiteral("select * from bench_ficha where Id=1"));
  registro.Open();
  // One row per field in campos() order, the same order as the form's components.
  for (const Campo& c : campos()) {
    const vd::data::TField& f = registro.FieldByName(c.nombre);
    QWidget* editor;
    if (c.tipo == QLatin1String("texto")) {
      editor = new QLineEdit(f.AsString());
    } else if (c.tipo == QLatin1String("entero")) {
      auto* s = new QSpinBox;
      // A QSpinBox defaults to 0 through 99, which would clamp entero_1's 204; the full int range
      // keeps the stored values.
      s->setRange(-2147483647, 2147483647);
      s->setValue(int(f.AsInteger()));
      editor = s;
    } else if (c.tipo == QLatin1String("real")) {
      auto* s = new QDoubleSpinBox;
      // The same holds for QDoubleSpinBox, whose default upper bound is 99.99.
      s->setRange(-1e15, 1e15);
      s->setValue(f.AsFloat());
      editor = s;
    } else if (c.tipo == QLatin1String("fecha")) {
      auto* d = new QDateEdit(f.AsDateTime().date());
      d->setCalendarPopup(true);
      editor = d;
    } else if (c.tipo == QLatin1String("logico")) {
      auto* b = new QCheckBox;
      b->setChecked(f.AsBoolean());
      editor = b;
    } else {
      editor = new QPlainTextEdit(f.AsString());
    }
    form->addRow(new QLabel(c.nombre), editor);
  }
  for (const char* sql : {"select Id, Numero, Fecha, Total, Estado_pago from factura order by Id limit 1000",
                          "select Id, Id_factura, Id_producto, Cantidad, Precio, Descuento from factura_linea "
                          "order by Id limit 1000"}) {
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(5);
    q.SetSQL(QLatin1String(sql));
    q.Open();
    vd::data::TMemDataSet& rows = q.DataSet();
    // The model is sized from RecordCount and FieldCount up front and parented to w, so it is
    // freed with the window.
    auto* model = new QStandardItemModel(int(rows.RecordCount()), rows.FieldCount(), &w);
    int r = 0;
    // r advances with each Next so it stays the model row of the current record.
    for (rows.First(); !rows.Eof(); rows.Next(), ++r)
      for (int c = 0; c < rows.FieldCount(); ++c) model->setItem(r, c, new QStandardItem(rows.Field(c).AsString()));
    auto* view = new QTableView;
    view->setModel(model);
    view->resizeColumnsToContents();
    layout->addWidget(view);
  }
  paint(w);
}

void abrirFormulario(vd::data::Process& process, SharedFormRecords& compartidos) {
  // The callback answers true for every kind and id it is asked about.
  FormViewer form(process, compartidos, [](vd::app::ObjectKind, int, int) { return true; });
  // The parameter must be set before SetActualId, which loads the form and with it record 1.
  process.parametros.setText(QStringLiteral("IdRegistro=1"));
  form.SetActualId(kFormulario);
  paint(form);
}

// The form's save alone: loading the new record happens before the clock starts.
double grabarFormulario(vd::data::Process& process, SharedFormRecords& compartidos) {
  // FormRuntime is used without a widget, so nothing is painted and only the record handling is
  // timed.
  FormRuntime form(process, compartidos, [](vd::app::ObjectKind, int, int) { return true; });
  // IdRegistro=0 gives the new record that the first save inserts.
  process.parametros.setText(QStringLiteral("IdRegistro=0"));
  form.SetActualId(kFormulario);
  vd::data::TMemDataSet& r = form.registro().ConjuntoDeDatos();
  // Only the twelve texto fields get a value before saving.
  for (const Campo& c : campos())
    if (c.tipo == QLatin1String("texto")) r.FieldByName(c.nombre).SetAsString(QStringLiteral("Nuevo"));
  // The clock starts after SetActualId and the edits, so loading is left out of the time.
  QElapsedTimer timer;
  timer.start();
  if (form.GrabarRegistro() != RegistroFormulario::Grabacion::Grabado) std::fprintf(stderr, "insert refused\n");
  // Changing texto_1 after the insert makes the second save an update of the same record.
  r.FieldByName(QStringLiteral("texto_1")).SetAsString(QStringLiteral("Cambiado"));
  if (form.GrabarRegistro() != RegistroFormulario::Grabacion::Grabado) std::fprintf(stderr, "update refused\n");
  // The insert and the update are reported together as one time in seconds.
  return timer.nsecsElapsed() / 1e9;
}

// The same values through the back-end's prepared statements, with the same audit columns.
void grabarReferencia(vd::data::Connection& c) {
  // nombres, marcas and asignaciones are built in step, so field n pairs with marker :pn in both
  // the insert and the update.
  QStringList nombres, marcas, asignaciones;
  QList<vd::data::BoundParameter> valores;
  int n = 0;
  for (const Campo& campo : campos()) {
    nombres << campo.nombre;
    // The marker in the SQL carries the colon while the bound name appended below does not: :p1 in
    // the text, p1 in the list.
    marcas << QStringLiteral(":p%1").arg(++n);
    asignaciones << QStringLiteral("%1 = :p%2").arg(campo.nombre).arg(n);
    QVariant v;
    // Text and memo get a string, real a double, fecha a null QDateTime, and the integer and
    // logico kinds 0.
    if (campo.tipo == QLatin1String("texto") || campo.tipo == QLatin1String("memo"))
      v = QStringLiteral("Nuevo");
    else if (campo.tipo == QLatin1String("real"))
      v = 0.0;
    else if (campo.tipo == QLatin1String("fecha"))
      v = QVariant(QMetaType::fromType<QDateTime>());
    else
      v = 0;
    valores.append({QStringLiteral("p%1").arg(n), v});
  }
  const QDateTime ahora = QDateTime::currentDateTime();
  const QString auditoria = QStringLiteral(
      "vd_Estado, vd_Usuario_creacion, vd_Usuario_modificacion, "
      "vd_Fecha_creacion, vd_Fecha_modificacion");
  // Only the insert gets the five audit values, bound in the order the auditoria list names them;
  // the update binds the field values and the id.
  QList<vd::data::BoundParameter> conAuditoria = valores;
  conAuditoria.append({QStringLiteral("a1"), 1});
  conAuditoria.append({QStringLiteral("a2"), 1});
  conAuditoria.append({QStringLiteral("a3"), 1});
  conAuditoria.append({QStringLiteral("a4"), ahora});
  conAuditoria.append({QStringLiteral("a5"), ahora});
  c.execute(QStringLiteral("insert into bench_ficha (%1, %2) values (%3, :a1, :a2, :a3, :a4, :a5)")
                .arg(nombres.join(QStringLiteral(", ")), auditoria, marcas.join(QStringLiteral(", "))),
            conAuditoria);
  // Index 0 is texto_1, since campos() starts with it, so the update changes the same field as the
  // form's second save.
  valores[0].value = QStringLiteral("Cambiado");
  // The id is appended last and named to match :id in the update's where clause.
  valores.append({QStringLiteral("id"), 1});
  c.execute(QStringLiteral("update bench_ficha set %1 where Id = :id").arg(asignaciones.join(QStringLiteral(", "))),
            valores);
}

}  // namespace

int main(int argc, char** argv) {
  vd::data::prepareProcessEnvironment();
  // The platform must be set before QApplication is built, so every window is drawn offscreen
  // without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString dir = benchOption(args, "--dir", QDir::tempPath() + QStringLiteral("/vd-bench-form"));
  QDir().mkpath(dir);
  vd::session::DemoWorkspace(QStringLiteral(VD_SOURCE_DIR "/demo")).ensureSqlite(dir);
  vd::data::Process process;
  // The session reads metadata from metadatos.db with the mn_ prefix, the tables that preparar
  // fills.
  process.session.record =
      vd::session::DemoWorkspace::sqliteRecord(dir + QStringLiteral("/metadatos.db"), QStringLiteral("mn_"));
  process.session.userId = 1;
  SharedFormRecords compartidos;
  // preparar runs before any measurement, so each case meets the rows written here.
  preparar(process);

  RatioReport report;
  const QString only = benchOption(args, "--only", QString());
  if (only.isEmpty() || only == QLatin1String("open")) {
    // One warm-up of each, so that both sides start with the files and fonts in memory.
    abrirReferencia(process);
    abrirFormulario(process, compartidos);
    // Each timed call builds its own form or window from scratch.
    const double formulario = seconds([&] { abrirFormulario(process, compartidos); });
    const double referencia = seconds([&] { abrirReferencia(process); });
    report.add("open", formulario, referencia);
  }
  // Any --only other than save ends here: open stops after its case, while an unknown word runs
  // nothing at all.
  if (!only.isEmpty() && only != QLatin1String("save")) return 0;
  vd::data::SqliteConnection negocio(QStringLiteral("Provider Name=sqlite;Database=") + dir +
                                     QStringLiteral("/negocio.db"));
  // The two sides take turns, so that both meet the disk in the same state.
  double grabar = 1e9, crudo = 1e9;
  // Each turn times one form save and one reference save, keeping the lowest time of each.
  for (int run = 0; run < kSaveRuns; ++run) {
    grabar = std::min(grabar, grabarFormulario(process, compartidos));
    // A count of 1 times a single reference save per turn, matching the one form save beside it.
    crudo = std::min(crudo, seconds([&] { grabarReferencia(negocio); }, 1));
  }
  report.add("save", grabar, crudo);
  report.printMean();
  return 0;
}
