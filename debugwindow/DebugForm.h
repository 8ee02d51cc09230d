// The debug window: a disassembly, the registers and a binary editor of the RAM, each edited in
// place, and the controls that run the processor by single steps, by a count or to a breakpoint.
// While it is shown emulation is paused; hiding it resumes emulation after 30 run-timer ticks.
#pragma once

#include "DebugControls.h"
#include "DebugLayout.h"
#include "frontpanel/Settings.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <cstdint>

class TDebugForm : public QWidget {
public:
    // Runs DebugCreate with the settings file settingsFile. The window stays hidden.
    explicit TDebugForm(const QString& settingsFile = SettingsFilePath());

    // What key F3 of the main window and the run slice call: shows the window (which pauses
    // emulation and lists from PC) and brings it to the front.
    void ShowWindow();

    enum EditModeKind {
        EditNone,
        EditListAddress,
        EditListInstruction,
        EditRegister,
        EditBinAddress,
        EditBinValue,
        EditBinChar,
    };

    // State of the window.
    uint16_t ListStart = 0;
    uint16_t ListLow = 0;
    uint16_t ListHigh = 0x1FFF;
    int RegTop = 0;
    EditModeKind EditMode = EditNone;
    uint16_t EditTarget = 0;
    uint16_t BinStart = 0x2000;
    int BinUnit = 1;

    // The window's width and height as the layout gives them, frame included.
    int FormWidth = DesignWindowWidth;
    int FormHeight = DesignWindowHeight;

    // Controls, created from DebugLayout.
    TGroupBox* ListGroupBox = nullptr;
    TPaintBox* ListPaintBox = nullptr;
    QScrollBar* ListScrollBar = nullptr;
    TDebugEdit* ListEdit = nullptr;
    TGroupBox* RegGroupBox = nullptr;
    TPaintBox* RegPaintBox = nullptr;
    QScrollBar* RegScrollBar = nullptr;
    TDebugEdit* RegEdit = nullptr;
    TGroupBox* BinGroupBox = nullptr;
    TPaintBox* BinPaintBox = nullptr;
    QScrollBar* BinScrollBar = nullptr;
    QRadioButton* RadioButtonByte = nullptr;
    QRadioButton* RadioButtonWord = nullptr;
    TDebugEdit* BinEdit = nullptr;
    TGroupBox* StepGroupBox = nullptr;
    QPushButton* StepButton = nullptr;
    TGroupBox* TraceGroupBox = nullptr;
    TDebugEdit* TraceEdit = nullptr;
    QPushButton* TraceButton = nullptr;
    TGroupBox* BpGroupBox = nullptr;
    TDebugEdit* BpEdit = nullptr;
    QPushButton* BpButton = nullptr;

    // Operations of the window.
    void ResetGroupColors();
    // Focus to focusControl, the group's caption blue, any open edit ended.
    void ActivateGroup(TGroupBox* group, QWidget* focusControl);
    void EndEdit();
    void PlaceEdit(const TPaintBox* pane, TDebugEdit* edit, int column, int width, int line);
    void SetListOrigin(uint16_t address);

    // Creation, show and hide.
    void DebugCreate(const QString& settingsFile);
    void DebugShow();
    void DebugHide();

    // Disassembly pane (DebugListPane.cpp).
    void ListGroupBoxClick();
    void ListBoxScroll(int position);
    void ListPaintBoxPaint(QPainter& painter);
    void ListPaintBoxMouseDown(int x, int y);
    void ListEditKeyDown(int key);
    void ListEditChange();

    // Register pane (DebugRegPane.cpp).
    void RegGroupBoxClick();
    void RegBoxScroll(int position);
    void RegPaintBoxPaint(QPainter& painter);
    void RegPaintBoxMouseDown(int x, int y);
    void RegEditKeyDown(int key);
    void RegEditChange();

    // Binary editor (DebugBinPane.cpp).
    void BinGroupBoxClick();
    void BinBoxScroll(int position);
    void BinPaintBoxPaint(QPainter& painter);
    void BinPaintBoxMouseDown(int x, int y);
    void BinEditKeyDown(int key);
    void BinEditChange();
    void BinRadioButtonClick(const QRadioButton* button);

    // Run controls (DebugRunControls.cpp).
    void StepGroupBoxClick();
    void StepButtonClick();
    void TraceGroupBoxClick();
    void TraceEditChange();
    void TraceButtonClick();
    void BpGroupBoxClick();
    void BpEditChange();
    void BpButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void RepaintPanes();

    TAnchors anchors;
};
