#include "platform/printfaces.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

#include <fontconfig/fontconfig.h>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

quint32 tagOf(const char* t)
{
    return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 | quint32(uchar(t[3]));
}

void put16(QByteArray& out, quint32 v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

quint16 read16(const QByteArray& in, qsizetype at)
{
    return at >= 0 && at + 2 <= in.size() ? qFromBigEndian<quint16>(in.constData() + at) : 0;
}

quint32 read32(const QByteArray& in, qsizetype at)
{
    return at >= 0 && at + 4 <= in.size() ? qFromBigEndian<quint32>(in.constData() + at) : 0;
}

// The largest power of two not above `n` (n >= 1) and its exponent: what
// the binary-search fields of a font's table directory and of a format 4
// character map are made of.
std::pair<quint32, quint32> binarySearchSpan(quint32 n)
{
    quint32 pow2 = 1, log2 = 0;
    while (pow2 * 2 <= n) {
        pow2 *= 2;
        ++log2;
    }
    return {pow2, log2};
}

// Code points that share a glyph with a character of their own and come
// before it in code order: control characters, the CJK and Kangxi radicals
// and the CJK strokes.
bool isStandIn(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x2E80 && c < 0x2FE0) || (c >= 0x31C0 && c < 0x31F0);
}

struct Mapping {
    char32_t code;
    quint32 glyph;
};

// A font file's tables, of the face at `index` in a collection: views into
// `file`, which must outlive them.
std::vector<std::pair<quint32, QByteArray>> sfntTables(const QByteArray& file, int index)
{
    qsizetype at = 0;
    if (read32(file, 0) == tagOf("ttcf")) {
        if (index < 0 || quint32(index) >= read32(file, 8))
            return {};
        at = read32(file, 12 + 4 * qsizetype(index));
    } else if (index != 0) {
        return {};
    }
    const quint16 count = read16(file, at + 4);
    if (at + 12 + 16 * qsizetype(count) > file.size())
        return {};
    std::vector<std::pair<quint32, QByteArray>> out;
    for (quint16 k = 0; k < count; ++k) {
        const qsizetype record = at + 12 + 16 * qsizetype(k);
        const quint32 offset = read32(file, record + 8), length = read32(file, record + 12);
        if (qsizetype(offset) + qsizetype(length) > file.size())
            return {};
        out.emplace_back(read32(file, record), QByteArray::fromRawData(file.constData() + offset, length));
    }
    return out;
}

// The Unicode subtable of a character map: the full repertoire (format 12)
// where there is one, else the basic plane (format 4). Its offset, or -1.
qsizetype unicodeSubtable(const QByteArray& cmap, quint16 wantedFormat)
{
    const quint16 tables = read16(cmap, 2);
    for (quint16 k = 0; k < tables; ++k) {
        const qsizetype record = 4 + 8 * qsizetype(k);
        const quint16 platform = read16(cmap, record), encoding = read16(cmap, record + 2);
        const qsizetype at = read32(cmap, record + 4);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (unicode && at + 4 <= cmap.size() && read16(cmap, at) == wantedFormat)
            return at;
    }
    return -1;
}

