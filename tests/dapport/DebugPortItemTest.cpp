// The window menu's debug port item opens and closes the port on 127.0.0.1, and a port that cannot
// be opened is said in a warning, the item left unchecked.
#include <gtest/gtest.h>

#include "dapport/DapPort.h"
#include "dapport/DebugPortItem.h"
#include "debugger/DebugSession.h"
#include "host/Warning.h"

#include <QAction>
#include <QMenu>
#include <QTcpServer>

namespace {

TEST(DebugPortItem, OpensAndClosesThePort)
{
    QStringList warnings;
    SetWarningFunction([&warnings](const QString& text) { warnings << text; });
    DebugSession engine;
    DapPort port(engine);
    QMenu menu;
    // A port that is free now, so that the item's own number is used.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 number = probe.serverPort();
    probe.close();

    QAction* item = AddDebugPortItem(menu, nullptr, port, number);
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(item->text().contains(QString::number(number)));
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(port.Listening());
    EXPECT_EQ(port.Port(), number);
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(port.Listening());

    // Taken by someone else: a warning, and the item stays unchecked.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, number));
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The debug port %1 cannot be opened").arg(number))) << warnings[0].toStdString();
    SetWarningFunction(nullptr);
}

} // namespace
