// The text panel: fonts, sizes, styles, colours and the text commands.
#include "format/panels.h"

#include "format/formatedits.h"
#include "format/panelparts.h"
#include "format/textcommands.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/scriptconv.h"
#include "ui/commandid.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using ui::setTwGeometry;

namespace format {

TextPanel::TextPanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(0, 3285, parent, owner)
{
    heading(2, 240, "内容");
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("标签内容"));
    setTwGeometry(Text1, 150, 510, 3015, 315);
    QObject::connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    Text1->installEventFilter(this);
    button(ui::CmdToTraditional, 270, 960, 405, 375, "繁 ", "转换为繁体");
    button(ui::CmdToSimplified, 1065, 960, 405, 375, "简 ", "转换为简体");
    button(ui::CmdToPinyin, 1845, 960, 405, 375, "拼 ", "转为对应拼音");
    button(ui::CmdTitleDictionary, 2640, 960, 405, 375, "检 ", "检索对应英文或者中文");

    heading(3, 1440, "字体");
    combo1_1 = new QComboBox(this);
    combo1_1->setObjectName(QStringLiteral("combo1_1"));
    combo1_1->setEditable(true);
    combo1_1->setInsertPolicy(QComboBox::NoInsert);
    combo1_1->setToolTip(QStringLiteral("设置字体"));
    setTwGeometry(combo1_1, 150, 1800, 2865, 300);
    // A name chosen from the list applies at once; a typed one that names a
    // font of the list when the typing ends.
    QObject::connect(combo1_1, &QComboBox::activated, this, [this](int index) { combo1_Click(index); });
    QObject::connect(combo1_1->lineEdit(), &QLineEdit::editingFinished, this, [this] { combo1_Typed(); });
    watchTyping(combo1_1);

    heading(4, 2280, "字号");
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int s = FirstListedSize; s <= LastListedSize; ++s)
        cboFontSize->addItem(QString::number(s));
    cboFontSize->setCurrentIndex(-1);
    cboFontSize->setEditText(QStringLiteral("10"));
    setTwGeometry(cboFontSize, 150, 2670, 1575, 330);
    QObject::connect(cboFontSize, &QComboBox::activated, this, [this] { cboFontSize_Click(); });
    QObject::connect(cboFontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] { sizeByEnter_ = true; });
    QObject::connect(cboFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { cboFontSize_Typed(); });
    // A size typed is the number typed: the box completes nothing, so that
    // 5 stays 5 (the list would make it 50) whichever event takes it.
    cboFontSize->setCompleter(nullptr);
    watchTyping(cboFontSize);
    button(ui::CmdFontSizeUp, 2160, 2640, 405, 375, "", "增大字号");
    button(ui::CmdFontSizeDown, 2670, 2640, 405, 375, "", "减小字号");

    heading(7, 3210, "特征");
    Check2 = new QCheckBox(QStringLiteral("自动大小"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(AutoSizeAtStart);
    Check2->setToolTip(QStringLiteral("设置标签是否自动大小"));
    setTwGeometry(Check2, 270, 3540, 1065, 315);
    QObject::connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    // The box shows the editor's preference and is the only way to set it.
    editor().AutoSizeTicked = Check2->isChecked();
    QObject::connect(Check2, &QCheckBox::toggled, this, [this](bool on) { editor().AutoSizeTicked = on; });
    Check3 = new QCheckBox(QStringLiteral("背景透明"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setChecked(true);
    Check3->setToolTip(QStringLiteral("设置标签透明或者不透明"));
    setTwGeometry(Check3, 1950, 3540, 1035, 285);
    QObject::connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });

    heading(1, 3990, "颜色");
    Option2_0 = option("Option2_0", 150, 4305, 675, 285, "文本", "设置标签文本前景颜色", true, true);
    ForeSwatch = swatch(SwatchTextColor, 1200, 4320, Black, "设置标签文本前景颜色", true);
    pickerButton(2, 870, 4470);
    Option2_1 = option("Option2_1", 150, 4635, 675, 285, "底色", "设置标签文本背景颜色", false, false);
    BackSwatch = swatch(SwatchTextBack, 1200, 4650, White, "设置标签文本背景颜色", false);
    marker(2, 840, 4680, Black);
    palette(0, 750, 5070, "选色板");
    moreButton(3, 2670, 5640);
    strip(0, 750, 6570, 1875, "颜色指示器");

    heading(5, 6870, "字形");
    // The style buttons show their own style. The underline button's
    // caption is wider than what is left of the row: it has a row of its
    // own, and the layout section below moves down by that row.
    struct Style { int index; float left, top, width; const char* caption; const char* tip; bool bold, italic, underline; };
    const Style styles[] = {
        {ui::CmdFontRegular, 90, 7260, 555, "常规  ", "设置标签字形为常规", false, false, false},
        {ui::CmdFontBold, 705, 7260, 555, "粗体  ", "设置标签字形为粗体", true, false, false},
        {ui::CmdFontItalic, 1320, 7260, 555, "斜体  ", "设置标签字形为斜体", false, true, false},
        {ui::CmdFontBoldItalic, 1935, 7260, 555, "粗斜  ", "设置标签字形为粗斜体", true, true, false},
        {ui::CmdToggleUnderline, 90, 7725, 1515, "下划线  膨胀", "设置／取消下划线", false, false, true},
    };
    for (const Style& s : styles) {
        ui::CoolButton* b = button(s.index, s.left, s.top, s.width, 405, s.caption, s.tip);
        if (s.bold || s.italic || s.underline)
            b->setFont(platform::cardFont(QStringLiteral("宋体"), 9, s.bold, s.italic, s.underline));
    }
    constexpr float Row = 465; // the underline button's row
    heading(6, 7830 + Row, "排版方式");
    button(ui::CmdVerticalText, 150, 8220 + Row, 1245, 405, "竖排文本    ", "竖排当前标签文本");
    button(ui::CmdHorizontalText, 1920, 8220 + Row, 1245, 405, "横排文本    ", "横排当前标签文本");

    exclusive(this, {Option2_0, Option2_1});
    owner.Option2.set(0, Option2_0);
    owner.Option2.set(1, Option2_1);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Check2, Option2_0, Option2_1})
        owner.showTipsOf(w);
}

