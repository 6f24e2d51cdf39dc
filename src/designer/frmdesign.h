#pragma once
// The designer window.
#include "document/cardmodel.h"

#include <QMainWindow>

class frmDesign : public QMainWindow, public doc::CardHooks {
    Q_OBJECT
public:
    explicit frmDesign(QWidget* parent = nullptr);
    doc::CardModel model;

    // File commands (filecommands.cpp).
    void NewCard();
    void OpenCard();
    bool SaveCard(bool saveAs);
    void UpdateCaption();
    void LoadRecentFiles();
};
