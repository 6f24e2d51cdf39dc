#include "platform/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QStringList>

namespace platform {
namespace {
DialogService* g_service = nullptr;

// "名片文件 (*.kvx)|*.kvx" -> "名片文件 (*.kvx)" with its pattern as Qt wants it.
QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses; descriptions that
        // already show them ("名片文件 (*.kvx)") are used as they are.
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        out << (parts[i].endsWith(shown) ? parts[i] : parts[i] + QLatin1Char(' ') + shown);
    }
    return out.join(QLatin1String(";;"));
}

class QtDialogs : public DialogService {
public:
    std::optional<QString> fileDialog(QWidget* owner, const FileDialogRequest& r) override
    {
        QFileDialog dlg(owner, r.title, r.initDir, qtFilter(r.filter));
        dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The callers ask their own overwrite question and add their own extension.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }
    std::optional<quint32> colorDialog(QWidget* owner) override
    {
        QColorDialog dlg(Qt::black, owner);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        const QColor c = dlg.selectedColor();
        return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    }
};
} // namespace

std::optional<QFont> DialogService::fontDialog(QWidget* owner, const QFont& initial)
{
    QFontDialog dlg(initial, owner);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}

void setDialogService(DialogService* service) { g_service = service; }

DialogService& dialogService()
{
    static QtDialogs real;
    return g_service ? *g_service : real;
}

std::optional<QString> ScriptedDialogs::fileDialog(QWidget*, const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (files.empty() || !files.front()) {
        if (!files.empty())
            files.pop_front();
        return std::nullopt;
    }
    const QString path = *files.front();
    files.pop_front();
    return path;
}

std::optional<quint32> ScriptedDialogs::colorDialog(QWidget*)
{
    ++colorRequests;
    if (colors.empty())
        return std::nullopt;
    auto a = colors.front();
    colors.pop_front();
    return a;
}

std::optional<QFont> ScriptedDialogs::fontDialog(QWidget*, const QFont& initial)
{
    fontRequests.push_back(initial);
    if (fonts.empty())
        return std::nullopt;
    auto a = fonts.front();
    fonts.pop_front();
    return a;
}

} // namespace platform
