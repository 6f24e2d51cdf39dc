#include "print/printoptions.h"

#include "platform/settings.h"

#include <limits>

namespace print {
namespace {

const QString Options = QStringLiteral("Options");

platform::Preference<int> checkSetting(size_t i) { return {Options, OutputCheckKeys[i], 0, 2}; }
platform::Preference<double> boxSetting(const QString& key, double most) { return {Options, key, 0, most}; }
platform::Preference<double> outputSetting(const QString& key)
{
    return {Options, key, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
}

// Missing is 0; a number outside 0..2, or none, leaves the box as it is.
std::optional<int> loadCheck(size_t i)
{
    const platform::Preference<int> stored = checkSetting(i);
    if (stored.text().isNull())
        return 0;
    return stored.stored();
}

// 0 or missing shows the usual value; a number outside what the box can hold
// leaves the box as it is.
std::optional<QString> loadBox(const QString& key, const QString& usual, double most)
{
    const platform::Preference<double> stored = boxSetting(key, most);
    const QString text = stored.text();
    if (text.isNull() || platform::wholeNumber(text) == 0.0)
        return usual;
    if (stored.stored())
        return text;
    return std::nullopt;
}

// The whole text of the setting as a number: nothing for anything else
// ("12abc", "", "abc"), so that the choice stays.
std::optional<bool> loadOutput(const QString& key)
{
    const std::optional<double> v = platform::wholeNumber(outputSetting(key).text());
    if (!v)
        return std::nullopt;
    return *v != 0;
}

} // namespace

PrintOptions PrintOptions::load()
{
    PrintOptions o;
    for (size_t i = 0; i < o.checks.size(); ++i)
        o.checks[i] = loadCheck(i);
    o.hGap = loadBox(HGapKey, QStringLiteral("30"), MaxGap);
    o.vGap = loadBox(VGapKey, QStringLiteral("30"), MaxGap);
    o.copies = loadBox(CopiesKey, QStringLiteral("1"), MaxCopies);
    o.textOutput = loadOutput(TextOutputKey);
    o.pictureOutput = loadOutput(PictureOutputKey);
    return o;
}

void PrintOptions::save() const
{
    for (size_t i = 0; i < checks.size(); ++i)
        if (checks[i])
            checkSetting(i).set(*checks[i]);
    if (hGap)
        boxSetting(HGapKey, MaxGap).setText(*hGap);
    if (vGap)
        boxSetting(VGapKey, MaxGap).setText(*vGap);
    if (copies)
        boxSetting(CopiesKey, MaxCopies).setText(*copies);
    if (textOutput)
        outputSetting(TextOutputKey).set(*textOutput ? 1 : 0);
    if (pictureOutput)
        outputSetting(PictureOutputKey).set(*pictureOutput ? 1 : 0);
}

} // namespace print
