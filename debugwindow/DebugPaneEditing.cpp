/*
 * Keeps one in-place edit open across the attached panes and one group caption coloured. Attach
 * comes first, since the other loops walk the two lists it stores. Activating a group also ends an
 * open edit, so a caller that opens one sets EditMode and calls PlaceEdit after activating.
 */
#include "DebugPaneEditing.h"

#include "DebugEdits.h"

namespace {

const QColor ActiveCaptionColor(0, 0, 255);

} // namespace

void TPaneEditing::Attach(std::initializer_list<TGroupBox*> groupList, std::initializer_list<TPaneControls> paneList)
{
    groups.assign(groupList);
    panes.assign(paneList);
}

void TPaneEditing::ResetGroupColors()
{
    for (TGroupBox* group : groups)
        group->SetCaptionColor(group->palette().color(QPalette::WindowText));
}

void TPaneEditing::MarkActiveGroup(TGroupBox* group)
{
    ResetGroupColors();
    group->SetCaptionColor(ActiveCaptionColor);
}

void TPaneEditing::ActivateGroup(TGroupBox* group, QWidget* focusControl)
{
    focusControl->setFocus(Qt::OtherFocusReason);
    MarkActiveGroup(group);
    EndEdit();
}

void TPaneEditing::EndEdit()
{
    EditMode = EditNone;
    for (const TPaneControls& pane : panes) {
        pane.Edit->setText(QString());
        // Zero width makes the edit invisible while the widget itself stays shown, so it can keep
        // the focus and go on receiving keys.
        pane.Edit->setGeometry(0, 0, 0, pane.Edit->height());
    }
    RepaintPanes();
}

void TPaneEditing::RepaintPanes()
{
    for (const TPaneControls& pane : panes)
        pane.PaintBox->update();
    if (OnRepaint)
        OnRepaint();
}

void TPaneEditing::PlaceEdit(const TPaintBox* pane, TDebugEdit* edit, int column, int width, int line)
{
    const CharGrid grid(pane);
    edit->setGeometry(pane->x() + column * grid.Cw, pane->y() + line * grid.Ch, width * grid.Cw, grid.Ch);
    edit->setMaxLength(width);
    edit->setText(QString());
    edit->raise();
}
