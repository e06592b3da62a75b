-- Demo workspace DEMO, data source 1: the metadata database (table prefix "mn_").
-- Loaded once, when the workspace is first used. @AUTOID@, @PARAMETROS:n@ and @FILE:path@
-- are filled in by the loader for the back-end at hand.

-- Data sources: Parametros holds the connection parameters record of each one.
create table mn_origen_dato (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Nombre varchar(100),
  Descripcion varchar(250),
  Parametros longtext
);

-- Table definitions: Datos holds the definition document, Nombre the table it describes.
create table mn_tabla (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Nombre varchar(255),
  Descripcion varchar(255),
  Datos longtext,
  Clave varchar(50),
  Datos_adicionales longtext,
  Campo_descriptivo varchar(50),
  Id_origen_dato int
);

create table mn_formulario (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Id_tabla int,
  Id_imagen int,
  Nombre varchar(255),
  Descripcion varchar(255),
  Datos longtext,
  Codigo_script longtext,
  Datos_layout longtext
);

-- Datasets: the viewer runs Sentencias; Sentencia_sql is the older column, kept for the copy
-- into the local model cache.
create table mn_conjunto_dato (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Id_origen_dato int,
  Id_tabla int,
  Id_imagen int,
  Nombre varchar(255),
  Descripcion varchar(255),
  Sentencia_sql longtext,
  Formulario longtext,
  Parametros longtext,
  Datos_adicionales longtext,
  Tipo varchar(10),
  Lista_formularios varchar(200),
  Codigo_script longtext,
  Cargar_inmediatamente int,
  Sentencias longtext,
  Grupo_acceso_rapido varchar(50)
);

create table mn_cubo (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Id_conjunto_dato int,
  Nombre varchar(255),
  Descripcion varchar(255),
  Datos longtext,
  Cargar_inmediatamente int,
  Parametros longtext,
  Formulario longtext,
  Codigo_script longtext,
  Grupo_acceso_rapido varchar(50)
);

create table mn_pagina_web (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Nombre varchar(255),
  Descripcion varchar(255),
  URL varchar(255),
  Grupo_acceso_rapido varchar(50)
);

create table mn_reporte (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Id_conjunto_dato int,
  Nombre varchar(255),
  Descripcion varchar(255),
  Datos longtext,
  Cargar_inmediatamente int,
  Parametros longtext,
  Formulario longtext,
  Codigo_script2 longtext,
  Codigo_script longtext
);

-- Charts: Datos holds the chart text, Parametros and Formulario its parameter form.
create table mn_grafico (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Id_conjunto_dato int,
  Nombre varchar(255),
  Descripcion varchar(255),
  Datos longtext,
  Parametros longtext,
  Formulario longtext,
  Codigo_script longtext
);

-- Change log of the metadata tables (Accion is "insert" or "update").
create table mn_bitacora_general (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Tabla varchar(50),
  Accion varchar(50),
  Id_registro int
);

-- Stored files and images; Datos is the file's content.
create table mn_archivo (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Nombre varchar(255),
  Descripcion varchar(255),
  Extension varchar(10),
  Datos longblob
);

-- Relational form of the table definitions, written by "Transformar a Formato Nuevo".
create table mn_campo (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Id_tabla int,
  Clave int,
  Nombre varchar(50),
  Tipo varchar(20),
  Largo int,
  Tipo_referencia varchar(10),
  Tipo_campo varchar(20),
  Detalle_referencia varchar(500),
  Id_tabla_referencia int
);

create table mn_campo_detalle (
  Id @AUTOID@,
  vd_Estado int,
  vd_Usuario_creacion int,
  vd_Fecha_creacion datetime,
  vd_Usuario_modificacion int,
  vd_Fecha_modificacion datetime,
  vd_Descripcion varchar(250),
  Id_campo int,
  Valor_entero int,
  Valor_cadena varchar(100)
);

create index ix_mn_tabla_Id_origen_dato on mn_tabla (Id_origen_dato);
create index ix_mn_formulario_Id_tabla on mn_formulario (Id_tabla);
create index ix_mn_conjunto_dato_Id_tabla on mn_conjunto_dato (Id_tabla);
create index ix_mn_conjunto_dato_Id_origen_dato on mn_conjunto_dato (Id_origen_dato);
create index ix_mn_cubo_Id_conjunto_dato on mn_cubo (Id_conjunto_dato);
create index ix_mn_reporte_Id_conjunto_dato on mn_reporte (Id_conjunto_dato);
create index ix_mn_grafico_Id_conjunto_dato on mn_grafico (Id_conjunto_dato);
create index ix_mn_campo_Id_tabla on mn_campo (Id_tabla);
create index ix_mn_campo_detalle_Id_campo on mn_campo_detalle (Id_campo);

