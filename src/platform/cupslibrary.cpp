/*
 * Holds the one shared CUPS function table, plus helpers that name a queue, tell a lost answer
 * from a refusal, and own a looked-up destination.
 */
#include "platform/cupslibrary.h"

namespace platform::printsystem {

const Cups& cups()
{
    static const Cups c;
    return c;
}

// Example: "office/duplex" gives "office"; a name without '/' comes back whole.
QByteArray queueName(const QString& printer) { return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit(); }

bool noAnswer(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

Destination::Destination(const QString& printer)
{
    if (cups().destLoaded())
        dest = cups().getDest(CUPS_HTTP_DEFAULT, queueName(printer).constData(), nullptr);
}

Destination::~Destination()
{
    if (dest)
        cups().freeDests(1, dest);
}

} // namespace platform::printsystem
