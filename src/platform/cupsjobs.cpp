#include "platform/cupsjobs.h"

#include "platform/cupslibrary.h"
#include "platform/ipprequests.h"

#include <QByteArray>
#include <QFile>

#include <vector>

namespace platform::printsystem {
namespace {

// The options of a page's job, as Qt's own print engine sets them: the
// paper by the driver's name for it, one side, the turn for landscape; and
// the job's own name, where it has one, as its UUID.
class JobOptions {
public:
    explicit JobOptions(const PageJob& job, const QString& name = {})
        : media_(job.paper.key().toLocal8Bit()), uuid_(jobUuid(name))
    {
        list_.push_back({mediaName_, media_.data()});
        list_.push_back({sidesName_, oneSided_});
        if (job.orientation == QPageLayout::Landscape)
            list_.push_back({landscape_, none_});
        if (!name.isEmpty())
            list_.push_back({uuidName_, uuid_.data()});
    }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    int size() const { return int(list_.size()); }
    cups_option_t* data() { return list_.data(); }

private:
    char mediaName_[6] = "media", sidesName_[6] = "sides", oneSided_[10] = "one-sided", landscape_[10] = "landscape",
         none_[1] = "", uuidName_[9] = "job-uuid";
    QByteArray media_, uuid_;
    std::vector<cups_option_t> list_;
};

} // namespace

int submitJob(const PageJob& job, const QString& file)
{
    if (!cups().loaded())
        return 0;
    JobOptions options(job);
    return cups().printFile(queueName(job.printer).constData(), QFile::encodeName(file).constData(),
                            job.title.toUtf8().constData(), options.size(), options.data());
}

namespace {

// The job a call made, and whether the print service answered it.
JobCounter::Made made(int id)
{
    return {id, id > 0 || !noAnswer(cups().lastError())};
}

class CupsCounter : public JobCounter {
public:
    bool twoStep() override { return cups().loaded() && cups().twoStepLoaded(); }

    Made create(const PageJob& job, const QString& name) override
    {
        JobOptions options(job, name);
        return made(cups().createJob(CUPS_HTTP_DEFAULT, queueName(job.printer).constData(),
                                     job.title.toUtf8().constData(), options.size(), options.data()));
    }

    Made submit(const PageJob& job, const QString& file) override
    {
        if (!cups().loaded())
            return {};
        return made(submitJob(job, file));
    }

    bool cancel(const PageJob& job, int id) override
    {
        return !noAnswer(cups().cancelJob(CUPS_HTTP_DEFAULT, queueName(job.printer).constData(), id, 0));
    }

    bool cancelNamed(const PageJob& job, const QString& name) override
    {
        const Made found = queueJobMadeAs(job.printer, jobUuid(name));
        return found.answered && (found.id <= 0 || cancel(job, found.id));
    }

    Documents documentOf(const PageJob& job, int id) override { return queueJobDocuments(job.printer, id); }

    Handover send(const PageJob& job, int id, const QString& file) override
    {
        const Cups& c = cups();
        const QByteArray name = queueName(job.printer);
        QFile f(file);
        const bool begun = !file.isEmpty() && f.open(QIODevice::ReadOnly)
                           && c.startDocument(CUPS_HTTP_DEFAULT, name.constData(), id, job.title.toUtf8().constData(),
                                              CUPS_FORMAT_AUTO, 1)
                                  == HTTP_STATUS_CONTINUE;
        bool sent = begun;
        char buffer[65536];
        for (qint64 n = 0; sent && (n = f.read(buffer, sizeof buffer)) != 0;)
            sent = n > 0 && c.writeData(CUPS_HTTP_DEFAULT, buffer, size_t(n)) == HTTP_STATUS_CONTINUE;
        if (!file.isEmpty() && f.isOpen()) // a document begun is ended, whole or not
            sent = c.finishDocument(CUPS_HTTP_DEFAULT, name.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE && sent;
        if (sent)
            return Handover::Sent;
        // Whether the service said no, or said nothing.
        const bool unanswered = noAnswer(c.lastError());
        const ipp_status_t cancelled = c.cancelJob(CUPS_HTTP_DEFAULT, name.constData(), id, 0);
        if (cancelled == IPP_STATUS_OK)
            return unanswered ? Handover::Unanswered : Handover::Refused;
        // Printed, or ended otherwise: the job's state tells which.
        if (cancelled == IPP_STATUS_ERROR_NOT_POSSIBLE)
            return Handover::Sent;
        // No word from the service: a document it had begun to take may
        // have arrived whole, and print once the service is back; one
        // that never began leaves a job without a document, cancelled
        // before the page goes again.
        if (noAnswer(cancelled))
            return begun ? Handover::Unconfirmed : Handover::Unanswered;
        return unanswered && (!begun || cancelled == IPP_STATUS_ERROR_NOT_FOUND) ? Handover::Unanswered
                                                                                 : Handover::Refused;
    }
};

} // namespace

JobCounter& cupsCounter()
{
    static CupsCounter counter;
    return counter;
}

} // namespace platform::printsystem
