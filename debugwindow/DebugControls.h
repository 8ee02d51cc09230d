// The controls the debug window is built of: Qt widgets that report their events through plain
// callbacks, so that the window's handlers keep the names and the order of events they have on the
// device's original host.
#pragma once

#include <QColor>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>
#include <functional>

// A group box drawn as an etched frame with its caption on the top line, in a colour of its own
// that does not reach the controls inside. Its inside is plain window colour, which the panes'
// opaque text matches whatever the style.
class TGroupBox : public QGroupBox {
public:
    explicit TGroupBox(QWidget* parent);

    std::function<void()> OnClick;

    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const { return captionColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor captionColor;
    bool pressed = false;
};

// A surface that its owner paints; it draws nothing by itself, so the group box shows through.
class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* parent);

    std::function<void(QPainter&)> OnPaint;
    std::function<void(int x, int y)> OnMouseDown; // any button

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// An edit whose key-down handler runs before the edit itself sees the key. Only changes the user
// makes are reported as changes; text the program sets is not.
class TDebugEdit : public QLineEdit {
public:
    explicit TDebugEdit(QWidget* parent);

    std::function<void(int qtKey)> OnKeyDown;
    std::function<void()> OnChange;
    std::function<void()> OnClick;

    // Letters typed while set show as capitals.
    bool UpperCase = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Enter (either key) and Escape are handled by the key-down handlers and never reach the edit.
bool IsEnterKey(int qtKey);
