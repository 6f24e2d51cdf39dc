#include "platform/scriptconv.h"

#include "platform/appdirs.h"
#include "platform/codec.h"
#include "platform/modules.h"

#include <QFile>
#include <opencc/opencc.h>

#include <string>

namespace platform {
namespace {

// The OpenCC functions, loaded on the first conversion rather than when the
// program starts. All null when the library cannot be loaded.
struct OpenCC {
    template <typename F> static F* function(const char* name) { return libraryFunction<F>("opencc", "1.1", name); }
    decltype(&opencc_open) open = function<decltype(opencc_open)>("opencc_open");
    decltype(&opencc_close) close = function<decltype(opencc_close)>("opencc_close");
    decltype(&opencc_convert_utf8) convert = function<decltype(opencc_convert_utf8)>("opencc_convert_utf8");
    decltype(&opencc_convert_utf8_free) free = function<decltype(opencc_convert_utf8_free)>("opencc_convert_utf8_free");
    bool loaded() const { return open && close && convert && free; }
};

const OpenCC& opencc()
{
    static const OpenCC o;
    return o;
}

// One OpenCC converter for one configuration of the program folder, opened
// at first use with the program folder of that moment and kept while that
// folder stays.
class Converter {
public:
    explicit Converter(const char* config) : config_(config) {}
    ~Converter() { close(); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool open()
    {
        const QString path = appFile(QStringLiteral("/opencc/") + QLatin1String(config_));
        if (handle_ && path == openedPath_)
            return true;
        close();
        if (!QFile::exists(path) || !opencc().loaded())
            return false;
        opencc_t h = opencc().open(QFile::encodeName(path).constData());
        if (h == reinterpret_cast<opencc_t>(-1))
            return false;
        handle_ = h;
        openedPath_ = path;
        return true;
    }

    // The converted characters of `text`; empty when the conversion failed.
    // Call open() first.
    std::u32string convert(const std::u32string& text) const
    {
        const QByteArray utf8 = QString::fromStdU32String(text).toUtf8();
        std::u32string out;
        if (char* r = opencc().convert(handle_, utf8.constData(), size_t(utf8.size()))) {
            out = QString::fromUtf8(r).toStdU32String();
            opencc().free(r);
        }
        return out;
    }

private:
    void close()
    {
        if (handle_)
            opencc().close(handle_);
        handle_ = nullptr;
        openedPath_.clear();
    }

    const char* config_;
    opencc_t handle_ = nullptr;
    QString openedPath_;
};

// One direction of the conversion: words first (OpenCC's phrase table, so
// that 头发 becomes 頭髮 and 乾隆 stays 乾隆), each character alone where
// the words would not keep the text's length.
class ScriptConverter {
public:
    ScriptConverter(const char* words, const char* characters) : words_(words), characters_(characters) {}

    QString convert(const QString& text)
    {
        if (text.isEmpty())
            return text;
        const bool words = words_.open();
        const bool characters = characters_.open();
        if (!words && !characters)
            return text;
        std::u32string out = text.toStdU32String();
        // Each run of characters between blanks and line breaks is
        // converted alone, so that the text's characters stay in place, one
        // for one: a run whose words convert to another number of characters
        // is converted a character at a time.
        for (size_t i = 0; i < out.size();) {
            if (QChar::isSpace(out[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < out.size() && !QChar::isSpace(out[end]))
                ++end;
            const std::u32string run = out.substr(i, end - i);
            std::u32string mapped = words ? words_.convert(run) : std::u32string();
            if (mapped.size() != run.size())
                mapped = eachCharacter(run, characters);
            for (size_t k = 0; k < run.size(); ++k) {
                if (mapped[k] != run[k] && storable(mapped[k]))
                    out[i + k] = mapped[k];
            }
            i = end;
        }
        return QString::fromStdU32String(out);
    }

private:
    std::u32string eachCharacter(const std::u32string& run, bool characters) const
    {
        std::u32string out = run;
        if (!characters)
            return out;
        for (char32_t& c : out) {
            const std::u32string one = characters_.convert(std::u32string(1, c));
            if (one.size() == 1)
                c = one.front();
        }
        return out;
    }

    // Whether code page 936 stores the character.
    static bool storable(char32_t c)
    {
        bool held = false;
        platform::cp936Bytes(QString::fromUcs4(&c, 1), &held);
        return held;
    }

    Converter words_;
    Converter characters_;
};

} // namespace

QString ToTraditional(const QString& text)
{
    static ScriptConverter c("s2t_words.json", "s2t_chars.json");
    return c.convert(text);
}

QString ToSimplified(const QString& text)
{
    static ScriptConverter c("t2s_words.json", "t2s_chars.json");
    return c.convert(text);
}

} // namespace platform
