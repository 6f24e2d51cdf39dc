/*
 * Shows a two-column dictionary of job titles and card words, Chinese on the left and English on
 * the right, and passes the entry the user double-clicks to a callback. Both lists are filled from
 * TitleTable in one pass, so row i is the same entry on both sides. Selections and scrolling on
 * either list are copied to the other, and the English of the selected row appears in the box
 * above the English list. The search box selects the first row whose Chinese starts with the typed
 * text or, in pinyin mode, whose leading characters have the typed initials. The constructor
 * builds and wires the controls and then calls Form_Load, whose text change on the search box runs
 * the first search.
 */
#include "tools/yhdz.h"

#include "platform/modal.h"
#include "platform/units.h"
#include "tools/pyinitials.h"
#include "tools/tooldialog.h"
#include "ui/dialogparts.h"
#include "ui/twips.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace tools {

// The table is a function-local static, built on the first call, so the returned reference stays
// valid and every caller sees the same order.
const std::array<TitleRow, 216>& TitleTable()
{
    // Each entry reads as the dictionary has always shown it; five English
    // entries end with a blank (rows 18, 51, 121, 175 and 210).
    static const std::array<TitleRow, 216> rows{{
        {u"会计", u"Accountant"},
        {u"会计助理", u"Accounting Assistant"},
        {u"记帐员", u"Accounting Clerk"},
        {u"会计部经理", u"Accounting Manager"},
        {u"会计部职员", u"Accounting Stall"},
        {u"会计主管", u"Accounting Supervisor"},
        {u"行政经理", u"Administration Manager"},
        {u"行政人员", u"Administration Staff"},
        {u"行政助理", u"Administrative Assistant"},
        {u"行政办事员", u"Administrative Clerk"},
        {u"行政经理", u"Administrative Dep.Manager"},
        {u"广告工作人员", u"Advertising Staff"},
        {u"航空公司定座员", u"Airlines Sales Representative"},
        {u"航空公司职员", u"Airlines Staff"},
        {u"应用工程师", u"Application Engineer"},
        {u"副经理", u"Assistant Manager"},
        {u"大堂副理", u"Asst Manager"},
        {u"更夫", u"Bellman"},
        {u"董事长", u"Board Chairman "},
        {u"证券分析员", u"Bond Analyst"},
        {u"证券交易员", u"Bond Trader"},
        {u"业务主任", u"Business Controller"},
        {u"业务经理", u"Business Manager"},
        {u"采购员", u"Buyer"},
        {u"炊事员", u"Canteen Worker"},
        {u"出纳", u"Cashier"},
        {u"出纳员", u"Cashier"},
        {u"化学工程师", u"Chemical Engineer"},
        {u"工程部经理", u"Chief Engineer"},
        {u"保安部经理", u"Chief Security Officer"},
        {u"土木工程师", u"Civil Engineer"},
        {u"文员", u"Clerk"},
        {u"文书打字兼秘书", u"Clerk Typist & Secretary"},
        {u"职员/接待员", u"Clerk/Receptionist"},
        {u"综合管理部", u"Colligation and Management Dep"},
        {u"综合管理部总务", u"Colligation and Management Dep.General Affair"},
        {u"综合管理部部长", u"Colligation and Management Dep.Minister"},
        {u"计算机资料输入员", u"Computer Data Input Operator"},
        {u"计算机工程师", u"Computer Engineer"},
        {u"计算机处理操作员", u"Computer Processing Operator"},
        {u"计算机系统部经理", u"Computer System Manager"},
        {u"广告文字撰稿人", u"Copywriter"},
        {u"送货员", u"Deliveryman"},
        {u"副总经理", u"Deputy General Manager"},
        {u"研发工程师", u"Develop Engineer"},
        {u"办公室主任", u"Director of Executive Office"},
        {u"调度员", u"Dispatcher"},
        {u"司机", u"Driver"},
        {u"经济助究助理", u"Economic Research Assistant"},
        {u"电气工程师", u"Electrical Engineer"},
        {u"电工", u"Electrician"},
        {u"工艺员", u"Engineer "},
        {u"工程技术员", u"Engineering Technician"},
        {u"英语教师", u"English Instructor/Teacher"},
        {u"外销部经理", u"Export Sales Manager"},
        {u"外销部职员", u"Export Sales Staff"},
        {u"外汇部职员", u"F.X. (Foreign Exchange)Clerk"},
        {u"外汇部核算员", u"F.X. Settlement Clerk"},
        {u"工程主管", u"Facilities Supervisor"},
        {u"财务部部长", u"Finance Dep.Minister"},
        {u"财务经理", u"Finance Dept.Manager"},
        {u"财务部经理", u"Financial Controller"},
        {u"财务主任", u"Financial Controller"},
        {u"财务报告人", u"Financial Reporter"},
        {u"餐饮部经理", u"Food and Bererage Manager"},
        {u"财务经理", u"Fund Manager"},
        {u"审计长", u"General Auditor"},
        {u"总经理", u"General Manager"},
        {u"总经理助理", u"General Manager Assistant"},
        {u"总经理", u"General Manager/ President"},
        {u"总经理助理", u"General Manager's Assistant"},
        {u"总经理秘书", u"General Manager's Secretary"},
        {u"车间班长", u"Group Leader"},
        {u"(计算机)硬件工程师", u"Hardware Engineer"},
        {u"检验员", u"hecker"},
        {u"客房部经理", u"Housekeeper"},
        {u"人事经理助理", u"HR Assistant"},
        {u"人力资源部经理", u"Human Resources Manager"},
        {u"进口联络员", u"Import Liaison Staf"},
        {u"进口部经理", u"Import Manager"},
        {u"保险公司理赔员", u"Insurance Actuary"},
        {u"国际销售员", u"International Sales Staff"},
        {u"口语翻译", u"Interpreter"},
        {u"IT工程师", u"IT Engineer"},
        {u"工会主席", u"Labour Union chairman"},
        {u"法律顾问", u"Legal Adviser"},
        {u"生产线主管", u"Line Supervisor"},
        {u"物资经理", u"Logistic & Purchasing Dept.Manager"},
        {u"机械师", u"Machinist"},
        {u"维修工程师", u"Maintenance Engineer"},
        {u"管理顾问", u"Management Consultant"},
        {u"经理", u"Manager"},
        {u"公关部经理", u"Manager for Public Relations"},
        {u"市场营销部经理", u"Manager of Marketing Department"},
        {u"制造工程师", u"Manufacturing Engineer"},
        {u"生产员工", u"Manufacturing Worker"},
        {u"市场分析员", u"Market Analyst"},
        {u"市场部项目总理", u"Market Dep.Item Manager"},
        {u"市场部部长", u"Market Dep.Minister"},
        {u"市场部部长助理", u"Market Dep.Minister's assistant"},
        {u"市场开发部经理", u"Market Development Manager"},
        {u"销售助理", u"Marketing Assistant"},
        {u"市场部经理", u"Marketing Dept.Manager"},
        {u"销售主管", u"Marketing Executive"},
        {u"市场销售部经理", u"Marketing Manager"},
        {u"销售代表", u"Marketing Representative"},
        {u"市场调研部经理", u"Marketing Representative Manager"},
        {u"市场销售员", u"Marketing Staff"},
        {u"机械工程师", u"Mechanical Engineer"},
        {u"采矿工程师", u"Mining Engineer"},
        {u"音乐教师", u"Music Teacher"},
        {u"造船工程师", u"Naval Architect"},
        {u"网络主管", u"Network Manage"},
        {u"办公室助理", u"Office Assistant"},
        {u"职员", u"Office Clerk"},
        {u"业务主办", u"Operation Direct"},
        {u"业务经理", u"Operational Manager"},
        {u"操作工", u"Operator"},
        {u"配料员", u"Operator"},
        {u"机修工", u"Operator"},
        {u"研磨工", u"Operator"},
        {u"挤压工", u"Operator "},
        {u"包装设计师", u"Package Designer"},
        {u"乘客票位预订员", u"Passenger Reservation Staff"},
        {u"人事部职员", u"Personnel Clerk"},
        {u"人事部经理", u"Personnel Manager"},
        {u"人事部经理", u"Personnel Manager"},
        {u"厂长", u"Plant/ Factory Manager"},
        {u"邮政人员", u"Postal Clerk"},
        {u"私人秘书", u"Private Secretary"},
        {u"生产部部长助理", u"Produce Dep. Ministarls assistant"},
        {u"生产部经理", u"Product Manager"},
        {u"生产经理", u"Production Dept.Manager"},
        {u"产品工程师", u"Production Engineer"},
        {u"车间主管", u"Production Supervisor"},
        {u"专业人员", u"Professional Staff"},
        {u"计划员", u"Programmer"},
        {u"电脑程序设计师", u"Programmer"},
        {u"(项目)策划人员", u"Project Staff"},
        {u"推售部经理", u"Promotional Manager"},
        {u"校对员", u"Proof-reader"},
        {u"采购主管", u"Purchase Manage"},
        {u"采购(进货)员", u"Purchasing Agent"},
        {u"保洁员", u"Purifier"},
        {u"清扫工", u"Purifier"},
        {u"质保经理", u"QC Dept.Manager"},
        {u"质量管理工程师", u"Quality Control Engineer"},
        {u"质保部", u"Quantity Engineer"},
        {u"房地产职员", u"Real Estate Staff"},
        {u"接待员", u"Receiptionalist"},
        {u"康乐部经理", u"Recreation Dept Manager"},
        {u"招聘协调人", u"Recruitment Co-ordinator"},
        {u"地区经理", u"Regional Manger"},
        {u"区域销售经理", u"Regional Sales Manager"},
        {u"研究开发工程师", u"Research＆.Development Engineer"},
        {u"饭店经理", u"Restaurant Manager"},
        {u"销售计划员", u"Sales and Planning Staff"},
        {u"销售助理", u"Sales Assistant"},
        {u"店员、售货员", u"Sales Clerk"},
        {u"销售协调人", u"Sales Coordinator"},
        {u"销售一部经理", u"Sales Dept.Manager"},
        {u"销售二部经理", u"Sales Dept.Manager"},
        {u"销售工程师", u"Sales Engineer"},
        {u"销售工程师", u"Sales Engineer"},
        {u"销售工程师", u"Sales Engineer"},
        {u"销售主管", u"Sales Executive"},
        {u"销售部经理", u"Sales Manager"},
        {u"销售部经理", u"Sales Manager"},
        {u"销售监管", u"Sales Supervisor"},
        {u"销售员", u"Salesperson"},
        {u"学校注册主任", u"School Registrar"},
        {u"秘书助理", u"Secretarial Assistant"},
        {u"总经理秘书", u"Secretary"},
        {u"物资内勤", u"Secretary"},
        {u"内勤", u"Secretary"},
        {u"秘书", u"Secretary "},
        {u"保安人员", u"Securities Custody Clerk"},
        {u"安全人员", u"Security Officer"},
        {u"销售代表", u"Seller Representative"},
        {u"高级会计", u"Senior Accountant"},
        {u"高级顾问", u"Senior Consultant/Adviser"},
        {u"高级雇员", u"Senior Employee"},
        {u"高级秘书", u"Senior Secretary"},
        {u"服务部经理", u"Service Manager"},
        {u"同声传译员", u"Simultaneous Interpreter"},
        {u"(计算机)软件工程师", u"Software Engineer"},
        {u"监管员", u"Supervisor"},
        {u"系统顾问", u"Systems Adviser"},
        {u"系统工程师", u"Systems Engineer"},
        {u"系统操作员", u"Systems Operator"},
        {u"技术发展部经理", u"Technical Development Dept.Manager"},
        {u"技术编辑", u"Technical Editor"},
        {u"技术服务部经理", u"Technical Service Dept.Manager"},
        {u"技术翻译", u"Technical Translator"},
        {u"技术工人", u"Technical Worker"},
        {u"技术工程师", u"Technicial Engineer"},
        {u"技术服务工程师", u"Technician Service Engineer"},
        {u"电讯(电信)员", u"Telecommunication Executive"},
        {u"电话接线员、话务员", u"Telephonist / Operator"},
        {u"导游", u"Tourist Guide"},
        {u"贸易财务主管", u"Trade Finance Executive"},
        {u"运输协调员", u"Traffic Coordinator"},
        {u"培训部经理", u"Trainee Manager"},
        {u"翻译核对员", u"Translation Checker"},
        {u"翻译员", u"Translator"},
        {u"银行高级职员", u"Trust Banking Executive"},
        {u"打字员", u"Typist"},
        {u"副总工程师", u"Vice - Chief Engineer"},
        {u"副总经理", u"Vice General Manager"},
        {u"库管员", u"Warehouse Keeper"},
        {u"文字处理操作员", u"Wordprocessor Operator "},
        {u"广告", u"Advertisement"},
        {u"有限公司", u"Co.,Ltd."},
        {u"地址", u"Aaddress"},
        {u"电话", u"TEL"},
        {u"传真", u"FAX"},
    }};
    return rows;
}

