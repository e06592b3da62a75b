/* Vendimar: the "fint" look of the dashboards' charts: flat colours, a sans-serif font and
   light grid lines. Read by the chart adapter (fusioncharts.js) when a chart names it. */
(function (global) {
  'use strict';
  if (!global.FusionCharts || !global.FusionCharts.register) return;
  global.FusionCharts.register('theme', {
    name: 'fint',
    theme: {
      paleta: ['#008ee4', '#6baa01', '#f8bd19', '#e44a00', '#33bdda', '#af46a4', '#5d62b5', '#29c3be',
               '#f2726f', '#8c8c8c'],
      fuente: '"Helvetica Neue", Helvetica, Arial, sans-serif',
      colorTexto: '#555555',
      colorTitulo: '#333333',
      colorRejilla: '#e6e6e6'
    }
  });
})(window);
