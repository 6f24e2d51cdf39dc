// The text panel's command buttons in the real designer window: script
// conversion, pinyin, the job-title dictionary, size steps, vertical and
// horizontal text, font styles and underline, with their undo steps.
#include "cardmouse.h"
#include "common/testenv.h"
#include "tools/yhdz.h"
#include "ui/commandid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Listed as the first base of Designer so that testenv::reset() runs before Mouse is built, since
// C++ builds base classes in the order they are declared.
struct Reset {
    Reset() { testenv::reset(); }
};

struct Designer : Reset, Mouse {
    format::TextPanel& panel() { return *w->panels().text; }
    QString text1() { return panel().Text1->text(); }
    // TakeChanges runs before UndoPos is read, and tests compare two such readings taken before
    // and after a command, so a command that makes one undo step shows as a difference of exactly
    // one.
    int pos() { w->undo().TakeChanges(); return w->undo().UndoPos; }
    // A text (or symbol, colour block) with `caption`, chosen with the pointer.
    doc::CardObject* chosen(int kind, const QString& caption, float left = 300)
    {
        // Box sizes are in units of 15 per pixel (300, 300, 900, 450 covers 20,20 .. 80,50 px), so
        // the click at int(left / 15) + 5, 25 lands 5 px inside the top-left corner: 300 gives 25,
        // 2000 gives 138.
        doc::CardObject* o = box(kind, left, 300, 900, 450);
        o->Caption = caption;
        click(QPoint(int(left / 15) + 5, 25));
        // Marked saved after the choosing click, so a later DocSaved check sees only what the
        // command under test did.
        w->undo().markSaved();
        return o;
    }
    void selectMulti(std::initializer_list<doc::CardObject*> objs)
    {
        // Fills SelList by hand and then calls selectMulti, so the selection can hold kinds and
        // orders a pointer could not easily pick; marked saved for the same reason as in chosen.
        canvas::EditingState& s = w->editor().edit;
        s.SelList.clear();
        for (doc::CardObject* o : objs)
            s.SelList.append(ref(o));
        s.selectMulti();
        w->undo().markSaved();
    }
};

TEST(TextCommands, ScriptConversionOfTheChosenText)
{
    Designer d;
    doc::CardObject* o = d.chosen(doc::KindLabel, u"简体中文"_qs);
    ASSERT_EQ(d.text1(), u"简体中文"_qs);
    const int before = d.pos();
    // The conversion and the resizing of the box to the new caption count as a single undo step,
    // and one Undo brings back the simplified caption.
    d.w->cool_Click(ui::CmdToTraditional);
    EXPECT_EQ(o->Caption, u"簡體中文"_qs);
    EXPECT_EQ(d.text1(), u"簡體中文"_qs);
    EXPECT_EQ(d.pos(), before + 1); // one step: the box follows the caption
    EXPECT_FALSE(d.w->undo().DocSaved());
    d.w->mnuUndo_Click();
    EXPECT_EQ(o->Caption, u"简体中文"_qs);

    // Clicking the text again reloads Text1 from the caption that Undo restored; converting there
    // and back must give the same characters.
    d.click(QPoint(25, 25));
    ASSERT_EQ(d.text1(), u"简体中文"_qs);
    d.w->cool_Click(ui::CmdToTraditional);
    d.w->cool_Click(ui::CmdToSimplified);
    EXPECT_EQ(o->Caption, u"简体中文"_qs);
    EXPECT_EQ(d.text1(), u"简体中文"_qs);
}

TEST(TextCommands, ScriptConversionTurnsWordsAndKeepsTheLines)
{
    Designer d;
    const QString simplified = u"美发沙龙\r\n皇后大道 干洗店"_qs;
    doc::CardObject* o = d.chosen(doc::KindLabel, simplified);
    QTest::mouseClick(d.w->cool[ui::CmdToTraditional], Qt::LeftButton);
    // Conversion works on words: 发 becomes 髮 in 美发 but the 干 of 干洗 becomes 乾, while the CRLF and
    // the blank stay where they were.
    EXPECT_EQ(o->Caption, u"美髮沙龍\r\n皇后大道 乾洗店"_qs);
    EXPECT_EQ(d.text1(), o->Caption);
    QTest::mouseClick(d.w->cool[ui::CmdToSimplified], Qt::LeftButton);
    EXPECT_EQ(o->Caption, simplified);

    // A name written with its traditional character keeps it.
    doc::CardObject* name = d.chosen(doc::KindLabel, u"乾隆 乾洗店"_qs, 2000);
    // 乾 in the name 乾隆 stays as written, while the same character in 乾洗店 is simplified to 干.
    QTest::mouseClick(d.w->cool[ui::CmdToSimplified], Qt::LeftButton);
    EXPECT_EQ(name->Caption, u"乾隆 干洗店"_qs);
}

