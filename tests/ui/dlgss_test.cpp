#include "common/testenv.h"
#include "ui/dlgss.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFont>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>
#include <gtest/gtest.h>

using testenv::whenModal;
using ui::dlgss;

namespace {

QString nul() { return QString(QChar(u'\0')); }

// Acts on the next modal dialog as soon as it shows (the real dialogs).
// Runs a test part against the real Qt dialogs instead of the scripted ones.
struct RealDialogs {
    RealDialogs() { platform::setDialogService(nullptr); }
    ~RealDialogs() { platform::setDialogService(&testenv::dialogs()); }
};

TEST(Dlgss, FilterStoredFormAndWhatTheDialogGets)
{
    struct Case {
        QString written;
        QString stored;
    };
    const QString picture = QStringLiteral(
        "所有图片文件|*.bmp;*.jpg;*.gif|位图(*.bmp;*.dib)|*.bmp;*.dib|JPEG(*.jpg)|*.jpg");
    const Case cases[] = {
        {QStringLiteral("名片文件 (*.kvx)|*.kvx"), QStringLiteral("名片文件 (*.kvx)") + nul() + QStringLiteral("*.kvx") + nul()},
        {QStringLiteral("位图文件 (*.bmp)|*.bmp"), QStringLiteral("位图文件 (*.bmp)") + nul() + QStringLiteral("*.bmp") + nul()},
        {QStringLiteral("no bars"), QStringLiteral("no bars") + nul()},
        {QString(), nul()},
        {picture, QString(picture).replace(QLatin1Char('|'), QChar(u'\0')) + nul()},
    };
    for (const Case& c : cases) {
        dlgss d;
        d.setFilter(c.written);
        EXPECT_EQ(d.Filter(), c.stored) << c.written.toStdString();
        EXPECT_EQ(d.Filter().size(), c.written.size() + 1);
        // The file dialog receives the pairs as written.
        testenv::dialogs().fileRequests.clear();
        d.ShowOpen();
        ASSERT_EQ(testenv::dialogs().fileRequests.size(), 1u);
        EXPECT_EQ(testenv::dialogs().fileRequests[0].filter, c.written);
    }
}

TEST(Dlgss, FileDialogsKeepTheLastConfirmedName)
{
    auto& script = testenv::dialogs();
    QWidget owner;
    dlgss CDlg;
    CDlg.hwnd = &owner;
    CDlg.setFilter(QStringLiteral("名片文件 (*.kvx)|*.kvx"));
    CDlg.Flags = 526340;
    CDlg.InitDir = QStringLiteral("/cards");
    CDlg.DialogTitle = QStringLiteral("打开名片");

    // First use, cancelled: nothing chosen yet.
    EXPECT_FALSE(CDlg.ShowSave());
    EXPECT_EQ(CDlg.FileName, QString());
    EXPECT_EQ(CDlg.FileTitle, QString());

    const QString path = QStringLiteral("/cards/张三 名片.kvx");
    script.files.push_back(path);
    EXPECT_TRUE(CDlg.ShowOpen());
    EXPECT_EQ(CDlg.FileName, path); // the bare path, nothing after it
    EXPECT_FALSE(CDlg.FileName.contains(QChar(u'\0')));
    EXPECT_EQ(CDlg.FileTitle, QStringLiteral("张三 名片.kvx"));
    const auto& open = script.fileRequests.back();
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.title, QStringLiteral("打开名片"));
    EXPECT_EQ(open.initDir, QStringLiteral("/cards"));

    // A cancelled save leaves the previous result.
    script.files.push_back(std::nullopt);
    EXPECT_FALSE(CDlg.ShowSave());
    EXPECT_TRUE(script.fileRequests.back().save);
    EXPECT_EQ(CDlg.FileName, path);
    EXPECT_EQ(CDlg.FileTitle, QStringLiteral("张三 名片.kvx"));
    // The settings written before a dialog stay for the next one.
    EXPECT_EQ(CDlg.Flags, 526340);
    EXPECT_EQ(CDlg.Filter(), QStringLiteral("名片文件 (*.kvx)") + nul() + QStringLiteral("*.kvx") + nul());

