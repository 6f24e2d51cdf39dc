// The card size dialog, driven offscreen on a card model.
#include "designer/dialog2.h"

#include "common/testenv.h"
#include "ui/coolbutton.h"
#include "ui/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

using designer::Dialog2;

namespace {

// A key typed into a widget, as the keyboard delivers it.
void typeKey(QWidget* w, int key, const QString& text = QString())
{
    // The press and the release both go straight to the widget through sendEvent, so each is
    // handled before this returns. The event text is what a line edit inserts, so the key code
    // only has to be plausible.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Each character is sent with its own text. Digits go as Key_0 plus their value, letters as Key_A
// and anything else as Key_Minus. In "1a2.-3 4", for example, the dot and the space both go as
// Key_Minus carrying their own text.
void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text)
        typeKey(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : (c.isLetter() ? Qt::Key_A : Qt::Key_Minus), QString(c));
}

// A single move with no button held, sent to the widget's centre. This is the only pointer event
// the hover colour check relies on.
void hover(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// A card with its history and its editor, through which the dialog edits it.
struct EditedCard {
    // The editor is built from card and undo, so those two must stay declared above it: members
    // are constructed in declaration order.
    doc::CardDocument card;
    doc::UndoHistory undo;
    canvas::CardEditor editor{card, undo};
    EditedCard() = default;
    // Sizes are given in tenths of a millimetre and stored as twips. For example, 900 x 540
    // becomes the designer's standard card. The default constructor leaves the card's own size.
    EditedCard(int wTenths, int hTenths)
    {
        card.CardWidth = cardsize::tenthMmToTwips(wTenths);
        card.CardHeight = cardsize::tenthMmToTwips(hTenths);
    }
};

// Returns the first checked of the three style options, or -1 when none is checked. The tests read
// 0 as standard, 1 as rounded and 2 as custom.
int checkedOption(const Dialog2& d)
{
    for (int i = 0; i < 3; ++i)
        if (d.Option1[i]->isChecked())
            return i;
    return -1;
}

// What the preview shows. When shown is false, the shape and the sizes are not compared.
struct PreviewSeen {
    bool shown;
    int shape;
    float w, h;
};

// isHidden is used rather than isVisible so that the answer holds for a dialog that was never
// shown. isVisible would be false whenever the parent is not on screen. Sizes come from
// ui::twWidth and ui::twHeight of Shape1.
PreviewSeen preview(const Dialog2& d)
{
    return {!d.Shape1->isHidden() && !d.Label1->isHidden(), d.Shape1->Shape, ui::twWidth(d.Shape1),
            ui::twHeight(d.Shape1)};
}

// OK pressed on a dialog opened on the card leaves the size as it was.
bool survivesOk(int wTenths, int hTenths)
{
    // The dialog is never shown; OK is pressed through cool_Click. The twips are compared with ==
    // on floats, so any drift at all counts as a change.
    EditedCard mCard(wTenths, hTenths);
    doc::CardDocument& m = mCard.card;
    const float w = m.CardWidth, h = m.CardHeight;
    Dialog2 d(mCard.editor);
    d.cool_Click(Dialog2::OkButton);
    return d.result() == QDialog::Accepted && m.CardWidth == w && m.CardHeight == h;
}

} // namespace

TEST(CardSizeDialog, ConversionKeepsEverySizeFromOneToNineHundredNinetyNineMm)
{
    // Each pair holds a size in tenths and what it read back as after a round trip through twips.
    std::vector<std::pair<int, int>> changed;
    for (int v = cardsize::MinTenthMm; v <= cardsize::MaxTenthMm; ++v) {
        const int back = cardsize::twipsToTenthMm(cardsize::tenthMmToTwips(v));
        if (back != v)
            changed.emplace_back(v, back);
    }
    // gtest streams the message only when the expectation fails, so changed.front() is reached
    // only when the list is not empty.
    EXPECT_TRUE(changed.empty()) << changed.size() << " sizes read back changed, the first " << changed.front().first
                                 << " as " << changed.front().second;
    // The standard card of the designer is exactly 900 x 540.
    EXPECT_EQ(cardsize::tenthMmToTwips(900), doc::StandardCardWidth);
    EXPECT_EQ(cardsize::tenthMmToTwips(540), doc::StandardCardHeight);
    // Sizes that lie between tenths read as the nearest tenth.
    EXPECT_EQ(cardsize::twipsToTenthMm(5103.0f + 2.0f), 900);
    EXPECT_EQ(cardsize::twipsToTenthMm(5103.0f - 2.0f), 900);
    EXPECT_EQ(cardsize::twipsToTenthMm(5103.0f + 3.0f), 901);
}