// Every character a face's map gives a glyph, in code order, stand-ins left
// out where their glyph has a character of its own. Empty for a face
// without a Unicode map (a symbol font).
std::vector<Mapping> characterMap(const QByteArray& cmap)
{
    std::vector<Mapping> all;
    if (const qsizetype at = unicodeSubtable(cmap, 12); at >= 0) {
        const quint32 groups = read32(cmap, at + 12);
        if (at + 16 + 12 * qsizetype(groups) > cmap.size())
            return {};
        for (quint32 k = 0; k < groups; ++k) {
            const qsizetype group = at + 16 + 12 * qsizetype(k);
            const quint32 first = read32(cmap, group), last = std::min<quint32>(read32(cmap, group + 4), 0x10FFFF);
            const quint32 glyph = read32(cmap, group + 8);
            for (quint32 c = first; c <= last && last - first < 0x110000; ++c)
                if (glyph + (c - first) != 0)
                    all.push_back({char32_t(c), glyph + (c - first)});
        }
    } else if (const qsizetype at4 = unicodeSubtable(cmap, 4); at4 >= 0) {
        const qsizetype n = read16(cmap, at4 + 6) / 2;
        const qsizetype ends = at4 + 14, starts = ends + 2 * n + 2, deltas = starts + 2 * n, ranges = deltas + 2 * n;
        if (ranges + 2 * n > cmap.size())
            return {};
        for (qsizetype k = 0; k < n; ++k) {
            const quint32 first = read16(cmap, starts + 2 * k), last = read16(cmap, ends + 2 * k);
            const quint16 delta = read16(cmap, deltas + 2 * k), range = read16(cmap, ranges + 2 * k);
            for (quint32 c = first; c <= last && c < 0xFFFF; ++c) {
                quint32 glyph = range == 0 ? c : read16(cmap, ranges + 2 * k + range + 2 * qsizetype(c - first));
                if (range != 0 && glyph == 0)
                    continue;
                glyph = (glyph + delta) & 0xFFFF;
                if (glyph != 0)
                    all.push_back({char32_t(c), glyph});
            }
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Mapping& a, const Mapping& b) { return a.code < b.code; });
    all.erase(std::unique(all.begin(), all.end(), [](const Mapping& a, const Mapping& b) { return a.code == b.code; }),
              all.end());
    QSet<quint32> owned;
    for (const Mapping& m : all)
        if (!isStandIn(m.code))
            owned.insert(m.glyph);
    std::vector<Mapping> out;
    for (const Mapping& m : all)
        if (!(isStandIn(m.code) && owned.contains(m.glyph)))
            out.push_back(m);
    return out;
}

// The glyphs a coverage table lists, in coverage order.
std::vector<quint32> coverage(const QByteArray& table, qsizetype at)
{
    std::vector<quint32> out;
    const quint16 format = read16(table, at), count = read16(table, at + 2);
    for (quint16 k = 0; k < count; ++k) {
        if (format == 1) {
            out.push_back(read16(table, at + 4 + 2 * qsizetype(k)));
        } else if (format == 2) {
            const qsizetype range = at + 4 + 6 * qsizetype(k);
            for (quint32 g = read16(table, range); g <= read16(table, range + 2) && out.size() <= 0xFFFF; ++g)
                out.push_back(g);
        }
    }
    return out;
}

// Every single substitution of a glyph substitution table, as (lookup,
// glyph, substitute), in lookup order.
template <typename Visit> void singleSubstitutions(const QByteArray& gsub, Visit visit)
{
    const qsizetype list = read16(gsub, 8);
    const quint16 lookups = list > 0 ? read16(gsub, list) : 0;
    for (quint16 l = 0; l < lookups; ++l) {
        const qsizetype lookup = list + read16(gsub, list + 2 + 2 * qsizetype(l));
        const quint16 type = read16(gsub, lookup), subtables = read16(gsub, lookup + 4);
        for (quint16 s = 0; s < subtables; ++s) {
            qsizetype at = lookup + read16(gsub, lookup + 6 + 2 * qsizetype(s));
            quint16 subType = type;
            if (type == 7) { // an extension: the subtable lies further on
                subType = read16(gsub, at + 2);
                at += read32(gsub, at + 4);
            }
            if (subType != 1 || at >= gsub.size())
                continue;
            const quint16 format = read16(gsub, at);
            const std::vector<quint32> covered = coverage(gsub, at + read16(gsub, at + 2));
            const quint16 delta = read16(gsub, at + 4), listed = read16(gsub, at + 4);
            for (size_t k = 0; k < covered.size(); ++k) {
                if (format == 1)
                    visit(l, covered[k], (covered[k] + delta) & 0xFFFF);
                else if (format == 2 && k < listed)
                    visit(l, covered[k], quint32(read16(gsub, at + 6 + 2 * qsizetype(k))));
            }
        }
    }
}

