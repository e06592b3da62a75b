/*
 * Holds the texts the grids and the client's widgets show, in the chosen language. The constructor
 * starts from the grids' own English texts, English grouping and empty-grid prompts and Spanish
 * month names. TraducirInterfaz then takes texts from the language table and switches the built-in
 * arrays by the table's language name. frase prefers the table's text for a phrase and otherwise
 * reads the built-in column that FIdiomaFrases picks, so a phrase the table lacks still appears in
 * the chosen language.
 */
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

// Spanish texts for aplicarIdioma; like every array of kTextos texts, entry i must translate entry
// i of kPropios, since copiar copies position by position.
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

// Portuguese texts, in the same positions as kPropios.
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

// One row per phrase: the name builds its language-table key, and the three built-in texts are the
// fallback when the table gives none.
struct FraseFila {
  const char* nombre;     // the key in the language table after "Cliente."
  const char* textos[3];  // Spanish, English, Portuguese
};

// Row i serves the Frase whose value is i, since frase and claveFrase index this table with
// int(f): row 0, "Filtrar", is looked up as "Cliente.Filtrar" and falls back to "Filtrar…",
// "Filter…" or "Filtrar…".
const FraseFila kTablaFrases[InterfaceTexts::kFrases] = {
    {"Filtrar", {"Filtrar…", "Filter…", "Filtrar…"}},
    {"QuitarFiltroColumna",
     {"Quitar el filtro de esta columna", "Clear Filter of This Column", "Remover o filtro desta coluna"}},
    {"QuitarTotalesColumna",
     {"Quitar los totales de esta columna", "Remove Totals of This Column", "Remover os totais desta coluna"}},
    {"QuitarFiltro", {"Quitar el filtro", "Clear Filter", "Remover o filtro"}},
    {"Vacio", {"(vacío)", "(empty)", "(vazio)"}},
    {"Si", {"Sí", "Yes", "Sim"}},
    {"No", {"No", "No", "Não"}},
    {"Y", {"y", "and", "e"}},
    {"OpEn", {"en", "in", "em"}},
    {"OpContiene", {"contiene", "contains", "contém"}},
    {"OpComienzaCon", {"comienza con", "begins with", "começa com"}},
    {"OpEstaVacio", {"está vacío", "is empty", "está vazio"}},
    {"OpNoEstaVacio", {"no está vacío", "is not empty", "não está vazio"}},
    {"OpEntre", {"entre", "between", "entre"}},
    {"FiltrarColumna", {"Filtrar %1", "Filter %1", "Filtrar %1"}},
    {"Buscar", {"Buscar", "Search", "Pesquisar"}},
    {"SeleccionarTodos", {"(Seleccionar todos)", "(Select All)", "(Selecionar todos)"}},
    {"PestanaValores", {"&Valores", "&Values", "&Valores"}},
    {"PestanaCondicion", {"C&ondición", "C&ondition", "C&ondição"}},
    {"Condicion", {"&Condición", "&Condition", "&Condição"}},
    {"Valor", {"V&alor", "V&alue", "V&alor"}},
    {"CondIgual", {"igual a", "equals", "igual a"}},
    {"CondDistinto", {"distinto de", "does not equal", "diferente de"}},
    {"CondMenor", {"menor que", "less than", "menor que"}},
    {"CondMenorIgual", {"menor o igual que", "less than or equal to", "menor ou igual a"}},
    {"CondMayor", {"mayor que", "greater than", "maior que"}},
    {"CondMayorIgual", {"mayor o igual que", "greater than or equal to", "maior ou igual a"}},
    {"Aceptar", {"Aceptar", "OK", "OK"}},
    {"Cancelar", {"Cancelar", "Cancel", "Cancelar"}},
    {"MasValores",
     {"Se muestran %L1 de %L2 valores; escriba en Buscar para ver los demás.",
      "Showing %L1 of %L2 values; type in Search to see the others.",
      "Mostrando %L1 de %L2 valores; digite em Pesquisar para ver os demais."}},
    {"NoEs", {"«%1» no es %2.", "“%1” is not %2.", "“%1” não é %2."}},
    {"UnNumero", {"un número", "a number", "um número"}},
    {"UnaFecha", {"una fecha (dd-mm-aaaa)", "a date (dd-mm-yyyy)", "uma data (dd-mm-aaaa)"}},
    {"UnaHora", {"una hora (hh:mm)", "a time (hh:mm)", "uma hora (hh:mm)"}},
    {"SiONo", {"Sí o No", "Yes or No", "Sim ou Não"}},
    {"UnTexto", {"un texto", "a text", "um texto"}},
    {"UnaFila", {"1 fila", "1 row", "1 linha"}},
    {"Filas", {"%1 filas", "%1 rows", "%1 linhas"}},
    {"DeFilas", {"%1 de %2", "%1 of %2", "%1 de %2"}},
    {"Exportar", {"Exportar", "Export", "Exportar"}},
    {"FiltroCsv", {"Archivo CSV (*.csv)", "CSV file (*.csv)", "Arquivo CSV (*.csv)"}},
    {"FiltroXlsx", {"Libro de Excel (*.xlsx)", "Excel workbook (*.xlsx)", "Pasta de trabalho do Excel (*.xlsx)"}},
    {"TodosLosArchivos", {"Todos los Archivos (*)", "All Files (*)", "Todos os arquivos (*)"}},
    {"Exportando", {"Exportando a %1…", "Exporting to %1…", "Exportando para %1…"}},
    {"FilasExportadas", {"%1 filas exportadas a %2", "%1 rows exported to %2", "%1 linhas exportadas para %2"}},
    {"ExportacionCancelada",
     {"Exportación cancelada: %1 quedó como estaba", "Export cancelled: %1 was left as it was",
      "Exportação cancelada: %1 ficou como estava"}},
    {"NoSePudoExportar", {"No se pudo exportar a %1", "Could not export to %1", "Não foi possível exportar para %1"}},
    {"BuscarNavegacion", {"Buscar…", "Search…", "Pesquisar…"}},
    {"LimpiarFiltro", {"Limpiar filtro", "Clear filter", "Limpar filtro"}},
    {"DetieneTrabajo",
     {"Detiene el trabajo en curso (Esc)", "Stops the work in progress (Esc)",
      "Interrompe o trabalho em andamento (Esc)"}},
    {"Trabajando", {"Trabajando", "Working", "Trabalhando"}},
    {"Listo", {"Listo", "Ready", "Pronto"}},
    {"IniciandoSesion",
     {"Iniciando la sesión de %1 en %2…", "Starting the session of %1 on %2…", "Iniciando a sessão de %1 em %2…"}},
    {"ModeloLocal", {"Modelo local: %1", "Local model: %1", "Modelo local: %1"}},
    {"LeyendoConfiguracion",
     {"Leyendo la configuración del usuario…", "Reading the user's settings…", "Lendo a configuração do usuário…"}},
    {"CargandoPermisos", {"Cargando los permisos…", "Loading the permissions…", "Carregando as permissões…"}},
    {"TituloTotal", {"%1 de %2", "%1 of %2", "%1 de %2"}},
    {"Funcion", {"&Función", "&Function", "&Função"}},
    {"Formato", {"F&ormato", "F&ormat", "F&ormato"}},
    {"ComoLaColumna", {"Como la columna", "As the column", "Como a coluna"}},
    {"TextoABuscar",
     {"Texto a buscar; Enter para actualizar", "Text to search for; Enter to refresh",
      "Texto a pesquisar; Enter para atualizar"}},
    {"ComoVerDatos",
     {"Escriba en Filtro lo que busca, si quiere, y presione Enter o Actualizar para ver los datos.",
      "Type what you are looking for in the filter box, if you like, and press Enter or Refresh to see the data.",
      "Digite no filtro o que procura, se quiser, e pressione Enter ou Atualizar para ver os dados."}},
    {"EjecutandoConsulta", {"Ejecutando «%1»…", "Running “%1”…", "Executando “%1”…"}},
    {"ConsultaCancelada", {"Consulta cancelada: «%1»", "Query cancelled: “%1”", "Consulta cancelada: “%1”"}},
    {"ConsultaTerminada", {"«%1»: %2", "“%1”: %2", "“%1”: %2"}},
    {"CargandoFilas", {"Cargando «%1»: %2…", "Loading “%1”: %2…", "Carregando “%1”: %2…"}},
    {"ConsultaCanceladaConFilas",
     {"Consulta cancelada: «%1», se conservan %2", "Query cancelled: “%1”, %2 kept",
      "Consulta cancelada: “%1”, %2 mantidas"}},
};

