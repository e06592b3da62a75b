-- The customer demo DEMO_CLIENTE, data source 2, after ../usuarios.sql: Administradores and
-- Ventas view (1) and refresh (2) the dashboards, web pages 15 and 16.
insert into mn_permiso (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_grupo, Tipo_objeto, Id_objeto, Codigo_funcionalidad, Habilitado, Habilitado_web) values
(601, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 12, 15, 1, 1, 1),
(602, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 12, 15, 2, 1, 1),
(603, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 12, 16, 1, 1, 1),
(604, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 12, 16, 2, 1, 1),
(605, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 12, 15, 1, 1, 1),
(606, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 12, 15, 2, 1, 1),
(607, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 12, 16, 1, 1, 1),
(608, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 12, 16, 2, 1, 1);

-- The stored workbook (row 1 of de_planilla) and the rights on dataset 14247 that open it:
-- Administradores view (1), export (6), save (8) and import (10) it; Ventas only views it.
insert into de_planilla (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Nombre, Datos) values
(1, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Distribucion Payroll', @BINARIO:cliente/distribucion.xlsx@);

insert into mn_permiso (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_grupo, Tipo_objeto, Id_objeto, Codigo_funcionalidad, Habilitado, Habilitado_web) values
(611, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 6, 14247, 1, 1, 1),
(612, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 6, 14247, 6, 1, 1),
(613, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 6, 14247, 8, 1, 1),
(614, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 1, 6, 14247, 10, 1, 1),
(615, 1, 1, '2024-01-15 10:00:00', 2, '2024-01-15 10:00:00', 2, 6, 14247, 1, 1, 1);