// The dialog is a local object, so it and the moved-in callback are destroyed when this function
// returns.
void ShowTitleDictionary(const QString& designerText, yhdz::Choose choose, QWidget* parent)
{
    yhdz window(designerText, std::move(choose), parent);
    platform::execModal(window);
}

} // namespace tools

namespace {
constexpr quint32 kDarkGreen = 0x008000;  // &H00008000

} // namespace

QString yhdz::pinyinPlaceholder() { return QStringLiteral("<输入jl可快速查找经理>"); }
QString yhdz::chinesePlaceholder() { return QStringLiteral("<输入关键字可快速检索>"); }

// Positions and sizes are given in twips and converted by the ui::setTw* helpers.
yhdz::yhdz(const QString& designerText, Choose choose, QWidget* parent)
    : QDialog(parent), designerText_(designerText), choose_(std::move(choose))
{
    // The 5490 x 4935 window, tall enough for its frames.
    tools::setUpToolDialog(this, QStringLiteral("常用职务英汉对照"), 5490, 4935);

    for (int i = 0; i < 2; ++i) {
        Frame1[size_t(i)] = new QGroupBox(this);
        ui::setBackColour(Frame1[size_t(i)], tools::ToolDialogBack);
    }
    ui::setTwGeometry(Frame1[0], 120, 150, 2355, 4635);
    ui::setTwGeometry(Frame1[1], 2580, 150, 2775, 4635);

    const char16_t* captions[] = {u"拼音", u"汉字"};
    const int lefts[] = {90, 960};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromUtf16(captions[i]), Frame1[0]);
        ui::setTwGeometry(o, lefts[i], 240, 705, 285);
        ui::setBackColour(o, tools::ToolDialogBack);
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[size_t(i)] = o;
    }
    // Pinyin initials are the starting mode. Text1_Change and Text1_GotFocus read this button to
    // decide how to search and which placeholder to clear.
    Option1[0]->setChecked(true);

    Text1 = new QLineEdit(Frame1[0]);
    ui::setTwGeometry(Text1, 60, 630, 2235, 270);
    Text1->setAlignment(Qt::AlignCenter);
    // A line edit has no focus-in signal, so the dialog watches Text1's events, and eventFilter
    // turns its focus-in into a call to Text1_GotFocus.
    Text1->installEventFilter(this);

    List1[0] = new QListWidget(Frame1[0]);
    ui::setTwGeometry(List1[0], 60, 990, 2235, 3480);
    Label1 = new QLabel(QStringLiteral("检索结果"), Frame1[1]);
    Label1->adjustSize();
    ui::setTwLeft(Label1, 120);
    ui::setTwTop(Label1, 300);
    Text2 = new QLineEdit(Frame1[1]);
    ui::setTwGeometry(Text2, 60, 630, 2625, 270);
    Text2->setAlignment(Qt::AlignCenter);
    QPalette green = Text2->palette();
    green.setColor(QPalette::Text, platform::toQColor(kDarkGreen));
    green.setColor(QPalette::Base, Qt::white);
    Text2->setPalette(green);
    List1[1] = new QListWidget(Frame1[1]);
    ui::setTwGeometry(List1[1], 60, 990, 2655, 3480);

    // Both lists are filled in one loop from the same table, which keeps row i of one list
    // matching row i of the other. List1_Click and List1_Scroll rely on that to keep the two in
    // step.
    for (const tools::TitleRow& r : tools::TitleTable()) {
        List1[0]->addItem(QString::fromUtf16(r.chinese));
        List1[1]->addItem(QString::fromUtf16(r.english));
    }
    for (int i = 0; i < 2; ++i) {
        QListWidget* l = List1[size_t(i)];
        l->setToolTip(QStringLiteral("双击加入"));
        // Scrolling by whole items makes each scroll bar count rows. Copying one bar's value to
        // the other therefore lines up the same rows, even if the two lists' row heights differ.
        l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        connect(l, &QListWidget::currentRowChanged, this, [this, i] { List1_Click(i); });
        // currentRowChanged does not fire for a press on the row that is already current, so
        // itemPressed runs the same handler. Running it twice is harmless, because List1_Click
        // only copies state across.
        connect(l, &QListWidget::itemPressed, this, [this, i] { List1_Click(i); });
        connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, i] { List1_Scroll(i); });
        connect(l, &QListWidget::itemDoubleClicked, this, [this, i] { List1_DblClick(i); });
    }
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });

    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Text1);
    setTabOrder(Text1, List1[0]);
    setTabOrder(List1[0], Text2);
    setTabOrder(Text2, List1[1]);

    // Form_Load runs after every connection is made, so its text changes on Text1 already reach
    // Text1_Change and select a row.
    Form_Load();
}

