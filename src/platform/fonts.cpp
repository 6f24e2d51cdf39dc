#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

void installFontSubstitutions()
{
    const QStringList cjk = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList cjkNames = {QStringLiteral("宋体"),  QStringLiteral("新宋体"), QStringLiteral("黑体"),
                                  QStringLiteral("楷体"),  QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋"),
                                  QStringLiteral("仿宋_GB2312"), QStringLiteral("隶书"), QStringLiteral("幼圆"),
                                  QStringLiteral("微软雅黑"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                  QStringLiteral("SimHei"), QStringLiteral("KaiTi"), QStringLiteral("FangSong"),
                                  QStringLiteral("Microsoft YaHei")};
    for (const QString& n : cjkNames)
        QFont::insertSubstitutions(n, cjk);
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans")});
    // Latin faces still need the CJK font for Chinese characters.
    for (const char* latin : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"})
        QFont::insertSubstitutions(QString::fromLatin1(latin), cjk);
}

QFont cardFont(const QString& faceName, double pointSize, bool bold, bool italic, bool underline)
{
    QFont f(faceName);
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

} // namespace platform