TEST(CardSizeDialog, OkOnTheOpenedSizeKeepsItThroughTheRealDialog)
{
    // The sizes whose twips, cut down to a whole tenth, would read one tenth
    // short (about half of them), plus the ends of the range and the presets.
    std::vector<int> sizes = {cardsize::MinTenthMm, cardsize::MaxTenthMm, 540, 850, 900, 1000};
    // Truncating instead of rounding would turn these sizes into v - 1. The loop stops adding once
    // the list holds 400 sizes.
    for (int v = cardsize::MinTenthMm; v <= cardsize::MaxTenthMm && sizes.size() < 400; ++v)
        if (int(double(cardsize::tenthMmToTwips(v)) / 5.67) != v)
            sizes.push_back(v);
    // Guards against the selection finding too few cases for the test to mean anything.
    ASSERT_GE(sizes.size(), 300u);
    std::vector<int> drifted;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Each width paired with a height from the other end of the list.
        const int h = sizes[sizes.size() - 1 - i];
        if (!survivesOk(sizes[i], h))
            drifted.push_back(sizes[i]);
    }
    // As above, drifted.front() is evaluated only on failure.
    EXPECT_TRUE(drifted.empty()) << drifted.size() << " sizes changed, the first " << drifted.front();
}

TEST(CardSizeDialog, OpeningPicksStyleOrientationAndPreview)
{
    struct Case {
        int w, h;
        int option;
        bool landscape;
        bool boxesEnabled;
        PreviewSeen preview;
        QString readout;
    };
    // The readout is in centimetres with two decimals and no leading zero, so 55 tenths reads
    // ".55CM". The standard preview is 615 x 345 with shape 0, the rounded one 525 x 345 with
    // shape 4, and the custom style hides it.
    const Case cases[] = {
        {900, 540, 0, true, false, {true, 0, 615, 345}, QStringLiteral("9.00CM X 5.40CM")},
        {540, 900, 0, false, false, {true, 0, 345, 615}, QStringLiteral("5.40CM X 9.00CM")},
        {850, 540, 1, true, false, {true, 4, 525, 345}, QStringLiteral("8.50CM X 5.40CM")},
        {540, 850, 1, false, false, {true, 4, 345, 525}, QStringLiteral("5.40CM X 8.50CM")},
        {1000, 600, 2, true, true, {false, 0, 615, 345}, QStringLiteral("10.00CM X 6.00CM")},
        {55, 1234, 2, false, true, {false, 0, 615, 345}, QStringLiteral(".55CM X 12.34CM")},
        // Two preset values that make no preset pair keep the opening state.
        {900, 900, 0, false, false, {true, 0, 615, 345}, QStringLiteral("9.00CM X 9.00CM")},
        {850, 900, 0, false, false, {true, 0, 615, 345}, QStringLiteral("8.50CM X 9.00CM")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EditedCard mCard(c.w, c.h);
        Dialog2 d(mCard.editor);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("名片规格"));
        EXPECT_EQ(d.Text3[0]->text(), QString::number(c.w));
        EXPECT_EQ(d.Text3[1]->text(), QString::number(c.h));
        EXPECT_EQ(checkedOption(d), c.option);
        EXPECT_EQ(d.IsLandscape, c.landscape);
        EXPECT_EQ(d.Text3[0]->isEnabled(), c.boxesEnabled);
        EXPECT_EQ(d.Text3[1]->isEnabled(), c.boxesEnabled);
        const PreviewSeen p = preview(d);
        EXPECT_EQ(p.shown, c.preview.shown);
        if (c.preview.shown) {
            EXPECT_EQ(p.shape, c.preview.shape);
            EXPECT_EQ(p.w, c.preview.w);
            EXPECT_EQ(p.h, c.preview.h);
        }
        EXPECT_EQ(d.Label4[1]->text(), c.readout);
    }
}

