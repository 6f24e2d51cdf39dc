#pragma once
// The print window's stored options: settings section "Options" of this
// program. The keys are the window's own words: each output check box's
// caption, the gap and copies boxes' names, and the two output choices.
#include <QString>
#include <array>
#include <optional>

namespace print {

// The largest gap the layout takes (a 16-bit number of 0.1 mm) and the most
// copies the two-digit copies box holds.
inline constexpr double MaxGap = 32767;
inline constexpr double MaxCopies = 99;

// The keys, which are also the captions of the output check boxes
// Check1(0..5) and the Tags of the gap and copies boxes.
inline const std::array<QString, 6> OutputCheckKeys = {QStringLiteral("四角线"),   QStringLiteral("平分线"),
                                                       QStringLiteral("基准线"),   QStringLiteral("彩色打印"),
                                                       QStringLiteral("镜像打印"), QStringLiteral("单张打印")};
inline const QString HGapKey = QStringLiteral("水平间隔");
inline const QString VGapKey = QStringLiteral("垂直间隔");
inline const QString CopiesKey = QStringLiteral("输出份数");
inline const QString TextOutputKey = QStringLiteral("文字方式");
inline const QString PictureOutputKey = QStringLiteral("图片方式");

// The options as stored. An empty field is one the window leaves as it
// stands: load() fills the fields the settings give, and save() writes the
// fields that hold a value, each to its own key and no other, so that a
// change writes its one key.
struct PrintOptions {
    // Each output check box: 0, 1, or 2 for a greyed box. Loaded: 0 when
    // the key is missing; empty when its text is not such a number.
    std::array<std::optional<int>, 6> checks;
    // The gap and copies boxes' texts. Loaded: the usual "30" and "1" when
    // missing or 0, the stored text when it is a number the box can hold
    // (gaps up to MaxGap, copies up to MaxCopies), else empty.
    std::optional<QString> hGap, vGap, copies;
    // Text and picture output: stored "1" for the one chosen and "0" for
    // the other; loaded: whether the key holds a number other than 0, empty
    // when it holds no number.
    std::optional<bool> textOutput, pictureOutput;

    static PrintOptions load();
    void save() const;
};

} // namespace print