// Builds a QStringList from UTF-8 literals, keeping their order so that index 0 is the first
// month.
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

// Taking the source by reference to an array of exactly kTextos pointers lets the compiler reject
// a table of any other length.
void copiar(std::array<QString, InterfaceTexts::kTextos>& destino,
            const char* const (&origen)[InterfaceTexts::kTextos]) {
  // Each literal is read as UTF-8, so accented texts such as "Fecha no válida" keep their letters.
  for (int i = 0; i < InterfaceTexts::kTextos; ++i) destino[size_t(i)] = QString::fromUtf8(origen[i]);
}

}  // namespace

// Until TraducirInterfaz runs, grids show their own English texts and prompts, while the month
// names are already the Spanish ones.
InterfaceTexts::InterfaceTexts()
    : FAgrupacion(QStringLiteral("Drag a column header here to group by that column")),
      FSinDatos(QStringLiteral("<No data to display>")),
      FMeses(kMesesEspanol) {
  copiar(FTextos, kPropios);
}

// The table step sets the grouping prompt, the empty-grid text and the phrase texts; the language
// step sets the built-in arrays, the months and the phrase column, so the two steps touch
// different members.
void InterfaceTexts::TraducirInterfaz(const LanguageTable& tabla) {
  aplicarTablaIdiomas(tabla);
  aplicarIdioma(tabla.Idioma());
}

