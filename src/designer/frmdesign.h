#pragma once
// The designer window: the card canvas with its shadow and rulers, the
// two-row toolbar, the toolbox, the property panels on the right, the status
// bar and the menus. Controls keep the names and indexes the program has
// always used (`cool(3)`, `Picture1(13)`); places and sizes are in twips.
#include "canvas/cardcanvas.h"
#include "canvas/cardeditor.h"
#include "designer/commandid.h"
#include "designer/cardfiles.h"
#include "document/carddocument.h"
#include "document/undo.h"
#include "format/panels.h"
#include "print/preview.h"
#include "ui/coolbutton.h"
#include "ui/ctlarray.h"
#include "ui/dlgss.h"
#include "ui/picbox.h"

#include <QMainWindow>
#include <QPointer>
#include <QToolButton>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSessionManager;
class QTimer;
namespace tools { class PresenceIndicator; }


// The window title prefix, "【VelmoraV" & major & "." & minor & "】".
extern QString AppTitle;

namespace designer {

class frmDesign : public QMainWindow, public canvas::EditorHooks, public designer::CardFilesHost {
    Q_OBJECT
public:
    explicit frmDesign(QWidget* parent = nullptr);
    ~frmDesign() override;

    // The property panels on the right: text, line and shape, logo, background,
    // colour block. All five are hidden until a selection or a command wants
    // one, so they are built on first use, here.
    format::PropertyPanels& panels();

    // New, open and save of card files.
    designer::CardFiles& files() { return files_; }

    // The card, its undo history and its editor.
    doc::CardDocument& card() { return card_; }
    const doc::CardDocument& card() const { return card_; }
    doc::UndoHistory& undo() { return undo_; }
    canvas::CardEditor& editor() { return editor_; }

    // What the print window remembers between its openings in this run.
    print::PrintSession& printSession() { return printSession_; }

    // ---- Window state set by the load ----
    ui::dlgss CDlg;        // the common dialog object of every open, save and colour dialog
    QString RecentKey; // "ZJDKFile"

    // ---- Controls ----
    QWidget* Surface = nullptr;        // the window's own client area (BackColor &H00AE9990)
    ui::PicBox* Picture13 = nullptr;   // toolbar, aligned to the top
    ui::PicBox* Picture2 = nullptr;    // toolbox, aligned to the left
    ui::PicBox* Pice = nullptr;        // status bar
    QLabel* Label2 = nullptr;          // status text
    // 13, 14 rulers; 11 shadow. The work pictures and the cover (0, 1, 2,
    // 8, 9, 33) and the holder Picture6(7) have no counterpart: the print
    // command and the background commands render from the card, the open
    // command replaces the card in one step, and the objects' index-0
    // templates live in the card document. The overlay 34 is Picture1_34.
    ui::CtlArray<ui::PicBox> Picture1;
    ui::CtlArray<canvas::CardCanvas> picSection;  // 0: the card
    std::vector<ui::CoolButton*> cool;            // indexed by command number 0..60
    ui::CtlArray<QToolButton> optAction;          // toolbox tools, indexed by object kind
    ui::CtlArray<ui::ToolBarLine2> ToolBarLine21; // separators 0..10

    QTimer* Timer1 = nullptr; // 1 s: working set
    QTimer* Timer2 = nullptr; // 1 min: presence refresh

    // ---- Menus ----
    QMenu* FileMenu = nullptr;          // [文 件]: file
    QAction* NewFile = nullptr;
    QAction* OpenFile = nullptr;
    QAction* SaveFile = nullptr;
    QAction* SaveFileAs = nullptr;
    QAction* bcwtp = nullptr;           // bao cun wei tu pian: save as picture
    QAction* prnt = nullptr;            // print
    QAction* mnuFileBar0 = nullptr;     // separators around the recent files
    std::array<QAction*, 9> mLastFile{}; // the recent files
    QAction* mnuFileBar1 = nullptr;
    QAction* ExitProg = nullptr;

    QMenu* ReportObjectPopUp = nullptr; // [编 辑]: edit
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* CutObj = nullptr;
    QAction* CopyObj = nullptr;
    QAction* PasteObj = nullptr;
    QAction* DelObj = nullptr;
    QAction* BringFront = nullptr;
    QAction* SendBack = nullptr;

    QMenu* gs = nullptr;                // ge shi: format
    QMenu* kd = nullptr;                // kuan du: width
    QAction* kdzj = nullptr;            // width + (zeng jia)
    QAction* kdjx = nullptr;            // width - (jian xiao)
    QMenu* gd = nullptr;                // gao du: height
    QAction* gdzj = nullptr;            // height +
    QAction* gdjx = nullptr;            // height -
    QMenu* dq = nullptr;                // dui qi: align
    QAction* zdq = nullptr;             // align left (zuo)
    QAction* ydq = nullptr;             // align right (you)
    QAction* dddq = nullptr;            // align top (ding duan)
    QAction* xddq = nullptr;            // align bottom (xia duan)
    QMenu* jz = nullptr;                // ju zhong: centre
    QAction* spjz = nullptr;            // centre horizontally (shui ping)
    QAction* czjz = nullptr;            // centre vertically (chui zhi)
    QMenu* tycc = nullptr;              // tong yi chi cun: same size
    QAction* kdxt = nullptr;            // same width
    QAction* gdxt = nullptr;            // same height
    QAction* lzdxt = nullptr;           // both the same (liang zhe)