TEST(CardSizeDialog, SwapTurnsTheSizeAndStyleOptionsKeepTheOpeningOrientation)
{
    EditedCard mCard(900, 540);
    doc::CardDocument& m = mCard.card;
    Dialog2 d(mCard.editor);
    // The swap exchanges the boxes and turns the preview to 345 x 615, but IsLandscape keeps the
    // orientation the dialog opened with.
    d.Image1_Click();
    EXPECT_EQ(d.Text3[0]->text(), QStringLiteral("540"));
    EXPECT_EQ(d.Text3[1]->text(), QStringLiteral("900"));
    EXPECT_EQ(checkedOption(d), 0);
    EXPECT_EQ(ui::twWidth(d.Shape1), 345);
    EXPECT_EQ(ui::twHeight(d.Shape1), 615);
    EXPECT_TRUE(d.IsLandscape);

    // The rounded card, chosen by the user, fills in the orientation of the opening.
    d.Option1[1]->click();
    EXPECT_TRUE(d.Option1[1]->isChecked());
    EXPECT_EQ(d.Text3[0]->text(), QStringLiteral("850"));
    EXPECT_EQ(d.Text3[1]->text(), QStringLiteral("540"));
    EXPECT_EQ(preview(d).shape, 4);
    EXPECT_EQ(ui::twWidth(d.Shape1), 525);
    EXPECT_FALSE(d.Text3[0]->isEnabled());

    // A second swap turns 850 x 540 into 540 x 850, and OK writes that size.
    d.Image1_Click();
    d.cool_Click(Dialog2::OkButton);
    EXPECT_EQ(m.CardWidth, cardsize::tenthMmToTwips(540));
    EXPECT_EQ(m.CardHeight, cardsize::tenthMmToTwips(850));

    // A custom size stays custom when turned.
    EditedCard cCard(1000, 600);
    doc::CardDocument& c = cCard.card;
    Dialog2 dc(cCard.editor);
    // Swapping a custom card keeps option 2 checked, keeps the preview hidden and updates the
    // readout.
    dc.Image1_Click();
    EXPECT_EQ(dc.Text3[0]->text(), QStringLiteral("600"));
    EXPECT_EQ(dc.Text3[1]->text(), QStringLiteral("1000"));
    EXPECT_EQ(checkedOption(dc), 2);
    EXPECT_FALSE(preview(dc).shown);
    EXPECT_EQ(dc.Label4[1]->text(), QStringLiteral("6.00CM X 10.00CM"));
    dc.cool_Click(Dialog2::OkButton);
    EXPECT_EQ(c.CardWidth, cardsize::tenthMmToTwips(600));
    EXPECT_EQ(c.CardHeight, cardsize::tenthMmToTwips(1000));
}

TEST(CardSizeDialog, StandardAndRoundedFromACustomCard)
{
    // A portrait custom card: the presets fill in portrait sizes.
    EditedCard mCard(600, 1000);
    doc::CardDocument& m = mCard.card;
    // The card opened in portrait, so each preset fills in its portrait pair: standard gives 540 x
    // 900 and rounded gives 540 x 850.
    Dialog2 d(mCard.editor);
    ASSERT_EQ(checkedOption(d), 2);
    d.Option1[0]->click();
    EXPECT_EQ(d.Text3[0]->text(), QStringLiteral("540"));
    EXPECT_EQ(d.Text3[1]->text(), QStringLiteral("900"));
    EXPECT_TRUE(preview(d).shown);
    EXPECT_FALSE(d.Text3[1]->isEnabled());
    d.Option1[1]->click();
    EXPECT_EQ(d.Text3[1]->text(), QStringLiteral("850"));
    d.Option1[2]->click();
    EXPECT_TRUE(d.Text3[0]->isEnabled());
    EXPECT_FALSE(preview(d).shown);
    EXPECT_EQ(d.Text3[1]->text(), QStringLiteral("850")); // custom keeps what the boxes hold
    d.cool_Click(Dialog2::OkButton);
    EXPECT_EQ(m.CardWidth, cardsize::tenthMmToTwips(540));
    EXPECT_EQ(m.CardHeight, cardsize::tenthMmToTwips(850));
}

