/*
 * Vendimar: the chart object the dashboard pages call.
 *
 *   FusionCharts.ready(function () {
 *     new FusionCharts({type: 'pie3d', renderAt: 'id', width: '400', height: '300',
 *                       dataFormat: 'json', dataSource: {chart: {...}, data: [...]}}).render();
 *   });
 *
 * Pies and doughnuts and stacked columns (with line series) are drawn by Chart.js, which the
 * build puts in front of this file; the funnel and the angular gauge are drawn here on a
 * canvas. A data item whose "link" starts with "JavaScript:" runs its statements when its
 * slice, column or band is clicked. Texts from the data source are only ever drawn on a
 * canvas, never written into the page as HTML.
 */
(function (global) {
  'use strict';

  var document = global.document;
  var temas = {};
  var pendientes = [];
  var listo = document.readyState !== 'loading';
  var paletaBase = ['#008ee4', '#6baa01', '#f8bd19', '#e44a00', '#33bdda', '#af46a4', '#5d62b5', '#29c3be',
                    '#f2726f', '#8c8c8c'];

  if (!listo) {
    document.addEventListener('DOMContentLoaded', function () {
      listo = true;
      pendientes.splice(0).forEach(function (fn) { fn(); });
    });
  }

  // --- helpers --------------------------------------------------------------------------

  function numero(valor) {
    if (valor === undefined || valor === null || String(valor).trim() === '') return null;
    var n = Number(valor);
    return isFinite(n) ? n : null;
  }

  function color(texto, respaldo) {
    if (!texto) return respaldo;
    texto = String(texto).trim();
    return /^[0-9a-fA-F]{3}([0-9a-fA-F]{3})?$/.test(texto) ? '#' + texto : texto;
  }

  function textoDe(valor) {
    return valor === undefined || valor === null ? '' : String(valor);
  }

  // Runs a link: "JavaScript:" statements here, any other address in this window.
  function seguirEnlace(enlace) {
    if (!enlace) return;
    var prefijo = /^\s*javascript:/i.exec(enlace);
    if (prefijo) {
      (new Function(enlace.slice(prefijo[0].length)))();
    } else {
      global.location.href = enlace;
    }
  }

  function FusionCharts(config) {
    if (!(this instanceof FusionCharts)) return new FusionCharts(config);
    this.config = config || {};
    this.tipo = textoDe(this.config.type).toLowerCase();
    this.ancho = parseInt(this.config.width, 10) || 400;
    this.alto = parseInt(this.config.height, 10) || 300;
    var fuente = this.config.dataSource || {};
    this.fuente = typeof fuente === 'string' ? JSON.parse(fuente) : fuente;
    this.atributos = this.fuente.chart || {};
  }

  FusionCharts.version = ['vendimar', '1'];
  FusionCharts.items = {};

  FusionCharts.ready = function (fn) {
    if (listo) global.setTimeout(fn, 0); else pendientes.push(fn);
  };

  FusionCharts.register = function (clase, definicion) {
    if (String(clase).toLowerCase() === 'theme' && definicion && definicion.name)
      temas[String(definicion.name).toLowerCase()] = definicion.theme || {};
  };

  FusionCharts.prototype.tema = function () {
    return temas[textoDe(this.atributos.theme).toLowerCase()] || {};
  };

  FusionCharts.prototype.paleta = function () {
    var paleta = this.tema().paleta;
    return paleta && paleta.length ? paleta : paletaBase;
  };

  FusionCharts.prototype.fuenteTexto = function () {
    return this.tema().fuente || 'Helvetica, Arial, sans-serif';
  };

  FusionCharts.prototype.formato = function (valor) {
    if (valor === null || valor === undefined) return '';
    return textoDe(this.atributos.numberPrefix) + Number(valor).toLocaleString('es-CL') +
           textoDe(this.atributos.numberSuffix);
  };

  FusionCharts.prototype.render = function (destino) {
    var id = destino || this.config.renderAt;
    var contenedor = typeof id === 'string' ? document.getElementById(id) : id;
    if (!contenedor) return this;
    var anterior = FusionCharts.items[contenedor.id];
    if (anterior && anterior !== this) anterior.dispose();
    FusionCharts.items[contenedor.id] = this;
    while (contenedor.firstChild) contenedor.removeChild(contenedor.firstChild);

    this.marco = document.createElement('div');
    this.marco.className = 'vd-grafico';
    this.marco.style.position = 'relative';
    this.marco.style.width = this.ancho + 'px';
    this.marco.style.maxWidth = '100%';
    this.marco.style.height = this.alto + 'px';
    this.lienzo = document.createElement('canvas');
    this.marco.appendChild(this.lienzo);
    contenedor.appendChild(this.marco);

    if (this.tipo === 'funnel' || this.tipo === 'angulargauge') {
      this.dibujarPropio();
    } else {
      this.dibujarConChart();
    }
    return this;
  };

  FusionCharts.prototype.dispose = function () {
    if (this.grafico) this.grafico.destroy();
    if (this.observador) this.observador.disconnect();
    this.grafico = null;
    this.observador = null;
  };

  FusionCharts.prototype.marcarDibujado = function () {
    if (this.marco) this.marco.setAttribute('data-dibujado', '1');
  };

  // --- Chart.js: pies, doughnuts, columns ---------------------------------------------

  FusionCharts.prototype.opcionesComunes = function () {
    var a = this.atributos;
    var tema = this.tema();
    var yo = this;
    return {
      responsive: true,
      maintainAspectRatio: false,
      animation: false,
      plugins: {
        title: {display: !!a.caption, text: textoDe(a.caption), color: tema.colorTitulo || '#333333',
                font: {size: 16, weight: 'bold', family: this.fuenteTexto()}, padding: {top: 6, bottom: 2}},
        subtitle: {display: !!a.subCaption, text: textoDe(a.subCaption), color: tema.colorTexto || '#555555',
                   font: {size: 12, family: this.fuenteTexto()}, padding: {bottom: 8}},
        legend: {position: 'bottom', labels: {boxWidth: 12, font: {family: this.fuenteTexto()},
                                              sort: function (a, b) { return a.datasetIndex - b.datasetIndex; }}},
        tooltip: {callbacks: {label: function (ctx) {
          var nombre = ctx.chart.config.type === 'bar' ? ctx.dataset.label : ctx.label;
          return (nombre ? nombre + ': ' : '') + yo.formato(ctx.raw);
        }}}
      }
    };
  };

  // Values written on the slices of a pie, where the slice is large enough for them.
  FusionCharts.prototype.etiquetasDePorcion = function () {
    var yo = this;
    return {
      id: 'vdEtiquetas',
      beforeDatasetsDraw: function (chart) {
        if (yo.tipo.indexOf('3d') < 0) return;
        chart.ctx.save();
        chart.ctx.shadowColor = 'rgba(0, 0, 0, 0.30)';
        chart.ctx.shadowBlur = 8;
        chart.ctx.shadowOffsetY = 5;
      },
      afterDatasetsDraw: function (chart) {
        if (yo.tipo.indexOf('3d') >= 0) chart.ctx.restore();
        var ctx = chart.ctx;
        var meta = chart.getDatasetMeta(0);
        var valores = chart.data.datasets[0].data;
        var total = valores.reduce(function (s, v) { return s + (v || 0); }, 0);
        if (!total) return;
        ctx.save();
        ctx.fillStyle = '#ffffff';
        ctx.font = 'bold 11px ' + yo.fuenteTexto();
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        meta.data.forEach(function (arco, i) {
          if (!valores[i] || valores[i] / total < 0.06) return;
          var p = arco.tooltipPosition();
          ctx.fillText(Math.round(valores[i] * 100 / total) + '%', p.x, p.y);
        });
        ctx.restore();
      },
      afterRender: function (chart) { if (chart.width > 0 && chart.height > 0) yo.marcarDibujado(); }
    };
  };

  FusionCharts.prototype.dibujarConChart = function () {
    var yo = this;
    var f = this.fuente;
    var paleta = this.paleta();
    var esTorta = /^(pie|doughnut)/.test(this.tipo);
    var opciones = this.opcionesComunes();
    var enlaces = [];
    global.Chart.defaults.font.family = this.fuenteTexto();
    var config;

    if (esTorta) {
      var datos = f.data || [];
      enlaces = [datos.map(function (d) { return d.link; })];
      config = {
        type: this.tipo.indexOf('doughnut') === 0 ? 'doughnut' : 'pie',
        data: {
          labels: datos.map(function (d) { return textoDe(d.label); }),
          datasets: [{
            data: datos.map(function (d) { return numero(d.value) || 0; }),
            backgroundColor: datos.map(function (d, i) { return color(d.color, paleta[i % paleta.length]); }),
            borderColor: '#ffffff',
            borderWidth: 1
          }]
        },
        options: opciones,
        plugins: [this.etiquetasDePorcion()]
      };
      opciones.plugins.legend.position = 'right';
    } else {
      var categorias = (f.categories && f.categories[0] && f.categories[0].category) || [];
      var columnas = [], lineas = [];
      (f.dataset || []).forEach(function (s) {
        var comoLinea = /^line$/i.test(textoDe(s.renderAs || s.renderas)) || textoDe(s.seriesname) === 'Meta';
        (comoLinea ? lineas : columnas).push(s);
      });
      (f.lineset || []).forEach(function (s) { lineas.push(s); });
      if (!columnas.length && !lineas.length && f.data) {
        categorias = f.data.map(function (d) { return {label: d.label}; });
        columnas = [{seriesname: '', data: f.data.map(function (d) { return {value: d.value, link: d.link}; })}];
      }
      var series = [];
      columnas.forEach(function (s, i) {
        var c = color(s.color, paleta[i % paleta.length]);
        series.push({type: 'bar', label: textoDe(s.seriesname), stack: 'columnas', order: 2, backgroundColor: c,
                     data: (s.data || []).map(function (d) { return numero(d.value); })});
        enlaces.push((s.data || []).map(function (d) { return d.link; }));
      });
      lineas.forEach(function (s, i) {
        var c = color(s.color, paleta[(columnas.length + i) % paleta.length]);
        series.push({type: 'line', label: textoDe(s.seriesname), stack: 'linea' + i, order: 1, borderColor: c,
                     backgroundColor: c, borderWidth: 3, pointRadius: 4, fill: false, spanGaps: false,
                     data: (s.data || []).map(function (d) { return numero(d.value); })});
        enlaces.push((s.data || []).map(function (d) { return d.link; }));
      });
      var a = this.atributos;
      var rejilla = this.tema().colorRejilla || '#e6e6e6';
      opciones.scales = {
        x: {stacked: true, grid: {display: false},
            title: {display: !!a.xAxisName, text: textoDe(a.xAxisName)}},
        y: {stacked: true, beginAtZero: true, grid: {color: rejilla},
            title: {display: !!a.yAxisName, text: textoDe(a.yAxisName)},
            ticks: {callback: function (v) { return yo.formato(v); }}}
      };
      opciones.interaction = {mode: 'nearest', intersect: true};
      config = {
        type: 'bar',
        data: {labels: categorias.map(function (c) { return textoDe(c.label); }), datasets: series},
        options: opciones,
        plugins: [{id: 'vdDibujado', afterRender: function (chart) {
          if (chart.width > 0 && chart.height > 0) yo.marcarDibujado();
        }}]
      };
    }

    var enlaceDe = function (elementos) {
      if (!elementos || !elementos.length) return null;
      var e = elementos[0];
      return (enlaces[e.datasetIndex] || [])[e.index] || null;
    };
    opciones.onClick = function (evento, elementos) { seguirEnlace(enlaceDe(elementos)); };
    opciones.onHover = function (evento, elementos) {
      yo.lienzo.style.cursor = enlaceDe(elementos) ? 'pointer' : 'default';
    };
    this.grafico = new global.Chart(this.lienzo, config);
  };

  // --- our own drawings: funnel and angular gauge ----------------------------------------

  // Draws when the frame has a size (a chart in a hidden tab or modal waits until shown) and
  // again when the size changes.
  FusionCharts.prototype.dibujarPropio = function () {
    var yo = this;
    var dibujar = function () {
      var ancho = yo.marco.clientWidth, alto = yo.marco.clientHeight;
      if (!ancho || !alto) return;
      var escala = global.devicePixelRatio || 1;
      yo.lienzo.width = Math.round(ancho * escala);
      yo.lienzo.height = Math.round(alto * escala);
      yo.lienzo.style.width = ancho + 'px';
      yo.lienzo.style.height = alto + 'px';
      var ctx = yo.lienzo.getContext('2d');
      ctx.setTransform(escala, 0, 0, escala, 0, 0);
      ctx.clearRect(0, 0, ancho, alto);
      yo.zonas = [];
      var arriba = yo.titulos(ctx, ancho);
      if (yo.tipo === 'funnel') yo.embudo(ctx, ancho, alto, arriba); else yo.medidor(ctx, ancho, alto, arriba);
      yo.marcarDibujado();
    };
    this.observador = new global.ResizeObserver(dibujar);
    this.observador.observe(this.marco);
    this.zonas = [];
    var zonaEn = function (evento) {
      var r = yo.lienzo.getBoundingClientRect();
      var x = evento.clientX - r.left, y = evento.clientY - r.top;
      for (var i = 0; i < yo.zonas.length; i++) {
        var z = yo.zonas[i];
        if (x >= z.x && x <= z.x + z.ancho && y >= z.y && y <= z.y + z.alto) return z;
      }
      return null;
    };
    this.lienzo.addEventListener('click', function (evento) {
      var z = zonaEn(evento);
      if (z && z.enlace) seguirEnlace(z.enlace);
    });
    this.lienzo.addEventListener('mousemove', function (evento) {
      var z = zonaEn(evento);
      yo.lienzo.style.cursor = z && z.enlace ? 'pointer' : 'default';
      yo.lienzo.title = z ? z.texto : '';
    });
  };

  // Caption and subcaption centred at the top; answers where the drawing may start.
  FusionCharts.prototype.titulos = function (ctx, ancho) {
    var a = this.atributos, tema = this.tema(), y = 8;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    if (a.caption) {
      ctx.fillStyle = tema.colorTitulo || '#333333';
      ctx.font = 'bold 16px ' + this.fuenteTexto();
      ctx.fillText(textoDe(a.caption), ancho / 2, y, ancho - 16);
      y += 22;
    }
    if (a.subCaption) {
      ctx.fillStyle = tema.colorTexto || '#555555';
      ctx.font = '12px ' + this.fuenteTexto();
      ctx.fillText(textoDe(a.subCaption), ancho / 2, y, ancho - 16);
      y += 18;
    }
    return y + 10;
  };

  // Bands from the widest (the first item) down, each as wide as its value allows; labels
  // with their values to the right.
  FusionCharts.prototype.embudo = function (ctx, ancho, alto, arriba) {
    var datos = (this.fuente.data || []).filter(function (d) { return numero(d.value) !== null; });
    if (!datos.length) return;
    var paleta = this.paleta(), tema = this.tema();
    var maximo = Math.max.apply(null, datos.map(function (d) { return numero(d.value); })) || 1;
    var anchoMax = ancho * 0.52, centro = 12 + anchoMax / 2;
    var altoBanda = Math.min(56, (alto - arriba - 12) / datos.length);
    var medida = function (v) { return Math.max(anchoMax * 0.08, anchoMax * v / maximo); };
    for (var i = 0; i < datos.length; i++) {
      var d = datos[i];
      var arribaAncho = medida(numero(d.value));
      var abajoAncho = i + 1 < datos.length ? medida(numero(datos[i + 1].value)) : arribaAncho * 0.7;
      abajoAncho = Math.min(abajoAncho, arribaAncho);
      var y = arriba + i * altoBanda;
      ctx.beginPath();
      ctx.moveTo(centro - arribaAncho / 2, y);
      ctx.lineTo(centro + arribaAncho / 2, y);
      ctx.lineTo(centro + abajoAncho / 2, y + altoBanda - 2);
      ctx.lineTo(centro - abajoAncho / 2, y + altoBanda - 2);
      ctx.closePath();
      ctx.fillStyle = color(d.color, paleta[i % paleta.length]);
      ctx.fill();
      var texto = textoDe(d.label) + ': ' + this.formato(numero(d.value));
      ctx.fillStyle = tema.colorTexto || '#555555';
      ctx.font = (i === 0 ? 'bold ' : '') + '12px ' + this.fuenteTexto();
      ctx.textAlign = 'left';
      ctx.textBaseline = 'middle';
      ctx.fillText(texto, centro + anchoMax / 2 + 14, y + altoBanda / 2, ancho - anchoMax - 40);
      this.zonas.push({x: centro - arribaAncho / 2, y: y, ancho: arribaAncho, alto: altoBanda, enlace: d.link,
                       texto: texto});
    }
  };

  // A half circle from the lower to the upper limit with the colour bands, ticks every tenth
  // and the needle at the dial's value, written below in figures.
  FusionCharts.prototype.medidor = function (ctx, ancho, alto, arriba) {
    var a = this.atributos, f = this.fuente, tema = this.tema();
    var minimo = numero(a.lowerLimit) || 0, maximo = numero(a.upperLimit);
    if (maximo === null || maximo <= minimo) maximo = minimo + 100;
    var dial = (f.dials && f.dials.dial && f.dials.dial[0]) || {};
    var valor = numero(dial.value) || 0;
    var radio = Math.max(20, Math.min(ancho * 0.42, alto - arriba - 70));
    var cx = ancho / 2, cy = arriba + radio + 8;
    var angulo = function (v) {
      var t = Math.min(1, Math.max(0, (v - minimo) / (maximo - minimo)));
      return Math.PI + t * Math.PI;
    };
    var grosor = radio * 0.2;
    var bandas = (f.colorRange && f.colorRange.color) || [];
    if (!bandas.length) bandas = [{minValue: minimo, maxValue: maximo, code: '#008ee4'}];
    bandas.forEach(function (b) {
      ctx.beginPath();
      ctx.arc(cx, cy, radio - grosor / 2, angulo(numero(b.minValue)), angulo(numero(b.maxValue)));
      ctx.lineWidth = grosor;
      ctx.strokeStyle = color(b.code, '#008ee4');
      ctx.stroke();
    });
    ctx.fillStyle = tema.colorTexto || '#555555';
    ctx.strokeStyle = '#666666';
    ctx.lineWidth = 1;
    ctx.font = '11px ' + this.fuenteTexto();
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    for (var i = 0; i <= 10; i++) {
      var v = minimo + (maximo - minimo) * i / 10;
      var t = angulo(v);
      ctx.beginPath();
      ctx.moveTo(cx + Math.cos(t) * (radio - grosor), cy + Math.sin(t) * (radio - grosor));
      ctx.lineTo(cx + Math.cos(t) * (radio - grosor - 8), cy + Math.sin(t) * (radio - grosor - 8));
      ctx.stroke();
      ctx.fillText(String(Math.round(v)), cx + Math.cos(t) * (radio - grosor - 20), cy + Math.sin(t) * (radio - grosor - 20));
    }
    var aguja = angulo(valor);
    ctx.beginPath();
    ctx.moveTo(cx + Math.cos(aguja + Math.PI / 2) * 5, cy + Math.sin(aguja + Math.PI / 2) * 5);
    ctx.lineTo(cx + Math.cos(aguja) * (radio - 6), cy + Math.sin(aguja) * (radio - 6));
    ctx.lineTo(cx + Math.cos(aguja - Math.PI / 2) * 5, cy + Math.sin(aguja - Math.PI / 2) * 5);
    ctx.closePath();
    ctx.fillStyle = '#333333';
    ctx.fill();
    ctx.beginPath();
    ctx.arc(cx, cy, 9, 0, 2 * Math.PI);
    ctx.fill();
    ctx.font = 'bold 22px ' + this.fuenteTexto();
    ctx.fillStyle = tema.colorTitulo || '#333333';
    ctx.textBaseline = 'top';
    var texto = textoDe(a.numberPrefix) + Number(valor).toLocaleString('es-CL') + textoDe(a.numberSuffix);
    ctx.fillText(texto, cx, cy + 18);
    this.zonas.push({x: cx - radio, y: cy - radio, ancho: 2 * radio, alto: radio + 40, enlace: dial.link, texto: texto});
  };

  global.FusionCharts = FusionCharts;
})(window);
