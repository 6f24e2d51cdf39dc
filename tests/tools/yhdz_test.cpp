// The job-title dictionary window: its table, the search by initials and by
// Chinese characters, the two lists in step, the placeholders and the
// double-click that writes an entry into the designer's box.
#include "tools/yhdz.h"

#include "common/testenv.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Each case gets a fresh window over a designer's box. testenv::reset() runs first, and the
// double-click callback writes the chosen entry into the box.
struct Dictionary {
    QLineEdit designer;
    std::unique_ptr<yhdz> w;
    explicit Dictionary(const QString& designerText = {})
    {
        testenv::reset();
        designer.setText(designerText);
        // designer is declared before w, so it is destroyed after the window and outlives the
        // callback that captures this.
        w = std::make_unique<yhdz>(designerText, [this](const QString& entry) { designer.setText(entry); });
    }
    // List 0 is the Chinese list and list 1 the English one; a list with no selection gives -1.
    int row(int list) const { return w->List1[size_t(list)]->currentRow(); }
    // Setting the text alone is expected to run the search, so no key events are sent.
    void search(const QString& key) { w->Text1->setText(key); }
};

TEST(TitleDictionary, TheTableAsTheWindowShowsIt)
{
    const auto& t = tools::TitleTable();
    ASSERT_EQ(t.size(), 216u);
    struct { int row; QString chinese, english; } rows[] = {
        {0, u"会计"_qs, u"Accountant"_qs},
        {18, u"董事长"_qs, u"Board Chairman "_qs},
        {48, u"经济助究助理"_qs, u"Economic Research Assistant"_qs},
        {51, u"工艺员"_qs, u"Engineer "_qs},
        {67, u"总经理"_qs, u"General Manager"_qs},
        {69, u"总经理"_qs, u"General Manager/ President"_qs},
        {121, u"挤压工"_qs, u"Operator "_qs},
        {154, u"研究开发工程师"_qs, u"Research＆.Development Engineer"_qs},
        {175, u"秘书"_qs, u"Secretary "_qs},
        {210, u"文字处理操作员"_qs, u"Wordprocessor Operator "_qs},
        {215, u"传真"_qs, u"FAX"_qs},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(QString::fromUtf16(t[size_t(r.row)].chinese), r.chinese) << r.row;
        EXPECT_EQ(QString::fromUtf16(t[size_t(r.row)].english), r.english) << r.row;
    }
    // Five entries end in a space, the five listed above. The space is part of the data and
    // reaches the English list unchanged.
    int trailing = 0;
    for (const auto& r : t)
        trailing += QString::fromUtf16(r.english).endsWith(u' ');
    EXPECT_EQ(trailing, 5);

    Dictionary d;
    EXPECT_EQ(d.w->windowTitle(), u"常用职务英汉对照"_qs);
    EXPECT_EQ(d.w->Frame1[0]->title(), u"中文:(216条)"_qs);
    EXPECT_EQ(d.w->Frame1[1]->title(), u"英文:(216条)"_qs);
    EXPECT_EQ(d.w->List1[1]->item(18)->text(), u"Board Chairman "_qs);
}