TEST(CardSizeDialog, OkAppliesTheSizeAndCancelChangesNothing)
{
    EditedCard mCard(1000, 600);
    doc::CardDocument& m = mCard.card;
    // A picture and a back colour are set so the test can show that OK drops the picture and keeps
    // the colour.
    m.CardPicture = QImage(10, 10, QImage::Format_RGB32);
    m.CardBackColor = 0x00123456;
    Dialog2 d(mCard.editor);
    int applied = 0;
    // Counts cardSizeApplied emissions; one OK gives exactly one.
    QObject::connect(&d, &Dialog2::cardSizeApplied, [&] { ++applied; });
    d.Option1[0]->click();
    d.cool[Dialog2::OkButton]->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(applied, 1);
    // 900 x 5.67 = 5103 and 540 x 5.67 = 3061.8, the standard size in twips.
    EXPECT_EQ(m.CardWidth, 5103.0f);
    EXPECT_EQ(m.CardHeight, 3061.8f);
    EXPECT_TRUE(m.CardPicture.isNull());
    EXPECT_EQ(m.CardBackColor, 0x00123456u); // the colour stays
    // The size change went through the editor's history, so the document is no longer marked
    // saved.
    EXPECT_FALSE(mCard.undo.DocSaved());

    EditedCard kCard(1000, 600);
    doc::CardDocument& k = kCard.card;
    k.CardPicture = QImage(10, 10, QImage::Format_RGB32);
    Dialog2 dk(kCard.editor);
    dk.Option1[0]->click();
    // Cancel keeps the opening width and the picture, and leaves the history saved.
    dk.cool[Dialog2::CancelButton]->click();
    EXPECT_EQ(dk.result(), QDialog::Rejected);
    EXPECT_EQ(k.CardWidth, cardsize::tenthMmToTwips(1000));
    EXPECT_FALSE(k.CardPicture.isNull());
    EXPECT_TRUE(kCard.undo.DocSaved());
}