// Green marks text the program put in the box, that is, a placeholder or the designer's initials.
// The normal colour is taken from the application palette rather than from Text1's own palette,
// because this method overwrites Text1's palette.
void yhdz::setSearchColour(bool green)
{
    QPalette pal = Text1->palette();
    pal.setColor(QPalette::Text, green ? platform::toQColor(kDarkGreen) : QApplication::palette().color(QPalette::Text));
    Text1->setPalette(pal);
}

void yhdz::Form_Load()
{
    Frame1[0]->setTitle(QStringLiteral("中文:(%1条)").arg(List1[0]->count()));
    Frame1[1]->setTitle(QStringLiteral("英文:(%1条)").arg(List1[1]->count()));
    // The options stand inside their frame, below its caption and its line.
    for (QRadioButton* o : Option1)
        o->move(o->x(), std::max(platform::twipsToPx(240), Frame1[0]->contentsRect().top()));
    // The placeholder is set and coloured green first. The designer's initials then replace it but
    // keep the green, which lasts until the box gets focus.
    Text1->setText(pinyinPlaceholder());
    setSearchColour(true);
    // The box's text is the initials of the designer's text; an equal text
    // is no change and searches nothing.
    Text1->setText(tools::PyInitials(designerText_));
    Option1[0]->setFocus();
}

