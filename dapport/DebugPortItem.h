// The window menu's item for the editors' debug port: checked while the port listens, chosen to
// open or close it. The port is the one of --dap-port, else DefaultDebugPort.
#pragma once

#include <QtGlobal>

class DapPort;
class QAction;
class QMenu;

inline constexpr quint16 DefaultDebugPort = 4727;

// Puts the item into menu before the item before (at the end when null) and returns it. Failing to
// open the port is said through ShowWarning.
QAction* AddDebugPortItem(QMenu& menu, QAction* before, DapPort& port, quint16 portNumber);
