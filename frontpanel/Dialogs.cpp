/*
 * Wraps Qt's static modal dialog functions in a TDialogs, so each call returns only once the user
 * has answered. The lambdas capture nothing, so the returned struct depends on no object made
 * here.
 */
#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

TDialogs StandardDialogs()
{
    TDialogs d;
    d.OpenFile = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    d.SaveFile = [](QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    };
    d.Confirm = [](QWidget* parent, const QString& question) {
        // Any answer but Yes, such as closing the box, counts as a refusal.
        return QMessageBox::question(parent, QStringLiteral("PV27"), question) == QMessageBox::Yes;
    };
    d.Inform = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::information(parent, title, text);
    };
    return d;
}
