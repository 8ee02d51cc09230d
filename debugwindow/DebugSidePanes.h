// The debug window's column beside its first panes (listing, registers, memory): the call stack,
// the counters, and the list of breakpoints and watchpoints with the fields that add, change and
// remove them. All of it shows and changes the debugger's engine, so what is set here stays active
// with the window closed.
#pragma once

#include "DebugControls.h"
#include "DebugPointList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

class SymbolTable;

class TSidePanes {
public:
    // The column's width, its left margin included.
    static constexpr int Width = 300;

    // Creates the controls on window; symbols are the window's.
    TSidePanes(QWidget* window, DebugSession& engine, const SymbolTable& symbols);

    TGroupBox* StackGroupBox;
    QListWidget* StackList; // innermost frame first
    TGroupBox* CountersGroupBox;
    QLabel* CountersLabel;
    QPushButton* ResetCountersButton;
    TGroupBox* PointsGroupBox;
    QListWidget* PointsList;
    QLineEdit* WhereEdit;     // ADDRESS, NAME or ADDRESS[-END]:r|w|rw
    QLineEdit* ConditionEdit; // empty: always
    QComboBox* CountRule;     // always, on hit N, every N hits
    QSpinBox* CountN;
    QCheckBox* EnabledBox;
    QPushButton* AddButton;
    QPushButton* ChangeButton;
    QPushButton* RemoveButton;
    QLabel* PointError; // what was wrong with the last entry

    // After the engine's breakpoints change elsewhere (the listing's F2).
    std::function<void()> OnPointsChanged;

    // Places the column at left, from top: the stack and counters in topHeight, the list below.
    void Layout(int left, int top, int topHeight, int bottomHeight);
    // Shows the engine as it is now.
    void Refresh();

    // What the fields and buttons do, for the keys and the tests. Each returns what is wrong ("" when
    // taken) and shows it under the list.
    QString Add(const PointEntry& entry);
    QString Change(int row, const PointEntry& entry);
    void Remove(int row);
    // The fields as typed.
    PointEntry Typed() const;
    // Fills the fields from the list's row, to be changed.
    void Select(int row);

private:
    QString Report(const QString& problem);

    DebugSession& engine;
    const SymbolTable& symbols;
    std::vector<PointRef> rows;
};

// The call stack's lines, innermost first: "name (1F40) from 1E02", "trap 0030 -> 0400 from 2010",
// "HALT mode from 2010".
QStringList CallStackLines(DebugSession& engine);
// "Instructions: 120   Time units: 960"
QString CountersText(DebugSession& engine);
