/*
 * Loads the numbered palette bitmaps from the program folder, and holds the preference that
 * records which palette is shown.
 */
#include "format/palettes.h"

#include "platform/appdirs.h"

namespace format {

QImage PaletteBitmap(int number)
{
    if (number < 1 || number > PaletteCount)
        return QImage();
    QImage img(platform::appFile(QStringLiteral("/palettes/palette%1.bmp").arg(number)));
    // A missing or unreadable file gives a null image, returned unconverted; a loaded one is
    // converted to 24-bit RGB.
    return img.isNull() ? img : img.convertToFormat(QImage::Format_RGB888);
}

platform::Preference<int> paletteSetting() { return {QStringLiteral("Options"), QStringLiteral("colorNO"), 1, PaletteCount}; }

int storedPaletteNo() { return paletteSetting().leading(1, 0); }

} // namespace format
