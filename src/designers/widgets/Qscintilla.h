#pragma once

// The code editor library's headers use Qt's bare keywords, which this project turns off
// (QT_NO_KEYWORDS); they get them back here, and only while they are read.
#ifndef signals
#define VD_QSCI_SIGNALS
#define signals Q_SIGNALS
#endif
#ifndef slots
#define VD_QSCI_SLOTS
#define slots Q_SLOTS
#endif
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#ifdef VD_QSCI_SIGNALS
#undef signals
#undef VD_QSCI_SIGNALS
#endif
#ifdef VD_QSCI_SLOTS
#undef slots
#undef VD_QSCI_SLOTS
#endif