    QMenu* ViewMenu = nullptr;          // [视 图]: view
    QAction* gjl = nullptr;             // gong ju lan: toolbar
    QAction* gjx = nullptr;             // gong ju xiang: toolbox

    QMenu* SZ = nullptr;                // she zhi: settings
    QAction* MPDX = nullptr;            // ming pian da xiao: card size

    QMenu* HelpMenu = nullptr;          // [帮 助]: help
    QAction* rjyl = nullptr;            // ri ji yue lei: tips of the day
    QAction* bzzt = nullptr;            // bang zhu zhu ti: help topics
    QAction* zxsj = nullptr;            // zai xian sheng ji: online update
    QAction* CYMM = nullptr;            // chuang yi ming pian: sample cards
    QAction* QQLY = nullptr;            // QQ message
    QMenu* xgxz = nullptr;              // xiang guan xia zai: downloads
    QAction* ztxz = nullptr;            // zi ti xia zai: fonts
    QAction* mnuAbout = nullptr;
    QAction* tc = nullptr;              // tui chu: exit

    // ---- Event handlers ----
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(bool& Cancel);
    // The desktop session is ending (logout, shut-down), which closes no
    // window: asks the close question of the window while the session lets
    // the program talk to the user. Cancel comes back True when the user keeps
    // the card, and the session must then not end.
    void QueryEndSession(bool allowsInteraction, bool& Cancel);
    // A press of any button, and a left click, on the window's own background
    // (not on one of its controls, rulers and bars included).
    void Form_MouseDown(Qt::MouseButton Button);
    void Form_Click();
    void ExitProg_Click();
    void tc_Click();
    void gjl_Click();
    void gjx_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    // The command dispatcher: runs command `Index` (a CommandId) as if its
    // button had been clicked, then gives the keyboard back to the card.
    virtual void cool_Click(int Index);
    void cool_MouseMove(int Index);
    // A key pressed on the card: the arrows and Alt+P run their commands
    // through the dispatcher, Delete removes the selected objects, Space puts
    // the system clipboard's picture into the selected logos.
    void picSection_KeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift);
    // The pointer on the card (X, Y in twips): the card editor's.
    void picSection_MouseDown(int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void picSection_MouseMove(int Index, Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void picSection_MouseUp(int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    // The pointer on a text, symbol, logo or colour block (X, Y in twips from
    // its top-left corner): the card editor's.
    void CardObject_MouseDown(doc::ObjRef Obj, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void CardObject_MouseMove(doc::ObjRef Obj, Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X,
                              float Y);
    void CardObject_MouseUp(doc::ObjRef Obj, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    // A toolbox tool chosen (pressed or clicked): the pointer (0) or the kind to place.
    void optAction_Click(int Index);
    void NewFile_Click();
    void OpenFile_Click();
    void SaveFile_Click();
    void SaveFileAs_Click();
    void prnt_Click();
    void bcwtp_Click();
    void MPDX_Click();
    void bzzt_Click();
    void rjyl_Click();
    // "创意名片...": the sample gallery, landscape for a card wider than high.
    void CYMM_Click();
    void mnuUndo_Click();
    void mnuRedo_Click();
    // "格式 > 统一尺寸 > 两者都相同": same width and same height as one command.
    void lzdxt_Click();
    // The object clipboard (commands 9, 10, 11).
    void CutObj_Click();
    void CopyObj_Click();
    void PasteObj_Click();
    // Delete (14): the selected objects go and the object clipboard is emptied.
    void DelObj_Click();
    // Bring to front and send to back (12, 13): the current object.
    void BringFront_Click();
    void SendBack_Click();
    void mLastFile_Click(int Index);
    // Help: the update window, the About window, the chat link, the font site.
    void zxsj_Click();
    void mnuAbout_Click();
    void QQLY_Click();
    void ztxz_Click();
    // A click on a presence picture runs the chat link.
    void Image3_Click(int Index);
    // An entry of the logo panel's industry list: its web logo search.
    void combo2_Click();
    // The presence indicator: a check now, and the check's end.
    void RefreshPresence();
    void ShowPresenceStatus(const QString& reached);
    tools::PresenceIndicator& presence() { return *presence_; }

    // ---- Operations ----
    // Removes the selected objects from the card (one undo step).
    virtual void DeleteSelectedCtlObject() { editor_.DeleteSelectedCtlObject(); }
    void GetTextFormat() override;
    // The panel of the selection.
    void ShowPropPanel() override;
    void UpdateCommandStates() override;
    void CardChanged() override;
    void CardAreaChanged() override;
    void ShowPanel(int index) override;
    void SetBlockSwatch(quint32 colour) override;
    void SetStatus(const QString& text) override;
    void RulerArrowsChanged() override;
    void PointerChanged() override;
    void ToolChanged(int index) override;
    void PopupObjectMenu(bool restack) override;
    // The insert-symbol window for the symbol just placed.
    void ShowSymbolPicker() override;
    void FocusCard() override;
    void ShowAllPanels(bool visible);
    void DrawRulers();
    void ResetPanels() override;
    // The card's size or background changed: resize and repaint the card and
    // its shadow.
    void cardGeometryChanged() override;

    void UpdateCaption() override;
    void LoadRecentFiles() override;
    void ResetStatus() override;
    void ShowCardBackground(quint32 previousColour) override;
    // `picture` covers the card, stretched over it; a null picture uncovers it.
    void CoverCard(const QImage& picture) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // One user event of the card (a key, a pointer event, a command): the
    // window hears of what it changed once, as it ends. The window may be
    // gone by then, when the event ended the program. An event that applies
    // a value typed into a panel box gives the keyboard back to the card,
    // as the dispatcher does after a command; a mere move of the pointer
    // (`Pointer::Moves`) leaves it where it is.
    enum class Pointer { Acts, Moves };
    class CardEvent {
    public:
        explicit CardEvent(frmDesign* w, Pointer pointer = Pointer::Acts) : w_(w)
        {
            const bool held = w->editor_.holdsTyped();
            w->editor_.beginEvent();
            if (held && !w->editor_.holdsTyped() && pointer == Pointer::Acts)
                w->FocusCard();
        }
        ~CardEvent()
        {
            if (w_)
                w_->editor_.endEvent();
        }
        CardEvent(const CardEvent&) = delete;
        CardEvent& operator=(const CardEvent&) = delete;

    private:
        QPointer<frmDesign> w_;
    };

    ui::CtlArray<QLabel> Label5, Label6;       // rulers' pointer arrows (0 horizontal, 1 vertical)
    QButtonGroup* optActionGroup = nullptr;    // the toolbox tools, one checked
    ui::RoundShape* Shape3 = nullptr;          // the toolbox's rounded background
    QLabel* Picture1_34 = nullptr;             // the overlay: covers the card with a picture (CoverCard)

    doc::CardDocument card_;
    doc::UndoHistory undo_;
    canvas::CardEditor editor_{card_, undo_};
    // Null until panels() first builds them: use panels(), or test this for
    // work that only concerns panels already built.
    std::unique_ptr<format::PropertyPanels> builtPanels_;
    int paletteAtLoad_ = 1;     // the palette number the load read, for the panels' load
    tools::PresenceIndicator* presence_ = nullptr; // Image3 and QQLY's caption
    designer::CardFiles files_{card_, editor_, CDlg, this, *this};
    print::PrintSession printSession_;

    // The status line's text at the start and on every other card.
    static inline const QString StartStatus = QStringLiteral("及时提示信息");

    void buildSurface();
    // What follows every command, whichever way it was given (button, menu,
    // shortcut, key): the selection marks put where their objects are, the
    // commands' states set, and the keyboard back to the card when
    // `focusCard`.
    void commandDone(bool focusCard);
    // Undo (true) or Redo, the card's canvas following its size.
    void undoRedo(bool undo);
    // The card changed without the panels (Undo, Redo, 打开, 新建), from a
    // card of `previousColour`: the guides take the inverse of a colour
    // that changed, the background panel shows the card's background, and
    // a panel shown on the same card becomes the selection's, showing it.
    void followCard(quint32 previousColour, bool anotherCard);
    // The save question for an unsaved card; false when the card stays
    // (Cancel, or Yes and the card was not saved).
    bool unsavedCardMayGo();
    void commitData(QSessionManager& manager);
    void buildToolbar();
    void buildToolbox();
    // Builds, loads and places the property panels (from panels()).
    void buildPanels();
    // The built panels docked at the right edge, and the stacking of the
    // window's own controls: the panels over the card, the bars over them.
    void placePanels();
    void stackControls();
    void buildMenus();
    // Enables each command's menu item and button by its entry in `states`.
    void applyCommandStates(const designer::CommandStates& states);
    // The menu item, or submenu, whose enabling follows each command's state.
    std::vector<std::pair<QAction*, designer::CommandId>> commandItems_;
    ui::CoolButton* makeCool(int index, QWidget* parent, float left, float top, float width, float height,
                             const QString& tip, const QString& caption = QString());
    // Puts a button into `cool` with its command's icon and runs its command on a click.
    ui::CoolButton* registerCool(ui::CoolButton* b);
    void alignBars();
    void fitCardDecor();
    // Label2 shows `text`, sized to it (left where it stands).
    void showStatusText(const QString& text);

    // The card's cursor as last set: its pointer number and, for a tool's
    // cursor (99), the tool (-1: none set yet).
    int shownPointer_ = -1, shownPointerKind_ = -1;
};

} // namespace designer
