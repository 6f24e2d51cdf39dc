#include "platform/fonts.h"

#include "platform/printfaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QSet>

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

// The Windows Chinese faces cards name, each with its other names, and the
// installed faces of the same style in order of preference (Debian's Noto
// CJK, AR PL and WenQuanYi fonts, which the install step brings). No free
// clerical (隶书) or rounded (幼圆) face is packaged: 隶书 takes a brush
// face, 幼圆 the soft sans.
struct FaceRule {
    const char* shown;
    std::initializer_list<const char*> otherNames;
    std::initializer_list<const char*> installed;
};
const FaceRule FaceRules[] = {
    {"宋体", {"新宋体", "SimSun", "NSimSun", "宋体-18030", "SimSun-18030"},
     {"Noto Serif CJK SC", "AR PL SungtiL GB", "AR PL UMing CN"}},
    {"黑体", {"SimHei", "微软雅黑", "Microsoft YaHei"},
     {"Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"}},
    {"楷体_GB2312", {"KaiTi_GB2312", "楷体", "KaiTi", "华文楷体", "STKaiti"}, {"AR PL UKai CN", "AR PL KaitiM GB"}},
    {"仿宋_GB2312", {"FangSong_GB2312", "仿宋", "FangSong", "华文仿宋", "STFangsong"},
     {"AR PL SungtiL GB", "AR PL UMing CN", "Noto Serif CJK SC"}},
    {"隶书", {"LiSu"}, {"AR PL KaitiM GB", "AR PL UKai CN"}},
    {"幼圆", {"YouYuan"}, {"WenQuanYi Micro Hei", "Noto Sans CJK SC"}},
};

// The vertical metrics of the Windows faces, by their Chinese and English
// names. Only the names themselves: another name a rule maps (新宋体, 微软雅黑,
// 楷体, ...) is another font with metrics of its own.
//
// 宋体 and 黑体: the PDF font descriptors published for SimSun and SimHei give
// Ascent 859 and Descent -141 per 1000, that is 220 and 36 units of the
// faces' 256-unit em, and no leading: a line is exactly one em.
// 楷体_GB2312, 仿宋_GB2312, 隶书 and 幼圆: their tables were not at hand. They
// are fonts of the same generation and the same square one-em cell for the
// GB2312 set; they take 宋体's split of that cell, which lays their lines one
// em apart as a Windows machine does.
struct WindowsFace {
    const char* chinese;
    const char* english;
    FaceMetrics metrics;
};
constexpr FaceMetrics OneEmCell{220.0 / 256.0, 36.0 / 256.0};
const WindowsFace WindowsFaces[] = {
    {"宋体", "SimSun", OneEmCell},          {"黑体", "SimHei", OneEmCell},
    {"楷体_GB2312", "KaiTi_GB2312", OneEmCell}, {"仿宋_GB2312", "FangSong_GB2312", OneEmCell},
    {"隶书", "LiSu", OneEmCell},            {"幼圆", "YouYuan", OneEmCell},
};

QString xmlEscaped(const char* text) { return QString::fromUtf8(text).toHtmlEscaped(); }

// fontconfig rules putting each rule's installed faces, bound strongly,
// before the Windows name wherever a pattern asks for it.
QByteArray faceRulesXml()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    for (const FaceRule& r : FaceRules) {
        QStringList names{QString::fromUtf8(r.shown)};
        for (const char* n : r.otherNames)
            names << QString::fromUtf8(n);
        for (const QString& n : names) {
            xml += QStringLiteral(" <match target=\"pattern\">\n  <test qual=\"any\" name=\"family\"><string>") +
                   n.toHtmlEscaped() + QStringLiteral("</string></test>\n  <edit name=\"family\" mode=\"prepend\" binding=\"strong\">");
            for (const char* f : r.installed)
                xml += QStringLiteral("<string>") + xmlEscaped(f) + QStringLiteral("</string>");
            xml += QStringLiteral("</edit>\n </match>\n");
        }
    }
    xml += QStringLiteral("</fontconfig>\n");
    return xml.toUtf8();
}

void installFaceRules()
{
    FcConfig* config = FcConfigGetCurrent();
    if (!config)
        return;
    const QByteArray xml = faceRulesXml();
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue);
}

// The rule of a face name, by any of its names: in any case and spacing,
// as fontconfig compares family names. Null for a name no rule maps.
const FaceRule* ruleFor(const QString& faceName)
{
    const auto key = [](const QString& name) { return name.simplified().remove(QLatin1Char(' ')).toCaseFolded(); };
    const QString wanted = key(faceName);
    if (wanted.isEmpty())
        return nullptr;
    for (const FaceRule& r : FaceRules) {
        if (key(QString::fromUtf8(r.shown)) == wanted)
            return &r;
        for (const char* n : r.otherNames)
            if (key(QString::fromUtf8(n)) == wanted)
                return &r;
    }
    return nullptr;
}