TEST(TextCommands, ScriptConversionOfASelectionAndOfNothing)
{
    Designer d;
    doc::CardObject* text = d.box(doc::KindLabel, 300, 300, 900, 450);
    text->Caption = u"總經理"_qs;
    doc::CardObject* block = d.box(doc::KindBoundImg, 1500, 300, 900, 450);
    block->Caption = u"電話"_qs;
    doc::CardObject* shape = d.box(doc::KindShape, 300, 1500, 900, 450);
    // The shape has no caption to convert; only the label and the colour block change, and both
    // changes share one step.
    d.selectMulti({text, shape, block});
    const int before = d.pos();
    d.w->cool_Click(ui::CmdToSimplified);
    EXPECT_EQ(text->Caption, u"总经理"_qs);
    EXPECT_EQ(block->Caption, u"电话"_qs);
    EXPECT_EQ(d.pos(), before + 1);
    EXPECT_FALSE(d.w->undo().DocSaved());

    // With the multiple selection ended nothing is chosen, so the conversion touches no object,
    // adds no step and leaves the document saved.
    d.w->editor().edit.endMulti();
    d.w->undo().markSaved();
    d.w->cool_Click(ui::CmdToTraditional);
    EXPECT_EQ(text->Caption, u"总经理"_qs);
    EXPECT_EQ(d.pos(), before + 1);
    EXPECT_TRUE(d.w->undo().DocSaved());
}

TEST(TextCommands, PinyinOfTheBox)
{
    Designer d;
    doc::CardObject* o = d.chosen(doc::KindLabel, u" 张三 Ltd"_qs);
    d.w->cool_Click(ui::CmdToPinyin);
    // Each syllable is followed by a blank and the ends are trimmed, so " 张三 Ltd" becomes "zhang
    // san " plus " Ltd", giving two blanks before Ltd.
    EXPECT_EQ(d.text1(), u"zhang san  Ltd"_qs);
    EXPECT_EQ(o->Caption, u"zhang san  Ltd"_qs);
    EXPECT_FALSE(d.w->undo().DocSaved());

    d.chosen(doc::KindLabel, u"经理"_qs, 2000);
    d.w->cool_Click(ui::CmdToPinyin);
    EXPECT_EQ(d.text1(), u"jing li"_qs); // the last blank trimmed
}

// Typed into 内容 and turned into pinyin with 拼: words, places and names
// read as people read them, other characters kept, the ends trimmed.
TEST(TextCommands, PinyinReadsWordsAndNamesOnTheCard)
{
    // Characters with more than one reading are read from their context, as with 曾 in 曾国藩 against
    // 曾经 and 长 in 长沙 against 行长. Non-Chinese characters get no blank after them ("XXgong si"), and
    // the full-width space and colon are kept.
    struct { QString typed, caption; } cases[] = {
        {u"曾国藩"_qs, u"zeng guo fan"_qs},
        {u"单雄信"_qs, u"shan xiong xin"_qs},
        {u"解小东"_qs, u"xie xiao dong"_qs},
        {u"长沙"_qs, u"chang sha"_qs},
        {u"重庆银行"_qs, u"chong qing yin hang"_qs},
        {u"乐清"_qs, u"yue qing"_qs},
        {u"曾经"_qs, u"ceng jing"_qs},
        {u"单位"_qs, u"dan wei"_qs},
        {u"银行"_qs, u"yin hang"_qs},
        {u"音乐"_qs, u"yin yue"_qs},
        {u"行长"_qs, u"hang zhang"_qs},
        {u"张伟明"_qs, u"zhang wei ming"_qs},
        {u"曾　伟"_qs, u"zeng 　wei"_qs}, // padded to the width of three
        {u"单　位：XX公司"_qs, u"dan 　wei ：XXgong si"_qs}, // a label padded so
        {u"电话：010-1234"_qs, u"dian hua ：010-1234"_qs},
        {u"Tel: 010-1234"_qs, u"Tel: 010-1234"_qs},
        {u"  长沙 Ltd "_qs, u"chang sha  Ltd"_qs},
    };
    Designer d;
    doc::CardObject* o = d.chosen(doc::KindLabel, u"X"_qs);
    QLineEdit* box = d.panel().Text1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        box->setFocus();
        box->selectAll();
        // Typed as an input method commits it; the assert checks that Text1 writes through to the
        // caption before 拼 is pressed.
        testenv::typeAsInputMethod(box, c.typed);
        ASSERT_EQ(o->Caption, c.typed);
        QTest::mouseClick(d.w->cool[ui::CmdToPinyin], Qt::LeftButton);
        EXPECT_EQ(o->Caption, c.caption);
    }
}