void InterfaceTexts::aplicarTablaIdiomas(const LanguageTable& tabla) {
  // Whatever the table returns for the key replaces the constructor's English prompt.
  FAgrupacion = tabla.ObtenerTexto(QStringLiteral("Grilla.Agrupacion"));
  FSinDatos = tabla.ObtenerTexto(QStringLiteral("Grilla.SinDatos"));
  // Each phrase is stored under "Cliente." plus its row name; an empty result lets frase fall back
  // to the built-in text.
  for (int i = 0; i < kFrases; ++i) FFrasesTabla[size_t(i)] = tabla.ObtenerTexto(claveFrase(Frase(i)));
}

QString InterfaceTexts::frase(Frase f) const {
  // With Listo empty in the table and FIdiomaFrases 1 this gives "Ready"; a non-empty table text
  // always wins over the built-in one.
  const QString& propia = FFrasesTabla[size_t(f)];
  return propia.isEmpty() ? QString::fromUtf8(kTablaFrases[int(f)].textos[FIdiomaFrases]) : propia;
}

// For callers that may hold no InterfaceTexts: a null pointer gives column 0, the Spanish text.
QString InterfaceTexts::frase(const InterfaceTexts* texts, Frase f) {
  return texts ? texts->frase(f) : QString::fromUtf8(kTablaFrases[int(f)].textos[0]);
}

QString InterfaceTexts::claveFrase(Frase f) {
  // QLatin1String is enough here because every row name is plain ASCII.
  return QStringLiteral("Cliente.") + QLatin1String(kTablaFrases[int(f)].nombre);
}

// Language names are compared exactly; any other name, or the same name in another letter case,
// changes nothing and leaves the previous texts in force.
void InterfaceTexts::aplicarIdioma(const QString& idioma) {
  if (idioma == QStringLiteral("Español")) {
    copiar(FTextos, kEspanol);
    FMeses = kMesesEspanol;
    // Spanish copies its array over the grid texts and reads phrase column 0.
    FIdiomaFrases = 0;
  } else if (idioma == QLatin1String("English")) {
    // Only this branch sets the filter label; English then takes the English month names,
    // "Dicember" among them, and phrase column 1.
    FEtiquetaFiltro = QStringLiteral("Filter");
    FMeses = kMesesIngles;
    FIdiomaFrases = 1;
  } else if (idioma == QStringLiteral("Português")) {
    copiar(FTextos, kPortugues);
    // Only Portuguese sets separate calendar names: FMeses keeps "Pode" for the sheet columns
    // while the calendar shows "Maio".
    FMesesCalendario = kCalendarioPortugues;
    FMeses = kMesesPortugues;
    // FIdiomaFrases picks the textos column of kTablaFrases: 0 Spanish, 1 English, 2 Portuguese.
    FIdiomaFrases = 2;
  }
}

}  // namespace vd::app
