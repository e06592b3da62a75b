-- The customer demo DEMO_CLIENTE, data source 3: the CRM database of the opportunities
-- dashboard. Executives and companies are fixed here; the loader generates the opportunities
-- over the year of the day it runs, so the dashboard always has the current year to show.
-- Status "Ganada", "Perdida" and "No seguida" close an opportunity; "Abierta" and "En
-- negociacion" keep it open. Pipeline_Stage reads "NN - name".
create table Employee (
  Employee_Id int primary key,
  Rn_Descriptor varchar(100),
  Meta_mensual double
);

create table Company (
  Company_Id int primary key,
  Company_Name varchar(100)
);

create table Opportunity (
  Opportunity_Id int primary key,
  Opportunity_Name varchar(120),
  Company_Id int,
  EjecutivoCta int,
  Estimated_Total double,
  Expected_decision_date datetime,
  Status varchar(30),
  Pipeline_Stage varchar(60)
);

create index ix_Opportunity_Expected_decision_date on Opportunity (Expected_decision_date);

insert into Employee (Employee_Id, Rn_Descriptor, Meta_mensual) values
(1, 'José Muñoz', 60000),
(2, 'María Fernández', 55000),
(3, 'Andrés Núñez', 50000),
(4, 'Camila Rojas', 45000),
(5, 'Sofía Peña', 40000),
(6, 'Tomás Díaz', null);

insert into Company (Company_Id, Company_Name) values
(1, 'Comercial Andes Ltda.'),
(2, 'Distribuidora Pacífico S.A.'),
(3, 'Inversiones del Valle'),
(4, 'Constructora Los Robles'),
(5, 'Agrícola Cordillera'),
(6, 'Importadora Austral'),
(7, 'Servicios Atacama'),
(8, 'Ferretería El Roble'),
(9, 'Clínica San Martín'),
(10, 'Colegio Santa Teresa'),
(11, 'Municipalidad de Ñuñoa'),
(12, 'Transportes Patagonia'),
(13, 'Banco del Sur'),
(14, 'Minera Quebrada Alta'),
(15, 'Viña Los Aromos'),
(16, 'Hotel Bahía Azul'),
(17, 'Laboratorio O''Higgins'),
(18, 'Universidad del Maule'),
(19, 'Pesquera Chiloé'),
(20, 'Retail Oriente'),
(21, 'Notaría Pérez & Asociados'),
(22, 'Hospital Regional Temuco'),
(23, 'Cooperativa Lechera Osorno'),
(24, 'Editorial Mistral'),
(25, 'Automotriz Alameda');