void TextPanel::LoadFonts()
{
    fontsWanted_ = true;
    if (isVisible())
        fillFonts();
}

void TextPanel::setVisible(bool visible)
{
    if (visible)
        fillFonts();
    PropertyPanel::setVisible(visible);
}

void TextPanel::fillFonts()
{
    if (!fontsWanted_ || fontsFilled_)
        return;
    fontsFilled_ = true;
    const QSignalBlocker block(combo1_1);
    // Each entry shows the name a card stores and carries the family it stands for.
    for (const platform::FontListEntry& f : platform::fontListEntries())
        combo1_1->addItem(f.name, f.family);
    combo1_1->setCurrentIndex(-1);
}

void TextPanel::GetTextFormat()
{
    canvas::CardEditor& e = editor();
    if (!e.edit.SingleSel())
        return;
    const doc::CardObject* o = e.current();
    if (!o || o->Type != doc::ControlType::Label)
        return;
    fillFonts();
    // Showing the object is no edit of it, and what the boxes held typed
    // gives way to what they show now.
    e.dropTyped(cboFontSize);
    e.dropTyped(combo1_1);
    loading_ = true;
    cboFontSize->setEditText(QString::number(double(o->FontSize)));
    combo1_1->setEditText(o->FontName);
    if (o->Kind == doc::KindField || o->Kind == doc::KindLabel) {
        Text1->setText(o->Caption);
        ForeSwatch->setBackColor(o->ForeColor);
    }
    loading_ = false;
    typing_.reset();
}

void TextPanel::Text1_Change()
{
    const canvas::EventScope event(editor());
    if (loading_)
        return;
    canvas::CardEditor& e = editor();
    const bool goesOn = typing_ && e.edit.SingleSel() && e.edit.CurrentCtl == typing_->obj &&
                        e.undo.StepSerial() == typing_->step;
    if (SetCaption(e, Text1->text(), e.AutoSizeTicked, !goesOn))
        typing_ = Typing{e.edit.CurrentCtl, e.undo.StepSerial()};
    else
        typing_.reset();
}

