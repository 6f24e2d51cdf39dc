#include "document/recentfiles.h"

#include "platform/settings.h"

namespace doc {
namespace {
// "FirstFile": the slot of the newest entry, read as its leading number
// (text without one is slot 0).
platform::Preference<int> firstFile() { return {RecentKey, QStringLiteral("FirstFile"), 0, RecentSlots - 1}; }
// "File0".."File8": the path in each slot, empty for none.
platform::Preference<QString> slotSetting(int slot) { return {RecentKey, QStringLiteral("File") + QString::number(slot)}; }
QString slotValue(int slot) { return slotSetting(slot).value(); }
void setSlot(int slot, const QString& v) { slotSetting(slot).set(v); }
int wrap(int slot) { return ((slot % RecentSlots) + RecentSlots) % RecentSlots; }
// Every running copy of the program changes the ring: it is read from the
// file, as the other copies left it, each time it is read or changed.
void rereadRing() { platform::rereadSettings(platform::RegAppName); }
} // namespace

int recentFirstSlot()
{
    return wrap(firstFile().leading(0, 0));
}

QStringList recentFiles()
{
    rereadRing();
    QStringList out;
    int slot = recentFirstSlot();
    for (int k = 0; k < RecentSlots; ++k) {
        const QString s = slotValue(slot);
        if (s.isEmpty())
            break;
        out << s;
        slot = wrap(slot + 1);
    }
    return out;
}

void AddRecentFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    rereadRing();
    const int slot = wrap(recentFirstSlot() - 1);
    firstFile().set(slot);
    setSlot(slot, path);
}

int FindRecentFile(const QStringList& listed, const QString& path)
{
    for (int k = 0; k < listed.size() && k < RecentSlots; ++k)
        if (listed[k] == path)
            return k;
    return NotListed;
}

void UpdateRecentFiles(int fIndex)
{
    if (fIndex <= 0 || fIndex >= RecentSlots)
        return;
    rereadRing();
    const int first = recentFirstSlot();
    if (fIndex == RecentSlots - 1) {
        firstFile().set(wrap(first - 1));
        return;
    }
    int a = wrap(first + fIndex);
    const QString kept = slotValue(a);
    int b = wrap(a - 1);
    QString s = slotValue(b);
    // At most eight moves: a walks back from the chosen slot to FirstFile.
    for (int guard = 0; !s.isEmpty() && a != first && guard < RecentSlots; ++guard) {
        setSlot(a, s);
        a = b;
        b = wrap(a - 1);
        s = slotValue(b);
    }
    setSlot(first, kept);
}

} // namespace doc