// Format 4 (the basic plane): runs of eight or more characters whose glyphs
// follow each other take a segment of their own; the rest list their glyphs.
// Empty when it does not fit the format's 64 KB.
QByteArray format4(const std::vector<Mapping>& map)
{
    struct Segment {
        quint32 start, end;
        bool listed;
        quint32 glyph;     // the first glyph (a run)
        size_t firstEntry; // into `map` (a list)
    };
    std::vector<Segment> segments;
    size_t i = 0;
    while (i < map.size() && map[i].code < 0xFFFF) {
        size_t runEnd = i + 1; // one past the last of the consecutive codes
        while (runEnd < map.size() && map[runEnd].code < 0xFFFF && map[runEnd].code == map[runEnd - 1].code + 1)
            ++runEnd;
        size_t listStart = i;
        for (size_t k = i; k < runEnd;) {
            size_t stepEnd = k + 1;
            while (stepEnd < runEnd && map[stepEnd].glyph == map[stepEnd - 1].glyph + 1)
                ++stepEnd;
            if (stepEnd - k >= 8) {
                if (k > listStart)
                    segments.push_back({map[listStart].code, map[k - 1].code, true, 0, listStart});
                segments.push_back({map[k].code, map[stepEnd - 1].code, false, map[k].glyph, k});
                listStart = stepEnd;
            }
            k = stepEnd;
        }
        if (runEnd > listStart)
            segments.push_back({map[listStart].code, map[runEnd - 1].code, true, 0, listStart});
        i = runEnd;
    }
    segments.push_back({0xFFFF, 0xFFFF, false, 0, 0}); // the closing segment, to glyph 0
    const quint32 n = quint32(segments.size());
    const auto [pow2, log2] = binarySearchSpan(n);
    quint32 listed = 0;
    for (const Segment& s : segments)
        if (s.listed)
            listed += s.end - s.start + 1;
    const quint32 length = 16 + 8 * n + 2 * listed;
    if (length > 0xFFFF)
        return {};
    QByteArray out;
    put16(out, 4);
    put16(out, length);
    put16(out, 0);
    put16(out, 2 * n);
    put16(out, 2 * pow2);
    put16(out, log2);
    put16(out, 2 * n - 2 * pow2);
    for (const Segment& s : segments)
        put16(out, s.end);
    put16(out, 0);
    for (const Segment& s : segments)
        put16(out, s.start);
    for (const Segment& s : segments)
        put16(out, s.listed ? 0 : (s.glyph - s.start) & 0xFFFF);
    quint32 listAt = 0;
    for (quint32 k = 0; k < n; ++k) {
        const Segment& s = segments[k];
        put16(out, s.listed ? 2 * (n - k) + 2 * listAt : 0);
        if (s.listed)
            listAt += s.end - s.start + 1;
    }
    for (const Segment& s : segments)
        if (s.listed)
            for (quint32 c = 0; c <= s.end - s.start; ++c)
                put16(out, map[s.firstEntry + c].glyph);
    return out;
}

// Format 12: every character, in groups of consecutive characters and glyphs.
QByteArray format12(const std::vector<Mapping>& map)
{
    QByteArray groups;
    quint32 count = 0;
    for (size_t i = 0; i < map.size();) {
        size_t end = i + 1;
        while (end < map.size() && map[end].code == map[end - 1].code + 1 && map[end].glyph == map[end - 1].glyph + 1)
            ++end;
        put32(groups, map[i].code);
        put32(groups, map[end - 1].code);
        put32(groups, map[i].glyph);
        ++count;
        i = end;
    }
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, quint32(16 + groups.size()));
    put32(out, 0);
    put32(out, count);
    return out + groups;
}