    // Long paths and names GBK cannot hold come back whole.
    const QString longPath = QStringLiteral("/cards/") + QString(300, QLatin1Char('a')) + QStringLiteral("/한국어 😀.kvx");
    script.files.push_back(longPath);
    EXPECT_TRUE(CDlg.ShowSave());
    EXPECT_EQ(CDlg.FileName, longPath);
    EXPECT_EQ(CDlg.FileTitle, QStringLiteral("한국어 😀.kvx"));
}

TEST(Dlgss, ColorResultAndForgottenCustomColours)
{
    auto& script = testenv::dialogs();
    dlgss CDlg;
    CDlg.Flags = 0; // ignored
    QColorDialog::setCustomColor(3, QColor(255, 0, 0));
    script.colors.push_back(0x123456u);
    EXPECT_TRUE(CDlg.ShowColor());
    EXPECT_EQ(CDlg.Color, 0x123456u);
    EXPECT_EQ(QColorDialog::customColor(3), QColor(Qt::black));
    // Cancel keeps the colour.
    EXPECT_FALSE(CDlg.ShowColor());
    EXPECT_EQ(CDlg.Color, 0x123456u);
    EXPECT_EQ(script.colorRequests, 2);

    EXPECT_TRUE(script.fileRequests.empty());
}

// The real colour dialog opens on black (or the colour asked for) every time
// and with black custom colours, whatever was chosen or defined before.
TEST(Dlgss, RealColourDialogOpensOnBlackEveryTime)
{
    RealDialogs real;
    QWidget owner;
    dlgss CDlg;
    CDlg.hwnd = &owner;
    bool sawDialog = false;
    whenModal([&](QDialog* d) {
        auto* c = qobject_cast<QColorDialog*>(d);
        ASSERT_NE(c, nullptr);
        sawDialog = true;
        EXPECT_EQ(c->currentColor(), QColor(Qt::black));
        c->setCurrentColor(QColor(255, 0, 0));
        QColorDialog::setCustomColor(5, QColor(0, 255, 0)); // the user defines a custom colour
        c->accept();
    });
    EXPECT_TRUE(CDlg.ShowColor());
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(CDlg.Color, 0x0000FFu); // red in the lowest byte

    sawDialog = false;
    whenModal([&](QDialog* d) {
        auto* c = qobject_cast<QColorDialog*>(d);
        ASSERT_NE(c, nullptr);
        sawDialog = true;
        EXPECT_EQ(c->currentColor(), QColor(Qt::black));
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::black)) << i;
        c->reject();
    });
    EXPECT_FALSE(CDlg.ShowColor());
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(CDlg.Color, 0x0000FFu);

    // Asked to, it opens on a given colour (&H00BBGGRR).
    sawDialog = false;
    whenModal([&](QDialog* d) {
        auto* c = qobject_cast<QColorDialog*>(d);
        ASSERT_NE(c, nullptr);
        sawDialog = true;
        EXPECT_EQ(c->currentColor(), QColor(0x30, 0x20, 0x10));
        c->accept();
    });
    EXPECT_TRUE(CDlg.ShowColor(0x00102030u));
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(CDlg.Color, 0x00102030u);
}

