#pragma once
// The picture of the whole screen, for the screen colour picker. Tests
// install a screen of their own.
#include <QImage>

namespace platform {

class ScreenService {
public:
    virtual ~ScreenService() = default;
    // The primary screen as it shows now, in device pixels; a null image
    // when the desktop does not let a program read the screen.
    virtual QImage grab() = 0;
};

void setScreenService(ScreenService* service); // nullptr: the real screen
ScreenService& screenService();

} // namespace platform