TEST(TitleDictionary, SearchFindsTheFirstMatchingRow)
{
    // Mode 0 searches by initials, where case does not matter ("jl" and "JL" both give 91); mode 1
    // searches by characters. A row of -1 means nothing matches, as with a key longer than any
    // entry.
    struct { int mode; QString key; int row; } cases[] = {
        {0, u"jl"_qs, 91}, {0, u"JL"_qs, 91}, {0, u"zjl"_qs, 67}, {0, u"fz"_qs, 43},
        {0, u"("_qs, 73},  {0, u"hj"_qs, 0},  {0, u"kj"_qs, -1},  {0, u"dy!"_qs, 158},
        {1, u"销售"_qs, 101}, {1, u"it"_qs, 83}, {1, u"经理"_qs, 91}, {1, u"jl"_qs, -1},
        {0, u"hjbjlxxxxxx"_qs, -1}, {1, u"计算机资料输入员计算机"_qs, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        Dictionary d;
        // Clicking the radio button picks the search mode before the key is typed.
        d.w->Option1[size_t(c.mode)]->click();
        d.search(c.key);
        EXPECT_EQ(d.row(0), c.row);
        EXPECT_EQ(d.row(1), c.row);
        // With no match both lists stay unselected, so the checks on Text2 and on a later failed
        // search are skipped.
        if (c.row < 0)
            continue;
        EXPECT_EQ(d.w->Text2->text(), d.w->List1[1]->item(c.row)->text());
        // Nothing found afterwards leaves the selection where it is.
        d.search(u"qqqq"_qs);
        EXPECT_EQ(d.row(0), c.row);
        EXPECT_EQ(d.row(1), c.row);
    }
}

TEST(TitleDictionary, OpensOnTheInitialsOfTheDesignerText)
{
    // The designer text "经理" opens the window with its initials "jl" already typed, which selects
    // row 91.
    Dictionary d(u"经理"_qs);
    EXPECT_EQ(d.w->Text1->text(), u"jl"_qs);
    EXPECT_EQ(d.row(0), 91);
    EXPECT_EQ(d.row(1), 91);
    EXPECT_EQ(d.w->Text2->text(), u"Manager"_qs);
    // The scroll bars only have a range once the window is shown and its events processed; a value
    // of 91 puts row 91 at the top.
    d.w->show();
    QApplication::processEvents();
    // The row stands at the top of both lists.
    EXPECT_EQ(d.w->List1[0]->verticalScrollBar()->value(), 91);
    EXPECT_EQ(d.w->List1[1]->verticalScrollBar()->value(), 91);
    // The focus check is dropped when the test window is not active, since focus is then not
    // given.
    EXPECT_TRUE(d.w->Option1[0]->hasFocus() || !d.w->isActiveWindow());

    Dictionary empty;
    EXPECT_EQ(empty.w->Text1->text(), u""_qs);
    EXPECT_EQ(empty.row(0), -1);
    EXPECT_EQ(empty.row(1), -1);
}

TEST(TitleDictionary, OpensInTheMiddleOfTheScreenOverAnyOwner)
{
    testenv::reset();
    QWidget owner;
    owner.setGeometry(0, 0, 300, 200);
    owner.show();
    QLineEdit text;
    // The dialog's centre must lie within 2 pixels of the screen's available centre, even though
    // the owner sits in the corner.
    testenv::modals().onNext([](QDialog& d) {
        const QPoint middle = d.screen()->availableGeometry().center();
        EXPECT_LE((d.frameGeometry().center() - middle).manhattanLength(), 2)
            << d.frameGeometry().center().x() << "," << d.frameGeometry().center().y();
    });
    tools::ShowTitleDictionary(text.text(), {}, &owner);
    // The modal is recorded under the name "yhdz".
    EXPECT_EQ(testenv::modals().shown, QStringList{QStringLiteral("yhdz")});
}

TEST(TitleDictionary, ListsStayInStep)
{
    Dictionary d;
    // Selecting a row in the English list moves the Chinese list to the same row and fills Text2.
    d.w->List1[1]->setCurrentRow(120);
    EXPECT_EQ(d.row(0), 120);
    EXPECT_EQ(d.w->Text2->text(), u"Operator"_qs);
    d.w->show();
    QApplication::processEvents();
    // Scrolling one list scrolls the other to the same value.
    d.w->List1[0]->verticalScrollBar()->setValue(30);
    EXPECT_EQ(d.w->List1[1]->verticalScrollBar()->value(), 30);
}

TEST(TitleDictionary, PlaceholdersFollowTheModeAndClearOnFocus)
{
    Dictionary d;
    d.search(u"jl"_qs);
    // Switching to Chinese mode swaps the typed key for a green placeholder but keeps the selected
    // row.
    d.w->Option1[1]->click();
    EXPECT_EQ(d.w->Text1->text(), yhdz::chinesePlaceholder());
    EXPECT_EQ(d.row(0), 91); // the selection stays
    EXPECT_EQ(d.w->Text1->palette().color(QPalette::Text), QColor(0, 128, 0));
    // The focus handler is called directly; it empties a placeholder and restores the normal text
    // colour.
    d.w->Text1_GotFocus();
    EXPECT_EQ(d.w->Text1->text(), u""_qs);
    EXPECT_NE(d.w->Text1->palette().color(QPalette::Text), QColor(0, 128, 0));
    d.search(u"经"_qs);
    d.w->Option1[0]->click();
    EXPECT_EQ(d.w->Text1->text(), yhdz::pinyinPlaceholder());
    // Typed text that is no placeholder stays when the box gets the focus.
    d.search(u"zjl"_qs);
    d.w->Text1_GotFocus();
    EXPECT_EQ(d.w->Text1->text(), u"zjl"_qs);
}

TEST(TitleDictionary, DoubleClickWritesTheEntryAndCloses)
{
    for (int list : {0, 1}) {
        Dictionary d;
        d.w->show();
        d.w->List1[size_t(list)]->setCurrentRow(18);
        QListWidget* l = d.w->List1[size_t(list)];
        // The signal is emitted directly. Row 18 is written as shown, with the English trailing
        // space, and the dialog hides with Accepted.
        emit l->itemDoubleClicked(l->item(18));
        EXPECT_EQ(d.designer.text(), list == 0 ? u"董事长"_qs : u"Board Chairman "_qs);
        EXPECT_FALSE(d.w->isVisible());
        EXPECT_EQ(d.w->result(), QDialog::Accepted);
    }
}

} // namespace
