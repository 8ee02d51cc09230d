/*
 * Adds a checkable menu item that opens and closes the editors' debug port, its mark set from
 * whether the port listens.
 */
#include "DebugPortItem.h"

#include "DapPort.h"
#include "host/Warning.h"

#include <QAction>
#include <QMenu>

QAction* AddDebugPortItem(QMenu& menu, QAction* before, DapPort& port, quint16 portNumber)
{
    auto* item = new QAction(QStringLiteral("Debug port for &editors (127.0.0.1:%1)").arg(portNumber), &menu);
    item->setCheckable(true);
    item->setChecked(port.Listening());
    item->setToolTip(QStringLiteral("Lets an editor's debugger attach to this device (docs/editor-debugging.md)"));
    menu.insertAction(before, item);
    QObject::connect(item, &QAction::triggered, &menu, [item, &port, portNumber](bool on) {
        if (on) {
            if (const QString error = port.Listen(portNumber); !error.isEmpty())
                ShowWarning(error);
        } else {
            port.Close();
        }
        // Qt has already flipped the mark when triggered arrives, so a failed Listen must turn it
        // back here.
        item->setChecked(port.Listening());
    });
    return item;
}
