#pragma once

#include <QString>

namespace vd::data {

// Who is logged in, where and how; filled by the login exchange and read everywhere.
struct SessionValues {
  QString record;  // connection parameters of the workspace's metadata database
  int userId = 0;
  QString userName;   // display name
  QString workspace;  // upper case
  QString language;
  QString position;       // Cargo
  int crmEmployeeId = 0;  // Id_empleado_pivotal
  int crmUserId = 0;
  QString employeeHierarchy;
};

}  // namespace vd::data
