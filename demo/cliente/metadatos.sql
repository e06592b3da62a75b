-- The customer demo DEMO_CLIENTE, data source 1, after ../metadatos.sql: the CRM database as
-- data source 3 and the web pages 15 and 16, which a customer workspace opens as the generated
-- dashboards (their stored address is never used there).
insert into mn_origen_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Nombre, Descripcion, Parametros) values
(3, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'CRM', 'Oportunidades, ejecutivos y compañías', @PARAMETROS:3@);

insert into mn_pagina_web (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Nombre, Descripcion, URL, Grupo_acceso_rapido) values
(15, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Analisis de Oportunidades', 'Oportunidades del año por mes, estado, etapa y ejecutivo', 'about:blank', 'Tableros'),
(16, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 'Analisis de Facturacion', 'Máquinas por estado de facturación y por agencia', 'about:blank', 'Tableros');

-- Dataset 14247 opens the stored workbook of de_planilla in a customer workspace; its
-- statement is never run there.
insert into mn_conjunto_dato (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion, Id_origen_dato, Id_tabla, Id_imagen, Nombre, Descripcion, Lista_formularios, Cargar_inmediatamente, Grupo_acceso_rapido, Sentencias) values
(14247, 1, 1, '2024-01-15 10:00:00', 1, '2024-01-15 10:00:00', 2, 0, 0, 'Distribucion Payroll', 'Planilla de distribucion de remuneraciones', '*', 1, 'Planillas', 'select Id, Nombre from de_planilla');
