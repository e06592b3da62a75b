/*
 * Loads a chart's row and definition, runs its dataset's statement, and turns the result into
 * categories and numeric series to draw. SetActualId resets every field before filling them from
 * the grafico row, so a missing row leaves an empty chart whose dataset id is 0. Actualizar has to
 * follow it to produce a result. construir is static and works from any result: it picks the
 * category column and the series columns, then walks the rows up to the definition's category
 * limit. Problems with the definition or the result are reported through the mensaje of Datos.
 */
#include "Grafico.h"

#include "CellText.h"
#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"

#include <QSet>

namespace vd::viewers {

namespace {

using vd::data::TFieldType;
using Tipo = DefinicionGrafico::Tipo;

bool esNumerico(TFieldType t) {
  switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftFMTBcd: return true;
    default: return false;
  }
}

bool esTexto(TFieldType t) {
  switch (t) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftWideMemo: return true;
    default: return false;
  }
}

// The column of a name, compared without regard to case; -1 when the result has none.
int columnaDe(const vd::data::TMemDataSet& filas, const QString& nombre) {
  for (int c = 0; c < filas.FieldCount(); ++c)
    if (filas.Field(c).FieldName().compare(nombre, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

QString faltaColumna(const QString& clave, const QString& columna, const vd::data::TMemDataSet& filas) {
  return QStringLiteral("La columna «%1» de %2 no está en el resultado del conjunto de datos; sus columnas son: %3.")
      .arg(columna, clave, filas.FieldNames().join(QStringLiteral(", ")));
}

// The categories: the column the definition names, else the first text column, else the
// first column that is no number, else the first.
int columnaDeCategorias(const DefinicionGrafico& definicion, const vd::data::TMemDataSet& filas, QString& mensaje) {
  if (!definicion.categoria().isEmpty()) {
    const int c = columnaDe(filas, definicion.categoria());
    // A named column that is missing is an error rather than a fallback, and the message lists the
    // result's columns.
    if (c < 0) mensaje = faltaColumna(QStringLiteral("Categoria"), definicion.categoria(), filas);
    return c;
  }
  for (int c = 0; c < filas.FieldCount(); ++c)
    if (esTexto(filas.Field(c).DataType())) return c;
  for (int c = 0; c < filas.FieldCount(); ++c)
    if (!esNumerico(filas.Field(c).DataType())) return c;
  // When every column is numeric, the first one becomes the categories. The automatic series then
  // leave it out.
  return 0;
}

double numero(const vd::data::TMemDataSet& filas, qsizetype fila, int columna) {
  // A null value counts as 0.
  if (filas.IsNullAt(fila, columna)) return 0;
  bool ok = false;
  const QVariant v = filas.ValueAt(fila, columna);
  // Text columns are parsed after trimming, so " 12.5 " gives 12.5 and "abc" gives 0.
  const double d = esNumerico(filas.Field(columna).DataType()) ? v.toDouble(&ok) : v.toString().trimmed().toDouble(&ok);
  return ok ? d : 0;
}

}  // namespace

Grafico::Grafico(vd::data::Process& process, const SharedFormRecords& compartidos)
    : FProcess(process), FConjunto(process, compartidos) {}

QString Grafico::Funcionalidades() {
  return QStringLiteral("Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Actualizar;Items=2;");
}

QString Grafico::Titulo() const { return FDefinicion.titulo().isEmpty() ? FNombre : FDefinicion.titulo(); }

void Grafico::SetActualId(int id) {
  FActualId = id;
  // Everything is reset first, so a missing row leaves no values from the previous chart.
  FExiste = false;
  FNombre.clear();
  FTextoDefinicion.clear();
  FParametros.clear();
  FIdConjuntoDato = 0;
  FResultado = Datos();

  vd::data::TvdQuery fila(FProcess);
  fila.EstablecerConexion(1);
  fila.SetTableName(QStringLiteral("grafico"));
  fila.AddFilter(QStringLiteral("Id"), qint32(id));
  // Only rows with vd_Estado 1 are found, so a deleted chart reads as missing.
  fila.AddFilter(QStringLiteral("vd_Estado"), qint32(1));
  fila.Open();
  if (!fila.Eof()) {
    const auto texto = [&fila](const char* nombre) {
      const vd::data::TField* f = fila.DataSet().FindField(QLatin1String(nombre));
      return f ? f->AsString() : QString();
    };
    const vd::data::TField* conjunto = fila.DataSet().FindField(QStringLiteral("Id_conjunto_dato"));
    FExiste = true;
    FNombre = texto("Nombre");
    FTextoDefinicion = texto("Datos");
    FParametros = texto("Parametros");
    FIdConjuntoDato = conjunto && !conjunto->IsNull() ? conjunto->AsInteger() : 0;
  }
  // The definition is parsed and the dataset loaded even when the row is missing, with an empty
  // text and id 0.
  FDefinicion = DefinicionGrafico::Leer(FTextoDefinicion);
  FConjunto.SetActualId(FIdConjuntoDato);
}

void Grafico::Actualizar() {
  Datos datos;
  // Checks run in order: existence, definition, then statement. The first one that fails becomes
  // the message, and the statement is not run.
  if (!FExiste) {
    datos.mensaje = QStringLiteral("El gráfico %1 no existe o fue eliminado.").arg(FActualId);
  } else if (!FDefinicion.Valida()) {
    datos.mensaje =
        FDefinicion.Error() + QStringLiteral(
                                  " La definición es el texto de la columna Datos del gráfico (Diseño, Graficos, "
                                  "Configurar).");
  } else if (FConjunto.SentenciaSQL().trimmed().isEmpty()) {
    datos.mensaje =
        QStringLiteral("El conjunto de datos %1 del gráfico no existe o no tiene sentencia.").arg(FIdConjuntoDato);
  } else {
    FProcess.runLog().write(QStringLiteral("*** Grafico: %1").arg(FNombre));
    FConjunto.EjecutarConsulta(QString());
    datos = construir(FDefinicion, FConjunto.Query().DataSet());
    if (!FParametros.trimmed().isEmpty())
      datos.avisos << QStringLiteral(
          "Este cliente no pide los parámetros del gráfico: la sentencia corre con los "
          "valores de la sesión.");
  }
  // FResultado is replaced only here. An exception from EjecutarConsulta skips this line and keeps
  // the previous result.
  FResultado = std::move(datos);
}

Grafico::Datos Grafico::construir(const DefinicionGrafico& definicion, const vd::data::TMemDataSet& filas) {
  Datos datos;
  const int categoria = columnaDeCategorias(definicion, filas, datos.mensaje);
  // A missing named category column stops here, with the message already set.
  if (!datos.mensaje.isEmpty()) return datos;
  // With no fields, the fallback in columnaDeCategorias still answers 0, so the field count is
  // checked here.
  if (filas.FieldCount() == 0 || categoria < 0) {
    datos.mensaje = QStringLiteral("El conjunto de datos no devolvió columnas.");
    return datos;
  }

  // The series the definition names, else every numeric column but the categories and Id.
  QList<int> columnas;
  if (!definicion.series().isEmpty()) {
    for (const DefinicionGrafico::Serie& s : definicion.series()) {
      const int c = columnaDe(filas, s.columna);
      if (c < 0) {
        datos.mensaje = faltaColumna(QStringLiteral("una serie"), s.columna, filas);
        return datos;
      }
      Serie serie;
      serie.columna = filas.Field(c).FieldName();
      serie.titulo = s.titulo;
      serie.formato = s.formato;
      serie.color = s.color;
      serie.tipo = definicion.tipoDe(s);
      // A second value axis is for lines and areas beside bars or other lines.
      serie.ejeSecundario =
          s.ejeSecundario && serie.tipo != Tipo::Columnas && !definicion.esHorizontal() && !definicion.esTorta();
      datos.series << serie;
      columnas << c;
    }
  } else {
    for (int c = 0; c < filas.FieldCount(); ++c) {
      const QString nombre = filas.Field(c).FieldName();
      // Automatic series skip the category column, any column that is not numeric, and the Id and
      // RecId columns.
      if (c == categoria || !esNumerico(filas.Field(c).DataType()) ||
          nombre.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0 ||
          nombre.compare(QLatin1String("RecId"), Qt::CaseInsensitive) == 0)
        continue;
      Serie serie;
      serie.columna = nombre;
      // A title replaces underscores with spaces: "Total_ventas" becomes "Total ventas".
      serie.titulo = QString(nombre).replace(QLatin1Char('_'), QLatin1Char(' '));
      serie.formato = definicion.formato();
      serie.tipo = definicion.tipoDe(DefinicionGrafico::Serie());
      datos.series << serie;
      columnas << c;
    }
    if (datos.series.isEmpty()) {
      datos.mensaje = QStringLiteral(
          "El conjunto de datos no tiene columnas numéricas que dibujar; nombre las series "
          "en la definición (Serie1=...).");
      return datos;
    }
  }
  // A pie draws its first series.
  if (definicion.esTorta() && datos.series.size() > 1) {
    // The series and their column positions are trimmed together, because the two lists stay
    // parallel by index.
    datos.series.resize(1);
    columnas.resize(1);
  }

  const qsizetype total = filas.RecordCount();
  if (total == 0) {
    datos.mensaje = QStringLiteral("El conjunto de datos no devolvió filas.");
    return datos;
  }
  const qsizetype maximo = definicion.maximoCategorias();
  const bool sumarResto = definicion.esTorta() && total > maximo;
  // With 25 rows and a limit of 10, a pie draws 9 rows and sums the other 16 into one more slice,
  // 10 slices in all. Any other chart draws 10 rows and drops 15.
  const qsizetype dibujadas = total <= maximo ? total : sumarResto ? maximo - 1 : maximo;

  const CellText texto;
  QSet<QString> vistas;
  for (qsizetype f = 0; f < dibujadas; ++f) {
    QString nombre = filas.IsNullAt(f, categoria) ? QString() : texto.text(filas.Column(categoria), f).trimmed();
    if (nombre.isEmpty()) nombre = QStringLiteral("(sin valor)");
    // The category axis tells categories apart by their names.
    const QString base = nombre;
    // A repeated name is numbered from 2: the second "Norte" becomes "Norte (2)". If that name is
    // already taken, the count goes on to 3.
    for (int n = 2; vistas.contains(nombre); ++n) nombre = QStringLiteral("%1 (%2)").arg(base).arg(n);
    vistas.insert(nombre);
    datos.categorias << nombre;
    // Each series gets one value per drawn row, read from its column at the same index in
    // columnas.
    for (qsizetype s = 0; s < datos.series.size(); ++s) datos.series[s].valores << numero(filas, f, columnas[s]);
  }
  if (sumarResto) {
    QString otros = QStringLiteral("Otros");
    // The extra slice is renamed the same way if a real category is already called "Otros".
    for (int n = 2; vistas.contains(otros); ++n) otros = QStringLiteral("Otros (%1)").arg(n);
    datos.categorias << otros;
    for (qsizetype s = 0; s < datos.series.size(); ++s) {
      double suma = 0;
      // Each series' slice holds the sum of every row beyond those drawn.
      for (qsizetype f = dibujadas; f < total; ++f) suma += numero(filas, f, columnas[s]);
      datos.series[s].valores << suma;
    }
    datos.avisos << QStringLiteral("Las %1 categorías que siguen a las primeras %2 se suman en «%3».")
                        .arg(total - dibujadas)
                        .arg(dibujadas)
                        .arg(otros);
  } else if (dibujadas < total) {
    // A chart that is not a pie drops the extra rows, and this note gives how many were shown out
    // of the total.
    datos.avisos
        << QStringLiteral("Se muestran las primeras %1 de %2 categorías (MaximoCategorias).").arg(dibujadas).arg(total);
  }
  return datos;
}

}  // namespace vd::viewers