// The face's variation sequences (format 14), unchanged: they name glyphs.
QByteArray variationSequences(const QByteArray& cmap)
{
    const quint16 tables = read16(cmap, 2);
    for (quint16 k = 0; k < tables; ++k) {
        const qsizetype record = 4 + 8 * qsizetype(k);
        const quint32 at = read32(cmap, record + 4);
        if (read16(cmap, record) == 0 && read16(cmap, record + 2) == 5 && read16(cmap, at) == 14) {
            const quint32 length = read32(cmap, at + 2);
            if (length >= 10 && qsizetype(at) + qsizetype(length) <= cmap.size())
                return cmap.mid(at, length);
        }
    }
    return {};
}

QByteArray characterMapTable(const std::vector<Mapping>& map, const QByteArray& original)
{
    struct Sub {
        quint16 platform, encoding;
        QByteArray data;
    };
    std::vector<Sub> subs;
    if (QByteArray uvs = variationSequences(original); !uvs.isEmpty())
        subs.push_back({0, 5, uvs});
    if (QByteArray basic = format4(map); !basic.isEmpty())
        subs.push_back({3, 1, basic});
    subs.push_back({3, 10, format12(map)});
    QByteArray out;
    put16(out, 0);
    put16(out, quint16(subs.size()));
    quint32 at = quint32(4 + 8 * subs.size());
    for (const Sub& s : subs) {
        put16(out, s.platform);
        put16(out, s.encoding);
        put32(out, at);
        at += quint32(s.data.size());
    }
    for (const Sub& s : subs)
        out += s.data;
    return out;
}

// Windows names only, in US English: the family, the style, a unique name
// and the full name, and no PostScript name. The print system's PostScript
// stage reads a face's PostScript name from its names and, with none there,
// names each part of the face on its own.
QByteArray nameTable(const QString& family, const QString& style)
{
    const QString full = family + QLatin1Char(' ') + style;
    const std::pair<quint16, QString> names[] = {{1, family}, {2, style}, {3, full}, {4, full}};
    QByteArray strings, records;
    quint16 count = 0;
    for (const auto& [id, text] : names) {
        if (text.isEmpty())
            continue;
        QByteArray utf16;
        for (QChar c : text)
            put16(utf16, c.unicode());
        put16(records, 3);
        put16(records, 1);
        put16(records, 0x409);
        put16(records, id);
        put16(records, quint32(utf16.size()));
        put16(records, quint32(strings.size()));
        strings += utf16;
        ++count;
    }
    QByteArray out;
    put16(out, 0);
    put16(out, count);
    put16(out, 6 + 12 * quint32(count));
    return out + records + strings;
}

quint32 checksum(const QByteArray& data)
{
    const uchar* d = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype whole = data.size() & ~qsizetype(3);
    quint32 sum = 0;
    for (qsizetype at = 0; at < whole; at += 4)
        sum += qFromBigEndian<quint32>(d + at);
    quint32 last = 0;
    for (qsizetype at = whole; at < whole + 4; ++at)
        last = last << 8 | (at < data.size() ? d[at] : 0u);
    return sum + last;
}

QSet<QString>& copyFamilies()
{
    static QSet<QString> f;
    return f;
}


// The installed file of the face Qt resolved a font to, by the face's
// family and style; empty when fontconfig lists no single face for them (or
// the face is an instance of a variable font).
struct FaceFile {
    QString path;
    int index = 0;
    QString family;
    QString style;
};

FaceFile faceFile(const QRawFont& face)
{
    FaceFile out;
    if (!face.isValid())
        return out;
    const QByteArray family = face.familyName().toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
    std::vector<FaceFile> found, sameStyle;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch || (index >> 16) != 0)
            continue;
        FcChar8* name = nullptr; // the family as the font spells it
        FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name);
        FaceFile f{QFile::decodeName(reinterpret_cast<const char*>(file)), index,
                   name ? QString::fromUtf8(reinterpret_cast<const char*>(name)) : face.familyName(), face.styleName()};
        found.push_back(f);
        FcChar8* style = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_STYLE, k, &style) == FcResultMatch; ++k)
            if (QString::fromUtf8(reinterpret_cast<const char*>(style)) == face.styleName()) {
                sameStyle.push_back(f);
                break;
            }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    if (sameStyle.size() == 1)
        return sameStyle.front();
    return found.size() == 1 ? found.front() : out;
}

