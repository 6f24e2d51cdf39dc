#pragma once
// The common dialog object: open and save file, colour, font, print and
// page setup. The designer keeps one instance, CDlg, for the whole run and
// runs every file and colour dialog through it.
//
// Use: set the owner `hwnd` and, for the file dialogs, the filter, flags,
// folder and title; call the dialog's method; when it returns true read
// `FileName` (or `Color`, ...). Nothing is reset between dialogs: each
// property keeps the last value written to it, by a caller or by a
// confirmed dialog. A cancelled dialog changes no property.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace ui {

class dlgss {
public:
    // Owner window of every dialog.
    QWidget* hwnd = nullptr;

    // File-type list of the file dialogs. Written as "description|pattern|
    // description|pattern"; stored (and read back) in the system form: every
    // "|" a NUL, and one more NUL at the end.
    QString Filter() const { return m_filter; }
    void setFilter(const QString& filter);

    qint32 Flags = 0;    // option flags of the file and print dialogs
    // Flags of the card and bitmap file dialogs: explorer style, the path
    // must exist, no read-only box.
    static constexpr qint32 FileDialogFlags = 526340;
    QString DialogTitle; // caption of the file dialogs
    QString InitDir;     // folder the file dialogs open in
    // The chosen file of the last confirmed file dialog: the full path (the
    // bare path, nothing after it) and the name without its folder.
    QString FileName;
    QString FileTitle;

    // Colour of the last confirmed colour dialog, &H00BBGGRR.
    quint32 Color = 0;

    // Print dialog.
    qint32 Copies = 0;
    qint32 FromPage = 0;
    qint32 ToPage = 0;
    qint32 MaxPage = 0;
    qint32 MinPage = 0;

    // Font dialog results.
    QString FontName;
    quint32 FontColor = 0;
    qint32 FontSize = 0; // whole points
    qint32 CharSet = 0;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;
    bool FontBlob = false; // bold (weight 700 or more)

    // Page-setup results, in hundredths of a millimetre.
    qint32 PaperWidth = 0;
    qint32 PaperHeight = 0;
    qint32 MarginLeft = 0;
    qint32 MarginTop = 0;
    qint32 MarginRight = 0;
    qint32 MarginBottom = 0;

    // Each returns true when the user confirmed the dialog, false on cancel
    // or failure; each blocks until the dialog closes.
    bool ShowOpen();
    bool ShowSave();
    // Opens on `initial` (&H00BBGGRR; black without one), with the custom
    // colours all black; custom colours defined in the dialog are dropped
    // when it closes. Ignores Flags.
    bool ShowColor(quint32 initial = 0);
    // Opens on Times New Roman 12 pt; the size comes back in whole points,
    // halves going to the even point.
    bool ShowFont();
    // Page range and copies in and out. A value outside -32768..32767 shows
    // no dialog and gives false.
    bool ShowPrint();
    bool ShowPageSetup();

    // After a confirmed save dialog: when the name chosen (FileName up to
    // its first NUL, without its folder) is nothing but blanks, alone or
    // before `extension`, tells the user that the file needs a name and
    // returns true; the caller writes nothing. Such a name would give a
    // hidden file named by the extension alone. An empty FileName is no
    // name of blanks: false, and no message.
    bool RefuseBlankFileName(const QString& extension) const;

    // The filter in the "description|pattern|..." form the file dialog
    // service takes.
    QString pipeFilter() const;
    // Tenths of a point to whole points, halves to the even point.
    static qint32 wholePoints(int tenths);

private:
    bool showFile(bool save);
    QString m_filter;
};

} // namespace ui
