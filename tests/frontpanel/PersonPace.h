// Input at a person's pace: before every key or mouse event the key latch's minimum hold has
// passed (keypad/KeyLatch.h), so that a test sees at once what each event does to the keys.
// Tests of presses shorter than that leave it out.
#pragma once

#include "keypad/KeyLatch.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

class PersonPace : public QObject {
public:
    PersonPace() { QApplication::instance()->installEventFilter(this); }
    ~PersonPace() override { KeyLatch::Clear(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::ActivationChange:
            KeyLatch::Advance(KeyLatch::MinHoldUnits);
            break;
        default: break;
        }
        return false;
    }
};