// Qt names a family "Name [foundry]" when several foundries make it.
QString withoutFoundry(const QString& family)
{
    const qsizetype bracket = family.lastIndexOf(QStringLiteral(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

// Every installed family by its first name, with its Chinese name where it
// has one (simplified before traditional), else its first name.
QHash<QString, QString> installedFamilies()
{
    QHash<QString, QString> out;
    QHash<QString, int> rank;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, all, fields);
    const QStringList preferred = {QStringLiteral("zh-cn"), QStringLiteral("zh-sg"), QStringLiteral("zh"),
                                   QStringLiteral("zh-tw"), QStringLiteral("zh-hk"), QStringLiteral("zh-mo")};
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* first = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &first) != FcResultMatch)
            continue;
        const QString key = QString::fromUtf8(reinterpret_cast<const char*>(first));
        if (!out.contains(key))
            out[key] = key;
        FcChar8* firstLang = nullptr;
        FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, 0, &firstLang);
        FcChar8* name = nullptr;
        for (int k = 1; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
            FcChar8* lang = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, k, &lang) != FcResultMatch)
                continue;
            const QString other = QString::fromUtf8(reinterpret_cast<const char*>(name));
            // A second name in the first name's language is a family of its own
            // ("DejaVu Sans Condensed"); one in Chinese names the same family.
            if (firstLang && FcStrCmp(lang, firstLang) == 0) {
                if (!out.contains(other))
                    out[other] = other;
                continue;
            }
            const int r = int(preferred.indexOf(QString::fromUtf8(reinterpret_cast<const char*>(lang)).toLower()));
            if (r < 0 || (rank.contains(key) && rank[key] <= r))
                continue;
            rank[key] = r;
            out[key] = other;
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(all);
    return out;
}

} // namespace

void installFontSubstitutions()
{
    installFaceRules();
    // Latin faces: the metric-compatible faces, and a CJK face for Chinese characters.
    const QStringList cjk = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("WenQuanYi Zen Hei")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans")});
    for (const char* latin : {"Liberation Sans", "Liberation Mono", "DejaVu Sans"})
        QFont::insertSubstitutions(QString::fromLatin1(latin), cjk);
    QFont::insertSubstitutions(QStringLiteral("Liberation Serif"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")});
}

QFont cardFont(const QString& faceName, double pointSize, bool bold, bool italic, bool underline)
{
    QFont f(faceName);
    // A mapped face draws with its rule's faces in order: a character the
    // first lacks (a traditional one in a GB2312 face) comes from the next
    // face of the same style before any other installed face. The name
    // itself stays first, so that a font installed under it is used as is
    // and the text's metrics are still known by it.
    if (const FaceRule* rule = ruleFor(faceName)) {
        QStringList families{faceName};
        for (const char* installed : rule->installed)
            families << QString::fromUtf8(installed);
        f.setFamilies(families);
    }
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

std::optional<FaceMetrics> windowsFaceMetrics(const QString& faceName)
{
    for (const WindowsFace& f : WindowsFaces)
        if (faceName == QString::fromUtf8(f.chinese) ||
            faceName.compare(QLatin1String(f.english), Qt::CaseInsensitive) == 0)
            return f.metrics;
    return std::nullopt;
}

QStringList mappedChineseFaces()
{
    QStringList out;
    for (const FaceRule& r : FaceRules)
        out << QString::fromUtf8(r.shown);
    return out;
}

std::vector<FontListEntry> fontListEntries()
{
    std::vector<FontListEntry> out;
    QSet<QString> shown;
    for (const QString& face : mappedChineseFaces()) {
        out.push_back({face, QFontInfo(QFont(face)).family()});
        shown.insert(face);
    }
    // Qt's list also holds the generic names "Serif", "Sans Serif" and
    // "Monospace", which are no installed font.
    const QHash<QString, QString> installed = installedFamilies();
    QSet<QString> families;
    for (const QString& listed : QFontDatabase::families()) {
        const QString family = withoutFoundry(listed);
        if (families.contains(family) || !installed.contains(family) || QFontDatabase::isPrivateFamily(family) ||
            isPrinterFamily(family))
            continue;
        families.insert(family);
        const QString name = installed.value(family);
        if (shown.contains(name))
            continue;
        shown.insert(name);
        out.push_back({name, family});
    }
    return out;
}

} // namespace platform
