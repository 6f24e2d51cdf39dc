#pragma once
// The file commands of the designer: New, Open, Save and Save As of card
// files and reopening a file of the recent-file list. They ask the user
// through message boxes and the common dialog object, read and write the
// card through the card file, and tell the window (CardFilesHost) to show
// the new state.
#include "canvas/cardeditor.h"

#include <QString>
#include <optional>

class QWidget;
namespace ui { class dlgss; }

namespace designer {

// What the file commands ask of the window around them.
class CardFilesHost {
public:
    virtual ~CardFilesHost() = default;
    // The caption AppTitle & " - " & CurFileName.
    virtual void UpdateCaption() = 0;
    // The panels hidden, the pointer tool chosen.
    virtual void ResetPanels() = 0;
    // The canvas and its companions follow the card's size.
    virtual void cardGeometryChanged() = 0;
    // The recent-file menu shows the list again.
    virtual void LoadRecentFiles() = 0;
    // Another card is shown: the status line as at the start.
    virtual void ResetStatus() = 0;
    // Another card is shown, in place of one of `previousColour`: the
    // background panel shows its background, the guides its colour.
    virtual void ShowCardBackground(quint32 previousColour) = 0;
};

class CardFiles {
public:
    // `card` is the card of `editor`, which the file commands start anew or
    // read a file into (no edits: they start the history over).
    CardFiles(doc::CardDocument& card, canvas::CardEditor& editor, ui::dlgss& CDlg, QWidget* owner,
              CardFilesHost& host);

    // New: asks to save an unsaved card, then starts an empty standard card.
    // The question dismissed (Escape, the close box) ends the command.
    void NewCard();
    // Open: asks to save an unsaved card, lets the user choose a card file,
    // reads it and puts it at the top of the recent-file list.
    void OpenCard();
    // Reopens a file of the recent-file list (the list stays as it is).
    void OpenRecentFile(const QString& path);
    // The copies that saves cut short (the program was killed, the power
    // failed) left of the files they were writing, offered one by one: on
    // Yes the copy opens as an unsaved card named after its file, so that
    // Save puts it back (and the copy then goes). A copy declined is offered
    // again, at the next start or opening of its file; declined a second
    // time, it goes. `original` limits the offer to the copies of that file,
    // by whatever path it was saved: the copy opened takes that name. The
    // copy of a picture an export left (without `original`) the user is told
    // of, at two starts, and then it goes. The card shown may be replaced
    // (its save question is the caller's). True when a copy was opened.
    bool OfferKeptCopies(const QString& original = QString());
    // Save (saveAs False) does nothing while the card is saved; a card
    // without a file name, and Save As, ask for one. False when the card was
    // not saved (cancelled, declined, or the write failed and the user was told).
    bool SaveCard(bool saveAs);

    // The last file name chosen in the save dialog (the holder's hidden text box Text2).
    QString Text2;

private:
    // The save question before the card is replaced; false when the card
    // must stay (the question dismissed, or Yes and the save was cancelled
    // or failed).
    bool unsavedCardMayBeReplaced();
    // After the answer to a save question: 否 lets the card go, 是 once it
    // is saved; a dismissed question keeps it.
    bool answerLetsCardGo(int answer);
    void ResetCanvas();
    bool readCardInto(const QString& path);
    std::optional<QString> cardFileDialog(bool save, const QString& title);

    canvas::CardEditor& editor_;
    doc::CardDocument& card_;
    ui::dlgss& CDlg;
    QWidget* owner_;
    CardFilesHost& host_;
};

} // namespace designer
