#pragma once

#include <QString>

namespace vd::session {

// The session's interface preferences: read from the user's configuration at login,
// changed in the preferences dialog, applied by the shell and the viewers.
struct SessionPreferences {
  QString fontName;  // empty until a configuration is read
  int fontSize = 10;
  bool fieldSpacing = false;  // indentation of form layout groups
  QString language;           // "Español", "English", "Português", ...
};

}  // namespace vd::session
