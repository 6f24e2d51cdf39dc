// The program's real message boxes: what each way of ending one answers.
#include "platform/prompts.h"

#include "common/testenv.h"

#include <gtest/gtest.h>

using namespace platform;
using testenv::BoxEnd;

TEST(MessageBoxes, EscapeAndTheCloseBoxAnswerNoQuestion)
{
    struct Case { int buttons; BoxEnd how; QString button; int answer; } cases[] = {
        // A dismissed Yes/No question is not 否: the caller keeps what it asked about.
        {vbYesNo, BoxEnd::Escape, {}, vbCancel},
        {vbYesNo | vbQuestion, BoxEnd::CloseBox, {}, vbCancel},
        {vbYesNo, BoxEnd::Click, QStringLiteral("否"), vbNo},
        {vbYesNo, BoxEnd::Click, QStringLiteral("是"), vbYes},
        {vbYesNoCancel, BoxEnd::Escape, {}, vbCancel},
        {vbYesNoCancel, BoxEnd::Click, QStringLiteral("否"), vbNo},
        {vbOKCancel, BoxEnd::CloseBox, {}, vbCancel},
        {vbOKOnly, BoxEnd::Escape, {}, vbOK},
        {vbOKOnly | vbInformation, BoxEnd::CloseBox, {}, vbOK},
    };
    testenv::RealMessageBoxes real;
    for (const auto& c : cases) {
        QString shown;
        testenv::endNextMessageBox(c.how, &shown, c.button);
        EXPECT_EQ(MsgBox(QStringLiteral("您想保存当前名片吗?"), c.buttons, QStringLiteral("保存名片")), c.answer)
            << c.buttons << " " << int(c.how) << " " << c.button.toStdString();
        EXPECT_EQ(shown, QStringLiteral("您想保存当前名片吗?"));
    }
}