namespace {

// The Undo and Redo keys of an edit box.
bool isHistoryKey(const QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

// A key or a wheel turn with which a combo box steps through its list.
bool stepsList(const QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

// Which way a step of stepsList goes, as the combo box takes it: -1 to the
// entry before (Up, Page Up, the wheel turned away from the user), +1 to
// the entry after, 0 for a wheel turned sideways, which steps nothing.
int stepDirection(const QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<const QWheelEvent*>(event)->angleDelta().y();
        return delta > 0 ? -1 : delta < 0 ? 1 : 0;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Up || key == Qt::Key_PageUp ? -1 : 1;
}

} // namespace

void TextPanel::watchTyping(QComboBox* box)
{
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] { holdTyped(box); });
    // The completion a keystroke brings (楷体 shows 楷体_GB2312) is written
    // after the keystroke's own text, and is part of what was typed: Enter
    // takes it, and so does every other event.
    QObject::connect(box->lineEdit(), &QLineEdit::textChanged, this, [this, box] {
        if (editor().holdsTyped(box))
            holdTyped(box);
    });
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
}

void TextPanel::holdTyped(QComboBox* box)
{
    // The text the box shows now, the completion it offers included.
    const QString text = box->lineEdit()->text();
    if (box == cboFontSize)
        editor().holdTyped(box, [this, text] { SetFontSize(editor(), text); });
    else
        editor().holdTyped(box, [this, text] { applyTypedFace(text); });
}

bool TextPanel::listFromShown(QComboBox* box, int direction)
{
    QString shown;
    {
        // A value typed and not applied yet applies first, as a step of its own.
        const canvas::EventScope event(editor());
        shown = box->currentText();
        const int index = box->findText(shown, Qt::MatchFixedString);
        if (index >= 0 || box != cboFontSize || shown.trimmed().isEmpty()) {
            if (index >= 0 && index != box->currentIndex()) {
                const QSignalBlocker quiet(box);
                box->setCurrentIndex(index);
                box->setEditText(shown);
            }
            return false;
        }
    }
    if (direction == 0)
        return true;
    // A size between or beyond the list's entries steps to the nearest entry
    // in the step's direction, as if the box stood between them: 10.5 goes
    // up to 10 and down to 11, 5 down to 6, 80 up to 72. Past the end of
    // the list in that direction (5 up, 80 down) it stays.
    const double size = std::clamp(platform::leadingNumber(shown), 0.0, LastListedSize + 1.0);
    const int entry = direction < 0 ? std::min(int(std::ceil(size)) - 1, LastListedSize)
                                    : std::max(int(std::floor(size)) + 1, FirstListedSize);
    if (entry >= FirstListedSize && entry <= LastListedSize) {
        {
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(entry - FirstListedSize);
        }
        cboFontSize_Click();
    }
    return true;
}

bool TextPanel::eventFilter(QObject* watched, QEvent* event)
{
    for (QComboBox* box : {cboFontSize, combo1_1}) {
        if (watched != box && watched != box->lineEdit())
            continue;
        // Leaving the box, the combo box picks the entry its text names as
        // if chosen from the list: that is the typed value, which the event
        // applies to the objects it was typed for, not a choice of its own.
        if (event->type() == QEvent::FocusOut && !leaving_) {
            leaving_ = box;
            QCoreApplication::sendEvent(watched, event);
            leaving_ = nullptr;
            return true;
        }
        // The boxes keep no history of their own: their Undo and Redo keys
        // are left to the window's shortcuts, Ctrl+Z and Ctrl+Y of the card.
        if (isHistoryKey(event)) {
            event->ignore();
            return true;
        }
        // The wheel and the arrow keys step through the list from the value
        // the box shows, the one typed applied first.
        if (watched == box && stepsList(event) && listFromShown(box, stepDirection(event))) {
            event->accept();
            return true;
        }
        return PropertyPanel::eventFilter(watched, event);
    }
    if (watched != Text1)
        return PropertyPanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: typing_.reset(); break;
    default: break;
    }
    if (isHistoryKey(event)) {
        event->ignore();
        return true;
    }
    return PropertyPanel::eventFilter(watched, event);
}

void TextPanel::combo1_Click(int index)
{
    if (leaving_ == combo1_1)
        return;
    // The entry chosen takes the place of what was typed.
    editor().dropTyped(combo1_1);
    const canvas::EventScope event(editor());
    // The entry chosen, whatever the edit line completed to.
    SetFontName(editor(), index >= 0 ? combo1_1->itemText(index) : combo1_1->currentText());
    focusCard();
}

