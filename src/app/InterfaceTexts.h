#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace vd::app {

class LanguageTable;

// The texts built into the client per language: those of the grids and date editors,
// the twelve month names, the hint of the grids' group-by area and their empty-view text.
// They hold for every grid of the run; each translation replaces what its language sets
// and leaves the rest as the previous one left it. The window owns one and hands it to
// the grids.
class InterfaceTexts {
 public:
  enum class Texto {
    OrdenarAscendente,
    OrdenarDescendente,
    DesactivarOrdenamiento,
    AgruparPorCampo,
    RemoverAgrupamiento,
    AreaAgrupamiento,
    Alineacion,
    AlinearIzquierda,
    AlinearDerecha,
    AlinearCentro,
    OcultarColumna,
    MostrarOcultos,
    AjustarColumna,
    AjustarTodas,
    TotalGeneral,
    TotalAgrupamiento,
    Limpiar,  // date editor
    Ahora,    // date editor
    Aceptar,  // date editor
    Hoy,      // date editor
    FechaNoValida,
  };
  static constexpr int kTextos = int(Texto::FechaNoValida) + 1;

  // The client's own texts around the grids, the exports and the status bar. Spanish
  // until a session says otherwise; "English" and "Português" have theirs built in, and
  // an entry "Cliente.<name>" of the language table (Filtrar, Filas, ...) overrides
  // either for its language.
  enum class Frase {
    Filtrar,
    QuitarFiltroColumna,
    QuitarTotalesColumna,
    QuitarFiltro,
    Vacio,
    Si,
    No,
    Y,
    OpEn,
    OpContiene,
    OpComienzaCon,
    OpEstaVacio,
    OpNoEstaVacio,
    OpEntre,
    FiltrarColumna,
    Buscar,
    SeleccionarTodos,
    PestanaValores,
    PestanaCondicion,
    Condicion,
    Valor,
    CondIgual,
    CondDistinto,
    CondMenor,
    CondMenorIgual,
    CondMayor,
    CondMayorIgual,
    Aceptar,
    Cancelar,
    MasValores,
    NoEs,
    UnNumero,
    UnaFecha,
    UnaHora,
    SiONo,
    UnTexto,
    UnaFila,
    Filas,
    DeFilas,
    Exportar,
    FiltroCsv,
    FiltroXlsx,
    TodosLosArchivos,
    Exportando,
    FilasExportadas,
    ExportacionCancelada,
    NoSePudoExportar,
    BuscarNavegacion,
    LimpiarFiltro,
    DetieneTrabajo,
    Trabajando,
    Listo,
    IniciandoSesion,
    ModeloLocal,
    LeyendoConfiguracion,
    CargandoPermisos,
    TituloTotal,
    Funcion,
    Formato,
    ComoLaColumna,
    TextoABuscar,
    ComoVerDatos,
    EjecutandoConsulta,
    ConsultaCancelada,
    ConsultaTerminada,
    CargandoFilas,
    ConsultaCanceladaConFilas,
  };
  static constexpr int kFrases = int(Frase::ConsultaCanceladaConFilas) + 1;

  InterfaceTexts();

  // Both steps for the table's language.
  void TraducirInterfaz(const LanguageTable& tabla);
  // "Grilla.Agrupacion" and "Grilla.SinDatos"; set even when the table has no text.
  void aplicarTablaIdiomas(const LanguageTable& tabla);
  // The built-in texts of "Español", "English" and "Português"; another language changes nothing.
  void aplicarIdioma(const QString& idioma);

  QString texto(Texto t) const { return FTextos[size_t(t)]; }
  QString frase(Frase f) const;
  // The Spanish text when a piece runs outside a session (texts is null).
  static QString frase(const InterfaceTexts* texts, Frase f);
  // "Cliente.Filtrar" for Frase::Filtrar.
  static QString claveFrase(Frase f);
  const QString& textoAgrupacion() const { return FAgrupacion; }
  const QString& textoSinDatos() const { return FSinDatos; }
  const QStringList& meses() const { return FMeses; }  // January first
  // The caption of the navigation bar's filter label; empty keeps the designed one.
  const QString& etiquetaFiltro() const { return FEtiquetaFiltro; }
  // The month names of the date editors' calendar; empty keeps the calendar's own.
  const QStringList& mesesCalendario() const { return FMesesCalendario; }

 private:
  std::array<QString, kTextos> FTextos;
  int FIdiomaFrases = 0;                      // 0 Spanish, 1 English, 2 Portuguese
  std::array<QString, kFrases> FFrasesTabla;  // the language table's, empty when it has none
  QString FAgrupacion;
  QString FSinDatos;
  QStringList FMeses;
  QString FEtiquetaFiltro;
  QStringList FMesesCalendario;
};

}  // namespace vd::app