// What printing needs to know of a face beside its copy: the glyphs its
// characters reach, and the substitutes no character reaches (each with the
// lookup that makes it), which a copy of their own carries into the text.
struct GlyphReach {
    QSet<quint32> reached;
    QHash<quint32, quint16> unreached; // a substitute -> the first lookup making it
};

// The printing copy of the face at `index` of the font file `file`, named
// `family` and `style` (empty when the file holds no such face with outlines
// and a Unicode character map), where `lookup` >= 0
// the characters of that lookup's glyphs mapped to their substitutes
// instead, those substitutes no character reaches otherwise. What the face's
// characters reach goes to `reach` where given.
QByteArray copyData(const QString& file, int index, const QString& family, const QString& style, int lookup,
                    GlyphReach* reach)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const uchar* mapped = in.map(0, in.size());
    const QByteArray whole = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), in.size())
                                    : in.readAll();
    std::vector<std::pair<quint32, QByteArray>> tables = sfntTables(whole, index);
    const auto find = [&](const char* tag) {
        return std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == tagOf(tag); });
    };
    const auto has = [&](const char* tag) { return find(tag) != tables.end(); };
    const bool outlines = has("CFF ") || has("CFF2") || (has("glyf") && has("loca"));
    if (!has("head") || !has("cmap") || !outlines)
        return {};
    const QByteArray original = find("cmap")->second;
    std::vector<Mapping> map = characterMap(original);
    if (map.empty())
        return {};
    QSet<quint32> reached;
    for (const Mapping& m : map)
        reached.insert(m.glyph);
    const QByteArray gsub = has("GSUB") ? find("GSUB")->second : QByteArray();
    if (reach) {
        reach->reached = reached;
        singleSubstitutions(gsub, [&](quint16 l, quint32, quint32 to) {
            if (!reached.contains(to) && !reach->unreached.contains(to))
                reach->unreached.insert(to, l);
        });
    }
    if (lookup >= 0) {
        QHash<quint32, quint32> substitute;
        singleSubstitutions(gsub, [&](quint16 l, quint32 from, quint32 to) {
            if (l == lookup && !reached.contains(to) && !substitute.contains(from))
                substitute.insert(from, to);
        });
        for (Mapping& m : map)
            m.glyph = substitute.value(m.glyph, m.glyph);
    }
    std::erase_if(tables, [](const auto& t) {
        return t.first == tagOf("cmap") || t.first == tagOf("name") || t.first == tagOf("DSIG");
    });
    tables.emplace_back(tagOf("cmap"), characterMapTable(map, original));
    tables.emplace_back(tagOf("name"), nameTable(family, style));
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const quint32 n = quint32(tables.size());
    const auto [pow2, log2] = binarySearchSpan(n);
    qsizetype total = 12 + 16 * qsizetype(n);
    for (const auto& t : tables)
        total += (t.second.size() + 3) & ~qsizetype(3);
    QByteArray font;
    font.reserve(total);
    put32(font, has("CFF ") || has("CFF2") ? tagOf("OTTO") : 0x00010000);
    put16(font, n);
    put16(font, 16 * pow2);
    put16(font, log2);
    put16(font, 16 * n - 16 * pow2);
    quint32 at = 12 + 16 * n;
    qsizetype headAt = -1;
    for (auto& [tag, data] : tables) {
        if (tag == tagOf("head") && data.size() >= 12)
            data.replace(8, 4, QByteArray(4, '\0')); // the whole font's checksum, set below
        put32(font, tag);
        put32(font, checksum(data));
        put32(font, at);
        put32(font, quint32(data.size()));
        if (tag == tagOf("head"))
            headAt = at;
        at += quint32((data.size() + 3) & ~qsizetype(3));
    }
    for (const auto& t : tables) {
        font += t.second;
        font.append(QByteArray((4 - t.second.size() % 4) % 4, '\0'));
    }
    if (headAt >= 0) {
        const quint32 adjust = 0xB1B0AFBA - checksum(font);
        qToBigEndian(adjust, font.data() + headAt + 8);
    }
    return font;
}

