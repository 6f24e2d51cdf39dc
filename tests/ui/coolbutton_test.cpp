// The windows' buttons: a caption's "&" marks the access key.
#include "ui/coolbutton.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QImage paintButton(const QString& caption)
{
    QWidget w;
    auto* b = new ui::CoolButton(0, &w);
    b->setText(caption);
    b->resize(110, 25);
    QImage img(b->size(), QImage::Format_RGB32);
    b->render(&img);
    return img;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(CoolButton, CaptionHidesTheAmpersandAndUnderlinesTheKey)
{
    const QImage marked = paintButton(QStringLiteral("确  定(&Y)"));
    const QImage plain = paintButton(QStringLiteral("确  定(Y)"));
    // The same text in the same place; only the underline under "Y" differs.
    const int diff = differingPixels(marked, plain);
    EXPECT_GT(diff, 0);
    EXPECT_LT(diff, 80); // a drawn "&" moves the whole caption: several hundred
}

TEST(CoolButton, AltAndTheMarkedLetterClicksTheButton)
{
    QWidget w;
    auto* ok = new ui::CoolButton(0, &w);
    ok->setText(QStringLiteral("确  定(&Y)"));
    auto* cancel = new ui::CoolButton(1, &w);
    cancel->setText(QStringLiteral("取  消(&C)"));
    cancel->move(0, 30);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy okClicks(ok, &QAbstractButton::clicked);
    QSignalSpy cancelClicks(cancel, &QAbstractButton::clicked);
    QTest::keyClick(&w, Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return okClicks.count() == 1; }));
    EXPECT_EQ(cancelClicks.count(), 0);
}

} // namespace