TEST(CardSizeDialog, ZeroTinyAndAbsurdSizesAreRefused)
{
    struct Case {
        QString w, h;
    };
    // A zero width, an empty width, a height of 9 and an empty height.
    const Case cases[] = {{QStringLiteral("0"), QStringLiteral("540")},
                          {QString(), QStringLiteral("540")},
                          {QStringLiteral("900"), QStringLiteral("9")},
                          {QStringLiteral("900"), QStringLiteral("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w.toStdString() << " x " << c.h.toStdString());
        // Clearing the environment each round leaves exactly one prompt to find.
        testenv::reset();
        EditedCard mCard(1000, 600);
        doc::CardDocument& m = mCard.card;
        Dialog2 d(mCard.editor);
        // The dialog is shown so that the test can check it is still visible after the refusal.
        d.show();
        d.Text3[0]->setText(c.w);
        d.Text3[1]->setText(c.h);
        d.cool_Click(Dialog2::OkButton);
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("名片大小无效")));
        EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
        EXPECT_TRUE(d.isVisible()); // the dialog stays open for a correction
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(m.CardWidth, cardsize::tenthMmToTwips(1000));
        EXPECT_EQ(m.CardHeight, cardsize::tenthMmToTwips(600));
        EXPECT_TRUE(mCard.undo.DocSaved());
    }

    // A card far larger than the boxes can take (from elsewhere) opens as it
    // is and is not written back unless the user corrects it.
    testenv::reset();
    // A default card whose width alone is set to 12000 tenths.
    EditedCard bigCard;
    doc::CardDocument& big = bigCard.card;
    big.CardWidth = cardsize::tenthMmToTwips(12000);
    Dialog2 d(bigCard.editor);
    EXPECT_EQ(d.Text3[0]->text(), QStringLiteral("12000"));
    d.cool_Click(Dialog2::OkButton);
    // No reset happened here, so this one prompt is the refusal of 12000. The width in twips is
    // left untouched.
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(big.CardWidth, cardsize::tenthMmToTwips(12000));
    d.Text3[0]->setText(QStringLiteral("1200"));
    d.cool_Click(Dialog2::OkButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(big.CardWidth, cardsize::tenthMmToTwips(1200));
}

TEST(CardSizeDialog, BoxesTakeDigitsOnlyAndEnterConfirms)
{
    EditedCard mCard(1000, 600);
    doc::CardDocument& m = mCard.card;
    Dialog2 d(mCard.editor);
    // Showing, activating and processing events lets focus and keyboard events reach the box.
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    QLineEdit* w = d.Text3[0];
    w->setFocus();
    w->selectAll();
    // The text is typed over the selection; only the digits 1, 2, 3 and 4 remain.
    typeText(w, QStringLiteral("1a2.-3 4"));
    EXPECT_EQ(w->text(), QStringLiteral("1234"));
    typeKey(w, Qt::Key_5, QStringLiteral("5")); // a fifth digit does not fit
    EXPECT_EQ(w->text(), QStringLiteral("1234"));
    typeKey(w, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(w->text(), QStringLiteral("123"));
    // Pasted text keeps its digits, as many as fit.
    w->insert(QStringLiteral("-5"));
    EXPECT_EQ(w->text(), QStringLiteral("1235"));
    w->insert(QStringLiteral("4b"));
    EXPECT_EQ(w->text(), QStringLiteral("1235"));
    typeKey(w, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(w->text(), QStringLiteral("123"));
    // Select all, paste and undo work as in any text box.
    QGuiApplication::clipboard()->setText(QStringLiteral("a12"));
    // Select all and paste "a12" leaves "12"; undo then restores "123".
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->text(), QStringLiteral("12"));
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->text(), QStringLiteral("123"));
    // 123 tenths read "1.23CM", and the untouched height of 600 reads "6.00CM".
    EXPECT_EQ(d.Label4[1]->text(), QStringLiteral("1.23CM X 6.00CM"));

    // The box turns light orange under the pointer and white when left.
    hover(w);
    // The colour is read from the Base role of the box's palette.
    EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 224, 192));
    d.Text3[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->palette().color(QPalette::Base), QColor(Qt::white));

    // Return in the second box accepts the dialog and hides it. The first box's 123 is what gets
    // written as the width.
    typeKey(d.Text3[1], Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(m.CardWidth, cardsize::tenthMmToTwips(123));
    EXPECT_EQ(m.CardHeight, cardsize::tenthMmToTwips(600));
}

// Digits from a Chinese input method in full-width mode are digits.
TEST(CardSizeDialog, FullWidthDigitsAreTakenAsDigits)
{
    EditedCard mCard(1000, 600);
    doc::CardDocument& m = mCard.card;
    Dialog2 d(mCard.editor);
    d.show();
    QApplication::processEvents();
    for (QLineEdit* box : {d.Text3[0], d.Text3[1]}) {
        box->setFocus();
        box->selectAll();
        // The input method commits full-width digits, and the box keeps them as ASCII "805".
        testenv::typeAsInputMethod(box, QStringLiteral("８０５"));
        EXPECT_EQ(box->text(), QStringLiteral("805"));
    }
    d.cool_Click(Dialog2::OkButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(m.CardWidth, cardsize::tenthMmToTwips(805));
    EXPECT_EQ(m.CardHeight, cardsize::tenthMmToTwips(805));
}

TEST(CardSizeDialog, EnterInADisabledBoxDoesNothing)
{
    EditedCard mCard(900, 540);
    doc::CardDocument& m = mCard.card;
    m.CardPicture = QImage(4, 4, QImage::Format_RGB32);
    Dialog2 d(mCard.editor);
    d.show();
    // A standard card opens with its boxes disabled. Return there leaves the dialog open, the
    // picture in place and the history saved.
    typeKey(d.Text3[0], Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(m.CardPicture.isNull());
    EXPECT_TRUE(mCard.undo.DocSaved());
}