// The key is upper-cased, so "jl" and "JL" search alike. In Chinese mode, Latin letters are
// compared upper-case too, so typing "it" finds "IT工程师". Only the first match in list order is
// taken: "销售" in Chinese mode selects "销售助理" ahead of the later "销售主管". An empty key returns at
// once and leaves the current selection as it is.
void yhdz::Text1_Change()
{
    const QString key = Text1->text().toUpper();
    const qsizetype n = key.size();
    if (n == 0)
        return;
    const bool initials = Option1[0]->isChecked();
    const auto& rows = tools::TitleTable();
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString chinese = QString::fromUtf16(rows[size_t(i)].chinese);
        // Rows shorter than the key are skipped, so left(n) always has exactly n characters to
        // compare.
        if (chinese.size() < n)
            continue;
        const bool match = initials ? tools::PyInitials(chinese.left(n)).toUpper() == key : chinese.startsWith(key);
        if (!match)
            continue;
        // The row goes to the top, as far as the list scrolls, then is selected.
        List1[0]->scrollToItem(List1[0]->item(i), QAbstractItemView::PositionAtTop);
        // setCurrentRow emits currentRowChanged, so List1_Click then brings the English list to
        // the same row and scroll position and fills Text2.
        List1[0]->setCurrentRow(i);
        return;
    }
}