// The real open and save dialogs name a card file by its extension: a
// card of ten objects begins with the byte a PCX image begins with, and Qt
// names files it has no extension for by their content.
TEST(Dlgss, RealFileDialogsNameACardFileByItsExtension)
{
    RealDialogs real;
    const QString dir = testenv::tempDir();
    const QString card = dir + QStringLiteral("/客户.kvx");
    // The count of ten objects, then the standard card's width (5103 twips as a float).
    ASSERT_TRUE(testenv::writeFile(card, QByteArray::fromHex("0a0000789f45") + QByteArray(200, '\0')));
    QWidget owner;
    dlgss CDlg;
    CDlg.hwnd = &owner;
    CDlg.setFilter(QStringLiteral("名片文件 (*.kvx)|*.kvx"));
    CDlg.InitDir = dir;
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        QString named;
        whenModal([&](QDialog* d) {
            auto* model = d->findChild<QFileSystemModel*>();
            if (model) {
                // The type comes from a thread of the model's once the file is listed.
                const auto typed = [&] { return !model->type(model->index(card)).isEmpty(); };
                EXPECT_TRUE(QTest::qWaitFor(typed, testenv::WaitMs));
                named = model->type(model->index(card));
            }
            d->reject();
        });
        EXPECT_FALSE(save ? CDlg.ShowSave() : CDlg.ShowOpen());
        EXPECT_EQ(named, QStringLiteral("名片文件"));
    }
}

