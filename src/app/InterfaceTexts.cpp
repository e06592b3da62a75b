#include "app/InterfaceTexts.h"

#include "app/LanguageTable.h"

namespace vd::app {

namespace {

// The grids' own texts, in force until a translation sets others.
const char* const kPropios[InterfaceTexts::kTextos] = {
    "Sort Ascending",
    "Sort Descending",
    "Clear Sorting",
    "Group By This Column",
    "Remove from Grouping",
    "Group By Box",
    "Alignment",
    "Align Left",
    "Align Right",
    "Align Center",
    "Hide This Column",
    "Show Hidden Columns",
    "Best Fit",
    "Best Fit (all columns)",
    "Total",
    "Group Total",
    "Clear",
    "Now",
    "OK",
    "Today",
    "Invalid date",
};

const char* const kEspanol[InterfaceTexts::kTextos] = {
    "Ordenar Ascendente",
    "Ordenar Descendente",
    "Desactivar Ordenamiento",
    "Agrupar Por Este Campo",
    "Remover Desde Agrupamiento",
    "Area de agrupamiento",
    "Alignment",
    "Align Left",
    "Align Right",
    "Align Center",
    "Ocultar esta Columna",
    "Mostrar Campos Ocultos",
    "Ajustar columna",
    "Ajustar todas las columnas",
    "Total General",
    "Total de agrupamiento",
    "Limpiar",
    "Ahora",
    "Aceptar",
    "Hoy",
    "Fecha no válida",
};

const char* const kPortugues[InterfaceTexts::kTextos] = {
    "Classificar em ordem crescente",
    "Classificar em ordem decrescente",
    "Desativar classificação",
    "Agrupar através deste campo",
    "Remover do agrupamento",
    "Remova o grupo",
    "Alinhamento",
    "Alinhar à esquerda",
    "Alinhar à direita",
    "Alinhar ao centro",
    "Ocultar esta coluna",
    "Mostrar campos ocultos",
    "Ajustar coluna",
    "Ajustar todas as colunas",
    "Total geral",
    "Agrupamento total",
    "Limpiar",
    "Agora",
    "Aceitar",
    "Hoje",
    "Data inválida",
};

QStringList lista(std::initializer_list<const char*> names) {
  QStringList out;
  for (const char* n : names) out << QString::fromUtf8(n);
  return out;
}

// The first three letters of these names head the month columns of the budget expense
// sheet and of the workbooks it exports and imports again, so "Dicember" (DIC) and
// "Pode" (POD) stay as they have always been written; "Março" shares its MAR with the
// old "Marchar".
const QStringList kMesesEspanol = lista({"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
                                         "Septiembre", "Octubre", "Noviembre", "Diciembre"});
const QStringList kMesesIngles = lista({"January", "February", "March", "April", "May", "June", "July", "August",
                                        "September", "October", "November", "Dicember"});
const QStringList kMesesPortugues = lista({"Janeiro", "Fevereiro", "Março", "Abril", "Pode", "Junho", "Julho", "Agosto",
                                           "Setembro", "Outubro", "Novembro", "Dezembro"});
// Nothing is stored from the calendar's names, so they are the right ones.
const QStringList kCalendarioPortugues = lista({"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                                "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"});

void copiar(std::array<QString, InterfaceTexts::kTextos>& destino,
            const char* const (&origen)[InterfaceTexts::kTextos]) {
  for (int i = 0; i < InterfaceTexts::kTextos; ++i) destino[size_t(i)] = QString::fromUtf8(origen[i]);
}

}  // namespace

InterfaceTexts::InterfaceTexts()
    : FAgrupacion(QStringLiteral("Drag a column header here to group by that column")),
      FSinDatos(QStringLiteral("<No data to display>")),
      FMeses(kMesesEspanol) {
  copiar(FTextos, kPropios);
}

void InterfaceTexts::TraducirInterfaz(const LanguageTable& tabla) {
  aplicarTablaIdiomas(tabla);
  aplicarIdioma(tabla.Idioma());
}

void InterfaceTexts::aplicarTablaIdiomas(const LanguageTable& tabla) {
  FAgrupacion = tabla.ObtenerTexto(QStringLiteral("Grilla.Agrupacion"));
  FSinDatos = tabla.ObtenerTexto(QStringLiteral("Grilla.SinDatos"));
}

void InterfaceTexts::aplicarIdioma(const QString& idioma) {
  if (idioma == QStringLiteral("Español")) {
    copiar(FTextos, kEspanol);
    FMeses = kMesesEspanol;
  } else if (idioma == QLatin1String("English")) {
    FEtiquetaFiltro = QStringLiteral("Filter");
    FMeses = kMesesIngles;
  } else if (idioma == QStringLiteral("Português")) {
    copiar(FTextos, kPortugues);
    FMesesCalendario = kCalendarioPortugues;
    FMeses = kMesesPortugues;
  }
}

}  // namespace vd::app
