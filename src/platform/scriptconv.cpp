#include "platform/scriptconv.h"

#include "platform/appdirs.h"
#include "platform/modules.h"
#include "platform/pinyintable.h"

#include <QFile>
#include <QStringEncoder>
#include <opencc/opencc.h>

#include <memory>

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

// One converter for one configuration, opened at first use with the
// program folder of that moment and kept while that folder stays.
class Converter {
public:
    explicit Converter(const char* config) : config_(config) {}
    ~Converter() { close(); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    QString convert(const QString& text)
    {
        if (text.isEmpty() || !open())
            return text;
        QString out;
        out.reserve(text.size());
        QStringEncoder gbk("windows-936");
        // One character at a time, so that the result keeps the text's
        // characters in place, one for one.
        for (char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            const QByteArray utf8 = one.toUtf8();
            QString mapped = one;
            if (char* r = opencc().convert(handle_, utf8.constData(), size_t(utf8.size()))) {
                mapped = QString::fromUtf8(r);
                opencc().free(r);
            }
            if (mapped != one) {
                [[maybe_unused]] const QByteArray stored = gbk(mapped);
                if (gbk.hasError() || mapped.toUcs4().size() != 1) {
                    gbk.resetState();
                    mapped = one;
                }
            }
            out += mapped;
        }
        return out;
    }

private:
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

} // namespace

QString ToTraditional(const QString& text)
{
    static Converter c("s2t_chars.json");
    return c.convert(text);
}

QString ToSimplified(const QString& text)
{
    static Converter c("t2s_chars.json");
    return c.convert(text);
}

QString PinyinOf(const QString& text)
{
    QString out;
    for (char32_t c : text.toUcs4()) {
        const QString reading = MandarinReading(c);
        if (reading.isEmpty())
            out += QString::fromUcs4(&c, 1);
        else
            out += reading + QLatin1Char(' ');
    }
    return out;
}

} // namespace platform
