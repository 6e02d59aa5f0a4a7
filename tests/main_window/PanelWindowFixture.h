#pragma once

#include "RealMessageBox.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// A main window shown and active, worked through its panels as a person works them.
class PanelWindowFixture : public WindowFixture
{
protected:
    void startShown()
    {
        start();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Clicks tab k (1 for the first) as the user does.
    void chooseTab(int k)
    {
        QTabBar *bar = window->tabMain->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(k - 1).center());
    }

    void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2)); }

    // Replaces what a box holds by typing: select all, then the keys.
    void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            typeText(box, text);
    }

    // Clicks button and answers the box it shows with OK; what the box said.
    SeenBox clickAndAnswer(QPushButton *button)
    {
        SeenBox seen;
        whenBoxShows(seen, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        QTest::mouseClick(button, Qt::LeftButton);
        return seen;
    }

    QStringList table(int count) const
    {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows.append(window->NewNames[size_t(i)]);
        return rows;
    }
};
