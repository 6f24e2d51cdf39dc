#pragma once
// The designer window: the card canvas with its shadow and rulers, the
// two-row toolbar, the toolbox, the property panels on the right, the status
// bar and the menus. Controls keep the names and indexes the program has
// always used (`cool(3)`, `Picture1(13)`); places and sizes are in twips.
#include "canvas/cardcanvas.h"
#include "canvas/cardeditor.h"
#include "designer/cardfiles.h"
#include "document/carddocument.h"
#include "document/undo.h"
#include "format/panels.h"
#include "ui/coolbutton.h"
#include "ui/ctlarray.h"
#include "ui/dlgss.h"
#include "ui/picbox.h"

#include <QMainWindow>
#include <QToolButton>
#include <QString>
#include <array>
#include <functional>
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


// The window title prefix, "【VelmoraV" & major & "." & minor & "】".
extern QString AppTitle;

class frmDesign : public QMainWindow, public canvas::EditorHooks, public designer::CardFilesHost {
    Q_OBJECT
public:
    explicit frmDesign(QWidget* parent = nullptr);
    ~frmDesign() override;

    // The property panels on the right: text, line and shape, logo, background, colour block.
    format::PropertyPanels& panels() { return *panels_; }

    // New, open and save of card files.
    designer::CardFiles& files() { return files_; }

    // The card, its undo history and its editor.
    doc::CardDocument& card() { return card_; }
    const doc::CardDocument& card() const { return card_; }
    doc::UndoHistory& undo() { return undo_; }
    canvas::CardEditor& editor() { return editor_; }

    // ---- Window state set by the load ----
    dlgss CDlg;                   // the common dialog object of every open, save and colour dialog
    QString RecentKey;            // "ZJDKFile"

    // ---- Controls ----
    QWidget* Surface = nullptr;        // the window's own client area (BackColor &H00AE9990)
    ui::PicBox* Picture13 = nullptr; // toolbar, aligned to the top
    ui::PicBox* Picture2 = nullptr;  // toolbox, aligned to the left
    ui::PicBox* Pice = nullptr;      // status bar
    QLabel* Label2 = nullptr;              // status text
    ui::CtlArray<ui::PicBox> Picture1;  // 13, 14 rulers; 11 shadow; 34 overlay; 1 cover; 0, 2, 8, 9, 33 work pictures
    ui::CtlArray<ui::PicBox> Picture6;  // 7: hidden holder in the toolbox
    ui::CtlArray<canvas::CardCanvas> picSection; // 0: the card
    ui::CtlArray<QLabel> Label5, Label6;      // rulers' pointer arrows (0 horizontal, 1 vertical)
    std::vector<ui::CoolButton*> cool;        // indexed by command number 0..60
    ui::CtlArray<QToolButton> optAction;      // toolbox tools, indexed by object kind
    QButtonGroup* optActionGroup = nullptr;
    ui::CtlArray<ui::ToolBarLine2> ToolBarLine21; // separators 0..10
    ui::RoundShape* Shape3 = nullptr;

    QTimer* Timer1 = nullptr; // 1 s: working set
    QTimer* Timer2 = nullptr; // 1 min: presence refresh

    // ---- Menus ----
    QMenu *FileMenu = nullptr, *ReportObjectPopUp = nullptr, *gs = nullptr, *ViewMenu = nullptr, *SZ = nullptr,
          *HelpMenu = nullptr;
    QMenu *kd = nullptr, *gd = nullptr, *dq = nullptr, *jz = nullptr, *tycc = nullptr, *xgxz = nullptr;
    QAction *NewFile = nullptr, *OpenFile = nullptr, *SaveFile = nullptr, *SaveFileAs = nullptr, *bcwtp = nullptr,
            *prnt = nullptr, *mnuFileBar0 = nullptr, *mnuFileBar1 = nullptr, *ExitProg = nullptr;
    std::array<QAction*, 9> mLastFile{};
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr, *CutObj = nullptr, *CopyObj = nullptr, *PasteObj = nullptr,
            *DelObj = nullptr, *BringFront = nullptr, *SendBack = nullptr;
    QAction *kdzj = nullptr, *kdjx = nullptr, *gdzj = nullptr, *gdjx = nullptr, *zdq = nullptr, *ydq = nullptr,
            *dddq = nullptr, *xddq = nullptr, *spjz = nullptr, *czjz = nullptr, *kdxt = nullptr, *gdxt = nullptr,
            *lzdxt = nullptr;
    QAction *gjl = nullptr, *gjx = nullptr;
    QAction* MPDX = nullptr;
    QAction *rjyl = nullptr, *bzzt = nullptr, *zxsj = nullptr, *CYMM = nullptr, *QQLY = nullptr, *ztxz = nullptr,
            *mnuAbout = nullptr, *tc = nullptr;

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
    // through the dispatcher, Delete removes the selected objects.
    void picSection_KeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift);
    void NewFile_Click();
    void OpenFile_Click();
    void SaveFile_Click();
    void SaveFileAs_Click();
    void prnt_Click();
    void bcwtp_Click();
    void MPDX_Click();
    void bzzt_Click();
    void rjyl_Click();
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mLastFile_Click(int Index);

    // ---- Operations ----
    // Removes the selected objects from the card (no undo step).
    virtual void DeleteSelectedCtlObject() { editor_.DeleteSelectedCtlObject(); }
    void GetTextFormat() override;
    void UpdateCommandStates() override;
    void CardChanged() override;
    void ShowAllPanels(bool visible);
    void DrawRulers();
    void ResetPanels() override;
    // The card's size or background changed: resize and repaint the card and
    // its shadow.
    void cardGeometryChanged() override;

    void UpdateCaption() override;
    void LoadRecentFiles() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    doc::CardDocument card_;
    doc::UndoHistory undo_;
    canvas::CardEditor editor_{card_, undo_};
    std::unique_ptr<format::PropertyPanels> panels_;
    designer::CardFiles files_{editor_, CDlg, this, *this};

    void buildSurface();
    // The save question for an unsaved card; false when the card stays
    // (Cancel, or Yes and the card was not saved).
    bool unsavedCardMayGo();
    void commitData(QSessionManager& manager);
    void buildToolbar();
    void buildToolbox();
    void buildPanels();
    void buildMenus();
    ui::CoolButton* makeCool(int index, QWidget* parent, float left, float top, float width, float height,
                             const QString& tip, const QString& caption = QString());
    // Puts a button into `cool` with its command's icon and runs its command on a click.
    ui::CoolButton* registerCool(ui::CoolButton* b);
    void alignBars();
    void fitCardDecor();
};