TEST(TextCommands, VerticalAndHorizontalText)
{
    const QString crlf = u"\r\n"_qs;
    // Vertical text puts each character on its own CRLF-separated line and swaps brackets for
    // their vertical forms. Horizontal text turns them back, but a vertical "|" becomes "-", so
    // "A|B" comes back as "A-B".
    struct { QString text, vertical, horizontal; } cases[] = {
        {u"(A)"_qs, u"︵"_qs + crlf + u"A"_qs + crlf + u"︶"_qs, u"(A)"_qs},
        {u"A|B"_qs, u"A"_qs + crlf + u"|"_qs + crlf + u"B"_qs, u"A-B"_qs},
        {u"a:b"_qs, u"a"_qs + crlf + u":"_qs + crlf + u"b"_qs, u"a:b"_qs},
        {u"a：b"_qs, u"a"_qs + crlf + u"‥"_qs + crlf + u"b"_qs, u"a：b"_qs},
        {u"《名片》{-}"_qs,
         u"︽"_qs + crlf + u"名"_qs + crlf + u"片"_qs + crlf + u"︾"_qs + crlf + u"︷"_qs + crlf + u"|"_qs + crlf +
             u"︸"_qs,
         u"《名片》{-}"_qs},
        {u"X"_qs, u"X"_qs, u"X"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Designer d;
        doc::CardObject* o = d.chosen(doc::KindLabel, c.text);
        const float width = o->Width;
        const int before = d.pos();
        d.w->cool_Click(ui::CmdVerticalText);
        EXPECT_EQ(d.text1(), c.vertical);
        EXPECT_EQ(o->Caption, c.vertical);
        // One step, the whole text at once (none where nothing changed).
        EXPECT_EQ(d.pos(), before + (c.vertical == c.text ? 0 : 1));
        // A single character such as "X" is left as it was, so its box keeps its size and only
        // longer texts are checked for being taller and narrower.
        if (c.text.size() > 1) {
            EXPECT_GT(o->Height, 450); // auto-sized to the vertical text
            EXPECT_LT(o->Width, width);
        }
        d.w->cool_Click(ui::CmdHorizontalText);
        EXPECT_EQ(d.text1(), c.horizontal);
        EXPECT_EQ(o->Caption, c.horizontal);
        // Each command is one step: Undo goes back through both.
        if (c.vertical != c.text) {
            d.w->mnuUndo_Click();
            EXPECT_EQ(o->Caption, c.vertical);
            d.w->mnuUndo_Click();
            EXPECT_EQ(o->Caption, c.text);
            EXPECT_EQ(d.pos(), before);
        }
    }
}

// Both an empty text and one that already has line breaks are left alone; the focus stays in Text1
// and no step is added.
TEST(TextCommands, VerticalTextOfAnEmptyOrVerticalTextDoesNothing)
{
    for (const QString& text : {u""_qs, u"A\r\nB"_qs}) {
        Designer d;
        d.panel().Text1->setText(text);
        d.panel().Text1->setFocus();
        const int before = d.pos();
        d.w->cool_Click(ui::CmdVerticalText);
        EXPECT_EQ(d.text1(), text);
        EXPECT_EQ(d.pos(), before);
        EXPECT_TRUE(d.panel().Text1->hasFocus());
    }
    // With nothing selected the horizontal text changes no object: no step.
    Designer d;
    d.panel().Text1->setText(u"(1)"_qs);
    const int before = d.pos();
    d.w->cool_Click(ui::CmdHorizontalText);
    EXPECT_EQ(d.pos(), before);
    EXPECT_EQ(d.text1(), u"(1)"_qs);
    // With no object chosen, the horizontal command leaves Text1 as it was and moves the focus to
    // the first section.
    EXPECT_TRUE(d.w->picSection(0)->hasFocus());
}

TEST(TextCommands, FontSizeSteps)
{
    // Up adds 1 below 72 (71 to 72, 71.5 to 72.5) and leaves 72 alone; down subtracts 1 unless
    // that would go under 6 (7 to 6, but 6.5 stays). An empty box counts as 0, and "12pt" is read
    // as 12. Every case, even where the shown size stays, expects exactly one step.
    struct { QString size; int command; QString written; } cases[] = {
        {u"72"_qs, ui::CmdFontSizeUp, u"72"_qs},     {u"71"_qs, ui::CmdFontSizeUp, u"72"_qs},
        {u"71.5"_qs, ui::CmdFontSizeUp, u"72.5"_qs}, {u"10.5"_qs, ui::CmdFontSizeUp, u"11.5"_qs},
        {u""_qs, ui::CmdFontSizeUp, u"1"_qs},        {u"12pt"_qs, ui::CmdFontSizeUp, u"13"_qs},
        {u"7"_qs, ui::CmdFontSizeDown, u"6"_qs},     {u"6"_qs, ui::CmdFontSizeDown, u"6"_qs},
        {u"6.5"_qs, ui::CmdFontSizeDown, u"6.5"_qs}, {u"100"_qs, ui::CmdFontSizeDown, u"99"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        Designer d;
        doc::CardObject* o = d.chosen(doc::KindLabel, u"名片"_qs);
        d.panel().cboFontSize->setEditText(c.size);
        const int before = d.pos();
        d.w->cool_Click(c.command);
        EXPECT_EQ(d.panel().cboFontSize->currentText(), c.written);
        EXPECT_EQ(o->FontSize, c.written.toFloat());
        EXPECT_EQ(d.pos(), before + 1);
        EXPECT_FALSE(d.w->undo().DocSaved());
    }
}

TEST(TextCommands, FontStylesAndUnderline)
{
    using ui::CommandId;
    struct Style { bool bold, italic; };
    const std::pair<int, Style> styles[] = {
        {ui::CmdFontRegular, {false, false}}, {ui::CmdFontBold, {true, false}},
        {ui::CmdFontItalic, {false, true}},   {ui::CmdFontBoldItalic, {true, true}},
    };
    for (const auto& [command, style] : styles) {
        SCOPED_TRACE(command);
        {   // a chosen text
            Designer d;
            doc::CardObject* o = d.chosen(doc::KindLabel, u"名片"_qs);
            // Set to the opposite of the target style first, so each command has something to
            // change on the chosen text.
            doc::CardObject* changed = d.w->card().object(doc::ObjRef{o->Kind, o->Index}); // asked for as it changes
            changed->FontBold = !style.bold;
            changed->FontItalic = !style.italic;
            const int before = d.pos();
            d.w->cool_Click(command);
            EXPECT_EQ(o->FontBold, style.bold);
            EXPECT_EQ(o->FontItalic, style.italic);
            EXPECT_EQ(d.pos(), before + 1);
            EXPECT_FALSE(d.w->undo().DocSaved());
        }
        {   // a chosen colour block: nothing changes, no step
            Designer d;
            // A colour block chosen alone is left unstyled, although it takes the style when
            // chosen together with a text.
            doc::CardObject* o = d.chosen(doc::KindBoundImg, u""_qs);
            const int before = d.pos();
            d.w->cool_Click(command);
            EXPECT_FALSE(o->FontBold || o->FontItalic);
            EXPECT_EQ(d.pos(), before);
            EXPECT_TRUE(d.w->undo().DocSaved());
        }
        {   // a text and a colour block: both, one step (none for the regular
            // style, which they have already)
            Designer d;
            doc::CardObject* text = d.box(doc::KindLabel, 300, 300, 900, 450);
            doc::CardObject* block = d.box(doc::KindBoundImg, 1500, 300, 900, 450);
            doc::CardObject* shape = d.box(doc::KindShape, 300, 1500, 900, 450);
            d.selectMulti({text, block, shape});
            const int before = d.pos();
            d.w->cool_Click(command);
            for (const doc::CardObject* o : {text, block}) {
                EXPECT_EQ(o->FontBold, style.bold);
                EXPECT_EQ(o->FontItalic, style.italic);
            }
            // New boxes start neither bold nor italic, so the regular style changes nothing and
            // adds no step.
            EXPECT_EQ(d.pos(), before + (command == ui::CmdFontRegular ? 0 : 1));
        }
    }

    Designer d;
    doc::CardObject* a = d.box(doc::KindLabel, 300, 300, 900, 450);
    doc::CardObject* b = d.box(doc::KindField, 1500, 300, 900, 450);
    // Underline is toggled object by object rather than set to one value: a goes off while b comes
    // on, and a single Undo reverses both.
    a->FontUnderline = true;
    d.selectMulti({a, b});
    d.w->cool_Click(ui::CmdToggleUnderline);
    EXPECT_FALSE(a->FontUnderline);
    EXPECT_TRUE(b->FontUnderline);
    d.w->mnuUndo_Click();
    EXPECT_TRUE(a->FontUnderline);
    EXPECT_FALSE(b->FontUnderline);
}

// A text shift-clicked twice is listed twice in the selection, and every
// command still acts on it once.
TEST(TextCommands, ATextShiftClickedTwiceIsActedOnOnce)
{
    Designer d;
    doc::CardObject* a = d.box(doc::KindLabel, 300, 300, 900, 450);  // 20,20 .. 80,50 px
    doc::CardObject* b = d.box(doc::KindLabel, 1800, 300, 900, 450); // 120,20 .. 180,50 px
    // Near the boxes' top-left corners: a text fitted to its caption at the
    // press keeps that corner.
    d.click(QPoint(25, 25), Qt::ShiftModifier);
    d.click(QPoint(125, 25), Qt::ShiftModifier);
    d.click(QPoint(125, 25), Qt::ShiftModifier);
    ASSERT_EQ(d.w->editor().edit.SelUpper(), 2);
    ASSERT_TRUE(d.w->editor().edit.MultiSel());

    // If b were acted on for each of its entries, two toggles would cancel out and the arrow key
    // would move it twice. Both being underlined, and both moving by 28.35, shows each object is
    // handled once.
    d.w->cool_Click(ui::CmdToggleUnderline);
    EXPECT_TRUE(a->FontUnderline);
    EXPECT_TRUE(b->FontUnderline);
    QTest::keyClick(d.card(), Qt::Key_Right);
    EXPECT_FLOAT_EQ(a->Left, 328.35f);
    EXPECT_FLOAT_EQ(b->Left, 1828.35f);
    d.w->cool_Click(ui::CmdToggleUnderline);
    EXPECT_FALSE(a->FontUnderline);
    EXPECT_FALSE(b->FontUnderline);

    // Undo reverses only the second toggle, bringing back the underline that the first toggle set
    // on both.
    d.w->cool_Click(ui::CmdUndo);
    EXPECT_TRUE(a->FontUnderline);
    EXPECT_TRUE(b->FontUnderline);
}

TEST(TextCommands, TheDictionaryWritesItsEntryIntoTheChosenText)
{
    Designer d;
    doc::CardObject* o = d.chosen(doc::KindLabel, u"总经理"_qs);
    QString searched;
    // The handler runs on the next modal dialog. It reads the search that the dialog was opened
    // with (the first letters of zong jing li), checks that row 67 of the second list is
    // preselected, and double-clicks that row to pick its entry.
    testenv::modals().onNext([&](QDialog& dialog) {
        auto& w = dynamic_cast<yhdz&>(dialog);
        searched = w.Text1->text();
        EXPECT_EQ(w.List1[1]->currentRow(), 67);
        emit w.List1[1]->itemDoubleClicked(w.List1[1]->item(67));
    });
    const int before = d.pos();
    d.w->cool_Click(ui::CmdTitleDictionary);
    EXPECT_EQ(testenv::modals().shown, QStringList{u"yhdz"_qs});
    EXPECT_EQ(searched, u"zjl"_qs);
    EXPECT_EQ(o->Caption, u"General Manager"_qs);
    EXPECT_EQ(d.text1(), u"General Manager"_qs);
    EXPECT_EQ(d.pos(), before + 1);

    // Closed without a choice, nothing changes.
    d.w->cool_Click(ui::CmdTitleDictionary);
    EXPECT_EQ(o->Caption, u"General Manager"_qs);
    EXPECT_EQ(d.pos(), before + 1);
}

} // namespace