TEST(Dlgss, FontSizeHalvesToEvenAndStyleFlags)
{
    auto& script = testenv::dialogs();
    struct Case {
        double points;
        int expected;
    };
    const Case sizes[] = {{10.5, 10}, {11.5, 12}, {12.0, 12}, {9.5, 10}, {8.5, 8}, {10.4, 10}, {10.6, 11}, {72.0, 72}};
    dlgss CDlg;
    for (const Case& c : sizes) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(c.points);
        script.fonts.push_back(f);
        ASSERT_TRUE(CDlg.ShowFont());
        EXPECT_EQ(CDlg.FontSize, c.expected) << c.points;
        EXPECT_EQ(CDlg.FontName, QStringLiteral("宋体"));
    }
    EXPECT_EQ(dlgss::wholePoints(105), 10);
    EXPECT_EQ(dlgss::wholePoints(115), 12);

    // Every dialog opens on Times New Roman 12 pt, regular.
    for (const QFont& initial : script.fontRequests) {
        EXPECT_EQ(initial.family(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(initial.pointSize(), 12);
        EXPECT_FALSE(initial.bold());
    }

    QFont styled(QStringLiteral("Arial"));
    styled.setPointSize(14);
    styled.setBold(true);
    styled.setItalic(true);
    styled.setUnderline(true);
    styled.setStrikeOut(true);
    script.fonts.push_back(styled);
    ASSERT_TRUE(CDlg.ShowFont());
    EXPECT_EQ(CDlg.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(CDlg.FontSize, 14);
    EXPECT_TRUE(CDlg.FontBlob);
    EXPECT_TRUE(CDlg.Italic);
    EXPECT_TRUE(CDlg.Underline);
    EXPECT_TRUE(CDlg.StrikeOut);

    // Cancel changes nothing.
    EXPECT_FALSE(CDlg.ShowFont());
    EXPECT_EQ(CDlg.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(CDlg.FontSize, 14);
    EXPECT_TRUE(CDlg.FontBlob);
}

TEST(Dlgss, PrintDialogCarriesPagesAndCopies)
{
    RealDialogs real;
    dlgss CDlg;
    CDlg.MinPage = 1;
    CDlg.MaxPage = 10;
    CDlg.FromPage = 2;
    CDlg.ToPage = 5;
    CDlg.Copies = 3;
    bool sawDialog = false;
    whenModal([&](QDialog* d) {
        auto* p = qobject_cast<QPrintDialog*>(d);
        ASSERT_NE(p, nullptr);
        sawDialog = true;
        EXPECT_EQ(p->minPage(), 1);
        EXPECT_EQ(p->maxPage(), 10);
        EXPECT_EQ(p->printer()->copyCount(), 3);
        p->accept();
    });
    EXPECT_TRUE(CDlg.ShowPrint());
    EXPECT_TRUE(sawDialog);
    // The copies come back from the dialog; with a CUPS printer chosen the
    // dialog starts from that printer's own default count.
    EXPECT_GE(CDlg.Copies, 1);
    EXPECT_EQ(CDlg.MinPage, 1);
    EXPECT_EQ(CDlg.MaxPage, 10);
    EXPECT_EQ(CDlg.FromPage, 2);
    EXPECT_EQ(CDlg.ToPage, 5);
}

// The page properties as one comparable value.
struct Pages {
    qint32 from, to, min, max, copies;
    bool operator==(const Pages&) const = default;
};
Pages pagesOf(const dlgss& d) { return {d.FromPage, d.ToPage, d.MinPage, d.MaxPage, d.Copies}; }
void setPages(dlgss& d, const Pages& p)
{
    d.FromPage = p.from;
    d.ToPage = p.to;
    d.MinPage = p.min;
    d.MaxPage = p.max;
    d.Copies = p.copies;
}
std::ostream& operator<<(std::ostream& os, const Pages& p)
{
    return os << "from " << p.from << " to " << p.to << " min " << p.min << " max " << p.max << " copies " << p.copies;
}

// What the print dialog opens on; cancelled, it changes no property.
TEST(Dlgss, PrintDialogOpensOnThePropertiesAndCancelKeepsThem)
{
    struct Case {
        Pages set;
        bool pageRange;
        int from, to, copies; // what the dialog opens on
    };
    const Case cases[] = {
        {{2, 5, 1, 10, 3}, true, 2, 5, 3},
        {{5, 5, 1, 10, 1}, true, 5, 5, 1},
        {{0, 5, 1, 10, 2}, false, 0, 0, 2},  // no first page: all pages
        {{6, 5, 1, 10, 2}, false, 0, 0, 2},  // first after last: all pages
        {{-3, 5, 0, 0, 2}, false, 0, 0, 2},
        {{2, 5, 1, 10, 0}, true, 2, 5, 1},   // no copies: one
        {{2, 5, 1, 10, -4}, true, 2, 5, 1},
        {{0, 0, 0, 0, 32767}, false, 0, 0, 32767},
    };
    for (const Case& c : cases) {
        testenv::dialogs() = testenv::ScriptedDialogs{};
        dlgss CDlg;
        setPages(CDlg, c.set);
        EXPECT_FALSE(CDlg.ShowPrint()) << c.set;
        ASSERT_EQ(testenv::dialogs().printRequests.size(), 1u) << c.set;
        const platform::PrintDialogPages& opened = testenv::dialogs().printRequests[0];
        EXPECT_EQ(opened.minPage, c.set.min) << c.set;
        EXPECT_EQ(opened.maxPage, c.set.max) << c.set;
        EXPECT_EQ(opened.pageRange, c.pageRange) << c.set;
        EXPECT_EQ(opened.fromPage, c.from) << c.set;
        EXPECT_EQ(opened.toPage, c.to) << c.set;
        EXPECT_EQ(opened.copies, c.copies) << c.set;
        EXPECT_EQ(pagesOf(CDlg), c.set);
    }
}

// A page property beyond 16 bits shows no dialog and changes nothing.
TEST(Dlgss, PrintDialogRefusesValuesBeyondSixteenBits)
{
    const Pages fine{2, 5, 1, 10, 3};
    std::vector<Pages> refused;
    for (qint32 bad : {40000, 32768, -32769, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()})
        for (qint32 Pages::*field : {&Pages::from, &Pages::to, &Pages::min, &Pages::max, &Pages::copies}) {
            Pages p = fine;
            p.*field = bad;
            refused.push_back(p);
        }
    for (const Pages& p : refused) {
        dlgss CDlg;
        setPages(CDlg, p);
        testenv::dialogs().prints.push_back(platform::PrintDialogPages{});
        EXPECT_FALSE(CDlg.ShowPrint()) << p;
        EXPECT_TRUE(testenv::dialogs().printRequests.empty()) << p;
        EXPECT_EQ(pagesOf(CDlg), p);
        testenv::dialogs().prints.clear();
    }
    // The 16-bit limits themselves are shown.
    dlgss CDlg;
    setPages(CDlg, {-32768, 32767, -32768, 32767, 32767});
    EXPECT_FALSE(CDlg.ShowPrint());
    EXPECT_EQ(testenv::dialogs().printRequests.size(), 1u);
}

// A confirmed dialog gives back copies and the page limits; the first and
// last page only when a page range was chosen.
TEST(Dlgss, PrintDialogGivesBackCopiesAndPages)
{
    struct Case {
        platform::PrintDialogPages chosen;
        Pages expected;
    };
    const Pages before{2, 5, 1, 10, 3};
    const Case cases[] = {
        {{1, 10, true, 3, 7, 4}, {3, 7, 1, 10, 4}},
        {{1, 10, false, 9, 9, 2}, {2, 5, 1, 10, 2}}, // all pages: the range stays
        {{0, 20, true, 1, 1, 1}, {1, 1, 0, 20, 1}},
    };
    for (const Case& c : cases) {
        dlgss CDlg;
        setPages(CDlg, before);
        testenv::dialogs().prints.push_back(c.chosen);
        EXPECT_TRUE(CDlg.ShowPrint()) << c.expected;
        EXPECT_EQ(pagesOf(CDlg), c.expected);
    }
}

TEST(Dlgss, PageSetupGivesPaperAndMargins)
{
    RealDialogs real;
    dlgss CDlg;
    whenModal([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(CDlg.ShowPageSetup());
    EXPECT_EQ(CDlg.PaperWidth, 0);

    whenModal([](QDialog* d) { d->accept(); });
    EXPECT_TRUE(CDlg.ShowPageSetup());
    // A portrait sheet in hundredths of a millimetre (A4 or Letter).
    EXPECT_GT(CDlg.PaperWidth, 20000);
    EXPECT_GT(CDlg.PaperHeight, CDlg.PaperWidth);
    EXPECT_GE(CDlg.MarginLeft, 0);
    EXPECT_LT(CDlg.MarginLeft + CDlg.MarginRight, CDlg.PaperWidth);
}
// Paper and margins come back in hundredths of a millimetre whatever unit
// the chosen page is measured in; cancelled, nothing changes.
TEST(Dlgss, PageSetupInHundredthsOfAMillimetre)
{
    struct Case {
        QPageLayout chosen;
        qint32 width, height, left, top, right, bottom;
    };
    const Case cases[] = {
        {QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 15.5, 20, 25),
                     QPageLayout::Millimeter),
         21000, 14800, 1000, 1550, 2000, 2500},
        {QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.5, 1, 0.25, 0.75),
                     QPageLayout::Inch),
         21590, 27940, 1270, 2540, 635, 1905},
    };
    auto& script = testenv::dialogs();
    for (const Case& c : cases) {
        dlgss CDlg;
        script.pageSetups.push_back(c.chosen);
        ASSERT_TRUE(CDlg.ShowPageSetup());
        const qint32 got[] = {CDlg.PaperWidth, CDlg.PaperHeight, CDlg.MarginLeft,
                              CDlg.MarginTop,  CDlg.MarginRight, CDlg.MarginBottom};
        const qint32 want[] = {c.width, c.height, c.left, c.top, c.right, c.bottom};
        for (size_t i = 0; i < std::size(want); ++i)
            EXPECT_EQ(got[i], want[i]) << c.width << " x " << c.height << ", value " << i;

        EXPECT_FALSE(CDlg.ShowPageSetup());
        EXPECT_EQ(CDlg.PaperWidth, c.width);
        EXPECT_EQ(CDlg.MarginBottom, c.bottom);
    }
    EXPECT_EQ(script.pageSetupRequests, 4);
}
} // namespace