// Only the placeholder of the checked mode is cleared, so the designer's initials or typed text
// stay in the box when it gets focus. The colour turns normal either way.
void yhdz::Text1_GotFocus()
{
    const QString placeholder = Option1[0]->isChecked() ? pinyinPlaceholder() : chinesePlaceholder();
    if (Text1->text() == placeholder)
        Text1->clear();
    setSearchColour(false);
}

void yhdz::Option1_Click(int Index)
{
    // Switching mode puts that mode's placeholder back in green. When this changes the text,
    // textChanged runs Text1_Change on it, as any text change does.
    Text1->setText(Index == 0 ? pinyinPlaceholder() : chinesePlaceholder());
    setSearchColour(true);
}

// Index & 1 keeps the index at 0 or 1. The other list's row is set only when it differs, so the
// currentRowChanged this emits comes back here once, finds the rows equal and stops instead of
// looping. Text2 always shows the English list's current item, whichever list was clicked.
void yhdz::List1_Click(int Index)
{
    QListWidget* self = List1[size_t(Index & 1)];
    QListWidget* other = List1[size_t(1 - (Index & 1))];
    other->verticalScrollBar()->setValue(self->verticalScrollBar()->value());
    if (other->currentRow() != self->currentRow())
        other->setCurrentRow(self->currentRow());
    const QListWidgetItem* english = List1[1]->currentItem();
    Text2->setText(english ? english->text() : QString());
}

