// The debug window with the device window it belongs to, in a folder of its own (no images, no
// settings: warnings only), linked as the program links them: the device window shows the debug
// window.
#pragma once

#include "DebugWindowFixture.h"

#include "frontpanel/Main.h"
#include "host/Warning.h"

#include <QDir>
#include <memory>

class WithMainWindow : public DebugWindow {
protected:
    void SetUp() override
    {
        DebugWindow::SetUp();
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        SetWarningFunction([](const QString&) {});
        Main = std::make_unique<TMainForm>();
        Create();
        Main->ShowDebugWindow = [this] { Form->ShowWindow(); };
    }
    void TearDown() override
    {
        Form.reset();
        Main.reset();
        SetWarningFunction({});
        QDir::setCurrent(previousFolder);
        DebugWindow::TearDown();
    }

    std::unique_ptr<TMainForm> Main;

private:
    QString previousFolder;
};