-- 1 metadata, 2 users and their settings, 5 business tables, 8 the business database again
-- with the prefix "de_" (where the activity log is copied to).
insert into mn_origen_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Nombre, Descripcion, Parametros) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Metadatos', 'Definiciones del espacio de trabajo DEMO', @PARAMETROS:1@),
(2, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Usuarios', 'Usuarios, grupos, permisos y configuracion', @PARAMETROS:2@),
(5, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Negocio', 'Clientes, productos y facturas', @PARAMETROS:5@),
(8, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Copia de la bitacora', 'Copia de la bitacora de actividad', @PARAMETROS:8@);

-- Table definitions. Ids 3, 4, 5, 6, 9 and 24 are the ones the dataset viewer opens a designer
-- for (data sources, tables, datasets, forms, cubes, charts); 100 and up are business tables.
insert into mn_tabla (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Nombre, Descripcion, Datos, Clave, Campo_descriptivo, Id_origen_dato) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'usuario', 'Usuarios del sistema', @FILE:tablas/usuario.xml@, 'Id', 'Usuario', 2),
(2, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'grupo', 'Grupos de usuarios', @FILE:tablas/grupo.xml@, 'Id', 'Nombre', 2),
(3, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'origen_dato', 'Origenes de datos', @FILE:tablas/origen_dato.xml@, 'Id', 'Nombre', 1),
(4, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'tabla', 'Definiciones de tablas', @FILE:tablas/tabla.xml@, 'Id', 'Nombre', 1),
(5, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'conjunto_dato', 'Conjuntos de datos', @FILE:tablas/conjunto_dato.xml@, 'Id', 'Nombre', 1),
(6, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'formulario', 'Formularios', @FILE:tablas/formulario.xml@, 'Id', 'Nombre', 1),
(7, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'permiso', 'Permisos de los grupos', @FILE:tablas/permiso.xml@, 'Id', 'Id', 2),
(9, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'cubo', 'Cubos multidimensionales', @FILE:tablas/cubo.xml@, 'Id', 'Nombre', 1),
(10, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'archivo', 'Imagenes y archivos', @FILE:tablas/archivo.xml@, 'Id', 'Nombre', 1),
(11, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'pagina_web', 'Paginas web', @FILE:tablas/pagina_web.xml@, 'Id', 'Nombre', 1),
(12, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'usuario_grupo', 'Usuarios de cada grupo', @FILE:tablas/usuario_grupo.xml@, 'Id', 'Id', 2),
(24, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'grafico', 'Graficos', @FILE:tablas/grafico.xml@, 'Id', 'Nombre', 1),
(100, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'cliente', 'Clientes', @FILE:tablas/cliente.xml@, 'Id', 'Nombre', 5),
(101, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'producto', 'Productos', @FILE:tablas/producto.xml@, 'Id', 'Nombre', 5),
(102, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'factura', 'Facturas', @FILE:tablas/factura.xml@, 'Id', 'Numero', 5),
(103, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'factura_linea', 'Lineas de factura', @FILE:tablas/factura_linea.xml@, 'Id', 'Id', 5),
(104, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'ciudad', 'Ciudades de Chile', @FILE:tablas/ciudad.xml@, 'Id', 'Nombre', 5);

-- Form 1 is the permission editor: the dataset Permisos offers it for its rows.
insert into mn_formulario (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_tabla, Id_imagen, Nombre, Descripcion) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 7, 0, 'Permiso', 'Editor de permisos de los grupos');

-- Designer datasets, opened by the ribbon buttons of the "Diseño" tab (1-10) and listed for the
-- administrators. Their Id_tabla tells the viewer which designer "Configurar" opens.
insert into mn_conjunto_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_origen_dato, Id_tabla, Id_imagen, Nombre, Descripcion, Lista_formularios, Cargar_inmediatamente, Grupo_acceso_rapido, Sentencias) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 1, 0, 'Usuarios', 'Usuarios del sistema', '*', 1, 'Administracion',
'select u.Id, u.Usuario, u.Nombre, u.Cargo, u.Correo, u.Activo
from <Prefijo_tablas>usuario u
where u.vd_Estado = 1
  and (u.Usuario like ''%@Buscar%'' or u.Nombre like ''%@Buscar%'')
