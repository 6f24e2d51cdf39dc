#pragma once
// The customer-service presence indicator: the icon Image3(0) at the left of
// the status bar and the caption of the Help item QQLY. A check fetches the
// presence address (redirects followed, nothing run) and the address it ends
// on sets the indicator; it is made once the window shows and every twentieth
// tick of the window's one-minute timer, and only when the maker's service
// account is set. A check that never completes changes nothing.
#include "tools/weblinks.h"

#include <QImage>
#include <QLabel>
#include <QObject>
#include <array>
#include <functional>

class QAction;

namespace tools {

// The pictures of Image3(1) and Image3(2), 915 x 225 twips.
QImage PresencePicture(bool online);

class PresenceIndicator : public QObject {
    Q_OBJECT
public:
    // Image3(0) goes on `statusBar`, Image3(1) and (2) hidden on `toolbar`;
    // `menuItem` is QQLY.
    PresenceIndicator(QWidget* statusBar, QWidget* toolbar, QAction* menuItem, QObject* parent = nullptr);

    // Starts a check, giving up one still waiting; its end reaches
    // ShowPresenceStatus. Nothing without a service account.
    void RefreshPresence();
    // One tick of the one-minute timer: the twentieth starts a check.
    void Timer2_Timer();
    // The indicator for the address a check ended on.
    void ShowPresenceStatus(const QString& reached);

    // A click on any of the three pictures, with its index.
    std::function<void(int)> Image3_Click;

    std::array<QLabel*, 3> Image3{};
    QAction* QQLY = nullptr;
    qint16 PresenceTicks = 0;

private:
    QObject* pending_ = nullptr; // the context of the check under way
};

} // namespace tools