// A face printing knows: its copy's family ("" when none), what its
// characters reach, and the copies carrying a lookup's substitutes.
struct PrintFace {
    FaceFile file;
    QString family;
    GlyphReach reach;
    QHash<quint16, QString> substitutes; // a lookup -> its copy's family ("" when none)
};

QHash<QString, PrintFace>& printFaces() // a face's file and index -> what printing knows of it
{
    static QHash<QString, PrintFace> f;
    return f;
}

QHash<QString, QString>& faceKeys() // a face's family and style -> its key in printFaces() ("" when none)
{
    static QHash<QString, QString> k;
    return k;
}

QString registerCopy(const FaceFile& face, int lookup, GlyphReach* reach)
{
    static int made = 0;
    const QString wanted = QStringLiteral("%1 (Velmora print %2)").arg(face.family).arg(++made);
    const QByteArray data = copyData(face.path, face.index, wanted, face.style, lookup, reach);
    const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
    const QString family = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    if (!family.isEmpty())
        copyFamilies().insert(family);
    return family;
}

// What printing knows of the installed face `face` draws with; null for a
// face that is no installed file's (or is itself a copy).
PrintFace* printFace(const QRawFont& face)
{
    if (!face.isValid() || copyFamilies().contains(face.familyName()))
        return nullptr;
    const QString name = face.familyName() + QLatin1Char('\n') + face.styleName();
    auto key = faceKeys().find(name);
    if (key == faceKeys().end()) {
        const FaceFile file = faceFile(face);
        QString k;
        if (!file.path.isEmpty()) {
            k = file.path + QLatin1Char('#') + QString::number(file.index);
            if (!printFaces().contains(k)) {
                PrintFace f;
                f.file = file;
                f.family = registerCopy(file, -1, &f.reach);
                printFaces().insert(k, f);
            }
        }
        key = faceKeys().insert(name, k);
    }
    const auto known = printFaces().find(*key);
    return known == printFaces().end() || known->family.isEmpty() ? nullptr : &*known;
}

// The copy of `face` that carries `glyph` into the text: the face's copy,
// or for a substitute no character reaches, the copy whose characters reach
// the substitutes of the lookup making it. Empty when none does.
QString copyFamilyFor(PrintFace& face, quint32 glyph)
{
    if (face.reach.reached.contains(glyph))
        return face.family;
    const auto lookup = face.reach.unreached.constFind(glyph);
    if (lookup == face.reach.unreached.cend())
        return face.family;
    auto copy = face.substitutes.find(*lookup);
    if (copy == face.substitutes.end())
        copy = face.substitutes.insert(*lookup, registerCopy(face.file, *lookup, nullptr));
    return copy->isEmpty() ? face.family : *copy;
}

// What printing knows of faces is asked from the window's thread and from
// the thread painting a page.
std::recursive_mutex& printFacesLock()
{
    static std::recursive_mutex m;
    return m;
}

} // namespace

bool isPrinterFamily(const QString& family)
{
    const std::lock_guard lock(printFacesLock());
    return copyFamilies().contains(family);
}

QFont printerFont(const QFont& font)
{
    const std::lock_guard lock(printFacesLock());
    QFont out(font);
    if (PrintFace* face = printFace(QRawFont::fromFont(font)))
        out.setFamilies(QStringList{face->family} + font.families());
    return out;
}

QStringList printerFamilies(const QRawFont& face, const QList<quint32>& glyphs)
{
    const std::lock_guard lock(printFacesLock());
    QStringList families;
    PrintFace* print = printFace(face);
    if (!print)
        return families;
    families.reserve(glyphs.size());
    for (quint32 glyph : glyphs)
        families.append(copyFamilyFor(*print, glyph));
    return families;
}

} // namespace platform