order by u.Usuario'),
(2, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 2, 0, 'Grupos', 'Grupos de usuarios', '*', 1, 'Administracion',
'select g.Id, g.Nombre, g.Descripcion,
  (select count(*) from <Prefijo_tablas>usuario_grupo ug where ug.Id_grupo = g.Id and ug.vd_Estado = 1) as Usuarios
from <Prefijo_tablas>grupo g
where g.vd_Estado = 1
order by g.Nombre'),
(3, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 3, 0, 'Origenes de Datos', 'Bases de datos del espacio de trabajo', '*', 1, 'Administracion',
'select o.Id, o.Nombre, o.Descripcion
from <Prefijo_tablas>origen_dato o
where o.vd_Estado = 1
order by o.Id'),
(4, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 4, 0, 'Tablas', 'Definiciones de tablas', '*', 1, 'Administracion',
'select t.Id, t.Nombre, t.Descripcion, t.Id_origen_dato, o.Nombre as Origen_de_datos
from <Prefijo_tablas>tabla t
left join <Prefijo_tablas>origen_dato o on o.Id = t.Id_origen_dato
where t.vd_Estado = 1
  and t.Nombre like ''%@Buscar%''
order by t.Nombre'),
(5, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 5, 0, 'Conjuntos de Datos', 'Consultas guardadas', '*', 1, 'Administracion',
'select c.Id, c.Nombre, c.Grupo_acceso_rapido, c.Id_origen_dato, c.Id_tabla, t.Nombre as Tabla, c.Descripcion
from <Prefijo_tablas>conjunto_dato c
left join <Prefijo_tablas>tabla t on t.Id = c.Id_tabla
where c.vd_Estado = 1
  and c.Nombre like ''%@Buscar%''
order by c.Id'),
(6, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 6, 0, 'Formularios', 'Formularios de registro', '*', 1, 'Administracion',
'select f.Id, f.Nombre, f.Id_tabla, t.Nombre as Tabla, f.Descripcion
from <Prefijo_tablas>formulario f
left join <Prefijo_tablas>tabla t on t.Id = f.Id_tabla
where f.vd_Estado = 1
order by f.Nombre'),
(7, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 7, 0, 'Permisos', 'Derechos otorgados a los grupos', '*', 1, 'Administracion',
'select p.Id, g.Nombre as Grupo, p.Tipo_objeto,
  case p.Tipo_objeto when 1 then ''Cubo'' when 2 then ''Reporte'' when 6 then ''Conjunto de Datos'' when 7 then ''Grafico'' when 11 then ''Formulario'' when 12 then ''Pagina Web'' else '''' end as Tipo,
  p.Id_objeto, p.Codigo_funcionalidad, p.Habilitado, p.Habilitado_web
from <Prefijo_tablas>permiso p
left join <Prefijo_tablas>grupo g on g.Id = p.Id_grupo
where p.vd_Estado = 1
  and g.Nombre like ''%@Buscar%''
order by g.Nombre, p.Tipo_objeto, p.Id_objeto, p.Codigo_funcionalidad'),
(8, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 24, 0, 'Graficos', 'Graficos y sus parametros', '*', 1, 'Administracion',
'select g.Id, g.Nombre, g.Descripcion, g.Id_conjunto_dato
from <Prefijo_tablas>grafico g
where g.vd_Estado = 1
order by g.Nombre'),
(9, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 9, 0, 'Cubos', 'Cubos multidimensionales', '*', 1, 'Administracion',
'select c.Id, c.Nombre, c.Grupo_acceso_rapido, c.Id_conjunto_dato, d.Nombre as Conjunto_de_datos
from <Prefijo_tablas>cubo c
left join <Prefijo_tablas>conjunto_dato d on d.Id = c.Id_conjunto_dato
where c.vd_Estado = 1
order by c.Nombre'),
(10, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 10, 0, 'Imagenes', 'Imagenes y archivos guardados', '*', 1, 'Administracion',
'select a.Id, a.Nombre, a.Extension, a.Descripcion
from <Prefijo_tablas>archivo a
where a.vd_Estado = 1
order by a.Nombre'),
(11, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 11, 0, 'Paginas Web', 'Paginas web del acceso rapido', '*', 1, 'Administracion',
'select p.Id, p.Nombre, p.URL, p.Grupo_acceso_rapido
from <Prefijo_tablas>pagina_web p
where p.vd_Estado = 1
order by p.Nombre'),
(12, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 12, 0, 'Usuarios por Grupo', 'Pertenencia de los usuarios a los grupos', '*', 1, 'Administracion',
'select ug.Id, g.Nombre as Grupo, u.Usuario, u.Nombre
from <Prefijo_tablas>usuario_grupo ug
join <Prefijo_tablas>grupo g on g.Id = ug.Id_grupo
join <Prefijo_tablas>usuario u on u.Id = ug.Id_usuario
where ug.vd_Estado = 1
order by g.Nombre, u.Usuario');

-- Business datasets on data source 5, grouped in the quick-access bar by Grupo_acceso_rapido.
-- Those that list rows of a table (Id_tabla other than 0) return its Id, which opens the record.
-- Months are read from the digits of Fecha so that both "2024-01-15" and 20240115 work.
insert into mn_conjunto_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_origen_dato, Id_tabla, Id_imagen, Nombre, Descripcion, Lista_formularios, Cargar_inmediatamente, Grupo_acceso_rapido, Sentencias) values
(100, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 100, 0, 'Clientes', 'Clientes, el filtro busca en nombre, RUT y ciudad', '*', 1, 'Clientes',
'select c.Id, c.Rut, c.Nombre, c.Ciudad, c.Correo, c.Telefono, c.Fecha_alta, c.Limite_credito, c.Activo
from <Prefijo_tablas>cliente c
where c.vd_Estado = 1
  and (c.Nombre like ''%@Buscar%'' or c.Rut like ''%@Buscar%'' or c.Ciudad like ''%@Buscar%'')
order by c.Nombre'),
(101, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Clientes por ciudad', 'Cantidad de clientes y credito otorgado por ciudad', '*', 1, 'Clientes',
'select c.Ciudad, count(*) as Clientes, sum(c.Activo) as Activos, sum(c.Limite_credito) as Credito_total
from <Prefijo_tablas>cliente c
where c.vd_Estado = 1
group by c.Ciudad
order by Clientes desc, c.Ciudad'),
(102, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 101, 0, 'Productos', 'Productos, el filtro busca en codigo, nombre y categoria', '*', 1, 'Productos',
'select p.Id, p.Codigo, p.Nombre, p.Categoria, p.Precio, p.Stock
from <Prefijo_tablas>producto p
where p.vd_Estado = 1
  and (p.Codigo like ''%@Buscar%'' or p.Nombre like ''%@Buscar%'' or p.Categoria like ''%@Buscar%'')
order by p.Codigo'),
(103, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 101, 0, 'Productos con stock bajo', 'Productos con menos de 20 unidades', '*', 1, 'Productos',
'select p.Id, p.Codigo, p.Nombre, p.Categoria, p.Stock, p.Precio
from <Prefijo_tablas>producto p
where p.vd_Estado = 1
  and p.Stock < 20
order by p.Stock, p.Codigo'),
(104, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 102, 0, 'Facturas', 'Facturas con el nombre del cliente, el filtro busca en cliente y RUT', '*', 1, 'Ventas',
'select f.Id, f.Numero, f.Fecha, c.Rut, c.Nombre as Cliente, f.Total, f.Estado_pago
from <Prefijo_tablas>factura f
join <Prefijo_tablas>cliente c on c.Id = f.Id_cliente
where f.vd_Estado = 1
  and (c.Nombre like ''%@Buscar%'' or c.Rut like ''%@Buscar%'')
order by f.Numero desc'),
(105, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Ventas por mes', 'Facturas y montos de cada mes', '*', 1, 'Ventas',
'select substr(replace(f.Fecha, ''-'', ''''), 1, 4) as Anio, substr(replace(f.Fecha, ''-'', ''''), 5, 2) as Mes,
  count(*) as Facturas, sum(f.Total) as Total, round(avg(f.Total), 0) as Promedio
from <Prefijo_tablas>factura f
where f.vd_Estado = 1
group by substr(replace(f.Fecha, ''-'', ''''), 1, 4), substr(replace(f.Fecha, ''-'', ''''), 5, 2)
order by Anio desc, Mes desc'),
(106, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 103, 0, 'Detalle de facturas', 'Lineas de factura, el filtro busca en cliente y producto', '*', 1, 'Ventas',
'select l.Id, f.Numero, f.Fecha, c.Nombre as Cliente, p.Codigo, p.Nombre as Producto,
  l.Cantidad, l.Precio, l.Descuento,
  round(l.Cantidad * l.Precio * (1 - coalesce(l.Descuento, 0) / 100), 0) as Subtotal
from <Prefijo_tablas>factura_linea l
join <Prefijo_tablas>factura f on f.Id = l.Id_factura
join <Prefijo_tablas>cliente c on c.Id = f.Id_cliente
join <Prefijo_tablas>producto p on p.Id = l.Id_producto
where l.vd_Estado = 1 and f.vd_Estado = 1
  and (c.Nombre like ''%@Buscar%'' or p.Nombre like ''%@Buscar%'')
order by f.Numero desc, l.Id'),
(107, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Ventas por categoria', 'Unidades y montos vendidos por categoria de producto', '*', 1, 'Ventas',
'select p.Categoria, count(distinct l.Id_factura) as Facturas, sum(l.Cantidad) as Unidades,
  round(sum(l.Cantidad * l.Precio * (1 - coalesce(l.Descuento, 0) / 100)), 0) as Monto
from <Prefijo_tablas>factura_linea l
join <Prefijo_tablas>factura f on f.Id = l.Id_factura
join <Prefijo_tablas>producto p on p.Id = l.Id_producto
where l.vd_Estado = 1 and f.vd_Estado = 1
group by p.Categoria
order by Monto desc'),
(108, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 102, 0, 'Facturas por cobrar', 'Facturas pendientes o vencidas con el contacto del cliente', '*', 1, 'Cobranza',
'select f.Id, f.Numero, f.Fecha, c.Nombre as Cliente, c.Telefono, c.Correo, f.Total, f.Estado_pago
from <Prefijo_tablas>factura f
join <Prefijo_tablas>cliente c on c.Id = f.Id_cliente
where f.vd_Estado = 1
  and f.Estado_pago <> ''Pagada''
order by f.Fecha, f.Numero'),
(109, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 100, 0, 'Mejores clientes', 'Los 20 clientes con mas compras', '*', 1, 'Clientes',
'select c.Id, c.Rut, c.Nombre, c.Ciudad, count(f.Id) as Facturas, sum(f.Total) as Total_comprado
from <Prefijo_tablas>cliente c
join <Prefijo_tablas>factura f on f.Id_cliente = c.Id
where c.vd_Estado = 1 and f.vd_Estado = 1
group by c.Id, c.Rut, c.Nombre, c.Ciudad
order by Total_comprado desc
limit 20'),
(110, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 104, 0, 'Regiones y ciudades', 'Ciudades de Chile y su region', '*', 1, 'Referencias',
'select ci.Id, ci.Nombre, ci.Region
from <Prefijo_tablas>ciudad ci
where ci.vd_Estado = 1
order by ci.Region, ci.Nombre'),
(111, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Clientes por region', 'Clientes y ventas de cada region', '*', 1, 'Clientes',
'select ci.Region, count(distinct c.Id) as Clientes, count(f.Id) as Facturas, coalesce(sum(f.Total), 0) as Ventas
from <Prefijo_tablas>ciudad ci
left join <Prefijo_tablas>cliente c on c.Ciudad = ci.Nombre and c.vd_Estado = 1
left join <Prefijo_tablas>factura f on f.Id_cliente = c.Id and f.vd_Estado = 1
where ci.vd_Estado = 1
group by ci.Region
order by Ventas desc');

-- Web pages; the viewer substitutes @IdUsuario and the shared parameters in URL.
insert into mn_pagina_web (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Nombre, Descripcion, URL, Grupo_acceso_rapido) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Mapa de Chile', 'Mapa de las ciudades de los clientes', 'https://www.openstreetmap.org/#map=5/-35.68/-71.54', 'Enlaces'),
(2, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Regiones de Chile', 'Regiones del pais', 'https://es.wikipedia.org/wiki/Regiones_de_Chile', 'Enlaces'),
(3, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Bienvenida', 'Pagina local con el numero del usuario conectado', 'data:text/html;charset=utf-8,<title>Bienvenida</title><h2>Espacio de trabajo DEMO</h2><p>Usuario conectado: @IdUsuario</p>', 'Enlaces');

-- Images listed by the dataset Imagenes.
insert into mn_archivo (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Nombre, Descripcion, Extension, Datos) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'logo_vendimar.svg', 'Logotipo del espacio de trabajo', 'svg',
'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<circle cx="32" cy="32" r="30" fill="#7b1e3a"/>
<text x="32" y="42" font-family="sans-serif" font-size="28" text-anchor="middle" fill="#ffffff">V</text>
</svg>
'),
(2, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'icono_ventas.svg', 'Icono del grupo Ventas', 'svg',
'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="8" y="36" width="10" height="20" fill="#2e7d32"/>
<rect x="27" y="24" width="10" height="32" fill="#2e7d32"/>
<rect x="46" y="12" width="10" height="44" fill="#2e7d32"/>
</svg>
');

-- Datasets for the grid: 112 reads the 200,000 generated stock movements (a grid
-- of that size must stay quick to sort, filter, group and export); 113 returns a SEMAFORO and a
-- RecId column, which the grid leaves out; 114 has a script whose ClickConjuntoDeDatos runs on a
-- double click instead of opening a form.
insert into mn_conjunto_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_origen_dato, Id_tabla, Id_imagen, Nombre, Descripcion, Lista_formularios, Cargar_inmediatamente, Grupo_acceso_rapido, Sentencias, Codigo_script) values
(112, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Movimientos de bodega', 'Entradas y salidas de productos, el filtro busca en bodega, producto y categoria', '*', 1, 'Productos',
'select m.Id, m.Fecha, m.Bodega, m.Tipo, p.Codigo, p.Nombre as Producto, p.Categoria, m.Cantidad, m.Costo_unitario, m.Monto
from <Prefijo_tablas>movimiento m
join <Prefijo_tablas>producto p on p.Id = m.Id_producto
where m.vd_Estado = 1
  and (m.Bodega like ''%@Buscar%'' or p.Nombre like ''%@Buscar%'' or p.Categoria like ''%@Buscar%'')
order by m.Id', NULL),
(113, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 102, 0, 'Semaforo de cobranza', 'Facturas con su luz de cobranza: rojo vencida, amarillo pendiente, verde pagada', '*', 1, 'Cobranza',
'select f.Id,
  case f.Estado_pago when ''Vencida'' then ''Rojo'' when ''Pendiente'' then ''Amarillo'' else ''Verde'' end as SEMAFORO,
  f.Numero, f.Id as RecId, f.Fecha, c.Nombre as Cliente, c.Ciudad, f.Total, f.Estado_pago
from <Prefijo_tablas>factura f
join <Prefijo_tablas>cliente c on c.Id = f.Id_cliente
where f.vd_Estado = 1
  and (c.Nombre like ''%@Buscar%'' or c.Ciudad like ''%@Buscar%'')
order by f.Fecha desc, f.Numero desc', NULL),
(114, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 100, 0, 'Ficha de clientes', 'Clientes; un doble clic muestra su ficha con el script del conjunto', '*', 1, 'Clientes',
'select c.Id, c.Nombre, c.Ciudad, c.Telefono, c.Correo
from <Prefijo_tablas>cliente c
where c.vd_Estado = 1
  and c.Nombre like ''%@Buscar%''
order by c.Nombre',
'procedure ClickConjuntoDeDatos; begin
  ShowMessage(''Cliente '' + ConjuntoDeDatos.FieldByName(''Nombre'').AsString +
    '' de '' + ConjuntoDeDatos.FieldByName(''Ciudad'').AsString +
    '', telefono '' + ConjuntoDeDatos.FieldByName(''Telefono'').AsString)
end; { ClickConjuntoDeDatos }

begin
end.');

-- Display formats of the amounts and quantities the datasets compute; the columns that
-- come from a table take the FORMATO of its definition.
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Credito_total</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 101;
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Facturas</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Total</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Promedio</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 105;
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Subtotal</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 106;
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Facturas</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Unidades</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Monto</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 107;
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Total_comprado</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 109;
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Clientes</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Facturas</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Ventas</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 111;
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Cantidad</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Costo_unitario</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO><CAMPO><NOMBRE>Monto</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 112;

-- Business forms. Their layouts (the component list and the arrangement of the layout area)
-- and scripts are files of formularios/. The invoice form shows its lines through dataset
-- 115, whose rows open the line form; a new line takes the invoice's key (ASIGNACIONES).
insert into mn_formulario (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_tabla, Id_imagen, Nombre, Descripcion, Codigo_script, Datos_layout) values
(100, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 100, 0, 'Cliente', 'Ficha del cliente', @FILE:formularios/cliente.pas@, @FILE:formularios/cliente.ini@),
(101, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 102, 0, 'Factura', 'Factura con sus lineas', @FILE:formularios/factura.pas@, @FILE:formularios/factura.ini@),
(102, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 103, 0, 'Linea de factura', 'Una linea de una factura', @FILE:formularios/factura_linea.pas@, @FILE:formularios/factura_linea.ini@),
(103, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 101, 0, 'Producto', 'Ficha del producto', '', @FILE:formularios/producto.ini@);

insert into mn_conjunto_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_origen_dato, Id_tabla, Id_imagen, Nombre, Descripcion, Lista_formularios, Cargar_inmediatamente, Grupo_acceso_rapido, Sentencias) values
(115, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 103, 0, 'Lineas de la factura', 'Las lineas de la factura abierta en su formulario', '102', 1, '',
'select l.Id, p.Codigo, p.Nombre as Producto, l.Cantidad, l.Precio, l.Descuento,
  l.Cantidad * l.Precio * (1 - l.Descuento / 100) as Subtotal
from <Prefijo_tablas>factura_linea l
join <Prefijo_tablas>producto p on p.Id = l.Id_producto
where l.Id_factura = @IdRegistro
  and l.vd_Estado = 1
order by l.Id');
update mn_conjunto_dato set Datos_adicionales = '<?xml version="1.0" encoding="ISO-8859-1" ?><TABLA><CAMPOS><CAMPO><NOMBRE>Subtotal</NOMBRE><FORMATO>#,##0</FORMATO></CAMPO></CAMPOS></TABLA>' where Id = 115;

-- Cubes and the datasets whose rows they pivot (the datasets are not in the quick-access bar:
-- nobody holds their right 1). Months and years are the first characters of Fecha, which
-- SQLite keeps as an ISO text and MariaDB turns into one, so both give "2024-03" and "2024".
-- Cubes 1 and 3 are stored in the XML definition of the cube designer, cube 2 in the older
-- key=value form (its data fields show "#,#.00"). Cube 3's standard deviation comes from the
-- users' stored configuration (usuarios.sql): a definition only names Contar, Maximo, Minimo,
-- Promedio and Suma.
insert into mn_conjunto_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_origen_dato, Id_tabla, Id_imagen, Nombre, Descripcion, Lista_formularios, Cargar_inmediatamente, Grupo_acceso_rapido, Sentencias) values
(116, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Facturas por mes y ciudad', 'Facturas con la ciudad del cliente y el mes, para el cubo de ventas', '*', 1, '',
'select c.Ciudad, substr(f.Fecha, 1, 7) as Mes, f.Total, f.Total as Ticket
from <Prefijo_tablas>factura f
join <Prefijo_tablas>cliente c on c.Id = f.Id_cliente
where f.vd_Estado = 1
order by c.Ciudad, f.Fecha, f.Id'),
(117, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Unidades por familia y año', 'Lineas de factura con la categoria del producto y el año, para el cubo de unidades', '*', 1, '',
'select p.Categoria as Familia, substr(f.Fecha, 1, 4) as Anio, l.Cantidad
from <Prefijo_tablas>factura_linea l
join <Prefijo_tablas>factura f on f.Id = l.Id_factura
join <Prefijo_tablas>producto p on p.Id = l.Id_producto
where l.vd_Estado = 1 and f.vd_Estado = 1
order by p.Categoria, f.Fecha, l.Id'),
(118, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Movimientos por bodega y mes', 'Los movimientos de bodega con su mes, para el cubo de movimientos', '*', 1, '',
'select m.Bodega, substr(m.Fecha, 1, 7) as Mes, m.Tipo, m.Monto, m.Monto as Monto_desviacion
from <Prefijo_tablas>movimiento m
where m.vd_Estado = 1
order by m.Bodega, m.Fecha, m.Id');

insert into mn_cubo (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_conjunto_dato, Nombre, Descripcion, Datos, Cargar_inmediatamente, Grupo_acceso_rapido) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 116, 'Ventas por mes y ciudad', 'Total y ticket promedio de las facturas por ciudad y mes', @FILE:cubos/ventas_por_mes_y_ciudad.xml@, 1, 'Cubos'),
(2, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 117, 'Unidades por familia y año', 'Unidades vendidas por categoria de producto y año', 'FilaItems=1;Fila1=Familia;ColumnaItems=1;Columna1=Anio;ValorItems=1;Valor1=Cantidad;FiltroItems=0;', 1, 'Cubos'),
(3, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 118, 'Movimientos por bodega y mes', 'Cantidad de movimientos y desviacion estandar del monto por bodega y mes', @FILE:cubos/movimientos_por_bodega_y_mes.xml@, 1, 'Cubos');

-- Charts (object type 7, quick-access group "Graficos") and the datasets they draw, which are
-- not in the quick-access bar themselves. Datos holds the chart's definition (graficos/*.txt,
-- the format is docs/graficos.md): monthly sales of 2024 as columns with the invoices as a
-- line on a second axis, the invoices by payment state as a doughnut, units per product
-- category stacked by payment state, customers per city as horizontal bars. Amounts in
-- millions divide by 1000000.0 so that SQLite does not divide whole numbers.
insert into mn_conjunto_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_origen_dato, Id_tabla, Id_imagen, Nombre, Descripcion, Lista_formularios, Cargar_inmediatamente, Grupo_acceso_rapido, Sentencias) values
(119, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Ventas mensuales 2024', 'Monto en millones y facturas de cada mes de 2024, para su grafico', '*', 1, '',
'select substr(f.Fecha, 1, 7) as Mes, round(sum(f.Total) / 1000000.0, 1) as Millones, count(*) as Facturas
from <Prefijo_tablas>factura f
where f.vd_Estado = 1
  and substr(f.Fecha, 1, 4) = ''2024''
group by substr(f.Fecha, 1, 7)
order by Mes'),
(120, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Unidades por categoria y estado de pago', 'Unidades vendidas de cada categoria segun el estado de pago de su factura, para su grafico', '*', 1, '',
'select p.Categoria,
  sum(case when f.Estado_pago = ''Pagada'' then l.Cantidad else 0 end) as Pagadas,
  sum(case when f.Estado_pago = ''Pendiente'' then l.Cantidad else 0 end) as Pendientes,
  sum(case when f.Estado_pago = ''Vencida'' then l.Cantidad else 0 end) as Vencidas
from <Prefijo_tablas>factura_linea l
join <Prefijo_tablas>factura f on f.Id = l.Id_factura
join <Prefijo_tablas>producto p on p.Id = l.Id_producto
where l.vd_Estado = 1 and f.vd_Estado = 1
group by p.Categoria
order by p.Categoria'),
(121, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 5, 0, 0, 'Facturas por estado de pago', 'Facturas y monto de cada estado de pago, para su grafico', '*', 1, '',
'select f.Estado_pago as Estado, count(*) as Facturas, sum(f.Total) as Monto
from <Prefijo_tablas>factura f
where f.vd_Estado = 1
group by f.Estado_pago
order by case f.Estado_pago when ''Pagada'' then 1 when ''Pendiente'' then 2 else 3 end');

insert into mn_grafico (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_conjunto_dato, Nombre, Descripcion, Datos) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 119, 'Ventas mensuales 2024', 'Monto vendido y facturas de cada mes de 2024', @FILE:graficos/ventas_mensuales.txt@),
(2, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 121, 'Facturas por estado de pago', 'Parte de las facturas pagadas, pendientes y vencidas', @FILE:graficos/facturas_por_estado.txt@),
(3, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 120, 'Unidades por categoria y estado de pago', 'Unidades vendidas de cada categoria, apiladas por estado de pago', @FILE:graficos/unidades_por_categoria.txt@),
(4, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 101, 'Clientes por ciudad', 'Clientes de cada ciudad, de la que tiene mas a la que tiene menos', @FILE:graficos/clientes_por_ciudad.txt@);