void TextPanel::combo1_Typed()
{
    // The event applies what the box holds typed.
    const canvas::EventScope event(editor());
}

void TextPanel::applyTypedFace(const QString& name)
{
    // A name that is no font of the list changes nothing, as on Enter.
    if (const int index = combo1_1->findText(name, Qt::MatchFixedString); index >= 0)
        SetFontName(editor(), combo1_1->itemText(index));
}

void TextPanel::cboFontSize_Click()
{
    if (leaving_ == cboFontSize)
        return;
    editor().dropTyped(cboFontSize);
    const canvas::EventScope event(editor());
    SetFontSize(editor(), cboFontSize->currentText());
}

void TextPanel::cboFontSize_Typed()
{
    // The event applies what the box holds typed; a typed size that is one
    // of the list's was applied as a pick already.
    const canvas::EventScope event(editor());
    if (std::exchange(sizeByEnter_, false))
        focusCard();
}

void TextPanel::showText1(const QString& text)
{
    loading_ = true;
    Text1->setText(text);
    loading_ = false;
    typing_.reset();
}

void TextPanel::PutCaption(const QString& text)
{
    if (Text1->text() == text) {
        typing_.reset();
        return;
    }
    canvas::CardEditor& e = editor();
    SetCaption(e, text, e.AutoSizeTicked, true);
    showText1(text);
}

bool TextPanel::RunCommand(int command)
{
    switch (command) {
    case ui::CmdToTraditional: ConvertScript(true); break;
    case ui::CmdToSimplified: ConvertScript(false); break;
    case ui::CmdToPinyin: ToPinyin(); break;
    case ui::CmdFontSizeUp: StepFontSize(1); break;
    case ui::CmdFontSizeDown: StepFontSize(-1); break;
    case ui::CmdVerticalText: return VerticalText();
    case ui::CmdHorizontalText: HorizontalText(); break;
    case ui::CmdFontRegular:
    case ui::CmdFontBold:
    case ui::CmdFontItalic:
    case ui::CmdFontBoldItalic:
    case ui::CmdToggleUnderline: SetFontStyle(editor(), command); break;
    default: break;
    }
    return true;
}

void TextPanel::ConvertScript(bool traditional)
{
    QString (*convert)(const QString&) = traditional ? platform::ToTraditional : platform::ToSimplified;
    if (ConvertCaptions(editor(), convert))
        showText1(convert(Text1->text()));
}

void TextPanel::ToPinyin()
{
    // The blanks at both ends go, the last syllable's included.
    QString text = platform::PinyinOf(Text1->text());
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    PutCaption(text.mid(first, last - first));
}

void TextPanel::StepFontSize(int direction)
{
    // The written size applies as a size picked from the list would.
    const QString size = SteppedFontSize(cboFontSize->currentText(), direction);
    cboFontSize->setEditText(size);
    SetFontSize(editor(), size);
}

bool TextPanel::VerticalText()
{
    const QString s = Text1->text();
    if (s.isEmpty() || s.contains(QStringLiteral("\r\n")))
        return false;
    // One character a line, the brackets and dashes in their vertical forms;
    // the box takes the whole text at once, so the object changes once.
    QString vertical;
    for (qsizetype i = 0; i < s.size(); ++i)
        vertical += s.at(i) + (i + 1 < s.size() ? QStringLiteral("\r\n") : QString());
    for (const VerticalForm& f : VerticalForms())
        vertical.replace(f.horizontal, f.vertical);
    PutCaption(vertical);
    return true;
}

void TextPanel::HorizontalText()
{
    QString horizontal = Text1->text();
    horizontal.remove(QStringLiteral("\r\n"));
    for (const VerticalForm& f : VerticalForms())
        horizontal.replace(f.vertical, f.horizontal);
    PutCaption(horizontal);
}

void TextPanel::Check2_Click()
{
    const canvas::EventScope event(editor());
    SetAutoSize(editor(), Check2->isChecked());
    focusCard();
}

void TextPanel::Check3_Click()
{
    const canvas::EventScope event(editor());
    const bool transparent = Check3->isChecked();
    if (SetTextBackTransparent(editor(), transparent, BackSwatch->BackColor())) {
        Option2_1->setEnabled(!transparent);
        BackSwatch->setEnabled(!transparent);
    }
    focusCard();
}

} // namespace format
