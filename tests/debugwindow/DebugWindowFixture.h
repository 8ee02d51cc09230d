// Every debug-window test starts from a cleared machine with 2 KiB of RAM (RamTop 0x27FF) and a
// debug window of its own, created from a settings file in a temporary folder and then shown, as
// F3 shows it. What a pane shows is read back from its paint handler as lines of text.
#pragma once

#include "MemoryWords.h"
#include "core/Cpu.h"
#include "core/Def.h"
#include "debugwindow/DebugEdits.h"
#include "debugwindow/DebugForm.h"
#include "debugger/Numbers.h"

#include <QApplication>
#include <QFile>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A paint device that keeps the texts drawn on it with their places.
class TextRecorder : public QPaintDevice {
public:
    struct DrawnText {
        QPointF Baseline;
        QString Text;
    };

    explicit TextRecorder(QSize size) : size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    std::vector<DrawnText> Texts() const { return engine.Texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7FFFFFFF;
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override { Texts.push_back({p, item.text()}); }
        Type type() const override { return User; }
        std::vector<DrawnText> Texts;
    };
    QSize size;
    mutable Engine engine;
};

// Instruction words the tests put in memory.
constexpr uint16_t IncR0 = 0x0A80, IncR1 = 0x0A81, RtsPc = 0x0087, BranchToItself = 0x01FF;
constexpr uint16_t JsrPcRelative = 0x09F7; // jsr pc,X(pc): octal 004767

class DebugWindow : public ::testing::Test {
protected:
    void SetUp() override { ClearMachine(); }
    void TearDown() override
    {
        Form.reset();
        SetRadix(16);
    }

    // Creates the window with radixLine under [Debugger] in its settings file (none: no file).
    TDebugForm& Create(const char* radixLine = nullptr)
    {
        const QString settings = Folder.filePath(QStringLiteral("pv27.ini"));
        if (radixLine) {
            QFile file(settings);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("[Settings]\nRamSize=2048\n[Debugger]\n") + radixLine + "\n");
        }
        Form = std::make_unique<TDebugForm>(settings);
        return *Form;
    }

    TDebugForm& Show(const char* radixLine = nullptr)
    {
        Create(radixLine);
        Form->ShowWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Settle();
        return *Form;
    }

    // Lets the window paint what changed; the painters set the scroll bars.
    static void Settle() { QCoreApplication::processEvents(); }

    // The pane's lines as its paint handler draws them, each text at its column.
    static QStringList Lines(TPaintBox* pane)
    {
        TextRecorder recorder(pane->size());
        {
            QPainter painter(&recorder);
            pane->OnPaint(painter);
        }
        const CharGrid grid(pane);
        const int ascent = QFontMetrics(pane->font()).ascent();
        QStringList lines;
        for (const auto& drawn : recorder.Texts()) {
            const int line = (qRound(drawn.Baseline.y()) - ascent) / grid.Ch;
            const int column = qRound(drawn.Baseline.x()) / grid.Cw;
            while (lines.size() <= line)
                lines << QString();
            QString& text = lines[line];
            text = text.leftJustified(column + int(drawn.Text.size()), QLatin1Char(' '));
            text.replace(column, drawn.Text.size(), drawn.Text);
        }
        return lines;
    }

    // A press of the left button on the middle of a character cell of the pane.
    static void ClickCell(TPaintBox* pane, int column, int line)
    {
        const CharGrid grid(pane);
        QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(column * grid.Cw + grid.Cw / 2, line * grid.Ch + grid.Ch / 2));
    }

    // Keys go to whichever control of the window has the focus.
    QWidget* Focused() const { return Form->focusWidget(); }
    void Type(const QString& text) { QTest::keyClicks(Focused(), text); }
    void Press(Qt::Key key) { QTest::keyClick(Focused(), key); }
    void Enter(const QString& text)
    {
        Type(text);
        Press(Qt::Key_Return);
        Settle();
    }

    // Run-timer ticks, each showing the window the way the main window does, until it shows.
    int TicksUntilShown(int limit = 100)
    {
        for (int tick = 1; tick <= limit; ++tick) {
            RunSlice([this] { Form->ShowWindow(); });
            if (Form->isVisible())
                return tick;
        }
        return 0;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TDebugForm> Form;
};