// Setting the other bar emits its valueChanged, which calls this method for the other list. That
// call sets this bar to the value it already has, which a QScrollBar ignores without emitting a
// signal, so the echo ends there.
void yhdz::List1_Scroll(int Index)
{
    QListWidget* self = List1[size_t(Index & 1)];
    List1[size_t(1 - (Index & 1))]->verticalScrollBar()->setValue(self->verticalScrollBar()->value());
}

// The chosen text comes from whichever list was double-clicked, Chinese or English. The dialog
// closes as accepted even when no item is current or no callback was given.
void yhdz::List1_DblClick(int Index)
{
    const QListWidgetItem* item = List1[size_t(Index & 1)]->currentItem();
    if (item && choose_)
        choose_(item->text());
    done(QDialog::Accepted);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Only a show by the program centres the window and re-scrolls, so a later restore keeps
// the user's position.
void yhdz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        ui::centreOnScreen(this);
    // The lists have their real height only now: the selected row goes to
    // the top again, as far as the list scrolls.
    if (const int row = List1[0]->currentRow(); row >= 0 && !e->spontaneous()) {
        List1[0]->scrollToItem(List1[0]->item(row), QAbstractItemView::PositionAtTop);
        List1_Scroll(0);
    }
}

// The base class's answer is returned, so Text1 still handles its own focus-in normally.
bool yhdz::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Text1 && e->type() == QEvent::FocusIn)
        Text1_GotFocus();
    return QDialog::eventFilter(watched, e);
}
