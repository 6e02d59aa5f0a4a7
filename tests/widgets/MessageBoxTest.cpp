/*
 * Tests the message box wrapper both ways. With answers queued, showMessage returns them in order
 * and logs each call. With none queued, it shows a real QMessageBox, which whenBoxShows answers by
 * a click or a key, and the test checks what the box displayed and the answer returned.
 */
#include "widgets/MessageBox.h"

#include "RealMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tolvane;

TEST(MessageBox, QueuedAnswersComeInTurnAndAreRecorded)
{
    // The queue and the log are global, so both are emptied first to keep earlier tests from
    // leaking into this one.
    clearMessageAnswers();
    takeShownMessages();
    queueMessageAnswer(MessageAnswer::Cancel);
    queueMessageAnswer(MessageAnswer::Ok);

    EXPECT_EQ(showMessage(nullptr, QStringLiteral("first"), QStringLiteral("T1"),
                          MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    EXPECT_EQ(
        showMessage(nullptr, QStringLiteral("second"), QStringLiteral("T2"), MessageButtons::Ok),
        MessageAnswer::Ok);

    const QList<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, u"first");
    EXPECT_EQ(shown[0].title, u"T1");
    EXPECT_EQ(shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(shown[1].text, u"second");
    EXPECT_EQ(shown[1].title, u"T2");
    EXPECT_EQ(shown[1].buttons, MessageButtons::Ok);
    // Taking the log empties it, so a second take finds nothing.
    EXPECT_TRUE(takeShownMessages().isEmpty());
}

TEST(MessageBox, RealBoxIsAnswered)
{
    struct Case {
        MessageButtons buttons;
        std::function<void(QMessageBox *)> answer;
        MessageAnswer expected;
        QMessageBox::StandardButtons shownButtons;
    };
    // Return picks the default Ok, and Escape gives Cancel when there is one; with only Ok, Escape
    // still gives Ok, which the last case checks.
    const Case cases[] = {
        {MessageButtons::OkCancel,
         [](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); },
         MessageAnswer::Cancel, QMessageBox::Ok | QMessageBox::Cancel},
        {MessageButtons::OkCancel, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); },
         MessageAnswer::Ok, QMessageBox::Ok | QMessageBox::Cancel},
        {MessageButtons::OkCancel, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); },
         MessageAnswer::Cancel, QMessageBox::Ok | QMessageBox::Cancel},
        {MessageButtons::Ok, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); },
         MessageAnswer::Ok, QMessageBox::Ok},
    };
    // A cleared answer must not be used: the first box below has to be a real one.
    queueMessageAnswer(MessageAnswer::Ok);
    clearMessageAnswers();
    for (const Case &c : cases) {
        takeShownMessages();
        const QString text = QStringLiteral("Cannot rename <b>song</b>.mp3");
        SeenBox seen;
        // This is registered before showMessage, whose modal loop runs the timers that find and
        // answer the box.
        whenBoxShows(seen, c.answer);
        const MessageAnswer answer =
            showMessage(nullptr, text, QStringLiteral("Tolvane"), c.buttons);

        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.title, u"Tolvane");
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.buttons, c.shownButtons);
        EXPECT_TRUE(seen.okIsDefault);
        // The bold tag must reach the box as plain text, so the markup shows literally.
        EXPECT_EQ(seen.format, Qt::PlainText);
        // A real box is logged just as a queued answer is, with one entry per call.
        EXPECT_EQ(takeShownMessages().size(), 1);
    }
}
