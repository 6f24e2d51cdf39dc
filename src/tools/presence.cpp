/*
 * Builds the customer-service indicator out of three click-reporting pictures. Image3[1] and
 * Image3[2] stay hidden on the toolbar and only hold the online and offline pictures; Image3[0] on
 * the status bar is the one the user sees. RefreshPresence fetches the presence address under a
 * context object of its own, and the address the fetch ended on goes to ShowPresenceStatus.
 * ShowPresenceStatus copies the matching hidden picture into Image3[0] and sets its tip, its
 * visibility and the caption of QQLY. Timer2_Timer counts ticks and starts a check on every
 * twentieth.
 */
#include "tools/presence.h"

#include "platform/fonts.h"
#include "platform/network.h"
#include "platform/units.h"
#include "ui/twips.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

namespace tools {
namespace {

// An image control: a picture that reports clicks.
class ClickPicture : public QLabel {
public:
    ClickPicture(QWidget* parent, std::function<void()> clicked) : QLabel(parent), clicked_(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A click counts only when the left button is released inside the picture, so pressing and
        // then dragging out of it reports nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked_)
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

} // namespace

QImage PresencePicture(bool online)
{
    QImage img(platform::twipsToPx(915), platform::twipsToPx(225), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = img.height();
    p.setPen(Qt::NoPen);
    p.setBrush(online ? QColor(0x2E, 0xB8, 0x2E) : QColor(0x9A, 0x9A, 0x9A));
    // The dot is a circle the height of the image less 2 pixels, and the text starts 2 pixels to
    // its right.
    p.drawEllipse(QRectF(1, 1, h - 2, h - 2));
    p.setPen(online ? QColor(0x00, 0x60, 0x00) : QColor(0x60, 0x60, 0x60));
    p.setFont(platform::cardFont(QStringLiteral("宋体"), 9));
    p.drawText(QRect(h + 2, 0, img.width() - h - 2, h), Qt::AlignLeft | Qt::AlignVCenter,
               online ? QStringLiteral("在线") : QStringLiteral("离线"));
    return img;
}

PresenceIndicator::PresenceIndicator(QWidget* statusBar, QWidget* toolbar, QAction* menuItem, QObject* parent)
    : QObject(parent), QQLY(menuItem)
{
    for (int i = 0; i < 3; ++i) {
        auto* picture = new ClickPicture(i == 0 ? statusBar : toolbar, [this, i] {
            // Image3_Click is looked up at each click rather than at construction, so it can be
            // set after the indicator is built.
            if (Image3_Click)
                Image3_Click(i);
        });
        picture->setObjectName(QStringLiteral("Image3_%1").arg(i));
        // Only Image3[0] gets the 120, 75 twip offset on the status bar; the two hidden pictures
        // sit at the toolbar's origin.
        ui::setTwGeometry(picture, i == 0 ? 120 : 0, i == 0 ? 75 : 0, 915, 225);
        picture->setCursor(Qt::PointingHandCursor);
        picture->hide();
        Image3[size_t(i)] = picture;
    }
    // Image3[0] gets no picture here; it gets one only when a check answers with a known state.
    Image3[1]->setPixmap(QPixmap::fromImage(PresencePicture(true)));
    Image3[2]->setPixmap(QPixmap::fromImage(PresencePicture(false)));
}

void PresenceIndicator::RefreshPresence()
{
    // Without a service account of the maker's there is nobody to ask about.
    if (webSetting("ServiceAccount").trimmed().isEmpty())
        return;
    // A check still waiting is given up for the new one.
    delete pending_;
    pending_ = new QObject(this);
    // The callback clears pending_ before it uses the result, so the next RefreshPresence does not
    // delete an object already queued for deletion.
    platform::networkService().fetch(PresenceAddress(), true, pending_, {}, [this](const platform::WebResult& r) {
        // deleteLater rather than delete, because this callback may still be running on behalf of
        // that object.
        pending_->deleteLater();
        pending_ = nullptr;
        // A check that never completed says nothing about the service.
        if (r.fault != platform::WebFault::TimedOut)
            ShowPresenceStatus(r.address);
    });
}

void PresenceIndicator::Timer2_Timer()
{
    // The counter is reset at 20, so it stays between 0 and 19; with a one-minute timer a check is
    // made every 20 minutes.
    PresenceTicks = qint16(PresenceTicks + 1);
    if (PresenceTicks >= 20) {
        PresenceTicks = 0;
        RefreshPresence();
    }
}

void PresenceIndicator::ShowPresenceStatus(const QString& reached)
{
    const PresenceState state = PresenceOf(reached);
    if (state == PresenceState::Unchanged)
        return;
    QLabel* icon = Image3[0];
    const bool online = state == PresenceState::Online;
    icon->setPixmap(Image3[online ? 1 : 2]->pixmap());
    icon->setToolTip(online                              ? QStringLiteral("客服在线")
                     : state == PresenceState::Offline ? QStringLiteral("客服不在线")
                                                       : QStringLiteral("网络错误"));
    // Any state other than Online or Offline gets the network-error tip, and Unknown also hides
    // the icon.
    icon->setVisible(state != PresenceState::Unknown);
    // QQLY may be null; every state but Online gives the message caption.
    if (QQLY)
        QQLY->setText(online ? QStringLiteral("QQ交谈") : QStringLiteral("QQ留言"));
}

} // namespace tools
