// New, open and save of card files.
#include "designer/frmdesign.h"

void frmDesign::NewCard() {}
void frmDesign::OpenCard() {}
bool frmDesign::SaveCard(bool) { return false; }
void frmDesign::UpdateCaption() {}
void frmDesign::LoadRecentFiles() {}
